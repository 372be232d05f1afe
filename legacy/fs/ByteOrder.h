/*
 * Moves integers between byte arrays and host values one byte at a time, so neither the host's
 * byte order nor the alignment of the pointer matters. The wider and both-endian forms are built
 * from the narrower ones. No function checks bounds: the pointer must reach as many bytes as the
 * field takes.
 */
#pragma once
// Byte orders of the on-disc structures: little-endian, big-endian, and the both-endian fields
// of ISO 9660 (little-endian followed by big-endian).

#include <cstdint>

namespace fs {

inline uint16_t readLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t readLE32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint64_t readLE64(const uint8_t* p) {
    return uint64_t{readLE32(p)} | uint64_t{readLE32(p + 4)} << 32;
}
inline uint16_t readBE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t readBE32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline void writeLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
inline void writeLE64(uint8_t* p, uint64_t v) {
    writeLE32(p, static_cast<uint32_t>(v));
    writeLE32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void writeBE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void writeBE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
    }
}
// Takes four bytes: 0x1234 is stored as 34 12 12 34.
inline void writeBoth16(uint8_t* p, uint16_t v) {
    writeLE16(p, v);
    writeBE16(p + 2, v);
}
inline void writeBoth32(uint8_t* p, uint32_t v) {
    writeLE32(p, v);
    writeBE32(p + 4, v);
}

}  // namespace fs
