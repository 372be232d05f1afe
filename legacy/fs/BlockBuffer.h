#pragma once
// A numbered block space held as slices: runs of consecutive blocks with one set of attributes.
// The image builders reserve, allocate, write and map block ranges in it, search it for used
// and free ranges and finally read the blocks back in order.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace fs {

// Owner value of a slice: an object identity, or null for no owner (and any owner in a query).
using BlockTag = const void*;

// A bound or result with all bits set: no bound, or nothing found.
inline constexpr int64_t kNoBlock = -1;

// Block states. Other bits are stored and matched by masks only.
enum BlockFlags : uint32_t {
    kBlockFree = 1,
    kBlockReserved = 2,
    kBlockPresent = 4,
    kBlockMapped = 16,
    // Every state but free.
    kBlockInUse = 30,
};

class IBlockBuffer {
public:
    // Walks matching slices one by one in ascending block order; positioned on the first match
    // when made. It must not be used after its buffer changes.
    class IEnum {
    public:
        virtual ~IEnum() = default;
        virtual int64_t GetFirst() = 0;
        virtual int64_t GetCount() = 0;
        virtual uint32_t GetFlags() = 0;
        virtual BlockTag GetTag() = 0;
        virtual bool IsValid() = 0;
        virtual void Reset() = 0;
        // Moves to the next matching slice; answers IsValid().
        virtual bool Next() = 0;
    };

    virtual int64_t GetFirstBlock() = 0;
    virtual int64_t GetBlockCount() = 0;
    virtual int64_t GetBlockSize() = 0;
    virtual void Read(int64_t start, void* destination, int64_t count) = 0;
    virtual ~IBlockBuffer() = default;
    virtual int64_t GetEndBlock() = 0;
    virtual void Write(int64_t start, const void* source, int64_t count) = 0;
    virtual void MakeResident(int64_t start, int64_t count) = 0;
    // The bytes of a one-block slice holding data (a reserved one is turned into present
    // zeros); null for anything else.
    virtual uint8_t* GetBlockData(int64_t block) = 0;
    virtual uint32_t GetBlockFlags(int64_t block) = 0;
    // A caller that keeps the pointer GetBlockData answered for a one-block slice holds the
    // block while it does: a held block keeps its bytes in place.
    virtual void HoldBlock(int64_t block) = 0;
    virtual void ReleaseBlock(int64_t block) = 0;
    // Lets the buffer keep a held-by-no-one block of data in less memory (its bytes up to the
    // last nonzero one; the rest reads as zeros). Pointers GetBlockData answered for it before
    // are no longer valid; GetBlockData answers the full block again.
    virtual void CompactBlock(int64_t block) = 0;

    // Each short form below passes this object's identity as tag (or 0 where it says so) to
    // the full form, so every implementation inherits it.
    bool AllocateAt(int64_t start, int64_t count) {
        return AllocateAt(start, count, this, kBlockReserved);
    }
    virtual bool AllocateAt(int64_t start, int64_t count, BlockTag tag, uint32_t flags) = 0;

    int64_t AllocateMapped(IBlockBuffer* source, int64_t sourceBlock, int64_t count, int64_t min,
                           int64_t max) {
        return AllocateMapped(source, sourceBlock, count, this, min, max);
    }
    virtual int64_t AllocateMapped(IBlockBuffer* source, int64_t sourceBlock, int64_t count,
                                   BlockTag tag, int64_t min, int64_t max) = 0;

    int64_t Allocate(int64_t count, uint32_t flags, int64_t min, int64_t max) {
        return Allocate(count, this, flags, min, max);
    }
    virtual int64_t Allocate(int64_t count, BlockTag tag, uint32_t flags, int64_t min,
                             int64_t max) = 0;

    void Free(int64_t start, int64_t count) { Free(start, count, nullptr); }
    virtual void Free(int64_t start, int64_t count, BlockTag tag) = 0;

    void Map(IBlockBuffer* source, int64_t sourceBlock, int64_t start, int64_t count,
             uint32_t flags) {
        Map(source, sourceBlock, start, count, this, flags);
    }
    virtual void Map(IBlockBuffer* source, int64_t sourceBlock, int64_t start, int64_t count,
                     BlockTag tag, uint32_t flags) = 0;

    std::unique_ptr<IEnum> Enumerate(uint32_t type) { return Enumerate(nullptr, type); }
    virtual std::unique_ptr<IEnum> Enumerate(BlockTag tag, uint32_t type) = 0;

    int64_t FindFirst(uint32_t mask, int64_t min, int64_t max) {
        return FindFirst(nullptr, mask, min, max);
    }
    virtual int64_t FindFirst(BlockTag tag, uint32_t mask, int64_t min, int64_t max) = 0;

    int64_t FindEnd(uint32_t mask, int64_t min, int64_t max) {
        return FindEnd(nullptr, mask, min, max);
    }
    virtual int64_t FindEnd(BlockTag tag, uint32_t mask, int64_t min, int64_t max) = 0;

    int64_t GetSpan(uint32_t mask, int64_t min, int64_t max) {
        return GetSpan(nullptr, mask, min, max);
    }
    virtual int64_t GetSpan(BlockTag tag, uint32_t mask, int64_t min, int64_t max) = 0;
};

class CBlockBuffer : public IBlockBuffer {
public:
    // Both bounds inclusive. Overlapping keys compare equal, so the one-block key [n, n] finds
    // the slice that holds block n.
    struct SSliceKey {
        int64_t first;
        int64_t last;
    };
    struct SSliceKeyLess {
        bool operator()(const SSliceKey& a, const SSliceKey& b) const { return a.last < b.first; }
    };
    enum SliceKind : uint8_t { kResident = 1, kNotResident = 2 };
    struct SSliceValue {
        uint8_t kind = kNotResident;
        // Packed bytes that stand for the block's bytes combined (exclusive or) with the
        // buffer's reference block.
        bool delta = false;
        uint16_t flags = 0;
        // Resident: callers holding the block's bytes, and how many leading bytes of the block
        // are kept (the block size in full; the rest of a compacted or a never written block
        // is zeros).
        uint16_t holds = 0;
        uint32_t stored = 0;
        // Resident and compacted: the length of the zero-run packed form bytes holds those
        // stored bytes in (0: bytes holds them as they are).
        uint32_t packed = 0;
        BlockTag tag = nullptr;
        // Not resident: the buffer the blocks read through to (none reads zeros) and the block
        // of it that backs the slice's first block.
        IBlockBuffer* source = nullptr;
        int64_t sourceBlock = 0;
        // Resident: the slice's one block.
        std::unique_ptr<uint8_t[]> bytes;
    };
    // Values live in the index's nodes: a node's value stays in place while the node exists.
    using SliceIndex = std::map<SSliceKey, SSliceValue, SSliceKeyLess>;
    using SubIndex = std::map<SSliceKey, SSliceValue*, SSliceKeyLess>;

    template <class Index>
    class CSpecializedEnum;
    template <class Index>
    class CSearchingEnum;

    CBlockBuffer(int64_t blockSize, int64_t firstBlock, int64_t blockCount, uint32_t flags);
    ~CBlockBuffer() override;
    CBlockBuffer(const CBlockBuffer&) = delete;
    CBlockBuffer& operator=(const CBlockBuffer&) = delete;

    using IBlockBuffer::Allocate;
    using IBlockBuffer::AllocateAt;
    using IBlockBuffer::AllocateMapped;
    using IBlockBuffer::Enumerate;
    using IBlockBuffer::FindEnd;
    using IBlockBuffer::FindFirst;
    using IBlockBuffer::Free;
    using IBlockBuffer::GetSpan;
    using IBlockBuffer::Map;

    int64_t GetFirstBlock() override { return first_; }
    int64_t GetBlockCount() override { return end_ - first_; }
    int64_t GetBlockSize() override { return blockSize_; }
    void Read(int64_t start, void* destination, int64_t count) override;
    int64_t GetEndBlock() override { return end_; }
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

    // Back to a fresh buffer over [firstBlock, firstBlock + blockCount) with the given flags.
    void Reset(int64_t firstBlock, int64_t blockCount, uint32_t flags);

private:
    using SliceIter = SliceIndex::iterator;

    bool inside(int64_t start, int64_t count) const;
    SliceIter sliceAt(int64_t block);
    // Cuts the slice at it so that a new slice begins at block pos; answers the new slice.
    SliceIter cut(SliceIter it, int64_t pos);
    // Makes slices that exactly cover [start, start + count); answers the first of them.
    SliceIter split(int64_t start, int64_t count);
    // The resident slice's one block, in full.
    uint8_t* expand(SSliceValue& value);
    // The resident one-block slice that holds block, or null.
    SSliceValue* residentAt(int64_t block);
    // Joins the slice after it into it where both map consecutive blocks of one source with
    // the same state and owner (it then names the joined slice); answers whether it did.
    bool joinNext(SliceIter& it);
    void setFlags(SliceIter it, uint32_t flags);
    void setRange(int64_t start, int64_t count, BlockTag tag, uint32_t flags);
    void clear();
    // Writes the stored bytes of a packed resident slice to destination.
    void unpack(const SSliceValue& value, uint8_t* destination) const;

    int64_t blockSize_;
    int64_t first_ = 0;
    int64_t end_ = 0;
    SliceIndex slices_;
    SubIndex free_;
    // The bytes in use of the first block compacted. The blocks of one kind of descriptor
    // differ from each other in a few fields: packed as their difference from this block they
    // take a fraction of what they take packed on their own.
    std::vector<uint8_t> reference_;
};

}  // namespace fs
