/*
 * Serves a fixed window of blocks from a block buffer as a sequential stream. One absolute cursor,
 * current_, runs from first_ to first_ + count_: Read and Skip move it forward and Rewind sets it
 * back.
 */
#include "legacy/fs/BlockBufferStream.h"

#include "kelvad/engine/EngineServices.h"

vorx::Ref<CBlockBufferStream> CBlockBufferStream::Create(fs::IBlockBuffer* buffer,
                                                         int64_t firstBlock, int64_t blockCount,
                                                         vorx::IInterface* owner) {
    return vorx::Ref<CBlockBufferStream>::adopt(
        new CBlockBufferStream(buffer, firstBlock, blockCount, owner));
}

CBlockBufferStream::CBlockBufferStream(fs::IBlockBuffer* buffer, int64_t firstBlock,
                                       int64_t blockCount, vorx::IInterface* owner)
    : buffer_(buffer),
      // Without an owner the stream keeps the engine's default message sink alive.
      owner_(owner ? vorx::Ref<vorx::IInterface>::share(owner)
                   : vorx::Ref<vorx::IInterface>::adopt(GetLegacyManagerService())),
      current_(firstBlock),
      first_(firstBlock),
      count_(blockCount) {}

bool CBlockBufferStream::Rewind() {
    current_ = first_;
    stateFlag_ = false;
    return true;
}

uint64_t CBlockBufferStream::Read(void* destination, uint64_t count) {
    // Blocks left before the window's end: first_ 100, count_ 50 and current_ 120 leave 30.
    const int64_t left = first_ + count_ - current_;
    if (left <= 0) {
        return 0;
    }
    const int64_t n = count < static_cast<uint64_t>(left) ? static_cast<int64_t>(count) : left;
    buffer_->Read(current_, destination, n);
    current_ += n;
    // The count argument is in blocks but the result is in bytes: 3 blocks of 2048 bytes return
    // 6144.
    return static_cast<uint64_t>(n) * GetBlockSize();
}

bool CBlockBufferStream::Skip(uint64_t count) {
    const int64_t left = first_ + count_ - current_;
    // A skip is all or nothing: one block too many leaves the cursor alone, while skipping exactly
    // the rest succeeds and reaches the end.
    if (left < 0 || count > static_cast<uint64_t>(left)) {
        return false;
    }
    current_ += static_cast<int64_t>(count);
    return true;
}
