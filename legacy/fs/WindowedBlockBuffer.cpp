#include "legacy/fs/WindowedBlockBuffer.h"

namespace fs {

CWindowedBlockBuffer::CWindowedEnum::CWindowedEnum(std::unique_ptr<IEnum> underlying,
                                                   int64_t windowStart, int64_t windowEnd)
    : underlying_(std::move(underlying)), windowStart_(windowStart), windowEnd_(windowEnd) {
    settle();
}

void CWindowedBlockBuffer::CWindowedEnum::Reset() {
    underlying_->Reset();
    settle();
}

bool CWindowedBlockBuffer::CWindowedEnum::Next() {
    underlying_->Next();
    settle();
    return valid_;
}

void CWindowedBlockBuffer::CWindowedEnum::settle() {
    valid_ = false;
    const int64_t length = windowEnd_ - windowStart_;
    while (underlying_->IsValid()) {
        int64_t r = underlying_->GetFirst() - windowStart_;
        int64_t n = underlying_->GetCount();
        flags_ = underlying_->GetFlags();
        tag_ = underlying_->GetTag();
        if (r >= length) {
            return;
        }
        if (r + n > 0) {
            if (r < 0) {
                n += r;
                r = 0;
            }
            if (r + n > length) {
                n = length - r;
            }
            if (n > 0) {
                first_ = r;
                count_ = n;
                valid_ = true;
                return;
            }
        }
        underlying_->Next();
    }
}

CWindowedBlockBuffer::CWindowedBlockBuffer(IBlockBuffer* underlying, int64_t windowStart,
                                           int64_t windowLength)
    : underlying_(underlying), start_(windowStart), length_(windowLength) {}

void CWindowedBlockBuffer::Read(int64_t start, void* destination, int64_t count) {
    if (count != 0) {
        underlying_->Read(start + start_, destination, count);
    }
}

void CWindowedBlockBuffer::Write(int64_t start, const void* source, int64_t count) {
    if (count != 0) {
        underlying_->Write(start + start_, source, count);
    }
}

void CWindowedBlockBuffer::MakeResident(int64_t start, int64_t count) {
    underlying_->MakeResident(start + start_, count);
}

uint8_t* CWindowedBlockBuffer::GetBlockData(int64_t block) {
    return underlying_->GetBlockData(block + start_);
}

void CWindowedBlockBuffer::HoldBlock(int64_t block) {
    underlying_->HoldBlock(block + start_);
}

void CWindowedBlockBuffer::ReleaseBlock(int64_t block) {
    underlying_->ReleaseBlock(block + start_);
}

void CWindowedBlockBuffer::CompactBlock(int64_t block) {
    underlying_->CompactBlock(block + start_);
}

uint32_t CWindowedBlockBuffer::GetBlockFlags(int64_t block) {
    return underlying_->GetBlockFlags(block + start_);
}

bool CWindowedBlockBuffer::AllocateAt(int64_t start, int64_t count, BlockTag tag, uint32_t flags) {
    return underlying_->AllocateAt(start + start_, count, tag, flags);
}

int64_t CWindowedBlockBuffer::AllocateMapped(IBlockBuffer* source, int64_t sourceBlock,
                                             int64_t count, BlockTag tag, int64_t min,
                                             int64_t max) {
    return relative(underlying_->AllocateMapped(source, sourceBlock, count, tag, lowerBound(min),
                                                upperBound(max)));
}

int64_t CWindowedBlockBuffer::Allocate(int64_t count, BlockTag tag, uint32_t flags, int64_t min,
                                       int64_t max) {
    return relative(underlying_->Allocate(count, tag, flags, lowerBound(min), upperBound(max)));
}

void CWindowedBlockBuffer::Free(int64_t start, int64_t count, BlockTag tag) {
    underlying_->Free(start + start_, count, tag);
}

void CWindowedBlockBuffer::Map(IBlockBuffer* source, int64_t sourceBlock, int64_t start,
                               int64_t count, BlockTag tag, uint32_t flags) {
    underlying_->Map(source, sourceBlock, start + start_, count, tag, flags);
}

std::unique_ptr<IBlockBuffer::IEnum> CWindowedBlockBuffer::Enumerate(BlockTag tag, uint32_t type) {
    return std::make_unique<CWindowedEnum>(underlying_->Enumerate(tag, type), start_,
                                           start_ + length_);
}

int64_t CWindowedBlockBuffer::FindFirst(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    return relative(underlying_->FindFirst(tag, mask, lowerBound(min), upperBound(max)));
}

int64_t CWindowedBlockBuffer::FindEnd(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    return relative(underlying_->FindEnd(tag, mask, lowerBound(min), upperBound(max)));
}

int64_t CWindowedBlockBuffer::GetSpan(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    return FindEnd(tag, mask, min, max) - FindFirst(tag, mask, min, max);
}

}  // namespace fs
