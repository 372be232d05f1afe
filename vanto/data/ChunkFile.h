#pragma once

#include <cstdint>

#include "vanto/data/ChunkStreams.h"

namespace chf {

class CChunkStream;

// Told of bytes inserted into or removed from the underlying stream; positions are absolute
// positions there. source is the chunk object the notice comes from, or null.
class IChunkSpaceListener {
public:
    virtual void spaceInserted(CChunkStream* source, std::int64_t position, std::int64_t count) = 0;
    virtual void spaceRemoved(CChunkStream* source, std::int64_t position, std::int64_t count) = 0;

protected:
    ~IChunkSpaceListener() = default;
};

// The container of open chunk objects; it lists them without holding references and hears
// of every change of space they make.
class IChunkHolder : public IInterface, public IChunkSpaceListener {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual void removeChild(CChunkStream* child) = 0;
};

// A stream over the body of one chunk. Positions are relative to the body's start. Writing
// past the end grows the chunk, and every enclosing chunk and later chunk follows. When the
// last reference goes, a changed length is written back into the chunk's header.
class CChunkStream : public IStream, public IChunkSpaceListener {
public:
    CChunkStream(IChunkHolder* holder, IStream* stream, std::int64_t bodyStart, std::int64_t size,
                 std::int64_t writtenSize);
    CChunkStream(const CChunkStream&) = delete;
    CChunkStream& operator=(const CChunkStream&) = delete;

    void addRef() override;
    void release() override;
    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return m_size; }
    void seek(std::int64_t position) override;
    // Reads n bytes of this body; more than the body holds after the position raises.
    void read(void* buffer, int n) override;
    void write(const void* buffer, int n) override;
    void insertSpace(std::int64_t count) override;
    // Removes count bytes of this body; a range beyond the body raises before anything moves.
    void removeSpace(std::int64_t count) override;

    void spaceInserted(CChunkStream* source, std::int64_t position, std::int64_t count) override;
    void spaceRemoved(CChunkStream* source, std::int64_t position, std::int64_t count) override;

    std::int64_t getBodyStart() const { return m_bodyStart; }
    // Whether the chunk was removed with a range around it.
    bool isRemoved() const { return m_removed; }

protected:
    virtual ~CChunkStream();
    void adjustInserted(std::int64_t position, std::int64_t count);
    void adjustRemoved(std::int64_t position, std::int64_t count);
    // Writes the size into the header when it differs from what is stored there.
    void writeBackLength();
    // Called after this object inserted or removed bytes of the underlying stream: it
    // adjusts itself and tells its holder.
    virtual void afterInserted(std::int64_t position, std::int64_t count);
    virtual void afterRemoved(std::int64_t position, std::int64_t count);

    IChunkHolder* m_holder;
    IStream* m_stream;
    std::int64_t m_bodyStart;
    std::int64_t m_size;
    std::int64_t m_position = 0;
    std::int64_t m_writtenSize;
    int m_refCount = 1;
    CChunkStream* m_prevSibling = nullptr;
    CChunkStream* m_nextSibling = nullptr;
    bool m_removed = false;

    friend class CChunkIterator;
};

// A chunk stream over a container body that also walks the chunks in it and opens them.
class CChunkIterator : public CChunkStream, public IChunkHolder {
public:
    CChunkIterator(IChunkHolder* holder, IStream* stream, std::int64_t bodyStart, std::int64_t size,
                   std::int64_t writtenSize);

    void addRef() override { CChunkStream::addRef(); }
    void release() override { CChunkStream::release(); }
    void spaceInserted(CChunkStream* source, std::int64_t position, std::int64_t count) override;
    void spaceRemoved(CChunkStream* source, std::int64_t position, std::int64_t count) override;
    void removeChild(CChunkStream* child) override;

    // Moves to the next chunk; false when fewer than 12 bytes remain. A chunk whose length
    // exceeds this body raises.
    bool next();
    void rewind();
    // The current chunk's id (0 when none), body length and header position in this body.
    int getChunkId() const { return m_chunkId; }
    std::int64_t getChunkSize() const { return m_chunkSize; }
    std::int64_t getChunkPosition() const { return m_onChunk ? m_chunkHeader : 0; }
    // Sets the position and forgets the current chunk: the next next() reads a header there.
    void moveTo(std::int64_t position);

    // Objects over the current chunk's body; no current chunk raises.
    Ref<CChunkIterator> openChunk();
    Ref<CChunkStream> openChunkStream();
    // Inserts a chunk with a zero body at the current chunk (or where next() stopped) and
    // returns an iterator over its body; the new chunk becomes the current one.
    Ref<CChunkIterator> insertChunk(int id, std::int64_t size);
    // As insertChunk, then moves past the new chunk.
    Ref<CChunkIterator> insertChunkAndSkip(int id, std::int64_t size);

protected:
    ~CChunkIterator() override;
    void afterInserted(std::int64_t position, std::int64_t count) override;
    void afterRemoved(std::int64_t position, std::int64_t count) override;

private:
    void addChild(CChunkStream* child);
    void forgetChunk(std::int64_t headerPosition);

    CChunkStream* m_children = nullptr;
    int m_chunkId = 0;
    std::int64_t m_chunkSize = 0;
    std::int64_t m_storedChunkSize = 0;
    std::int64_t m_chunkHeader = 0;
    bool m_onChunk = false;
    bool m_inserting = false;
};

// The iterator over a whole file's body; its length write-back updates the file header.
class CChunkFile : public CChunkIterator {
public:
    CChunkFile(IStream* stream, const char magic[8], std::int64_t bodyStart, std::int64_t size);
    const char* getMagic() const { return m_magic; }

private:
    char m_magic[9];
};

// A four-character id as the 32-bit value of its bytes ("data" is d, a, t, a).
constexpr int chunkId(const char (&id)[5]) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[0])) |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[1])) << 8 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[2])) << 16 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(id[3])) << 24);
}

// Writes a file header (the magic's first 8 characters, zero-padded, and a length 0) at the
// stream's position and returns the empty file after it.
Ref<CChunkFile> createChunkFile(IStream* stream, const char* magic);
// Reads the file header at the stream's position; a body length beyond the stream raises.
// The magic is not checked.
Ref<CChunkFile> openChunkFile(IStream* stream);

}  // namespace chf
