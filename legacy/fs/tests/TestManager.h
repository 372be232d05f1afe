/*
 * Serves stream requests by copying the bytes into new ByteStream objects, so a returned stream no
 * longer depends on its source or buffer. Part and joined streams drain their sources through
 * ReadAll, which rewinds them first and leaves them at their end. The string, scratch buffer,
 * block reader, deferred and guarded stream factories answer null, so a test cannot depend on
 * their results. Two public fields let a test make part streams fail and count the requests for
 * them.
 */
#pragma once
// A stand-in for the component's manager in the file-system tests: its streams are made
// eagerly over bytes in memory.

#include <cstdlib>
#include <vector>

#include "legacy/fs/tests/TestStreams.h"
#include "vorx/Manager.h"

namespace testing_fs {

// A byte stream that frees a heap block with its routine when destroyed.
class BlockStream : public ByteStream {
public:
    // The base class copies the bytes, so reads never touch the block; it is held only to be
    // handed to its routine later.
    BlockStream(void* block, uint64_t size, vorx::ReleaseBufferRoutine release)
        : ByteStream(std::vector<uint8_t>(static_cast<uint8_t*>(block),
                                          static_cast<uint8_t*>(block) + size)),
          block_(block),
          release_(release) {}
    ~BlockStream() override {
        // With a null routine the block is left alone.
        if (release_) {
            release_(block_);
        }
    }

private:
    void* block_;
    vorx::ReleaseBufferRoutine release_;
};

class TestManager : public vorx::CInterface_Impl<vorx::IManager, 1> {
public:
    vorx::IString* CreateStringA(const char*, int32_t) override { return nullptr; }
    vorx::IString* CreateString(const char16_t*, int32_t) override { return nullptr; }
    vorx::IString* CreateText(const char16_t*, int32_t) override { return nullptr; }
    vorx::IReadStream* CreatePartStream(vorx::IReadStream* stream, uint64_t offset,
                                        uint64_t length) override {
        // Counted before the checks, so requests that end in null are included.
        ++partStreams;
        std::vector<uint8_t> all = ReadAll(stream);
        // A range may end exactly at the last byte: of 10 bytes, offset 8 with length 2 passes,
        // while length 3 gives null.
        if (failParts || offset + length > all.size()) {
            return nullptr;
        }
        return new ByteStream(
            std::vector<uint8_t>(all.begin() + offset, all.begin() + offset + length));
    }
    vorx::IReadStream* CreateMemoryStream(const void* buffer, uint64_t size,
                                          vorx::IMessageSink*) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        return new ByteStream(std::vector<uint8_t>(p, p + size));
    }
    vorx::IReadStream* CreatePaddingStream(uint64_t size, vorx::IMessageSink*) override {
        return new ByteStream(std::vector<uint8_t>(size, 0));
    }
    vorx::IReadStream* CreateBlockStreamReader(vorx::IBlockReadStream*, uint32_t,
                                               vorx::IMessageSink*) override {
        return nullptr;
    }
    vorx::IReadStream* CreateJoinedStream(vorx::IReadStream* const* streams, uint32_t count,
                                          vorx::IMessageSink*) override {
        std::vector<uint8_t> all;
        for (uint32_t i = 0; i < count; ++i) {
            // A null stream, or one that cannot rewind, adds no bytes and does not fail the join.
            std::vector<uint8_t> part = ReadAll(streams[i]);
            all.insert(all.end(), part.begin(), part.end());
        }
        return new ByteStream(std::move(all));
    }
    vorx::IReadStream* CreateBufferStream(void* block, uint64_t size,
                                          vorx::ReleaseBufferRoutine release) override {
        return new BlockStream(block, size, release);
    }
    vorx::IScratchBuffer* CreateScratchBuffer(uint32_t) override { return nullptr; }
    vorx::IReadStream* CreateDeferredStream(vorx::MakeStreamCallback, vorx::ReleaseStreamCallback,
                                            void*, uint64_t) override {
        return nullptr;
    }
    vorx::IReadStream* CreateGuardedStream(vorx::IReadStream*, vorx::IReadStream*,
                                           int32_t) override {
        return nullptr;
    }

    bool failParts = false;
    int partStreams = 0;
};

inline vorx::Ref<vorx::IManager> NewManager() {
    // The result exposes only IManager; a test that needs failParts or partStreams must keep its
    // own TestManager pointer.
    return vorx::Ref<vorx::IManager>::adopt(new TestManager);
}

}  // namespace testing_fs
