#include "legacy/fs/udf/ExtentEnumerators.h"

namespace fs::udf {

namespace {

// Larger blocks than this come from no UDF volume; refusing them keeps a bad partition
// description from causing a huge allocation.
constexpr uint64_t kMaxBlockSize = 1u << 20;

// Where the partition and block of a descriptor of type T stand.
template <class T>
struct Fields;

template <>
struct Fields<Short_ad> {
    static int32_t partition(const uint8_t*, int32_t entryPartition) { return entryPartition; }
    static uint32_t position(const uint8_t* d) { return readLE32(d + 4); }
    static uint32_t length(const uint8_t* d) { return readLE32(d) & kExtentLengthMask; }
};

template <>
struct Fields<Long_ad> {
    static int32_t partition(const uint8_t* d, int32_t) { return readLE16(d + 8); }
    static uint32_t position(const uint8_t* d) { return readLE32(d + 4); }
    static uint32_t length(const uint8_t* d) { return readLE32(d) & kExtentLengthMask; }
};

template <>
struct Fields<Ext_ad> {
    static int32_t partition(const uint8_t* d, int32_t) { return readLE16(d + 16); }
    static uint32_t position(const uint8_t* d) { return readLE32(d + 12); }
    static uint32_t length(const uint8_t* d) {
        return readLE32(d + 4) & kExtentLengthMask;
    }  // recorded length
};

}  // namespace

void EnumExtentsRelease::operator()(CEnumExtents* e) const {
    if (e)
        e->release();
}

void CEnumExtents::release() {
    delete this;
}

uint64_t CEnumExtents::getEndPosition() const {
    return getPosition() + getBlockCount();
}

// ---------------------------------------------------------------------------------------------
// Allocation descriptors

template <class T>
CEnumAllocationDescriptorsBase<T>::CEnumAllocationDescriptorsBase(const uint8_t* area,
                                                                  uint64_t byteLength,
                                                                  uint64_t blockSize,
                                                                  int32_t partition,
                                                                  const CPartitionTable* table)
    : area_(area),
      areaCount_(area ? byteLength / T::kSize : 0),
      blockSize_(blockSize),
      partition_(partition),
      table_(table) {
    if (blockSize_ == 0)
        throw CException();
    reset();
}

template <class T>
void CEnumAllocationDescriptorsBase<T>::reset() {
    aed_.clear();
    aedLocation_ = Location{};
    followed_.clear();
    current_ = area_;
    left_ = areaCount_;
    followContinuations();
}

template <class T>
void CEnumAllocationDescriptorsBase<T>::followContinuations() {
    // A container may begin with a continuation of its own; every block of the chain is
    // followed once, so a chain that loops back is corrupt rather than endless.
    while (left_ > 0 && extentTypeOf(extentLength()) == kExtentNextAllocationDescriptors) {
        const int32_t partition = Fields<T>::partition(current_, partition_);
        const uint64_t block = Fields<T>::position(current_);
        IPartition* source = table_ ? table_->lookup(partition) : nullptr;
        if (!source)
            throw CFilesystemCorrupt();
        if (!followed_.insert({partition, block}).second)
            throw CFilesystemCorrupt();
        const uint64_t size = source->blockSize();
        if (size < AllocationExtentDescriptor::kHeaderSize || size > kMaxBlockSize)
            throw CFilesystemCorrupt();
        std::vector<uint8_t> buffer(size);
        source->readBlocks(block, buffer.data(), 1);
        const uint64_t descriptorBytes = readLE32(
            buffer.data() + AllocationExtentDescriptor::kLengthOfAllocationDescriptorsOffset);
        if (tagIdentifierOf(buffer.data()) != kTagAllocationExtentDescriptor ||
            descriptorBytes > size - AllocationExtentDescriptor::kHeaderSize ||
            !verifyDescriptorTag(buffer.data(),
                                 size_t(descriptorBytes + AllocationExtentDescriptor::kHeaderSize)))
            throw CFilesystemCorrupt();
        aed_ = std::move(buffer);
        aedLocation_ = {partition, block};
        current_ = aed_.data() + AllocationExtentDescriptor::kHeaderSize;
        left_ = descriptorBytes / T::kSize;
    }
}

template <class T>
bool CEnumAllocationDescriptorsBase<T>::isValid() const {
    return left_ > 0 && (extentLength() & kExtentLengthMask) != 0;
}

template <class T>
bool CEnumAllocationDescriptorsBase<T>::next() {
    if (left_ > 0) {
        current_ += T::kSize;
        --left_;
        followContinuations();
    }
    return isValid();
}

template <class T>
int32_t CEnumAllocationDescriptorsBase<T>::getPartition() const {
    return left_ > 0 ? Fields<T>::partition(current_, partition_) : partition_;
}

template <class T>
uint64_t CEnumAllocationDescriptorsBase<T>::getPosition() const {
    return left_ > 0 ? Fields<T>::position(current_) : 0;
}

template <class T>
uint64_t CEnumAllocationDescriptorsBase<T>::getLength() const {
    return left_ > 0 ? Fields<T>::length(current_) : 0;
}

template <class T>
uint64_t CEnumAllocationDescriptorsBase<T>::getBlockCount() const {
    if (left_ == 0)
        return 0;
    const uint64_t bytes = extentLength() & kExtentLengthMask;
    return (bytes + blockSize_ - 1) / blockSize_;
}

template <class T>
EnumExtentsPtr CEnumAllocationDescriptorsBase<T>::clone() const {
    auto copy = createCopy();
    copy->aed_ = aed_;
    copy->aedLocation_ = aedLocation_;
    copy->followed_ = followed_;
    copy->left_ = left_;
    copy->current_ = aed_.empty() ? current_ : copy->aed_.data() + (current_ - aed_.data());
    return EnumExtentsPtr(copy.release());
}

template class CEnumAllocationDescriptorsBase<Short_ad>;
template class CEnumAllocationDescriptorsBase<Long_ad>;
template class CEnumAllocationDescriptorsBase<Ext_ad>;

EnumPtr<CEnumAllocationDescriptorsBase<Short_ad>> CEnumAllocationShortDescriptors::createCopy()
    const {
    return EnumPtr<CEnumAllocationDescriptorsBase>(new CEnumAllocationShortDescriptors(
        area_, areaCount_ * Short_ad::kSize, blockSize_, partition_, table_));
}

EnumPtr<CEnumAllocationDescriptorsBase<Long_ad>> CEnumAllocationLongDescriptors::createCopy()
    const {
    return EnumPtr<CEnumAllocationDescriptorsBase>(new CEnumAllocationLongDescriptors(
        area_, areaCount_ * Long_ad::kSize, blockSize_, partition_, table_));
}

EnumPtr<CEnumAllocationDescriptorsBase<Ext_ad>> CEnumAllocationExtentedDescriptors::createCopy()
    const {
    return EnumPtr<CEnumAllocationDescriptorsBase>(new CEnumAllocationExtentedDescriptors(
        area_, areaCount_ * Ext_ad::kSize, blockSize_, partition_, table_));
}

// ---------------------------------------------------------------------------------------------
// Embedded data and extent vectors

EnumExtentsPtr CEnumAllocationEmbeddedDescriptors::clone() const {
    auto* copy =
        new CEnumAllocationEmbeddedDescriptors(entry_, length_, partition_, block_, offset_);
    copy->valid_ = valid_;
    return EnumExtentsPtr(copy);
}

EnumExtentsPtr CEnumExtentsVector::clone() const {
    auto* copy = new CEnumExtentsVector();
    copy->records_ = records_;
    copy->index_ = index_;
    return EnumExtentsPtr(copy);
}

}  // namespace fs::udf
