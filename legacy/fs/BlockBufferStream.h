#pragma once
// A block range of a block buffer offered as a block read stream of the disc-writing
// component, so that its writer can pull the built blocks in order.

#include <cstdint>

#include "legacy/fs/BlockBuffer.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CBlockBufferStream
    : public vorx::CInterface_Impl<vorx::IBlockReadStream, vorx::kIdBlockReadStream> {
public:
    // A stream over [firstBlock, firstBlock + blockCount) of buffer, with one reference for the
    // caller. The buffer is not owned and must outlive the stream; the owner object (by default
    // the engine's message sink) is kept referenced for the stream's lifetime.
    static vorx::Ref<CBlockBufferStream> Create(fs::IBlockBuffer* buffer, int64_t firstBlock,
                                                int64_t blockCount, vorx::IInterface* owner);

    int32_t SetOption(uint32_t value) override { return 0; }
    uint32_t GetBlockSize() override { return static_cast<uint32_t>(buffer_->GetBlockSize()); }
    uint64_t GetBlockCount() override { return static_cast<uint64_t>(count_); }
    uint64_t GetSize() override { return GetBlockCount() * GetBlockSize(); }
    bool Rewind() override;
    uint64_t Read(void* destination, uint64_t count) override;
    bool Skip(uint64_t count) override;
    bool IsAtEnd() override { return current_ >= first_ + count_; }
    bool GetStateFlag() override { return stateFlag_; }
    bool IsReady() override { return true; }
    uint64_t GetPosition() override { return static_cast<uint64_t>(current_ - first_); }
    uint64_t GetBytePosition() override { return GetPosition() * GetBlockSize(); }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

private:
    CBlockBufferStream(fs::IBlockBuffer* buffer, int64_t firstBlock, int64_t blockCount,
                       vorx::IInterface* owner);
    ~CBlockBufferStream() override = default;

    fs::IBlockBuffer* buffer_;
    vorx::Ref<vorx::IInterface> owner_;
    int64_t current_;
    int64_t first_;
    int64_t count_;
    bool stateFlag_ = false;
};
