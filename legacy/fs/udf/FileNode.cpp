#include "legacy/fs/udf/FileNode.h"

#include <algorithm>
#include <cstring>

namespace fs::udf {

namespace {

// Data is collected in steps of this many blocks, so that a length read from a bad image only
// grows the buffer as far as the reads succeed.
constexpr uint64_t kReadStepBlocks = 64;
constexpr uint64_t kMaxBlockSize = 1u << 20;

}  // namespace

template <class E>
bool CFileNodeBase<E>::initialise(std::vector<uint8_t> bytes, int32_t partition, uint64_t block,
                                  uint64_t blockSize) {
    releaseDescriptor();
    if (bytes.size() < E::kHeaderSize)
        return false;
    const uint8_t* p = bytes.data();
    const uint64_t length = uint64_t(E::kHeaderSize) +
                            readLE32(p + E::kLengthOfExtendedAttributes) +
                            readLE32(p + E::kLengthOfAllocationDescriptors);
    if (blockSize < length || bytes.size() < length)
        return false;
    if (!verifyDescriptorTag(p, size_t(length)) || tagIdentifierOf(p) != E::kTagIdentifier)
        return false;
    owned_ = std::move(bytes);
    entry_ = owned_.data();
    partition_ = partition;
    block_ = block;
    blockSize_ = blockSize;
    return true;
}

template <class E>
void CFileNodeBase<E>::releaseDescriptor() {
    owned_.clear();
    owned_.shrink_to_fit();
    entry_ = nullptr;
}

template <class E>
uint64_t CFileNodeBase<E>::getLength() const {
    return entry_ ? readLE64(entry_ + E::kInformationLength) : 0;
}

template <class E>
uint64_t CFileNodeBase<E>::getBlockCount() const {
    if (blockSize_ == 0)
        return 0;
    const uint64_t length = getLength();
    return length / blockSize_ + (length % blockSize_ ? 1 : 0);
}

template <class E>
uint8_t CFileNodeBase<E>::getFileType() const {
    return entry_ ? entry_[E::kIcbTag + IcbTag::kFileTypeOffset] : 0;
}

template <class E>
uint16_t CFileNodeBase<E>::allocationType() const {
    return entry_ ? uint16_t(readLE16(entry_ + E::kIcbTag + IcbTag::kFlagsOffset) &
                             kAllocationTypeMask)
                  : 0;
}

template <class E>
uint32_t CFileNodeBase<E>::lengthOfExtendedAttributes() const {
    return entry_ ? readLE32(entry_ + E::kLengthOfExtendedAttributes) : 0;
}

template <class E>
uint32_t CFileNodeBase<E>::lengthOfAllocationDescriptors() const {
    return entry_ ? readLE32(entry_ + E::kLengthOfAllocationDescriptors) : 0;
}

template <class E>
const uint8_t* CFileNodeBase<E>::getModificationTime() const {
    return entry_ ? entry_ + E::kModificationTime : nullptr;
}

template <class E>
const uint8_t* CFileNodeBase<E>::getAccessTime() const {
    return entry_ ? entry_ + E::kAccessTime : nullptr;
}

template <class E>
const uint8_t* CFileNodeBase<E>::getAttributeTime() const {
    return entry_ ? entry_ + E::kAttributeTime : nullptr;
}

template <class E>
EnumExtentsPtr CFileNodeBase<E>::createExtentEnumerator(const CPartitionTable* table) const {
    if (!entry_)
        throw CException();
    const uint64_t offset = uint64_t(E::kHeaderSize) + lengthOfExtendedAttributes();
    const uint64_t length = lengthOfAllocationDescriptors();
    if (offset + length > blockSize_)
        throw CFilesystemCorrupt();
    const uint8_t* area = entry_ + offset;
    switch (allocationType()) {
        case kAllocationShort:
            return EnumExtentsPtr(
                new CEnumAllocationShortDescriptors(area, length, blockSize_, partition_, table));
        case kAllocationLong:
            return EnumExtentsPtr(
                new CEnumAllocationLongDescriptors(area, length, blockSize_, partition_, table));
        case kAllocationExtended:
            return EnumExtentsPtr(new CEnumAllocationExtentedDescriptors(area, length, blockSize_,
                                                                         partition_, table));
        case kAllocationEmbedded:
            return EnumExtentsPtr(
                new CEnumAllocationEmbeddedDescriptors(entry_, length, partition_, block_, offset));
        default:
            throw CFilesystemCorrupt();
    }
}

template <class E>
std::vector<uint8_t> CFileNodeBase<E>::readAll(const CPartitionTable* table) const {
    const uint64_t length = getLength();
    std::vector<uint8_t> data;
    if (length == 0)
        return data;
    auto extents = createExtentEnumerator(table);
    if (!extents->isValid())
        throw CFilesystemCorrupt();
    if (allocationType() == kAllocationEmbedded) {
        const uint64_t offset = extents->getOffset();
        if (extents->getLength() < length || offset + length > blockSize_)
            throw CFilesystemCorrupt();
        data.assign(entry_ + offset, entry_ + offset + length);
        return data;
    }
    for (; extents->isValid() && data.size() < length; extents->next()) {
        IPartition* partition = table ? table->lookup(extents->getPartition()) : nullptr;
        if (!partition)
            throw CFilesystemCorrupt();
        const uint64_t size = partition->blockSize();
        if (size == 0 || size > kMaxBlockSize)
            throw CFilesystemCorrupt();
        const uint64_t wanted = std::min(extents->getLength(), length - data.size());
        const uint64_t offset = extents->getOffset();
        const uint64_t blocks = (offset + wanted + size - 1) / size;
        std::vector<uint8_t> step;
        std::vector<uint8_t> extent;
        for (uint64_t done = 0; done < blocks;) {
            const uint64_t n = std::min(kReadStepBlocks, blocks - done);
            step.resize(size_t(n * size));
            partition->readBlocks(extents->getPosition() + done, step.data(), n);
            extent.insert(extent.end(), step.begin(), step.end());
            done += n;
        }
        data.insert(data.end(), extent.begin() + ptrdiff_t(offset),
                    extent.begin() + ptrdiff_t(offset + wanted));
    }
    if (data.size() < length)
        throw CFilesystemCorrupt();
    return data;
}

template class CFileNodeBase<FileEntry>;
template class CFileNodeBase<ExtendedFileEntry>;

}  // namespace fs::udf
