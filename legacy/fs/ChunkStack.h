#pragma once
// A stack of the open chunks of one chunk file: the file at the bottom, the chunk being
// written or read on top.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "vanto/data/ChunkFile.h"

// A chunk file whose chunks are not where or what they should be.
class CChunkFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CChunkStack {
public:
    explicit CChunkStack(chf::Ref<chf::CChunkFile> file);
    // Releases whatever is still open; errors of length write-backs are lost then, so writers
    // call ReleaseAll first.
    ~CChunkStack();
    CChunkStack(const CChunkStack&) = delete;
    CChunkStack& operator=(const CChunkStack&) = delete;

    // Appends a child chunk with this id to the top chunk's content and enters it.
    void BeginChunk(int32_t id);
    // Leaves the top chunk, bringing its length field up to date.
    void EndChunk();
    // Enters the top chunk's next child; false when none is left.
    bool EnterNextChunk();
    // Whether the top chunk has this id; each match is counted, and more than limit matches
    // (-1: no limit) raise CChunkFormatError.
    bool IsCurrentChunk(int32_t id, int32_t limit);
    // Enters children in turn, leaving each whose id differs, until one with this id.
    bool EnterNextChunkWithId(int32_t id);
    // Enters the next child only when it has this id; otherwise the top chunk's cursor stays
    // where it was.
    bool EnterChunkIfNext(int32_t id);
    // Leaves every chunk and the file; write-back errors reach the caller.
    void ReleaseAll();

    chf::CChunkIterator* Top() const { return elements_.back().chunk.get(); }
    int32_t TopId() const { return elements_.back().id; }
    size_t Depth() const { return elements_.size(); }

private:
    struct Element {
        chf::Ref<chf::CChunkIterator> chunk;
        int32_t id = 0;
        std::map<int32_t, int32_t> matches;
        // Where the chunk's child cursor is: on the child whose header is at cursor, or
        // before the header position cursor.
        int64_t cursor = 0;
        bool onChild = false;
    };
    void push(chf::Ref<chf::CChunkIterator> chunk, int32_t id);
    bool moveToNextChild();

    std::vector<Element> elements_;
};
