#pragma once
// A block range of another buffer offered as a buffer of its own, numbered from 0: code that
// works on the window allocates, writes and searches in window-relative blocks while the data
// lands in the underlying buffer.

#include "legacy/fs/BlockBuffer.h"

namespace fs {

class CWindowedBlockBuffer : public IBlockBuffer {
public:
    // Shows a window's slices: those before it skipped, those across its edges clipped, the
    // numbers window-relative.
    class CWindowedEnum : public IEnum {
    public:
        CWindowedEnum(std::unique_ptr<IEnum> underlying, int64_t windowStart, int64_t windowEnd);
        int64_t GetFirst() override { return first_; }
        int64_t GetCount() override { return count_; }
        uint32_t GetFlags() override { return flags_; }
        BlockTag GetTag() override { return tag_; }
        bool IsValid() override { return valid_; }
        void Reset() override;
        bool Next() override;

    private:
        void settle();

        std::unique_ptr<IEnum> underlying_;
        int64_t windowStart_;
        int64_t windowEnd_;
        int64_t first_ = 0;
        int64_t count_ = 0;
        uint32_t flags_ = 0;
        BlockTag tag_ = nullptr;
        bool valid_ = false;
    };

    // The underlying buffer is not owned and must outlive the window.
    CWindowedBlockBuffer(IBlockBuffer* underlying, int64_t windowStart, int64_t windowLength);

    using IBlockBuffer::Allocate;
    using IBlockBuffer::AllocateAt;
    using IBlockBuffer::AllocateMapped;
    using IBlockBuffer::Enumerate;
    using IBlockBuffer::FindEnd;
    using IBlockBuffer::FindFirst;
    using IBlockBuffer::Free;
    using IBlockBuffer::GetSpan;
    using IBlockBuffer::Map;

    // The window's absolute start in the underlying buffer.
    int64_t GetFirstBlock() override { return start_; }
    int64_t GetBlockCount() override { return length_; }
    int64_t GetBlockSize() override { return underlying_->GetBlockSize(); }
    void Read(int64_t start, void* destination, int64_t count) override;
    int64_t GetEndBlock() override { return start_ + length_; }
    void Write(int64_t start, const void* source, int64_t count) override;
    void MakeResident(int64_t start, int64_t count) override;
    uint8_t* GetBlockData(int64_t block) override;
    uint32_t GetBlockFlags(int64_t block) override;
    void HoldBlock(int64_t block) override;
    void ReleaseBlock(int64_t block) override;
    void CompactBlock(int64_t block) override;
    bool AllocateAt(int64_t start, int64_t count, BlockTag tag, uint32_t flags) override;
    int64_t AllocateMapped(IBlockBuffer* source, int64_t sourceBlock, int64_t count, BlockTag tag,
                           int64_t min, int64_t max) override;
    int64_t Allocate(int64_t count, BlockTag tag, uint32_t flags, int64_t min,
                     int64_t max) override;
    void Free(int64_t start, int64_t count, BlockTag tag) override;
    void Map(IBlockBuffer* source, int64_t sourceBlock, int64_t start, int64_t count, BlockTag tag,
             uint32_t flags) override;
    std::unique_ptr<IEnum> Enumerate(BlockTag tag, uint32_t type) override;
    int64_t FindFirst(BlockTag tag, uint32_t mask, int64_t min, int64_t max) override;
    int64_t FindEnd(BlockTag tag, uint32_t mask, int64_t min, int64_t max) override;
    int64_t GetSpan(BlockTag tag, uint32_t mask, int64_t min, int64_t max) override;

    IBlockBuffer* GetUnderlying() const { return underlying_; }

private:
    int64_t lowerBound(int64_t min) const { return min == kNoBlock ? start_ : start_ + min; }
    int64_t upperBound(int64_t max) const {
        return max == kNoBlock ? start_ + length_ : start_ + max;
    }
    int64_t relative(int64_t result) const { return result < 0 ? result : result - start_; }

    IBlockBuffer* underlying_;
    int64_t start_;
    int64_t length_;
};

}  // namespace fs
