#pragma once
// Big-endian command fields, the overlapping byte mover, the small-transfer adapter flag and
// the 44-byte WAV header with which audio tracks read from a disc are stored.

#include <array>
#include <cstdint>

#include "legacy/fs/ByteOrder.h"

class DC_File;

inline uint32_t readBigEndian16(const uint8_t* p) {
    return fs::readBE16(p);
}
inline uint32_t readBigEndian24(const uint8_t* p) {
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}
inline uint32_t readBigEndian32(const uint8_t* p) {
    return fs::readBE32(p);
}
inline void writeBigEndian16(uint8_t* p, uint32_t value) {
    fs::writeBE16(p, static_cast<uint16_t>(value));
}
inline void writeBigEndian24(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
}
inline void writeBigEndian32(uint8_t* p, uint32_t value) {
    fs::writeBE32(p, value);
}

// Copies length bytes so that overlapping ranges come out right; nothing when the two are the
// same or length is 0 or less.
void moveBytes(uint8_t* destination, const uint8_t* source, int32_t length);

// Set when a host adapter needs small transfers (its identification begins with "epst"); the
// track copier then reads 32767 bytes per command at most. Nothing clears it.
bool isSmallTransferAdapter();
void setSmallTransferAdapter(uint8_t flag);

// The data track fields of a write parameters page 05h: track mode C4h (byte 3), data block type
// (byte 4) and session format (byte 8) for data type 1 (mode 1: 08h, format 00h), 2 (mode 2:
// 0Ah, format 20h) or 3 (mode 2 XA: 0Ch, format 20h for an XA session, else byte 8 stays).
// Other data types change nothing.
void setDataTrackParameters(uint8_t* page, int dataType, bool xaSession);

// RIFF/WAVE header of 16-bit stereo PCM at 44100 Hz, all numbers little-endian.
struct WaveHeader {
    std::array<uint8_t, 44> bytes{};
};
void initWaveHeader(WaveHeader& header, uint32_t dataLength);
// Writes the 44 bytes through the file's buffered write; returns the file.
DC_File& writeWaveHeader(DC_File& file, const WaveHeader& header);
