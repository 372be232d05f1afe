#pragma once
// Enumerators of the extents of a file or of a free-space request: over a vector of extent
// records, over the short, long or extended allocation descriptors of an entry (following
// continuation descriptors into allocation extent descriptors read from the medium), or over
// the data embedded in an entry. An enumerator is disposed of with release(); EnumExtentsPtr
// does that on its own.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/Exceptions.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf {

// A place of a descriptor: a partition reference or area index, and a block in it.
struct Location {
    int32_t partition = -1;
    uint64_t block = 0;
    bool operator==(const Location&) const = default;
};

class CEnumExtents;

struct EnumExtentsRelease {
    void operator()(CEnumExtents* e) const;
};
template <class T>
using EnumPtr = std::unique_ptr<T, EnumExtentsRelease>;
using EnumExtentsPtr = EnumPtr<CEnumExtents>;

class CEnumExtents {
public:
    CEnumExtents() = default;
    CEnumExtents(const CEnumExtents&) = delete;
    CEnumExtents& operator=(const CEnumExtents&) = delete;

    // A new enumerator of the same kind at the same place.
    virtual EnumExtentsPtr clone() const = 0;
    // Back to the first extent.
    virtual void reset() = 0;
    // Deletes the enumerator.
    virtual void release();
    // True while there is a current extent.
    virtual bool isValid() const = 0;
    // Advances; answers isValid().
    virtual bool next() = 0;
    // Partition reference or area index of the current extent.
    virtual int32_t getPartition() const = 0;
    // First block of the current extent.
    virtual uint64_t getPosition() const = 0;
    virtual uint64_t getEndPosition() const;
    // Byte offset of the data inside the first block.
    virtual uint64_t getOffset() const = 0;
    // Byte length of the current extent.
    virtual uint64_t getLength() const = 0;
    virtual uint64_t getBlockCount() const = 0;

protected:
    virtual ~CEnumExtents() = default;
};

class CEnumAllocationDescriptors : public CEnumExtents {
public:
    // The bytes of the allocation extent descriptor that holds the current descriptor, or null
    // while the descriptors of the entry itself are walked.
    virtual const uint8_t* getAllocationExtent() const = 0;
    // Fills location with the place of that allocation extent descriptor (unchanged while the
    // entry's own descriptors are walked).
    virtual void getAllocationExtentLocation(Location& location) const = 0;
};

// The walk over descriptors of type T (Short_ad, Long_ad or Ext_ad).
template <class T>
class CEnumAllocationDescriptorsBase : public CEnumAllocationDescriptors {
public:
    // area: the entry's descriptors (not owned; they must outlive the enumerator), byteLength
    // bytes of them; blockSize: the entry's block size; partition: the entry's partition;
    // table: the partitions continuations are read through (may be null: no continuation can
    // then be followed).
    CEnumAllocationDescriptorsBase(const uint8_t* area, uint64_t byteLength, uint64_t blockSize,
                                   int32_t partition, const CPartitionTable* table);

    EnumExtentsPtr clone() const override;
    void reset() override;
    bool isValid() const override;
    bool next() override;
    int32_t getPartition() const override;
    uint64_t getPosition() const override;
    uint64_t getOffset() const override { return 0; }
    uint64_t getLength() const override;
    uint64_t getBlockCount() const override;
    const uint8_t* getAllocationExtent() const override {
        return aed_.empty() ? nullptr : aed_.data();
    }
    void getAllocationExtentLocation(Location& location) const override {
        if (!aed_.empty())
            location = aedLocation_;
    }

    // A new enumerator of the same kind over the same descriptor area, at its start.
    virtual EnumPtr<CEnumAllocationDescriptorsBase> createCopy() const = 0;

protected:
    const uint8_t* area_;
    uint64_t areaCount_;
    uint64_t blockSize_;
    int32_t partition_;
    const CPartitionTable* table_;

private:
    void followContinuations();
    uint32_t extentLength() const { return readLE32(current_); }

    const uint8_t* current_ = nullptr;  // valid while left_ > 0
    uint64_t left_ = 0;                 // descriptors left in the current container
    std::vector<uint8_t> aed_;          // the allocation extent descriptor being walked
    Location aedLocation_;
    std::set<std::pair<int32_t, uint64_t>> followed_;  // every descriptor block of this walk
};

extern template class CEnumAllocationDescriptorsBase<Short_ad>;
extern template class CEnumAllocationDescriptorsBase<Long_ad>;
extern template class CEnumAllocationDescriptorsBase<Ext_ad>;

class CEnumAllocationShortDescriptors final : public CEnumAllocationDescriptorsBase<Short_ad> {
public:
    using CEnumAllocationDescriptorsBase::CEnumAllocationDescriptorsBase;
    EnumPtr<CEnumAllocationDescriptorsBase> createCopy() const override;
};

class CEnumAllocationLongDescriptors final : public CEnumAllocationDescriptorsBase<Long_ad> {
public:
    using CEnumAllocationDescriptorsBase::CEnumAllocationDescriptorsBase;
    EnumPtr<CEnumAllocationDescriptorsBase> createCopy() const override;
};

class CEnumAllocationExtentedDescriptors final : public CEnumAllocationDescriptorsBase<Ext_ad> {
public:
    using CEnumAllocationDescriptorsBase::CEnumAllocationDescriptorsBase;
    EnumPtr<CEnumAllocationDescriptorsBase> createCopy() const override;
};

// The data embedded in an entry: exactly one extent, the entry's own block from the data's
// offset on.
class CEnumAllocationEmbeddedDescriptors final : public CEnumAllocationDescriptors {
public:
    // entry: the entry's bytes (not owned); length: L_AD; offset: header size + L_EA.
    CEnumAllocationEmbeddedDescriptors(const uint8_t* entry, uint64_t length, int32_t partition,
                                       uint64_t block, uint64_t offset)
        : entry_(entry), length_(length), partition_(partition), block_(block), offset_(offset) {}

    EnumExtentsPtr clone() const override;
    void reset() override { valid_ = true; }
    bool isValid() const override { return valid_; }
    bool next() override {
        valid_ = false;
        return valid_;
    }
    int32_t getPartition() const override { return partition_; }
    uint64_t getPosition() const override { return block_; }
    uint64_t getOffset() const override { return offset_; }
    uint64_t getLength() const override { return length_; }
    uint64_t getBlockCount() const override { return 1; }
    const uint8_t* getAllocationExtent() const override { return nullptr; }
    void getAllocationExtentLocation(Location&) const override {}

    // The entry the data is embedded in.
    const uint8_t* getEntry() const { return entry_; }

private:
    const uint8_t* entry_;
    uint64_t length_;
    int32_t partition_;
    uint64_t block_;
    uint64_t offset_;
    bool valid_ = true;
};

// Extents handed out by the builder, in append order.
class CEnumExtentsVector final : public CEnumExtents {
public:
    struct Record {
        int32_t partition = 0;  // partition or area index
        uint64_t first = 0;
        uint64_t length = 0;
        uint64_t blockCount = 0;
        uint64_t offset = 0;
    };

    CEnumExtentsVector() = default;

    void append(int32_t partition, uint64_t first, uint64_t length, uint64_t blockCount,
                uint64_t offset = 0) {
        records_.push_back({partition, first, length, blockCount, offset});
    }
    const std::vector<Record>& records() const { return records_; }

    EnumExtentsPtr clone() const override;
    void reset() override { index_ = 0; }
    bool isValid() const override { return index_ < records_.size(); }
    bool next() override {
        if (index_ < records_.size())
            ++index_;
        return isValid();
    }
    int32_t getPartition() const override { return isValid() ? records_[index_].partition : -1; }
    uint64_t getPosition() const override { return isValid() ? records_[index_].first : 0; }
    uint64_t getOffset() const override { return isValid() ? records_[index_].offset : 0; }
    uint64_t getLength() const override { return isValid() ? records_[index_].length : 0; }
    uint64_t getBlockCount() const override { return isValid() ? records_[index_].blockCount : 0; }

private:
    std::vector<Record> records_;
    size_t index_ = 0;
};

}  // namespace fs::udf
