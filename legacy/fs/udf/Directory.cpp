/*
 * Keeps a directory's entries in memory as encoded File Identifier Descriptors, then sorts, lays
 * out and writes them as the directory's data. Opening a new directory makes the parent entry;
 * children are then added, renamed or readdressed by index until finish writes them once. Up to
 * that point their tags lack checksum, CRC and location, and their ICBs may still hold an area
 * index and block instead of a partition address. So finish registers
 * translateIdentifierDescriptors with the builder for the data it wrote, and that walk translates
 * the addresses and completes the tags. Indexes of children hold only until the entries are
 * sorted.
 */
#include "legacy/fs/udf/Directory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "legacy/fs/udf/Timestamps.h"
#include "legacy/fs/udf/VolumeBuilder.h"

namespace fs::udf {

namespace {

// Field offsets of a File Identifier Descriptor.
constexpr size_t kVersion = 16;
constexpr size_t kCharacteristics = 18;
constexpr size_t kIdentifierLength = 19;
constexpr size_t kIcb = 20;
constexpr size_t kIcbBlock = 24;
constexpr size_t kIcbPartition = 28;
constexpr size_t kIcbUniqueId = 32;
constexpr size_t kImplementationUseLength = 36;
constexpr size_t kImplementationUse = 38;
// Limit on the entry count, parent included: 1,073,741,823.
constexpr size_t kMaxEntries = (size_t(1) << 30) - 1;

size_t lengthOfIdentifier(const std::vector<uint8_t>& fid) {
    return fid[kIdentifierLength];
}
size_t lengthOfImplementationUse(const std::vector<uint8_t>& fid) {
    return readLE16(fid.data() + kImplementationUseLength);
}
// The implementation use precedes the identifier, so the identifier moves whenever that area
// grows, as it does when finish pads an entry.
const uint8_t* identifierOf(const std::vector<uint8_t>& fid) {
    return fid.data() + kImplementationUse + lengthOfImplementationUse(fid);
}

// Parent first; then the recorded identifiers byte by byte (compression byte first), a proper
// prefix before the longer one; then ascending file version numbers.
bool entryBefore(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const bool pa = (a[kCharacteristics] & kFileParent) != 0;
    const bool pb = (b[kCharacteristics] & kFileParent) != 0;
    if (pa != pb)
        return pa;
    const uint8_t* ia = identifierOf(a);
    const uint8_t* ib = identifierOf(b);
    const size_t la = lengthOfIdentifier(a);
    const size_t lb = lengthOfIdentifier(b);
    // The leading compression byte decides first: a name recorded with 8 sorts before one recorded
    // with 16, whatever their characters.
    const int order = std::memcmp(ia, ib, std::min(la, lb));
    if (order != 0)
        return order < 0;
    if (la != lb)
        return la < lb;
    return readLE16(a.data() + kVersion) < readLE16(b.data() + kVersion);
}

}  // namespace

// Writes nothing: entries not yet passed through finish are lost with the object.
template <class F, class I>
TDirectory<F, I>::~TDirectory() = default;

// In a newly created directory index 0 is the parent entry, and sorting keeps it there.
template <class F, class I>
const std::vector<uint8_t>& TDirectory<F, I>::entry(size_t index) const {
    if (index >= entries_.size())
        throw std::out_of_range("directory entry");
    return entries_[index];
}

template <class F, class I>
std::vector<uint8_t>& TDirectory<F, I>::entry(size_t index) {
    if (index >= entries_.size())
        throw std::out_of_range("directory entry");
    return entries_[index];
}

// Appends a zeroed descriptor with its tag and lengths set; the caller fills in the rest. The
// returned reference points into entries_ and holds only until another entry is added, which may
// reallocate the vector.
template <class F, class I>
std::vector<uint8_t>& TDirectory<F, I>::newEntry(size_t lengthOfIdentifierBytes,
                                                 size_t lengthOfImplementationUseBytes) {
    // The identifier length is recorded in one byte and the implementation use length in two. With
    // the compression byte, 254 eight-bit or 127 sixteen-bit characters reach the limit of 255
    // bytes.
    if (lengthOfIdentifierBytes > 0xFF || lengthOfImplementationUseBytes > 0xFFFF)
        throw CUnsupported();
    if (entries_.size() >= kMaxEntries)
        throw std::length_error("vector<T> too long");
    // For a six-character name with compression 8 the identifier takes 7 bytes: 7 + 0 + 38 = 45,
    // rounded up to 48, which gives a CRC length of 32.
    const size_t size =
        fileIdentifierDescriptorSize(lengthOfIdentifierBytes, lengthOfImplementationUseBytes);
    std::vector<uint8_t> fid(size, 0);
    initDescriptorTag(fid.data(), kTagFileIdentifierDescriptor, this->builder_.versioning(),
                      uint16_t(size - kTagSize));
    fid[kIdentifierLength] = uint8_t(lengthOfIdentifierBytes);
    writeLE16(fid.data() + kImplementationUseLength, uint16_t(lengthOfImplementationUseBytes));
    entries_.push_back(std::move(fid));
    return entries_.back();
}

// Rebuilds the descriptor at the new size and moves it into the same slot, so the index stays
// valid but pointers to the old bytes do not.
template <class F, class I>
void TDirectory<F, I>::resizeEntry(size_t index, size_t newIdentifierLength,
                                   size_t newImplementationUseLength) {
    std::vector<uint8_t>& old = entry(index);
    if (newIdentifierLength > 0xFF || newImplementationUseLength > 0xFFFF)
        throw CUnsupported();
    const size_t oldIdentifierLength = lengthOfIdentifier(old);
    const size_t oldImplementationUseLength = lengthOfImplementationUse(old);
    const size_t size =
        fileIdentifierDescriptorSize(newIdentifierLength, newImplementationUseLength);
    std::vector<uint8_t> fid(size, 0);
    // Bytes 0-35 hold the tag, version, characteristics and ICB, which do not depend on the two
    // lengths; byte 19 is overwritten next.
    std::memcpy(fid.data(), old.data(), 36);
    fid[kIdentifierLength] = uint8_t(newIdentifierLength);
    writeLE16(fid.data() + kImplementationUseLength, uint16_t(newImplementationUseLength));
    // Growth leaves zeros behind the old implementation use; shrinking cuts it. The identifier is
    // then copied to its new offset under the same rule.
    std::memcpy(fid.data() + kImplementationUse, old.data() + kImplementationUse,
                std::min(oldImplementationUseLength, newImplementationUseLength));
    std::memcpy(fid.data() + kImplementationUse + newImplementationUseLength,
                old.data() + kImplementationUse + oldImplementationUseLength,
                std::min(oldIdentifierLength, newIdentifierLength));
    // The CRC length must follow the new size, or the later CRC would cover the wrong number of
    // bytes.
    writeLE16(fid.data() + DescriptorTag::kCrcLengthOffset, uint16_t(size - kTagSize));
    old = std::move(fid);
}

template <class F, class I>
uint32_t TDirectory<F, I>::open(int32_t areaIndex, uint64_t block, uint32_t flags) {
    // Reopening first writes out the directory still open, because the entries are cleared next.
    if (this->isOpen())
        finishAndClose();
    entries_.clear();
    finished_ = false;
    const uint32_t used = F::open(areaIndex, block, flags);
    // Decided by the flags F::open returns, not by those passed in. Without kOpenCreate there,
    // entries_ stays empty.
    if (used & kOpenCreate) {
        std::vector<uint8_t>& parent = newEntry(0, 0);
        writeLE16(parent.data() + kVersion, 1);
        parent[kCharacteristics] = kFileHidden | kFileDirectory | kFileParent;
        // The parent ICB first points at the directory itself; setParentIcb replaces it for a
        // directory that has another parent.
        Long_ad::icb(uint32_t(this->blockSize_), LbAddr{uint32_t(block), uint16_t(areaIndex)}, 0)
            .encode(parent.data() + kIcb);
        F::setAllocationType((flags & kOpenEmbedded) ? kAllocationEmbedded : kAllocationShort);
    }
    return used;
}

// finish must come before close, since it does nothing on a directory that is not open.
template <class F, class I>
void TDirectory<F, I>::finishAndClose() {
    finish();
    F::close();
    entries_.clear();
}

template <class F, class I>
LocationRecord TDirectory<F, I>::getParentIcb() const {
    const auto& parent = entry(0);
    return {int32_t(readLE16(parent.data() + kIcbPartition)), readLE32(parent.data() + kIcbBlock)};
}

// Rewrites the whole ICB, including extent length and unique ID, whereas setEntryIcb changes only
// block and partition. The two also take block and partition in opposite order.
template <class F, class I>
void TDirectory<F, I>::setParentIcb(uint64_t block, int32_t partition, uint64_t uniqueId) {
    auto& parent = entry(0);
    Long_ad::icb(uint32_t(this->blockSize_), LbAddr{uint32_t(block), uint16_t(partition)}, uniqueId)
        .encode(parent.data() + kIcb);
}

template <class F, class I>
void TDirectory<F, I>::reserveEntries(size_t count) {
    if (count > kMaxEntries)
        throw std::length_error("vector<T> too long");
    entries_.reserve(count);
}

template <class F, class I>
size_t TDirectory<F, I>::addChild(const DirectoryChild& child, bool directory) {
    this->requireOpen();
    if (child.compression != 8 && child.compression != 16)
        throw CUnsupported();
    // A null destination only measures, so the entry can be created at its exact size before the
    // name is encoded into it.
    const size_t length = encodeDString(child.name, child.compression, nullptr);
    std::vector<uint8_t>& fid = newEntry(length, 0);
    writeLE16(fid.data() + kVersion, 1);
    // Bit 0x20 lies outside the FileCharacteristics values. Stored in the entry itself, it stays
    // with it through sorting and resizing.
    fid[kCharacteristics] =
        uint8_t((directory ? kFileDirectory : 0) | (child.finalAddress ? 0x20 : 0));
    Long_ad::icb(uint32_t(this->blockSize_),
                 LbAddr{uint32_t(child.block), uint16_t(child.areaIndex)}, child.uniqueId)
        .encode(fid.data() + kIcb);
    encodeDString(child.name, child.compression, fid.data() + kImplementationUse);
    return entries_.size() - 1;
}

// The subdirectory's own parent entry refers back to this directory, hence the extra link. The
// counts change only after addChild has succeeded.
template <class F, class I>
size_t TDirectory<F, I>::addDirectory(const DirectoryChild& child) {
    const size_t index = addChild(child, true);
    F::setLinkCount(uint16_t(F::getLinkCount() + 1));
    this->builder_.countDirectory();
    return index;
}

template <class F, class I>
size_t TDirectory<F, I>::addFile(const DirectoryChild& child) {
    const size_t index = addChild(child, false);
    this->builder_.countFile();
    return index;
}

template <class F, class I>
std::u16string TDirectory<F, I>::getEntryName(size_t index) const {
    const auto& fid = entry(index);
    return decodeDString(identifierOf(fid), lengthOfIdentifier(fid));
}

template <class F, class I>
uint16_t TDirectory<F, I>::getEntryVersion(size_t index) const {
    return readLE16(entry(index).data() + kVersion);
}

template <class F, class I>
LocationRecord TDirectory<F, I>::getEntryIcb(size_t index) const {
    const auto& fid = entry(index);
    return {int32_t(readLE16(fid.data() + kIcbPartition)), readLE32(fid.data() + kIcbBlock)};
}

// Leaves extent length, unique ID and characteristics as they were.
template <class F, class I>
void TDirectory<F, I>::setEntryIcb(size_t index, int32_t partition, uint64_t block) {
    auto& fid = entry(index);
    writeLE32(fid.data() + kIcbBlock, uint32_t(block));
    writeLE16(fid.data() + kIcbPartition, uint16_t(partition));
}

template <class F, class I>
void TDirectory<F, I>::renameEntry(size_t index, std::u16string_view name, uint8_t compression) {
    if (compression != 8 && compression != 16)
        throw CUnsupported();
    const size_t length = encodeDString(name, compression, nullptr);
    // Keeps the implementation use. The data pointer is fetched again afterwards because resizing
    // replaces the entry's buffer.
    resizeEntry(index, length, lengthOfImplementationUse(entry(index)));
    auto& fid = entry(index);
    encodeDString(name, compression,
                  fid.data() + kImplementationUse + lengthOfImplementationUse(fid));
}

template <class F, class I>
void TDirectory<F, I>::setEntryVersion(size_t index, uint16_t version) {
    writeLE16(entry(index).data() + kVersion, version);
}

template <class F, class I>
void TDirectory<F, I>::sortEntries() {
    std::sort(entries_.begin(), entries_.end(), entryBefore);
}

// Runs once per open: changes made to entries afterwards stay in memory and are not written.
template <class F, class I>
void TDirectory<F, I>::finish() {
    if (finished_ || !this->isOpen())
        return;
    finished_ = true;
    sortEntries();
    F::seek(0, 0);

    // Lay the entries out so that none crosses a block boundary: an entry that leaves too
    // little room for the next one is padded to the end of its block.
    const uint64_t bs = this->blockSize_;
    uint64_t left = bs;
    uint64_t total = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint64_t g = entries_[i].size();
        total += g;
        left -= g;
        if (i + 1 == entries_.size())
            break;
        if (left == 0) {
            left = bs;
            continue;
        }
        const uint64_t m = entries_[i + 1].size();
        const uint64_t l = lengthOfImplementationUse(entries_[i + 1]);
        // The next entry must fit and still leave room to bring its own implementation use to 32
        // bytes, in case it is the one to be padded. With 60 bytes left, a next entry of 40 and no
        // implementation use, 20 remain, fewer than 32, so the current entry takes all 60.
        if (left >= m && int64_t(left - m) >= 32 - int64_t(l))
            continue;
        const size_t oldUse = lengthOfImplementationUse(entries_[i]);
        // Entry sizes are multiples of 4, so with a block size that is one too, the descriptor
        // grows by exactly left bytes and ends on the block boundary.
        resizeEntry(i, lengthOfIdentifier(entries_[i]), oldUse + left);
        // Once the area reaches the 32 bytes of an entity identifier, it must begin with one; an
        // area that was already that long keeps its own.
        if (oldUse < 32 && oldUse + left >= 32)
            this->builder_.implementationIdentifier().encode(entries_[i].data() +
                                                             kImplementationUse);
        total += left;
        left = bs;
    }

    // Includes the padding between entries, but the last entry is not padded, so the length ends
    // with its descriptor.
    F::setLength(total);
    F::seek(0, 0);
    for (const auto& fid : entries_)
        F::write(fid.data(), fid.size());
    F::flush();

    const LocationRecord self = this->getLocation();
    // Embedded descriptors lie inside the entry's own block, so the walk starts at their offset
    // there. Otherwise each extent gets its own walk from offset 0, which works because no
    // descriptor crosses a block.
    if (this->currentAllocationType() == kAllocationEmbedded) {
        const uint64_t offset = uint64_t(this->descriptorsOf(0) - this->entry_);
        this->builder_.addCallback(self.partition, self.block, total, offset,
                                   translateIdentifierDescriptors);
    } else {
        for (const auto& e : this->collectExtents())
            this->builder_.addCallback(e.area, e.block, e.length, 0,
                                       translateIdentifierDescriptors);
    }
    F::finish();
    F::setFileType(kFileTypeDirectory);
}

// The member bodies are visible only here, so a further pairing of base and interface needs its
// own instantiation line.
template class TDirectory<CFile, IDirectory>;
template class TDirectory<CExtendedFile, IExtendedDirectory>;

// Walks the descriptors of one extent (or of the data embedded in an entry), block by block.
void translateIdentifierDescriptors(CLayoutArea* area, int64_t block, int64_t length,
                                    int64_t offset, void* context, int64_t areaIndex) {
    auto* builder = static_cast<CVolumeBuilder*>(context);
    const uint64_t bs = builder->blockSize();
    uint64_t pos = uint64_t(offset);
    const uint64_t end = uint64_t(offset + length);
    // Finished directory blocks are mostly zeros after their descriptors: the area keeps only
    // the bytes in use (a block someone holds, such as an open entry's, is left as it is).
    struct CCompactOnExit {
        fs::IBlockBuffer* buffer;
        int64_t first;
        int64_t last;
        ~CCompactOnExit() {
            for (int64_t b = first; b <= last; ++b)
                buffer->CompactBlock(b);
        }
    } compact{area->GetContent(), block, block - 1};
    while (pos + kImplementationUse <= end) {
        // With 2048-byte blocks, pos 4136 gives block 2 of the extent and byte 40 within it.
        const uint64_t k = pos / bs;
        const uint64_t r = pos % bs;
        uint8_t* bytes = area->GetContent()->GetBlockData(block + int64_t(k));
        compact.last = block + int64_t(k);
        if (!bytes || r + kImplementationUse > bs)
            return;
        uint8_t* fid = bytes + r;
        // Anything but a File Identifier Descriptor ends the walk, since its length fields could
        // not be used to find the next one.
        if (tagIdentifierOf(fid) != kTagFileIdentifierDescriptor)
            return;
        const size_t size = fileIdentifierDescriptorSize(fid[kIdentifierLength],
                                                         readLE16(fid + kImplementationUseLength));
        if (r + size > bs)
            return;
        // A marked address is already final and must not be translated again; the marker is
        // cleared so that it does not remain in the finished descriptor.
        if (fid[kCharacteristics] & kFinalAddressMarker) {
            fid[kCharacteristics] &= uint8_t(~kFinalAddressMarker);
        } else {
            // The partition field holds an area index until now. Reading it as signed restores
            // negative values: -1 was stored as 0xFFFF.
            const auto address = builder->toPartitionAddress(int16_t(readLE16(fid + kIcbPartition)),
                                                             readLE32(fid + kIcbBlock));
            writeLE32(fid + kIcbBlock, uint32_t(address.block));
            writeLE16(fid + kIcbPartition, uint16_t(address.partition));
        }
        // Must follow the changes above, because the CRC covers the characteristics and the ICB.
        CVolumeBuilder::finishTag(area, block + int64_t(k), int64_t(size), int64_t(r), builder,
                                  areaIndex);
        pos += size;
    }
}

}  // namespace fs::udf
