/*
 * Two read-only views that can be stacked, since each reads from an IPartStream and is one itself.
 * The first removes package framing and can seek when its source can and the room is known; the
 * second decompresses and moves forward only.
 */
#pragma once
// CUnpackagingStream: the payload of a sequence of packages read from a source part stream
// (not owned), every package checked by its CRC. CDecompressingStream: the decompressed bytes
// of a compressed source (neither source nor decompressor owned). Single-threaded; CError.

#include "zubarc/Compressor.h"
#include "zubarc/PartStream.h"

#include <vector>

namespace zubarc {

class CUnpackagingStream : public IPartStream {
public:
    CUnpackagingStream(IPartStream* source, std::int64_t packageSize, std::int32_t headerSize,
                       std::int32_t trailerSize, std::int64_t room);
    // Starts a new sequence at the source's current position. A negative room means its length is
    // unknown, which also makes getSize return -1 and rules out seeking.
    void reset(std::int64_t room);
    std::int32_t read(void* buffer, std::int32_t count) override;
    // Passed-over bytes are not summed, so a package skipped even in part goes without its CRC
    // check.
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override { return m_state == kEnded; }
    std::int64_t getSize() override { return m_payloadSize; }
    std::int64_t getPosition() override { return m_delivered; }
    bool isSeekable() override { return m_source->isSeekable() && m_room >= 0; }
    void seek(std::int64_t position) override;
    // Taken from the last package's header, so it stays false until that header has been read.
    bool isContinued() const { return m_continued; }

private:
    enum State { kHeader, kData, kTrailer, kEnded };
    void readHeader();
    void readTrailer();
    void take(std::int64_t count);

    IPartStream* m_source;
    std::int64_t m_packageSize;
    std::int32_t m_headerSize;
    std::int32_t m_trailerSize;
    // Source position of the first package and the room from there; m_room is what remains of it.
    std::int64_t m_start = 0;
    std::int64_t m_initialRoom = -1;
    std::int64_t m_room = -1;
    std::int64_t m_payloadSize = -1;
    std::int64_t m_delivered = 0;
    std::int64_t m_dataLeft = 0;
    State m_state = kHeader;
    bool m_last = false;
    bool m_continued = false;
    // False once data of the current package has been skipped.
    bool m_checkCrc = true;
    std::uint32_t m_crc = 0;
    std::vector<std::uint8_t> m_scratch;
};

class CDecompressingStream : public IPartStream {
public:
    CDecompressingStream(IPartStream* source, std::int64_t compressedLength,
                         IDecompressor* decompressor, std::int32_t bufferSize = 65536);
    void restart(std::int64_t compressedLength);
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    // May still be false after the final byte was delivered; a read that comes up short sets it.
    bool isAtEnd() override { return m_ended; }
    std::int64_t getSize() override { return -1; }
    std::int64_t getPosition() override { return m_position; }
    bool isSeekable() override { return false; }
    void seek(std::int64_t) override;

private:
    IPartStream* m_source;
    IDecompressor* m_decompressor;
    std::vector<std::uint8_t> m_input;
    // Negative while the compressed length is unknown.
    std::int64_t m_compressedLeft = -1;
    std::int64_t m_position = 0;
    bool m_inputExhausted = false;
    bool m_ended = false;
};

}  // namespace zubarc
