#pragma once
// CChunkReader reads one chunk at a time from a part stream (not owned) and verifies the
// header CRC, the running content CRC and the trailer. Every length taken from the data is
// checked against the chunk and the stream before it is used. CChunkReaderStream presents
// the current chunk's content as a part stream. Single-threaded; throws CError.

#include "zubarc/Bytes.h"
#include "zubarc/PartStream.h"

#include <array>
#include <string>

namespace zubarc {

class CChunkReader {
public:
    explicit CChunkReader(IPartStream* stream) : m_stream(stream) {}

    // False (no error) when the stream delivers no byte at all.
    bool readHeader();
    void read(void* buffer, std::int64_t count);
    void skip(std::int64_t count);
    void seek(std::int64_t position);
    void skipToEnd();
    void finishChunk();
    void readTrailerFields(ChunkId& id, std::int64_t& length);
    void readTrailerAndReset();
    void reset();
    // 1 found (stream at that chunk's header), 0 not found, -1 size unknown or not seekable.
    int findChunkBackwards(ChunkId id);

    std::uint32_t readU32();
    std::uint64_t readU64();
    std::string readString();

    ChunkId getId() const { return m_id; }
    std::int64_t getLength() const { return m_length; }
    std::int64_t getPosition() const { return m_position; }
    std::int64_t getContentStart() const { return m_contentStart; }
    // Content bytes left, -1 when the length is unknown.
    std::int64_t remaining() const { return m_length < 0 ? -1 : m_length - m_position; }
    IPartStream* getStream() const { return m_stream; }

private:
    IPartStream* m_stream;
    ChunkId m_id = 0;
    std::int64_t m_length = -1;
    std::int64_t m_contentStart = 0;
    std::int64_t m_position = 0;
    std::uint32_t m_crc = 0;
    bool m_crcValid = true;
    bool m_trailerVerified = false;
    std::array<std::uint8_t, 64> m_scratch{};
};

class CChunkReaderStream : public IPartStream {
public:
    explicit CChunkReaderStream(CChunkReader* reader) : m_reader(reader) {}
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    bool isAtEnd() override;
    std::int64_t getSize() override { return m_reader->getLength(); }
    std::int64_t getPosition() override { return m_reader->getPosition(); }
    bool isSeekable() override { return m_reader->getStream()->isSeekable(); }
    void seek(std::int64_t position) override { m_reader->seek(position); }

private:
    CChunkReader* m_reader;
};

// Reads exactly count bytes or as many as the stream has; returns the bytes read.
std::int64_t readFully(IPartStream& stream, void* buffer, std::int64_t count);

}  // namespace zubarc
