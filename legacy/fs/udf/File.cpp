/*
 * Edits a UDF file entry in place in an area's buffer: attributes, data embedded in the entry or
 * described by extents, and the chain of allocation extent descriptors that continues a full
 * entry. open finds the block and rebuilds the chain; reading, writing and resizing then share one
 * position, one cached block and the descriptors themselves, which are walked afresh when extents
 * are needed. Descriptors name blocks by area until callbacks registered by finish turn them into
 * partition addresses, except for write-through files. finish belongs before close, which flushes
 * but leaves the tag and block counts as they are.
 */
#include "legacy/fs/udf/File.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "legacy/fs/udf/Timestamps.h"
#include "legacy/fs/udf/VolumeBuilder.h"

namespace fs::udf {

namespace {

constexpr size_t kAedHeader = AllocationExtentDescriptor::kHeaderSize;
constexpr size_t kAedLengthOffset =
    AllocationExtentDescriptor::kLengthOfAllocationDescriptorsOffset;

// Rounds value up to a multiple of unit, which must not be zero. With unit 2048, 3000 gives (3000
// + 2047) / 2048 * 2048 = 4096, while 0 and 4096 stay as they are.
uint64_t roundUp(uint64_t value, uint64_t unit) {
    return (value + unit - 1) / unit * unit;
}

// The descriptors of a block the translation routines were registered for: where they start
// and how many bytes of them are in use now (a later shrink may have removed some).
bool descriptorRange(const uint8_t* block, uint64_t blockSize, uint64_t& start, uint64_t& length) {
    // The tag is read when the callback runs, not when it was registered. A block that by then
    // holds neither an entry nor an allocation extent descriptor gives false and is left alone.
    switch (tagIdentifierOf(block)) {
        case kTagFileEntry:
            start =
                FileEntry::kHeaderSize + readLE32(block + FileEntry::kLengthOfExtendedAttributes);
            length = readLE32(block + FileEntry::kLengthOfAllocationDescriptors);
            break;
        case kTagExtendedFileEntry:
            start = ExtendedFileEntry::kHeaderSize +
                    readLE32(block + ExtendedFileEntry::kLengthOfExtendedAttributes);
            length = readLE32(block + ExtendedFileEntry::kLengthOfAllocationDescriptors);
            break;
        case kTagAllocationExtentDescriptor:
            start = kAedHeader;
            length = readLE32(block + kAedLengthOffset);
            break;
        default:
            return false;
    }
    // A length that would run past the block rejects the whole range, so the caller does not step
    // outside the block.
    return start + length <= blockSize;
}

// Finishing routines over descriptors of s bytes: block = the entry's or the allocation
// extent descriptor's block, length and offset = the descriptor bytes registered.
template <size_t s>
void translateDescriptors(CLayoutArea* area, int64_t block, int64_t length, int64_t offset,
                          void* context, int64_t areaIndex) {
    // The context must be the CVolumeBuilder itself, since the pointer is cast without a check.
    auto* builder = static_cast<CVolumeBuilder*>(context);
    uint8_t* bytes = area->GetContent()->GetBlockData(block);
    if (!bytes)
        return;
    uint64_t start = 0;
    uint64_t used = 0;
    if (!descriptorRange(bytes, builder->blockSize(), start, used))
        return;
    // The registered range is cut to what is in use now. If 40 bytes were registered at offset 176
    // and a shrink left 24 from there, end is min(216, 200) = 200, and three 8-byte descriptors
    // are translated instead of five.
    const uint64_t end = std::min<uint64_t>(uint64_t(offset + length), start + used);
    // The extent type is not looked at, so a continuation to an allocation extent descriptor is
    // translated like a data extent. A descriptor may pass through here only once, because a
    // second pass would take its partition address for an area address.
    for (uint64_t pos = uint64_t(offset); pos + s <= end; pos += s) {
        uint8_t* d = bytes + pos;
        if ((readLE32(d) & kExtentLengthMask) == 0)
            continue;
        // A short descriptor has no partition field. The area therefore comes from the callback,
        // and the partition part of the result is dropped, which fits only extents lying in the
        // same partition as the descriptor.
        if constexpr (s == Short_ad::kSize) {
            writeLE32(
                d + 4,
                uint32_t(builder->toPartitionAddress(int32_t(areaIndex), readLE32(d + 4)).block));
        } else if constexpr (s == Long_ad::kSize) {
            const auto address =
                builder->toPartitionAddress(int16_t(readLE16(d + 8)), readLE32(d + 4));
            writeLE32(d + 4, uint32_t(address.block));
            writeLE16(d + 8, uint16_t(address.partition));
        } else {
            const auto address =
                builder->toPartitionAddress(int16_t(readLE16(d + 16)), readLE32(d + 12));
            writeLE32(d + 12, uint32_t(address.block));
            writeLE16(d + 16, uint16_t(address.partition));
        }
    }
}

}  // namespace

// These plain functions give the template the signature of a write callback, one for each
// descriptor size, so that finish can choose by allocation type.
void translateShortDescriptors(CLayoutArea* a, int64_t b, int64_t l, int64_t o, void* c,
                               int64_t i) {
    translateDescriptors<Short_ad::kSize>(a, b, l, o, c, i);
}
void translateLongDescriptors(CLayoutArea* a, int64_t b, int64_t l, int64_t o, void* c, int64_t i) {
    translateDescriptors<Long_ad::kSize>(a, b, l, o, c, i);
}
void translateExtendedDescriptors(CLayoutArea* a, int64_t b, int64_t l, int64_t o, void* c,
                                  int64_t i) {
    translateDescriptors<Ext_ad::kSize>(a, b, l, o, c, i);
}

template <class Node, uint16_t kTag, class I>
CFileBase<Node, kTag, I>::CFileBase(CVolumeBuilder& builder) : builder_(builder) {}

// Bytes still in the write cache reach the area when the object goes.
template <class Node, uint16_t kTag, class I>
CFileBase<Node, kTag, I>::~CFileBase() {
    // An exception leaving a destructor would end the program, so an fs::CException from the last
    // flush is swallowed. Callers who need to learn of a failed write have to call flush or close
    // themselves.
    try {
        if (isOpen())
            flush();
    } catch (const fs::CException&) {
    }
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::requireOpen() const {
    if (!isOpen())
        throw CException();
}

template <class Node, uint16_t kTag, class I>
fs::IBlockBuffer* CFileBase<Node, kTag, I>::areaBuffer(int32_t area) const {
    return builder_.area(area)->GetContent();
}

// The block belongs to the builder and is overwritten by the next partial block that transfer
// handles, so its bytes must not be relied on across calls.
template <class Node, uint16_t kTag, class I>
uint8_t* CFileBase<Node, kTag, I>::scratch() const {
    return builder_.scratchBlock();
}

// ---------------------------------------------------------------------------------------------
// Descriptor containers: 0 is the entry, i the i-th allocation extent descriptor of the chain.

template <class Node, uint16_t kTag, class I>
uint16_t CFileBase<Node, kTag, I>::currentAllocationType() const {
    // The type shares its field with other flags and is masked out. It is read from the entry on
    // each call, so a change made by setAllocationType takes effect at once in descriptorSize and
    // the walks built on it.
    return uint16_t(readLE16(this->entry_ + Entry::kIcbTag + IcbTag::kFlagsOffset) &
                    kAllocationTypeMask);
}

// A size of 0 stands for a file without descriptors, which is the embedded case. collectExtents
// and loadAllocationExtents treat it as an empty list, while addExtent refuses it.
template <class Node, uint16_t kTag, class I>
size_t CFileBase<Node, kTag, I>::descriptorSize() const {
    switch (currentAllocationType()) {
        case kAllocationShort:
            return Short_ad::kSize;
        case kAllocationLong:
            return Long_ad::kSize;
        case kAllocationExtended:
            return Ext_ad::kSize;
        default:
            return 0;
    }
}

// For an embedded file, container 0 yields the data itself, which takes the place of the
// descriptors behind the extended attributes.
template <class Node, uint16_t kTag, class I>
uint8_t* CFileBase<Node, kTag, I>::descriptorsOf(size_t container) const {
    if (container == 0)
        return this->entry_ + kHeaderSize +
               readLE32(this->entry_ + Entry::kLengthOfExtendedAttributes);
    return containers_[container - 1].bytes + kAedHeader;
}

template <class Node, uint16_t kTag, class I>
uint8_t* CFileBase<Node, kTag, I>::lengthFieldOf(size_t container) const {
    if (container == 0)
        return this->entry_ + Entry::kLengthOfAllocationDescriptors;
    return containers_[container - 1].bytes + kAedLengthOffset;
}

// Extended attributes take room away from the entry's descriptors, whereas an allocation extent
// descriptor offers its whole block after the header. The subtraction counts on an attribute
// length that fits in the block.
template <class Node, uint16_t kTag, class I>
uint64_t CFileBase<Node, kTag, I>::capacityOf(size_t container) const {
    if (container == 0)
        return this->blockSize_ - kHeaderSize -
               readLE32(this->entry_ + Entry::kLengthOfExtendedAttributes);
    return this->blockSize_ - kAedHeader;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setInformationLength(uint64_t length) {
    writeLE64(this->entry_ + Entry::kInformationLength, length);
}

// Builds the list of data extents in file order by walking the entry and then its chain. Each
// Extent keeps a pointer to its descriptor so that callers can change the length in place; collect
// again after descriptors have been added, moved or removed.
template <class Node, uint16_t kTag, class I>
auto CFileBase<Node, kTag, I>::collectExtents() const -> std::vector<Extent> {
    std::vector<Extent> extents;
    const size_t s = descriptorSize();
    if (s == 0)
        return extents;
    for (size_t c = 0; c < containerCount(); ++c) {
        uint8_t* d = descriptorsOf(c);
        // The stored length is capped at the capacity so that the walk stays inside the block. The
        // division drops an incomplete descriptor: 20 bytes of 8-byte descriptors count as 2.
        const uint64_t count = std::min<uint64_t>(readLE32(lengthFieldOf(c)), capacityOf(c)) / s;
        for (uint64_t k = 0; k < count; ++k, d += s) {
            const uint32_t raw = readLE32(d);
            // A zero length ends the whole list, while a continuation ends only this container,
            // since the container it leads to is the next one in the loop.
            if ((raw & kExtentLengthMask) == 0)
                return extents;
            if (extentTypeOf(raw) == kExtentNextAllocationDescriptors)
                break;
            // The entry's own area is the starting value because a short descriptor names none;
            // the longer forms replace it below.
            Extent e{d, this->partition_, 0, raw & kExtentLengthMask};
            if (s == Short_ad::kSize) {
                e.block = readLE32(d + 4);
            } else if (s == Long_ad::kSize) {
                e.block = readLE32(d + 4);
                e.area = int16_t(readLE16(d + 8));
            } else {
                e.block = readLE32(d + 12);
                e.area = int16_t(readLE16(d + 16));
            }
            extents.push_back(e);
        }
    }
    return extents;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::writeDescriptor(uint8_t* d, uint32_t type, uint64_t length,
                                               int32_t area, uint64_t block) const {
    // The slot is cleared first because it may hold an older descriptor whose remaining bytes
    // would otherwise survive. The length has to fit under kExtentLengthMask, which addExtent
    // ensures by splitting long runs.
    const size_t s = descriptorSize();
    std::memset(d, 0, s);
    writeLE32(d, makeExtentLength(type, uint32_t(length)));
    if (s == Short_ad::kSize) {
        writeLE32(d + 4, uint32_t(block));
    } else if (s == Long_ad::kSize) {
        writeLE32(d + 4, uint32_t(block));
        writeLE16(d + 8, uint16_t(area));
    } else {
        // The extended form carries its length three times. The three are written alike here and
        // in setDescriptorLength, and must be changed together.
        writeLE32(d + 4, uint32_t(length));
        writeLE32(d + 8, uint32_t(length));
        writeLE32(d + 12, uint32_t(block));
        writeLE16(d + 16, uint16_t(area));
    }
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setDescriptorLength(uint8_t* d, uint64_t length) const {
    // The type shares a word with the length, so it is read first and put back with the new
    // length.
    const uint32_t type = extentTypeOf(readLE32(d));
    writeLE32(d, makeExtentLength(type, uint32_t(length)));
    if (descriptorSize() == Ext_ad::kSize) {
        writeLE32(d + 4, uint32_t(length));
        writeLE32(d + 8, uint32_t(length));
    }
}

// The allocation extent descriptors an entry chains lie in the builder's own areas: they are
// found there, with no partition table, and changed in place.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::loadAllocationExtents() {
    // Each pass searches container c for a continuation and appends the block it leads to, which
    // becomes container c + 1. The first container without a continuation ends the chain.
    containers_.clear();
    const size_t s = descriptorSize();
    if (s == 0)
        return;
    // The entry's own block is in the set from the start, so a chain leading back to the entry or
    // to an earlier link is reported as corrupt instead of being followed for ever.
    std::set<std::pair<int32_t, uint64_t>> seen{{this->partition_, this->block_}};
    for (size_t c = 0;; ++c) {
        uint8_t* d = descriptorsOf(c);
        const uint64_t count = std::min<uint64_t>(readLE32(lengthFieldOf(c)), capacityOf(c)) / s;
        uint8_t* next = nullptr;
        for (uint64_t k = 0; k < count; ++k, d += s) {
            const uint32_t raw = readLE32(d);
            if ((raw & kExtentLengthMask) == 0)
                break;
            if (extentTypeOf(raw) == kExtentNextAllocationDescriptors) {
                next = d;
                break;
            }
        }
        if (!next)
            return;
        // With short descriptors the chain stays in the entry's area. The longer forms name the
        // area themselves, and the extended one also keeps its block number at another offset.
        int32_t area = this->partition_;
        uint64_t block = readLE32(next + 4);
        if (s == Long_ad::kSize)
            area = int16_t(readLE16(next + 8));
        if (s == Ext_ad::kSize) {
            area = int16_t(readLE16(next + 16));
            block = readLE32(next + 12);
        }
        if (!seen.insert({area, block}).second)
            throw CFilesystemCorrupt();
        uint8_t* bytes = areaBuffer(area)->GetBlockData(int64_t(block));
        // The length in use is checked against the block here, because addExtent and shrinkTo
        // later compute descriptor addresses from it.
        if (!bytes || tagIdentifierOf(bytes) != kTagAllocationExtentDescriptor ||
            readLE32(bytes + kAedLengthOffset) > this->blockSize_ - kAedHeader)
            throw CFilesystemCorrupt();
        containers_.push_back({bytes, {area, block}});
    }
}

template <class Node, uint16_t kTag, class I>
std::vector<LocationRecord> CFileBase<Node, kTag, I>::allocationExtentLocations() const {
    std::vector<LocationRecord> locations;
    for (const auto& c : containers_)
        locations.push_back(c.location);
    return locations;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

template <class Node, uint16_t kTag, class I>
uint32_t CFileBase<Node, kTag, I>::open(int32_t areaIndex, uint64_t block, uint32_t flags) {
    // An entry that is still open is flushed and closed first, through its own descriptors. A
    // throw before entry_ is set below leaves the object closed.
    close();
    this->blockSize_ = builder_.blockSize();
    uint8_t* bytes = areaBuffer(areaIndex)->GetBlockData(int64_t(block));
    if (!bytes)
        throw CInvalidICBLocation();
    // When the tag does not match, the request becomes a plain create and the other flags passed
    // with it are dropped. The returned flags tell the caller whether an entry was made, which
    // CExtendedFile::open relies on.
    if (flags & kOpenCreateIfMissing) {
        if (tagIdentifierOf(bytes) != kTag)
            flags = kOpenCreate;
    }
    if (flags == 0 && tagIdentifierOf(bytes) != kTag)
        throw CInvalidICBLocation();
    this->entry_ = bytes;
    this->partition_ = areaIndex;
    this->block_ = block;
    // The entry's bytes stay in place while it is open.
    areaBuffer(areaIndex)->HoldBlock(int64_t(block));
    writeThrough_ = (flags & kOpenWriteThrough) != 0;
    cache_.assign(size_t(this->blockSize_), 0);
    cacheStart_ = -1;
    cacheValid_ = 0;
    position_ = 0;
    if (flags & kOpenCreate) {
        // The block may hold old bytes. Clearing it sets the information, attribute and descriptor
        // lengths to zero, so just the fields with another starting value are written afterwards.
        std::memset(bytes, 0, size_t(this->blockSize_));
        initDescriptorTag(bytes, kTag, builder_.versioning(), uint16_t(Entry::kCrcLengthBase));
        writeLE32(bytes + Entry::kPermissions, 0x14A5);
        writeLE32(bytes + Entry::kUid, 0xFFFFFFFF);
        writeLE32(bytes + Entry::kGid, 0xFFFFFFFF);
        writeLE16(bytes + Entry::kFileLinkCount, 1);
        bytes[Entry::kIcbTag + IcbTag::kFileTypeOffset] = kFileTypeFile;
        // With a metadata partition the data may lie in another area than the entry. Short
        // descriptors cannot express that, so the long form, which names the area, is chosen.
        uint16_t type = kAllocationShort;
        if (flags & kOpenEmbedded)
            type = kAllocationEmbedded;
        else if (builder_.usesMetadataPartition())
            type = kAllocationLong;
        writeLE16(bytes + Entry::kIcbTag + IcbTag::kFlagsOffset, type);
        writeLE64(bytes + Entry::kUniqueId, builder_.nextUniqueId());
        writeLE32(bytes + Entry::kCheckpoint, 1);
        // One reading of the clock for all of a new entry's times: the zone lookup behind it
        // is a large part of making an entry.
        const Timestamp now = currentTimestamp();
        now.encode(bytes + Entry::kModificationTime);
        now.encode(bytes + Entry::kAccessTime);
        now.encode(bytes + Entry::kAttributeTime);
    }
    // This reads the allocation type and the lengths in the entry, so it has to follow the
    // initialisation of a new one.
    loadAllocationExtents();
    // An entry opened again had its descriptors covered when it was finished before.
    finishedEnds_.assign(containerCount(), 0);
    // finishedEnds_[c] counts the descriptor bytes of container c that a callback already covers.
    // An entry reopened with 24 bytes in use starts at 24, so a descriptor appended later is
    // registered alone.
    if (!(flags & kOpenCreate)) {
        for (size_t c = 0; c < containerCount(); ++c)
            finishedEnds_[c] = readLE32(lengthFieldOf(c));
    }
    seek(0, 0);
    return flags;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::close() {
    if (isOpen()) {
        // The flush finds its target through entry_ and the descriptors, so it must run before
        // they are dropped and while the block is still held.
        flush();
        // A closed entry is mostly zeros: its area keeps only the bytes in use.
        fs::IBlockBuffer* buffer = areaBuffer(this->partition_);
        buffer->ReleaseBlock(int64_t(this->block_));
        buffer->CompactBlock(int64_t(this->block_));
    }
    this->entry_ = nullptr;
    containers_.clear();
    finishedEnds_.clear();
    cacheStart_ = -1;
    cacheValid_ = 0;
    position_ = 0;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::finishAndClose() {
    finish();
    close();
}

// Removing a file must leave nothing that still writes into its blocks: its callbacks are not
// registered, since the freed block may be handed to other data before the final pass.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::discard() {
    if (!isOpen())
        return;
    // Frees the data blocks, along with the allocation extent descriptors that become empty; the
    // loop below releases those still in the chain. The entry's own block goes last, because close
    // still touches it in the area's buffer.
    setLength(0);
    const LocationRecord location = getLocation();
    for (const auto& c : containers_)
        builder_.releaseBlocks(c.location.partition, c.location.block, this->blockSize_);
    close();
    builder_.releaseBlocks(location.partition, location.block, this->blockSize_);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::finish() {
    requireOpen();
    flush();
    uint8_t* e = this->entry_;
    writeLE16(e + Entry::kIcbTag + 8, 1);  // maximum number of entries
    writeLE16(e + Entry::kIcbTag + 4, 4);  // strategy type
    const uint64_t length = this->getLength();
    const bool embedded = currentAllocationType() == kAllocationEmbedded;
    // The count follows from the length rounded up to whole blocks: 5000 bytes in blocks of 2048
    // give 3. Embedded data occupies no blocks of its own.
    writeLE64(e + Entry::kLogicalBlocksRecorded,
              embedded ? 0 : (length + this->blockSize_ - 1) / this->blockSize_);
    builder_.implementationIdentifier().encode(e + Entry::kImplementationIdentifier);
    // The tag's CRC length spans the fixed part, the attributes and the descriptors or embedded
    // bytes as they are now. If either length changes afterwards, finish has to run again.
    const uint32_t ea = readLE32(e + Entry::kLengthOfExtendedAttributes);
    const uint32_t ad = readLE32(e + Entry::kLengthOfAllocationDescriptors);
    initDescriptorTag(e, kTag, builder_.versioning(), uint16_t(Entry::kCrcLengthBase + ea + ad));

    // Write-through files hand the entry and its chain to their areas at once and return without
    // registering callbacks.
    if (writeThrough_) {
        builder_.area(this->partition_)->Write(int64_t(this->block_), 1);
        for (const auto& c : containers_)
            builder_.area(c.location.partition)->Write(int64_t(c.location.block), 1);
        return;
    }
    CLayoutArea::WriteCallback translate = nullptr;
    switch (currentAllocationType()) {
        case kAllocationShort:
            translate = translateShortDescriptors;
            break;
        case kAllocationLong:
            translate = translateLongDescriptors;
            break;
        case kAllocationExtended:
            translate = translateExtendedDescriptors;
            break;
        // Embedded files leave translate null, as there are no addresses to change, but their tag
        // is still registered for finishing below.
        default:
            break;
    }
    finishedEnds_.resize(containerCount(), 0);
    for (size_t c = 0; c < containerCount(); ++c) {
        const LocationRecord where = c == 0 ? getLocation() : containers_[c - 1].location;
        const uint64_t begin = uint64_t(descriptorsOf(c) - (c == 0 ? e : containers_[c - 1].bytes));
        const uint64_t used = readLE32(lengthFieldOf(c));
        // Only bytes not yet covered are registered, so that no descriptor is translated twice. If
        // 16 bytes were in use at the last finish and 40 are now, the new callback covers 24 bytes
        // from begin + 16.
        if (translate && used > finishedEnds_[c])
            builder_.addCallback(where.partition, where.block, used - finishedEnds_[c],
                                 begin + finishedEnds_[c], translate);
        // The tag's CRC covers the descriptors, so it can be right only once they have their final
        // addresses.
        builder_.addCallback(where.partition, where.block, 0, 0, CVolumeBuilder::finishTag);
        // The mark does not move back after a shrink. A slot that is emptied and used again is
        // still covered by the earlier callback, which reads the block when it runs.
        finishedEnds_[c] = std::max(finishedEnds_[c], used);
    }
}

// ---------------------------------------------------------------------------------------------
// Attributes

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setLinkCount(uint16_t count) {
    // Attributes are written straight into the entry's bytes in the area's buffer. The tag is not
    // recomputed here; that is left to finish.
    requireOpen();
    writeLE16(this->entry_ + Entry::kFileLinkCount, count);
}

template <class Node, uint16_t kTag, class I>
uint16_t CFileBase<Node, kTag, I>::getLinkCount() const {
    requireOpen();
    return readLE16(this->entry_ + Entry::kFileLinkCount);
}

template <class Node, uint16_t kTag, class I>
uint64_t CFileBase<Node, kTag, I>::getUniqueId() const {
    requireOpen();
    return readLE64(this->entry_ + Entry::kUniqueId);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setUniqueId(uint64_t id) {
    requireOpen();
    writeLE64(this->entry_ + Entry::kUniqueId, id);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setFileType(uint8_t type) {
    requireOpen();
    this->entry_[Entry::kIcbTag + IcbTag::kFileTypeOffset] = type;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setPermissions(uint32_t permissions) {
    requireOpen();
    writeLE32(this->entry_ + Entry::kPermissions, permissions);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setUid(uint32_t uid) {
    requireOpen();
    writeLE32(this->entry_ + Entry::kUid, uid);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setGid(uint32_t gid) {
    requireOpen();
    writeLE32(this->entry_ + Entry::kGid, gid);
}

// offset must be that of a timestamp field within the entry, as it is not checked. CExtendedFile
// uses the same path for the one field that only its entry has.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::writeTime(size_t offset, const Timestamp& time) {
    requireOpen();
    time.encode(this->entry_ + offset);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setModificationTime(const Timestamp& time) {
    writeTime(Entry::kModificationTime, time);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setAccessTime(const Timestamp& time) {
    writeTime(Entry::kAccessTime, time);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setAttributeTime(const Timestamp& time) {
    writeTime(Entry::kAttributeTime, time);
}

// ---------------------------------------------------------------------------------------------
// Embedded data and extents

template <class Node, uint16_t kTag, class I>
uint64_t CFileBase<Node, kTag, I>::getEmbeddedCapacity() const {
    requireOpen();
    return capacityOf(0);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setEmbeddedData(const uint8_t* bytes, uint64_t length) {
    // The capacity is checked before anything changes, so data that is too large leaves the file
    // as it was. bytes may be null when length is 0, since nothing is copied then.
    requireOpen();
    if (length > getEmbeddedCapacity())
        throw CNotEnoughSpace();
    setAllocationType(kAllocationEmbedded);
    uint8_t* data = descriptorsOf(0);
    std::memset(data, 0, size_t(capacityOf(0)));
    if (length)
        std::memcpy(data, bytes, size_t(length));
    writeLE32(lengthFieldOf(0), uint32_t(length));
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setEmbeddedDataFromBlock(IBlockSource& source, uint64_t block,
                                                        uint64_t offset, uint64_t length) {
    const uint64_t size = std::max<uint64_t>(source.blockSize(), 4096);
    // The wanted bytes must lie within a single block. Testing offset first keeps the subtraction
    // from wrapping around, where a test of offset + length could overflow.
    if (offset > source.blockSize() || length > source.blockSize() - offset)
        throw CException();
    std::vector<uint8_t> buffer(size_t(size), 0);
    source.readBlock(block, buffer.data());
    setEmbeddedData(buffer.data() + offset, length);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setAllocationType(uint16_t type) {
    requireOpen();
    if (type != kAllocationShort && type != kAllocationLong && type != kAllocationExtended &&
        type != kAllocationEmbedded)
        throw CUnsupported();
    if (type == currentAllocationType())
        return;
    // The cached block has to go out while the old descriptors still say where it belongs. After
    // the change below the file is empty and the flush would find no place for it.
    flush();
    uint8_t* flags = this->entry_ + Entry::kIcbTag + IcbTag::kFlagsOffset;
    writeLE16(flags, uint16_t((readLE16(flags) & ~kAllocationTypeMask) | type));
    writeLE32(lengthFieldOf(0), 0);
    setInformationLength(0);
    containers_.clear();
    // The new kind of descriptors fills the entry from its first byte again, so the next finish
    // has to register them from there.
    finishedEnds_.assign(1, 0);
    position_ = 0;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::addExtents(CEnumExtents& extents) {
    for (; extents.isValid(); extents.next())
        addExtent(extents.getPartition(), extents.getPosition(), extents.getLength());
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::addExtent(int32_t areaIndex, uint64_t block, uint64_t length) {
    requireOpen();
    // Cached bytes are written before the descriptors change. For an embedded file the call then
    // throws, even when length is 0.
    flush();
    const size_t s = descriptorSize();
    if (s == 0)
        throw CException();
    if (length == 0)
        return;
    const uint64_t bs = this->blockSize_;
    // Pieces are kept to whole blocks so that the next one starts on a block boundary. With a
    // 30-bit length and 2048-byte blocks the largest is 1073739776 bytes.
    const uint64_t largest = kExtentLengthMask / bs * bs;
    // A run longer than one descriptor can describe goes in several.
    while (length > largest) {
        // The inner call gets exactly largest, so it does not split again.
        addExtent(areaIndex, block, largest);
        block += largest / bs;
        length -= largest;
    }

    // The extent that was last so far is rounded up to whole blocks.
    auto extents = collectExtents();
    if (!extents.empty()) {
        // Only the last extent may end inside a block, because transfer takes the ones before it
        // as whole blocks. If it has 3000 bytes with blocks of 2048, it becomes 4096 and the
        // information length grows by 1096.
        Extent& last = extents.back();
        const uint64_t rounded = roundUp(last.length, bs);
        if (rounded != last.length) {
            setDescriptorLength(last.descriptor, rounded);
            setInformationLength(this->getLength() + rounded - last.length);
        }
    }

    size_t target = containerCount() - 1;
    const uint64_t used = readLE32(lengthFieldOf(target));
    const uint64_t room = capacityOf(target) - std::min(used, capacityOf(target));
    // The entry must keep a free slot after this descriptor. With 80 bytes of room and 8-byte
    // descriptors, the ninth still fits (64 used, 16 left), but the tenth does not (72 used, 8
    // left) and starts a new container.
    const bool fits = target == 0 ? room >= 2 * s : room / s > 2;
    if (!fits) {
        LocationRecord location;
        builder_.allocateBlocks(this->partition_, bs, location, -1, true);
        uint8_t* bytes = areaBuffer(location.partition)->GetBlockData(int64_t(location.block));
        if (!bytes)
            throw CNotEnoughSpace();
        // The new block is cleared and given its header before the old container is touched, so a
        // null block above leaves the existing descriptors in place.
        std::memset(bytes, 0, size_t(bs));
        AllocationExtentDescriptor header;
        header.encode(bytes, size_t(bs), builder_.versioning());
        containers_.push_back({bytes, location});
        finishedEnds_.push_back(0);
        const size_t fresh = containerCount() - 1;
        uint64_t freshUsed = 0;
        // The last descriptor moves to the new container and its slot becomes the continuation.
        // The target's length in use stays the same, the file order is kept, and the new extent
        // lands second in the new container. With nothing to move, the continuation is simply
        // appended.
        if (used >= s) {
            uint8_t* moved = descriptorsOf(target) + used - s;
            std::memcpy(descriptorsOf(fresh), moved, s);
            freshUsed = s;
            writeDescriptor(moved, kExtentNextAllocationDescriptors, bs, location.partition,
                            location.block);
        } else {
            writeDescriptor(descriptorsOf(target) + used, kExtentNextAllocationDescriptors, bs,
                            location.partition, location.block);
            writeLE32(lengthFieldOf(target), uint32_t(used + s));
        }
        writeLE32(lengthFieldOf(fresh), uint32_t(freshUsed));
        target = fresh;
    }
    const uint64_t at = readLE32(lengthFieldOf(target));
    writeDescriptor(descriptorsOf(target) + at, kExtentRecorded, length, areaIndex, block);
    writeLE32(lengthFieldOf(target), uint32_t(at + s));
    setInformationLength(this->getLength() + length);
}

// Frees the blocks beyond the first `blocks` of the data and the descriptors that described
// them; allocation extent descriptors left empty are freed with their continuation.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::shrinkTo(uint64_t blocks) {
    // Works backwards from the last descriptor of the last container until total equals blocks.
    // Lengths are left in whole blocks; setLength trims the last one to the byte afterwards.
    const size_t s = descriptorSize();
    const uint64_t bs = this->blockSize_;
    uint64_t total = 0;
    for (const auto& e : collectExtents())
        total += (e.length + bs - 1) / bs;
    while (total > blocks) {
        const size_t c = containerCount() - 1;
        const uint64_t used = readLE32(lengthFieldOf(c));
        if (used > capacityOf(c))
            throw CFilesystemCorrupt();
        if (used < s) {
            // An allocation extent descriptor with nothing left: drop it and its continuation.
            if (c == 0)
                throw CFilesystemCorrupt();
            dropLastAllocationExtent();
            continue;
        }
        uint8_t* d = descriptorsOf(c) + used - s;
        const uint32_t raw = readLE32(d);
        // A continuation in the last container would mean a link that loadAllocationExtents did
        // not follow, so the chain cannot be consistent.
        if (extentTypeOf(raw) == kExtentNextAllocationDescriptors)
            throw CFilesystemCorrupt();
        const uint64_t length = raw & kExtentLengthMask;
        const uint64_t count = (length + bs - 1) / bs;
        int32_t area = this->partition_;
        uint64_t first = readLE32(d + 4);
        if (s == Long_ad::kSize)
            area = int16_t(readLE16(d + 8));
        if (s == Ext_ad::kSize) {
            area = int16_t(readLE16(d + 16));
            first = readLE32(d + 12);
        }
        // Take extents of 4 and 3 blocks cut down to 2. The excess is 5, so the second extent goes
        // entirely; then the excess is 2 against a count of 4, so the blocks from first + 2 are
        // freed and the descriptor keeps 2.
        const uint64_t excess = total - blocks;
        if (count <= excess) {
            builder_.releaseBlocks(area, first, count * bs);
            std::memset(d, 0, s);
            writeLE32(lengthFieldOf(c), uint32_t(used - s));
            total -= count;
        } else {
            builder_.releaseBlocks(area, first + count - excess, excess * bs);
            setDescriptorLength(d, (count - excess) * bs);
            total -= excess;
        }
    }
    // A chain may end in an empty allocation extent descriptor.
    while (!containers_.empty() && readLE32(lengthFieldOf(containerCount() - 1)) < s) {
        dropLastAllocationExtent();
    }
}

// Frees the last allocation extent descriptor of the chain and clears the continuation that
// leads to it from the container before.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::dropLastAllocationExtent() {
    // Relies on the continuation being the last descriptor in use in the container before, where
    // addExtent puts it. It has to go together with the block, or the chain would lead into freed
    // space.
    const size_t s = descriptorSize();
    const LocationRecord where = containers_.back().location;
    containers_.pop_back();
    finishedEnds_.resize(containerCount());
    builder_.releaseBlocks(where.partition, where.block, this->blockSize_);
    const size_t p = containerCount() - 1;
    const uint64_t previous = readLE32(lengthFieldOf(p));
    if (previous < s)
        throw CFilesystemCorrupt();
    std::memset(descriptorsOf(p) + previous - s, 0, s);
    writeLE32(lengthFieldOf(p), uint32_t(previous - s));
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::setLength(uint64_t length) {
    requireOpen();
    const uint64_t oldPosition = position_;
    const uint64_t bs = this->blockSize_;
    // An embedded file stays embedded while the new length fits in the entry. Growth is filled
    // with zeros, since bytes left by an earlier, longer content may still be there.
    if (currentAllocationType() == kAllocationEmbedded) {
        if (length <= getEmbeddedCapacity()) {
            const uint64_t old = readLE32(lengthFieldOf(0));
            if (length > old)
                std::memset(descriptorsOf(0) + old, 0, size_t(length - old));
            writeLE32(lengthFieldOf(0), uint32_t(length));
            setInformationLength(length);
            position_ = std::min(oldPosition, length);
            return;
        }
        // The descriptors will occupy the same bytes as the data, so the data is copied out first.
        // The new blocks are also allocated before the type changes, so an allocation that throws
        // leaves the embedded content untouched.
        const uint64_t embedded = std::min<uint64_t>(readLE32(lengthFieldOf(0)), this->getLength());
        std::vector<uint8_t> saved(descriptorsOf(0), descriptorsOf(0) + embedded);
        auto extents = builder_.allocateExtents(this->partition_, length);
        setAllocationType(kAllocationShort);
        addExtents(*extents);
        setInformationLength(length);
        auto all = collectExtents();
        uint64_t before = 0;
        for (size_t k = 0; k + 1 < all.size(); ++k)
            before += all[k].length;
        // The extents may cover more than was asked for, so the last one is cut to the bytes that
        // remain. A single run of 6144 bytes for a length of 5000 ends up at 5000.
        if (!all.empty())
            setDescriptorLength(all.back().descriptor, length - before);
        position_ = 0;
        // The length already covers the saved bytes, so this call does not come back into
        // setLength.
        writeDirect(saved.data(), saved.size());
        position_ = std::min(oldPosition, length);
        return;
    }
    // The cached block must be written before the extents change, as it may lie beyond the new
    // end.
    flush();
    uint64_t current = 0;
    for (const auto& e : collectExtents())
        current += (e.length + bs - 1) / bs;
    // Only the difference in blocks is allocated or freed. Growing from 3000 to 7000 with
    // 2048-byte blocks goes from 2 to 4: the old extent is rounded up to 4096, 4096 more bytes are
    // added, and the last descriptor is then set to 7000 - 4096 = 2904.
    const uint64_t wanted = (length + bs - 1) / bs;
    if (wanted > current) {
        auto extents = builder_.allocateExtents(this->partition_, (wanted - current) * bs);
        // Every extent so far covers whole blocks before more are added.
        auto all = collectExtents();
        if (!all.empty()) {
            const uint64_t rounded = roundUp(all.back().length, bs);
            setDescriptorLength(all.back().descriptor, rounded);
        }
        addExtents(*extents);
    } else if (wanted < current) {
        shrinkTo(wanted);
    }
    setInformationLength(length);
    auto all = collectExtents();
    if (!all.empty()) {
        uint64_t before = 0;
        for (size_t k = 0; k + 1 < all.size(); ++k)
            before += all[k].length;
        if (length > before)
            setDescriptorLength(all.back().descriptor, length - before);
    }
    position_ = std::min(oldPosition, length);
}

// ---------------------------------------------------------------------------------------------
// Positions, reading and writing

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::seek(int64_t offset, int origin) {
    requireOpen();
    int64_t base = 0;
    // Origin 1 counts from the position and 2 from the end; other values count from the start. The
    // end itself is a valid target, anything beyond it is not, and a refused seek leaves the
    // position unchanged.
    if (origin == 1)
        base = int64_t(position_);
    if (origin == 2)
        base = int64_t(this->getLength());
    const int64_t target = base + offset;
    if (target < 0 || uint64_t(target) > this->getLength())
        throw CException();
    position_ = uint64_t(target);
}

// Moves length bytes between the caller and the file's data at the position, through the
// area buffers; partial blocks go through the thread's scratch block.
template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::transfer(uint8_t* bytes, uint64_t length, bool toFile) {
    // Embedded data is copied directly within the entry's block. The bound is the capacity, not
    // the length, so read and write limit or extend the length before calling.
    if (currentAllocationType() == kAllocationEmbedded) {
        uint8_t* data = descriptorsOf(0);
        if (position_ + length > capacityOf(0))
            throw CFilesystemCorrupt();
        if (toFile)
            std::memcpy(data + position_, bytes, size_t(length));
        else
            std::memcpy(bytes, data + position_, size_t(length));
        position_ += length;
        return;
    }
    const uint64_t bs = this->blockSize_;
    const auto extents = collectExtents();
    uint64_t extentStart = 0;
    size_t k = 0;
    while (length > 0) {
        // Skips extents that end at or before the position. As the position only grows within the
        // loop, k need not start over for later pieces.
        while (k < extents.size() && extentStart + extents[k].length <= position_) {
            extentStart += roundUp(extents[k].length, bs);
            ++k;
        }
        if (k == extents.size())
            throw CFilesystemCorrupt();
        const Extent& e = extents[k];
        const uint64_t inExtent = position_ - extentStart;
        // With extents of 4096 and 3000 bytes, blocks of 2048 and position 5000, the second extent
        // starts at 4096. inExtent is then 904, which means its first block at offset 904.
        const uint64_t block = e.block + inExtent / bs;
        const uint64_t r = inExtent % bs;
        fs::IBlockBuffer* buffer = areaBuffer(e.area);
        const uint64_t leftInExtent = e.length - inExtent;
        // Whole blocks go straight between the caller's memory and the area in one call, as far as
        // this extent reaches. What remains at either end takes the slower path below.
        if (r == 0 && length >= bs && leftInExtent >= bs) {
            const uint64_t blocks = std::min(length, leftInExtent) / bs;
            if (toFile)
                buffer->Write(int64_t(block), bytes, int64_t(blocks));
            else
                buffer->Read(int64_t(block), bytes, int64_t(blocks));
            bytes += blocks * bs;
            length -= blocks * bs;
            position_ += blocks * bs;
            continue;
        }
        const uint64_t n = std::min({bs - r, length, leftInExtent});
        uint8_t* block1 = scratch();
        // The block is read before a partial write too, so that the bytes around the changed part
        // are kept.
        buffer->Read(int64_t(block), block1, 1);
        if (toFile) {
            std::memcpy(block1 + r, bytes, size_t(n));
            buffer->Write(int64_t(block), block1, 1);
        } else {
            std::memcpy(bytes, block1 + r, size_t(n));
        }
        bytes += n;
        length -= n;
        position_ += n;
    }
}

template <class Node, uint16_t kTag, class I>
uint64_t CFileBase<Node, kTag, I>::read(uint8_t* bytes, uint64_t length) {
    requireOpen();
    // Flushing first makes bytes still in the cache visible to the read. The length is then cut to
    // what is left of the file, so a read at the end returns 0 rather than throwing.
    flush();
    const uint64_t size = this->getLength();
    length = std::min(length, size > position_ ? size - position_ : 0);
    transfer(bytes, length, false);
    return length;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::writeDirect(const uint8_t* bytes, uint64_t length) {
    requireOpen();
    // A block cached by an earlier write must go out first; flushed later, it would overwrite the
    // newer bytes written here.
    flush();
    if (position_ + length > this->getLength()) {
        const uint64_t at = position_;
        setLength(at + length);
        position_ = at;
    }
    // The cast is sound because transfer only reads from bytes when toFile is set.
    transfer(const_cast<uint8_t*>(bytes), length, true);
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::flush() {
    if (cacheStart_ < 0)
        return;
    const uint64_t saved = position_;
    const uint64_t start = uint64_t(cacheStart_);
    const uint64_t valid = cacheValid_;
    // The cache is marked empty before the transfer. If the transfer throws, the cached bytes are
    // dropped and not tried again by the next flush; the position is restored either way.
    cacheStart_ = -1;
    cacheValid_ = 0;
    try {
        position_ = start;
        transfer(cache_.data(), valid, true);
    } catch (...) {
        position_ = saved;
        throw;
    }
    position_ = saved;
}

template <class Node, uint16_t kTag, class I>
void CFileBase<Node, kTag, I>::write(const uint8_t* bytes, uint64_t length) {
    requireOpen();
    // The file is extended before any byte is copied, so the cache only ever holds blocks that the
    // extents already describe.
    if (position_ + length > this->getLength()) {
        const uint64_t at = position_;
        flush();
        setLength(at + length);
        position_ = at;
    }
    // Embedded data lies in memory within the entry, so caching it would gain nothing.
    if (currentAllocationType() == kAllocationEmbedded) {
        flush();
        transfer(const_cast<uint8_t*>(bytes), length, true);
        return;
    }
    const uint64_t bs = this->blockSize_;
    while (length > 0) {
        // The cache holds one block, identified by its starting offset in the file. Small writes
        // in a row gather there, and moving to another block writes the old one out.
        const uint64_t s = position_ / bs * bs;
        if (cacheStart_ >= 0 && uint64_t(cacheStart_) != s)
            flush();
        if (cacheStart_ < 0) {
            // The last block of the file may be shorter than bs, and the cache must not reach past
            // the length.
            const uint64_t reach = std::min(bs, this->getLength() - s);
            // A block that will be overwritten entirely need not be read first. Otherwise, for 100
            // bytes at 4200 in a file of 5000 with 2048-byte blocks, s is 4096 and reach 904, so
            // 904 bytes are loaded and the copy starts at offset 104.
            if (position_ == s && length >= reach) {
                cacheValid_ = reach;
            } else {
                const uint64_t at = position_;
                position_ = s;
                transfer(cache_.data(), reach, false);
                position_ = at;
                cacheValid_ = reach;
            }
            // Set only after the load has succeeded, so a failed read does not leave a cache that
            // flush would write back.
            cacheStart_ = int64_t(s);
        }
        const uint64_t n = std::min(length, s + cacheValid_ - position_);
        std::memcpy(cache_.data() + (position_ - s), bytes, size_t(n));
        bytes += n;
        length -= n;
        position_ += n;
    }
}

// The member bodies are in this source file, so other sources can link only against the
// combinations instantiated here. A new kind of entry needs its own line.
template class CFileBase<CFileNodeBase<FileEntry>, kTagFileEntry, IFile>;
template class CFileBase<CExtendedFileNode, kTagExtendedFileEntry, IExtendedFile>;

// ---------------------------------------------------------------------------------------------
// Extended File Entries

uint32_t CExtendedFile::open(int32_t areaIndex, uint64_t block, uint32_t flags) {
    // The returned flags are tested rather than the ones passed in, because a create-if-missing
    // request turns into a create only inside the base class.
    const uint32_t used = CFileBase::open(areaIndex, block, flags);
    // A new entry was made at the time its other stamps already hold.
    if (used & kOpenCreate)
        Timestamp::decode(this->entry_ + ExtendedFileEntry::kModificationTime)
            .encode(this->entry_ + ExtendedFileEntry::kCreationTime);
    return used;
}

void CExtendedFile::finish() {
    requireOpen();
    flush();
    // The object size is written before the base class finishes the entry, since that step
    // computes the tag and, for write-through files, already writes the block.
    writeLE64(this->entry_ + ExtendedFileEntry::kObjectSize, getLength());
    CFileBase::finish();
}

void CExtendedFile::setCreationTime(const Timestamp& time) {
    writeTime(ExtendedFileEntry::kCreationTime, time);
}

}  // namespace fs::udf
