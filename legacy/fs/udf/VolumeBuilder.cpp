/*
 * Builds the structures of a UDF volume inside a tree of layout areas owned by the caller. plan
 * resets the builder, places the fixed areas and opens an empty root directory; prepare completes
 * the directories and reserves the metadata bitmap; finish writes the descriptors, settles the
 * layout and runs the write callbacks, in that order. Positions and lengths are not final until
 * the layout is done, so descriptors are first encoded without them and patched by callbacks that
 * read the builder's state. The tag of a block is finished after its other fields have been filled
 * in.
 */
#include "legacy/fs/udf/VolumeBuilder.h"

#include <algorithm>
#include <atomic>

#include "legacy/fs/ISODate.h"
#include "legacy/fs/udf/Timestamps.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace fs::udf {

namespace {

// A token every thread holds while it runs: an entry of the scratch pool whose token has
// expired belongs to a thread that has ended.
std::shared_ptr<char> threadToken() {
    thread_local std::shared_ptr<char> token = std::make_shared<char>(0);
    return token;
}

// Null selects std::random_device. The source is shared by the whole process, so a change affects
// each builder that runs plan afterwards.
std::atomic<VolumeSetRandom> volumeSetRandom{nullptr};

// Sixteen upper-case hexadecimal digits: the current time in seconds (low 32 bits), then a
// random number.
std::string makeVolumeSetIdentifier() {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const int64_t ticks = int64_t(CurrentZonedTime().utcTime / 1000000000u);
    const uint32_t seconds = uint32_t(ticks - kSecondsFrom1601To1970);
    const VolumeSetRandom source = volumeSetRandom.load();
    const uint32_t random = source ? source() : uint32_t(std::random_device()());
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08X", unsigned(seconds), unsigned(random));
    return text;
}

// Rounds up: 2049 bytes in blocks of 2048 take 2, and 0 bytes take 0. prepare also uses it with a
// size of 8 to turn bits into bytes.
uint64_t blocksFor(uint64_t bytes, uint64_t blockSize) {
    return (bytes + blockSize - 1) / blockSize;
}

}  // namespace

// Hands back the former source, so that a caller can restore it later.
VolumeSetRandom SetVolumeSetRandom(VolumeSetRandom source) {
    return volumeSetRandom.exchange(source);
}

// The table can be filled before plan has made the areas, because a CAreaPartition keeps its index
// and looks the area up when it reads. The position in the list equals the area index.
CVolumeBuilder::CVolumeBuilder() {
    areaTable_.setDefaultPartition(&volumePartition_);
    for (int32_t i = 0; i < 3; ++i) {
        partitions_.push_back(std::make_unique<CAreaPartition>(*this, i));
        areaTable_.addPartition(partitions_.back().get());
    }
}

CVolumeBuilder::~CVolumeBuilder() {
    if (root_) {
        // A destructor must not let an exception out, so a failing close is dropped here; a caller
        // that needs to know about failures has to finish the volume first.
        try {
            root_->close();
        } catch (const fs::CException&) {
        }
    }
    // The root directory was created with a reference to this builder, so it goes first, while the
    // other members still exist.
    root_.reset();
    anchors_.clear();
    partitionAreas_.clear();
}

void CVolumeBuilder::CAreaPartition::readBlocks(uint64_t first, uint8_t* dest, uint64_t count) {
    fs::IBlockBuffer* buffer = builder_.area(index_)->GetContent();
    // Comparing count with what is left after first avoids a sum that could wrap: with 100 blocks,
    // first 10 and a count near 2^64 would add up to a small number and pass.
    if (first > uint64_t(buffer->GetBlockCount()) ||
        count > uint64_t(buffer->GetBlockCount()) - first)
        throw CFilesystemCorrupt();
    buffer->Read(int64_t(first), dest, int64_t(count));
}

void CVolumeBuilder::setLabel(std::u16string label, uint8_t compression) {
    label_ = std::move(label);
    labelCompression_ = compression;
}

void CVolumeBuilder::setImplementationUse(const uint8_t* bytes, size_t length) {
    if (length > PrimaryVolumeDescriptor::kImplementationUseLength)
        throw CUnsupported();
    implementationUse_.assign(bytes, bytes + length);
}

EntityId CVolumeBuilder::implementationIdentifier() const {
    return EntityId::implementation(implementationText_, osClass_, osIdentifier_,
                                    implementationWord1_, implementationWord2_);
}

// ---------------------------------------------------------------------------------------------
// Planning

CLayoutArea* CVolumeBuilder::placeFixedArea(CLayoutArea* parent, const char* name, int32_t order,
                                            int64_t fixedStart, int64_t length, int64_t resident) {
    // A negative fixedStart leaves the position to Place. The whole length is allocated at once,
    // so that no later allocation can land in the area. The first resident blocks get memory,
    // which blockOf needs before a descriptor can be written there.
    CLayoutArea* area = parent->AddChild(name, false, order);
    if (fixedStart >= 0)
        area->SetFixedStart(fixedStart);
    area->SetFixedLength(length);
    area->GetContent()->AllocateAt(0, length);
    if (resident > 0)
        area->GetContent()->MakeResident(0, resident);
    if (!area->Place(-1))
        throw CNotEnoughSpace();
    return area;
}

void CVolumeBuilder::plan(const VolumeLayout& layout) {
    if (!layout.root)
        throw CException();
    // A builder can be planned again: the old root is closed and dropped before rootArea_ and
    // blockSize_ change under it, and the state of the former plan is cleared.
    if (root_)
        root_->close();
    root_.reset();
    anchors_.clear();
    partitionAreas_.clear();
    volumeRecognition_ = nullptr;
    rootArea_ = layout.root;
    blockSize_ = uint64_t(rootArea_->GetContent()->GetBlockSize());
    volumePosition_ = layout.volumePosition;
    partitionOffset_ = layout.partitionOffset;
    predecessorLocation_ = layout.predecessorLocation;
    reserved_ = layout.reserved;
    alignment_ = layout.alignment;
    domainFlags_ = layout.domainFlags;
    options_ = layout.options;
    nextUniqueId_ = 16;
    directories_ = 0;
    files_ = 0;
    prepared_ = false;
    metadata_ = false;
    partitionStart_ = -1;
    partitionEnd_ = -1;
    bitmapDescriptorSize_ = 0;

    if (!(options_ & kPlanRequired))
        throw CUnsupported();
    metadata_ = layout.partitionKind == partitionKindName(PartitionKind::MetadataPhysical);
    versioning_ = DescriptorVersioning::forRevision(revision_);
    volumeSetIdentifier_ = makeVolumeSetIdentifier();

    // -1 marks an area without a position. The root gets 0, which makes its own block numbers the
    // absolute ones.
    if (rootArea_->GetStart() == -1)
        rootArea_->SetStart(0);
    volume_ = rootArea_->AddWindow("VOLUME", false, volumePosition_, -1);
    // The anchor goes in at its fixed block 256 of the volume before the sequences below, whose
    // positions are left open, are placed around it.
    anchors_.push_back(placeFixedArea(volume_, "ANCHOR256", 0xFFFF, 256, 1, 1));
    if (options_ & kPlanVolumeRecognition) {
        placeFixedArea(volume_, "SYSTEMAREA", 0xFFFF, 0, 16, 0);
        volumeRecognition_ = placeFixedArea(volume_, "VOLREC", 0xFFFF, 16, 4, 4);
    }
    mainSequence_ = placeFixedArea(volume_, "VOLDESCSEQ", 0xFFFE, -1, 16, 16);
    mainSequenceStart_ = absoluteBlock(mainSequence_, 0);
    // Two of the four blocks get memory: the integrity descriptor and its terminating descriptor,
    // which finish writes into blocks 0 and 1.
    integritySequence_ = placeFixedArea(volume_, "INTEGRITYSEQ", 0xFFF1, -1, 4, 2);

    mainData_ = rootArea_->AddWindow("MAINDATA", false, 0, -1);
    // The second descriptor sequence and the closing anchors hang below an area of their own,
    // since they can be placed only once finish knows how long the physical area is.
    followsMainData_ = rootArea_->AddChild("FOLLOWS MAINDATA", false, -1);
    reserveSequence_ = followsMainData_->AddChild("SECONDARY VOLDESCSEQ", false, -2);
    reserveSequence_->SetFixedLength(16);
    reserveSequence_->GetContent()->AllocateAt(0, 16);
    reserveSequence_->GetContent()->MakeResident(0, 16);
    const int64_t alignment = alignment_ > 0 ? alignment_ : 0;
    CLayoutArea* group = followsMainData_->AddChild("ANCHOR GROUP N-256", false, -65535);
    // With an alignment of 16 the group has 272 blocks and anchors in windows 0 to 31. If the
    // volume ends with the group, window 16 lies 256 blocks before that end; the windows on both
    // sides allow for an end that is shifted a little. An alignment of 0 gives no closing anchors.
    group->SetFixedLength(alignment + 256);
    group->GetContent()->AllocateAt(0, alignment + 256);
    group->GetContent()->MakeResident(0, alignment + 256);
    for (int64_t i = 0; i < 2 * alignment; ++i)
        anchors_.push_back(group->AddWindow("ANCHOR N-256", false, i, -1));

    if (layout.partitionKind != partitionKindName(PartitionKind::Physical) && !metadata_)
        throw CUnsupported();

    // The physical window starts at 0, not at the partition, so its block numbers also cover what
    // lies before the partition. That is why partitionStart_ can serve as an allocation hint in
    // it.
    CLayoutArea* physical = rootArea_->AddWindow("PHYSICAL PART", false, 0, -1);
    partitionStart_ = volumePosition_ + partitionOffset_;
    // On a metadata volume at least 32 blocks stay between the partition start and the
    // directories; the entry of the metadata file is allocated there, and the bitmap asks for the
    // same place later.
    const int64_t gap = metadata_ ? std::max<int64_t>(alignment_, 32) : 0;
    CLayoutArea* directories = physical->AddWindow("DIR PART", false, partitionStart_ + gap, -1);
    CLayoutArea* files = physical->AddWindow("FILE PART", false, partitionStart_ + gap, -1);
    // The order must match kPhysicalArea, kDirectoryArea and kFileArea, which index this vector,
    // and also the partitions that the constructor listed.
    partitionAreas_ = {physical, directories, files};
    if (revision_ >= 0x0250) {
        physical->SetAlignment(alignment_);
        directories->SetAlignment(alignment_);
    }

    if (metadata_)
        allocateBlocks(kPhysicalArea, blockSize_, metadataFileLocation_, partitionStart_, true);
    // Two blocks, because finish writes the File Set Descriptor into the first and its Terminating
    // Descriptor into the one after it.
    allocateBlocks(kDirectoryArea, 2 * blockSize_, fileSetLocation_, -1, true);
    allocateBlocks(kDirectoryArea, blockSize_, rootLocation_, -1, true);

    root_ = createDirectory();
    countDirectory();
    // The entry is created in the block reserved above, the same one that fillRootIcb later
    // records in the File Set Descriptor.
    root_->open(kDirectoryArea, rootLocation_.block, kOpenCreate);
    root_->setUniqueId(0);
    // The root's own number is 0: the first number handed out stays 16.
    nextUniqueId_ = 16;
}

std::unique_ptr<IDirectory> CVolumeBuilder::createDirectory() {
    // createFile makes the same choice from the revision; the two must stay in step, or a volume
    // would mix both kinds of entry.
    if (usesExtendedFileEntries(revision_))
        return std::make_unique<CExtendedDirectory>(*this);
    return std::make_unique<CDirectory>(*this);
}

std::unique_ptr<IFile> CVolumeBuilder::createFile() {
    if (usesExtendedFileEntries(revision_))
        return std::make_unique<CExtendedFile>(*this);
    return std::make_unique<CFile>(*this);
}

// ---------------------------------------------------------------------------------------------
// Blocks and extents

CLayoutArea* CVolumeBuilder::area(int32_t index) const {
    if (index == kVolumeArea && volume_)
        return volume_;
    // partitionAreas_ is empty until plan has filled it, so a partition index given earlier ends
    // in the exception below.
    if (index >= 0 && size_t(index) < partitionAreas_.size())
        return partitionAreas_[size_t(index)];
    throw CException();
}

void CVolumeBuilder::allocateBlocks(int32_t areaIndex, uint64_t byteCount, LocationRecord& location,
                                    int64_t hint, bool zeroFill) {
    fs::IBlockBuffer* buffer = area(areaIndex)->GetContent();
    // A request for 0 bytes still takes one block, so that location names a block that was really
    // reserved.
    const int64_t count = int64_t(std::max<uint64_t>(1, blocksFor(byteCount, blockSize_)));
    const int64_t first = buffer->Allocate(count, fs::kBlockReserved, hint, fs::kNoBlock);
    if (first < 0)
        throw CNotEnoughSpace();
    if (zeroFill)
        buffer->MakeResident(first, count);
    // Set last: when the allocation fails, the caller's record keeps its old value.
    location = {areaIndex, uint64_t(first)};
}

std::unique_ptr<CEnumExtentsVector> CVolumeBuilder::allocateExtents(int32_t areaIndex,
                                                                    uint64_t byteCount) {
    // Collects free ranges until the request is met and reserves them afterwards. For 5 blocks of
    // 2048 bytes and free ranges of 3 and 4 blocks, the first yields 6144 bytes and the second
    // min(4096, 8192) = 4096, giving records of 3 and 2 blocks. A request for 0 bytes returns an
    // empty list.
    auto extents = std::make_unique<CEnumExtentsVector>();
    uint64_t blocks = blocksFor(byteCount, blockSize_);
    if (blocks == 0)
        return extents;
    fs::IBlockBuffer* buffer = area(areaIndex)->GetContent();
    uint64_t bytes = blocks * blockSize_;
    const uint64_t largest = maxExtentLength();
    for (auto range = buffer->Enumerate(fs::kBlockFree); range->IsValid() && blocks > 0;
         range->Next()) {
        uint64_t next = uint64_t(range->GetFirst());
        uint64_t w = std::min(bytes, uint64_t(range->GetCount()) * blockSize_);
        while (w > 0) {
            // A free range longer than one extent may be is cut into several records that follow
            // each other on the volume.
            const uint64_t l = std::min(w, largest);
            const uint64_t n = blocksFor(l, blockSize_);
            extents->append(areaIndex, next, l, n);
            next += n;
            w -= l;
            bytes -= l;
            blocks -= n;
        }
    }
    // Thrown before a single block has been reserved, so a failed request leaves the buffer as it
    // was.
    if (blocks > 0)
        throw CNotEnoughSpace();
    // Reserving inside the loop above would change the free ranges while they are being
    // enumerated.
    for (const auto& r : extents->records())
        buffer->AllocateAt(int64_t(r.first), int64_t(r.blockCount), buffer, fs::kBlockReserved);
    // Puts the list back at its first record for the caller.
    extents->reset();
    return extents;
}

void CVolumeBuilder::releaseBlocks(int32_t areaIndex, uint64_t start, uint64_t byteCount) {
    // byteCount is rounded up as in allocateExtents, so the length of an extent frees its partly
    // used last block too.
    const uint64_t count = blocksFor(byteCount, blockSize_);
    if (count)
        area(areaIndex)->GetContent()->Free(int64_t(start), int64_t(count));
}

uint64_t CVolumeBuilder::nextUniqueId() {
    const uint64_t id = nextUniqueId_++;
    // The low 32 bits of an ID stay at 16 or above: after 0xFFFFFFFF the counter becomes
    // 0x100000000, whose low half is 0, and is moved on to 0x100000010.
    if (uint32_t(nextUniqueId_) < 16)
        nextUniqueId_ = (nextUniqueId_ & ~uint64_t(0xFFFFFFFF)) | 16;
    return id;
}

// ---------------------------------------------------------------------------------------------
// Addresses

int32_t CVolumeBuilder::partitionReference(int32_t areaIndex) const {
    // On a metadata volume the directory area is partition 1 of the logical volume; the other
    // areas, and on a plain volume the directories too, belong to partition 0.
    return areaIndex == kDirectoryArea && metadata_ ? 1 : 0;
}

int64_t CVolumeBuilder::partitionBase(int32_t areaIndex) const {
    if (metadata_ && areaIndex == kDirectoryArea)
        return absoluteBlock(partitionAreas_[kDirectoryArea], 0);
    return partitionStart_;
}

int64_t CVolumeBuilder::absoluteBlock(const CLayoutArea* area, int64_t block) {
    // Adds up the starts from the area to the root: block 0 of an area at 20 inside a window at
    // 100 is 120 when the root starts at 0. An area that has no position yet (-1) adds nothing, so
    // the result is final only after the layout.
    for (; area; area = area->GetParent()) {
        const int64_t start = area->GetStart();
        if (start > 0)
            block += start;
    }
    return block;
}

// Turns an area index and a block of that area into a partition number and a block of that
// partition. With partitionStart_ at 272, block 304 of the physical window, which starts at 0, is
// absolute block 304 and so block 32 of partition 0. The result depends on partitionStart_, which
// finish settles before the callbacks run.
LocationRecord CVolumeBuilder::toPartitionAddress(int32_t areaIndex, uint64_t block) const {
    const int32_t reference = partitionReference(areaIndex);
    const int64_t absolute = absoluteBlock(area(areaIndex), int64_t(block));
    if (reference == 1)
        return {1, uint64_t(absolute - absoluteBlock(partitionAreas_[kDirectoryArea], 0))};
    const int64_t base =
        partitionStart_ != -1 ? partitionStart_ : absoluteBlock(partitionAreas_[kPhysicalArea], 0);
    return {0, uint64_t(absolute - base)};
}

// ---------------------------------------------------------------------------------------------
// Scratch blocks

uint8_t* CVolumeBuilder::scratchBlock() {
    // Each thread has one buffer of its own, so a second call on the same thread returns the same
    // memory and its old contents. The lock guards the map alone; the buffer is used without it
    // and stays put until its thread has ended.
    const std::thread::id self = std::this_thread::get_id();
    std::shared_ptr<char> token = threadToken();
    uint8_t* result = nullptr;
    {
        std::lock_guard<std::mutex> lock(scratchLock_);
        auto found = scratch_.find(self);
        // The system may give a new thread the ID of one that has ended. An expired token shows
        // that the entry was left by the former one.
        if (found != scratch_.end() && found->second.alive.expired())
            scratch_.erase(found);
        found = scratch_.find(self);
        if (found != scratch_.end())
            result = found->second.block.get();
    }
    if (!result) {
        auto block = std::make_unique<uint8_t[]>(size_t(blockSize_));
        std::lock_guard<std::mutex> lock(scratchLock_);
        // The map was unlocked during the allocation, but no other thread adds an entry under this
        // ID, so the insertion cannot clash.
        ScratchEntry& entry = scratch_[self];
        entry.alive = token;
        entry.block = std::move(block);
        result = entry.block.get();
    }
    std::lock_guard<std::mutex> lock(scratchLock_);
    // Sweeping on every call keeps the pool from growing as threads come and go. The caller's own
    // entry survives, since token is held here.
    for (auto it = scratch_.begin(); it != scratch_.end();) {
        if (it->second.alive.expired())
            it = scratch_.erase(it);
        else
            ++it;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Finishing routines

void CVolumeBuilder::addCallback(int32_t areaIndex, uint64_t block, uint64_t length,
                                 uint64_t offset, CLayoutArea::WriteCallback routine) {
    // The index is used to find the area and is also passed on to the routine, where finishTag
    // takes it as the sign to record a block number relative to the partition.
    area(areaIndex)->AddWriteCallback(int64_t(block), int64_t(length), int64_t(offset), areaIndex,
                                      this, routine);
}

void CVolumeBuilder::registerOn(CLayoutArea* target, int64_t areaIndex, uint64_t block,
                                CLayoutArea::WriteCallback routine, uint64_t length,
                                uint64_t offset) {
    // Unlike addCallback this takes the area itself, so it also serves areas outside the
    // partitions; with kNotPartitionArea as index finishTag records the absolute block.
    target->AddWriteCallback(int64_t(block), int64_t(length), int64_t(offset), areaIndex, this,
                             routine);
}

uint8_t* CVolumeBuilder::blockOf(CLayoutArea* target, uint64_t block) {
    // Data exists here only for blocks that are held in memory, so blocks to be written must have
    // been made resident when they were allocated.
    uint8_t* bytes = target->GetContent()->GetBlockData(int64_t(block));
    if (!bytes)
        throw CException();
    return bytes;
}

void CVolumeBuilder::finishTag(CLayoutArea* area, int64_t block, int64_t, int64_t offset,
                               void* context, int64_t areaIndex) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* bytes = area->GetContent()->GetBlockData(block);
    // A block without data, or an offset that leaves no room for a tag, is passed over without an
    // error, in contrast to blockOf.
    if (!bytes || offset < 0 || uint64_t(offset) + kTagSize > self->blockSize_)
        return;
    uint32_t location;
    if (areaIndex >= kPhysicalArea && areaIndex <= kFileArea)
        location = uint32_t(self->toPartitionAddress(int32_t(areaIndex), uint64_t(block)).block);
    else
        location = uint32_t(absoluteBlock(area, block));
    // Has to come after the routines that fill in fields of the same block, because the tag
    // carries a checksum of the contents. The registrations in this file therefore add finishTag
    // last for a block.
    finishDescriptorTag(bytes + offset, size_t(self->blockSize_ - uint64_t(offset)), location);
    // Entries are finished last: their blocks go back to the compact form they had while
    // closed (one the entry's open object still holds is left as it is).
    const uint16_t tag = readLE16(bytes);
    // Compaction concerns the whole block, so it is considered only for a descriptor that begins
    // the block.
    if (offset == 0 && (tag == kTagFileEntry || tag == kTagExtendedFileEntry))
        area->GetContent()->CompactBlock(block);
}

uint32_t CVolumeBuilder::partitionStartLocation() const {
    // Both -1 and 0 mean that no start of its own is known; the position of the physical area is
    // used then, and partitionLength falls back in the same way.
    if (partitionStart_ != -1 && partitionStart_ != 0)
        return uint32_t(partitionStart_);
    return uint32_t(absoluteBlock(partitionAreas_[kPhysicalArea], 0));
}

uint32_t CVolumeBuilder::partitionLength() const {
    if (partitionStart_ != -1 && partitionStart_ != 0)
        return uint32_t(partitionEnd_ - partitionStart_);
    return uint32_t(partitionAreas_[kPhysicalArea]->GetLength());
}

void CVolumeBuilder::fillAnchorExtents(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                       void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* p = self->blockOf(area, uint64_t(block));
    // Extent lengths are in bytes: a sequence of 16 blocks of 2048 gives 32768. The reserve
    // sequence gets its position near the end of finish, which is why writeAnchor cannot fill this
    // in.
    const ExtentAd main{uint32_t(self->mainSequence_->GetLength() * int64_t(self->blockSize_)),
                        uint32_t(absoluteBlock(self->mainSequence_, 0))};
    const ExtentAd reserve{
        uint32_t(self->reserveSequence_->GetLength() * int64_t(self->blockSize_)),
        uint32_t(absoluteBlock(self->reserveSequence_, 0))};
    main.encode(p + AnchorVolumeDescriptorPointer::kMainSequenceOffset);
    reserve.encode(p + AnchorVolumeDescriptorPointer::kReserveSequenceOffset);
}

void CVolumeBuilder::copyImplementationUse(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                           void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    // With nothing set, the field stays as PrimaryVolumeDescriptor::encode left it.
    if (self->implementationUse_.empty())
        return;
    uint8_t* p = self->blockOf(area, uint64_t(block));
    std::memcpy(p + PrimaryVolumeDescriptor::kImplementationUseOffset,
                self->implementationUse_.data(),
                std::min(self->implementationUse_.size(),
                         PrimaryVolumeDescriptor::kImplementationUseLength));
}

void CVolumeBuilder::fillLogicalVolumeFields(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                             void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* p = self->blockOf(area, uint64_t(block));
    const ExtentAd integrity{
        uint32_t(self->integritySequence_->GetLength() * int64_t(self->blockSize_)),
        uint32_t(absoluteBlock(self->integritySequence_, 0))};
    integrity.encode(p + LogicalVolumeDescriptor::kIntegritySequenceOffset);
    const auto fsd =
        self->toPartitionAddress(self->fileSetLocation_.partition, self->fileSetLocation_.block);
    // The length covers the File Set Descriptor's own block, not the Terminating Descriptor behind
    // it.
    Long_ad::icb(uint32_t(self->blockSize_), LbAddr{uint32_t(fsd.block), uint16_t(fsd.partition)},
                 0)
        .encode(p + LogicalVolumeDescriptor::kFileSetDescriptorOffset);
    if (self->metadata_) {
        // The metadata map is the second one in the table, so the physical map is skipped. The
        // three block numbers written into it are relative to the physical partition.
        uint8_t* map = p + LogicalVolumeDescriptor::kMapTableOffset + PartitionMap::kPhysicalSize;
        auto physical = [self](const LocationRecord& l) {
            return uint32_t(self->toPartitionAddress(l.partition, l.block).block);
        };
        writeLE32(map + 40, physical(self->metadataFileLocation_));
        writeLE32(map + 44, physical(self->metadataMirrorLocation_));
        // bitmapDescriptorSize_ doubles as a flag: it is 0 unless prepare has reserved a bitmap.
        writeLE32(map + 48, self->bitmapDescriptorSize_ ? physical(self->metadataBitmapLocation_)
                                                        : 0xFFFFFFFF);
    }
}

void CVolumeBuilder::fillPartitionBounds(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                         void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* p = self->blockOf(area, uint64_t(block));
    // Both sequences get the same bounds, since the callbacks run after finish has settled
    // partitionStart_ and partitionEnd_.
    writeLE32(p + PartitionDescriptor::kStartingLocationOffset, self->partitionStartLocation());
    writeLE32(p + PartitionDescriptor::kLengthOffset, self->partitionLength());
}

void CVolumeBuilder::clearUnallocatedCount(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                           void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    // Offset 20 holds the number of allocation descriptors; 0 means that the descriptor lists no
    // free extents.
    writeLE32(self->blockOf(area, uint64_t(block)) + 20, 0);
}

void CVolumeBuilder::fillIntegrityFields(CLayoutArea* area, int64_t block, int64_t, int64_t,
                                         void* context, int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* p = self->blockOf(area, uint64_t(block));
    const size_t n = self->metadata_ ? 2 : 1;
    // Read from the builder when the callbacks run, so the counter and the counts below replace
    // what was encoded earlier in finish.
    writeLE64(p + 40, self->nextUniqueId_);
    writeLE32(p + 72, uint32_t(n));
    writeLE32(p + 76, uint32_t(LogicalVolumeIntegrityDescriptor::kImplementationUseLength));
    // The length leaves out the 16 bytes of the tag. With one partition the tables end at 80 + 8 =
    // 88 and the 46 bytes of implementation use at 134, which gives 118; a second partition adds
    // 8.
    writeLE16(p + DescriptorTag::kCrcLengthOffset, uint16_t(n == 2 ? 126 : 118));
    for (size_t i = 0; i < n; ++i)
        writeLE32(p + 80 + 4 * i, 0);
    // The size table follows the n entries of the free space table: for two partitions the free
    // counts are at 80 and 84, the sizes at 88 and 92, and the implementation use starts at 96.
    writeLE32(p + 80 + 4 * n, self->partitionLength());
    if (n == 2)
        writeLE32(p + 80 + 4 * n + 4, uint32_t(self->partitionAreas_[kDirectoryArea]->GetLength()));
    uint8_t* iu = p + 80 + 8 * n;
    self->implementationIdentifier().encode(iu);
    writeLE32(iu + 32, uint32_t(self->files_));
    writeLE32(iu + 36, uint32_t(self->directories_));
    writeLE16(iu + 40, minimumReadRevision(self->revision_));
    writeLE16(iu + 42, self->revision_);
    writeLE16(iu + 44, self->revision_);
}

void CVolumeBuilder::fillRootIcb(CLayoutArea* area, int64_t block, int64_t, int64_t, void* context,
                                 int64_t) {
    auto* self = static_cast<CVolumeBuilder*>(context);
    uint8_t* p = self->blockOf(area, uint64_t(block));
    const auto root =
        self->toPartitionAddress(self->rootLocation_.partition, self->rootLocation_.block);
    // The root lies in the directory area, so on a metadata volume this address names partition 1.
    Long_ad::icb(uint32_t(self->blockSize_), LbAddr{uint32_t(root.block), uint16_t(root.partition)},
                 0)
        .encode(p + FileSetDescriptor::kRootDirectoryIcbOffset);
}

// ---------------------------------------------------------------------------------------------
// Preparing and finishing

bool CVolumeBuilder::prepare() {
    if (!root_)
        throw CException();
    root_->finish();
    CLayoutArea* directories = area(dirAreaIndex());
    // The length of the directory area must be settled before the bitmap is sized from it. False
    // tells the caller that the layout failed; prepared_ then stays false.
    if (!directories->Layout())
        return false;
    bitmapDescriptorSize_ = 0;
    if (metadata_ && accessType_ != 1) {
        allocateBlocks(kPhysicalArea, blockSize_, metadataBitmapLocation_, partitionStart_, true);
        const uint64_t blocks = uint64_t(directories->GetLength());
        // One bit for each directory block: 1000 blocks need 125 bytes after the header. The
        // directory area must not grow after this, because writeMetadataFiles takes the number of
        // bits from the length at that time but the number of bytes from here.
        bitmapDescriptorSize_ = blocksFor(blocks, 8) + SpaceBitmapDescriptor::kHeaderSize;
        allocateBlocks(kPhysicalArea, bitmapDescriptorSize_, bitmapDescriptorLocation_,
                       partitionStart_, true);
    }
    // Keeps finish from running this again and reserving a second bitmap.
    prepared_ = true;
    return true;
}

void CVolumeBuilder::writeVolumeDescriptors(CLayoutArea* sequence) {
    const DescriptorVersioning& v = versioning_;
    const size_t bs = size_t(blockSize_);
    // Clears the block before a descriptor is encoded into it, so bytes that encode does not touch
    // are 0 and the two sequences do not differ by old contents.
    auto zeroBlock = [&](uint64_t k) {
        uint8_t* p = blockOf(sequence, k);
        std::memset(p, 0, bs);
        return p;
    };

    PrimaryVolumeDescriptor pvd;
    pvd.sequenceNumber = 0;
    pvd.volumeIdentifier = DString{label_, labelCompression_};
    pvd.volumeSetIdentifier =
        DString{std::u16string(volumeSetIdentifier_.begin(), volumeSetIdentifier_.end()), 8};
    pvd.applicationIdentifier = EntityId::plain(applicationText_);
    pvd.implementationIdentifier = implementationIdentifier();
    pvd.recordingTime = recordingTime_;
    pvd.predecessorSequenceLocation = uint32_t(predecessorLocation_);
    pvd.encode(zeroBlock(0), bs, v);
    // Callbacks of one block are registered in the order they must take effect: first the fields,
    // then the tag over them.
    registerOn(sequence, kNotPartitionArea, 0, copyImplementationUse);
    registerOn(sequence, kNotPartitionArea, 0, finishTag);

    LogicalVolumeDescriptor lvd;
    lvd.sequenceNumber = 1;
    lvd.logicalVolumeIdentifier = DString{label_, labelCompression_};
    lvd.logicalBlockSize = uint32_t(blockSize_);
    lvd.domainIdentifier =
        EntityId::domain(identifierText(Identifier::OstaUdfCompliant), revision_, domainFlags_);
    lvd.implementationIdentifier = implementationIdentifier();
    // fillLogicalVolumeFields later patches this map and expects it directly behind a physical map
    // of kPhysicalSize bytes.
    if (metadata_)
        lvd.partitionMaps.push_back(PartitionMap::metadata(revision_, osClass_, osIdentifier_,
                                                           alignment_, duplicateMetadata_));
    lvd.encode(zeroBlock(1), bs, v);
    registerOn(sequence, kNotPartitionArea, 1, fillLogicalVolumeFields);
    registerOn(sequence, kNotPartitionArea, 1, finishTag);

    UnallocatedSpaceDescriptor usd;
    usd.encode(zeroBlock(2), bs, v);
    registerOn(sequence, kNotPartitionArea, 2, clearUnallocatedCount);
    registerOn(sequence, kNotPartitionArea, 2, finishTag);

    PartitionDescriptor pd;
    pd.partitionContents = EntityId::plain(partitionContentsIdentifier(v.descriptorVersion));
    pd.accessType = accessType_;
    pd.implementationIdentifier = implementationIdentifier();
    pd.encode(zeroBlock(3), bs, v);
    registerOn(sequence, kNotPartitionArea, 3, fillPartitionBounds);
    registerOn(sequence, kNotPartitionArea, 3, finishTag);

    ImplementationUseVolumeDescriptor iuvd;
    iuvd.implementationIdentifier =
        EntityId::udf(identifierText(Identifier::LvInfo), revision_, osClass_, osIdentifier_);
    iuvd.logicalVolumeIdentifier = DString{label_, labelCompression_};
    iuvd.lvImplementationIdentifier = implementationIdentifier();
    iuvd.encode(zeroBlock(4), bs, v);
    registerOn(sequence, kNotPartitionArea, 4, finishTag);

    TerminatingDescriptor td;
    td.encode(zeroBlock(5), bs, v);
    registerOn(sequence, kNotPartitionArea, 5, finishTag);
}

void CVolumeBuilder::writeAnchor(CLayoutArea* anchor) {
    uint8_t* p = blockOf(anchor, 0);
    std::memset(p, 0, AnchorVolumeDescriptorPointer::kSize);
    AnchorVolumeDescriptorPointer avdp;
    avdp.encode(p, size_t(blockSize_), versioning_);
    // The extents are filled in by a callback because the reserve sequence has no final position
    // yet when finish calls this.
    registerOn(anchor, kNotPartitionArea, 0, fillAnchorExtents);
    registerOn(anchor, kNotPartitionArea, 0, finishTag);
}

void CVolumeBuilder::writeMetadataFiles(const Timestamp& now) {
    CLayoutArea* directories = partitionAreas_[kDirectoryArea];
    // The start of the directory window is used as a block number of the physical area, in which
    // the extent of the metadata files is recorded.
    const uint64_t start = uint64_t(directories->GetStart());
    const uint64_t length = uint64_t(directories->GetLength()) * blockSize_;
    // The metadata files carry unique ID 0, as readers of the format check.
    auto makeFile = [&](const LocationRecord& location, uint8_t type, uint64_t extentBlock,
                        uint64_t extentLength) {
        // The entry goes into a block that was reserved beforehand; finishAndClose ends the work
        // on it before the local object is destroyed.
        CExtendedFile file(*this);
        file.open(location.partition, location.block, kOpenCreate);
        file.setAllocationType(kAllocationShort);
        file.setLinkCount(0);
        file.setFileType(type);
        file.setModificationTime(now);
        file.setAccessTime(now);
        file.setAttributeTime(now);
        file.setCreationTime(now);
        file.setUniqueId(0);
        if (extentLength)
            file.addExtent(kPhysicalArea, extentBlock, extentLength);
        file.finishAndClose();
    };
    makeFile(metadataFileLocation_, kFileTypeMetadata, start, length);
    // The mirror names the same extent as the main file, so the entry exists twice but the
    // directory blocks once.
    makeFile(metadataMirrorLocation_, kFileTypeMetadataMirror, start, length);
    if (accessType_ != 1 && bitmapDescriptorSize_) {
        makeFile(metadataBitmapLocation_, kFileTypeMetadataBitmap, bitmapDescriptorLocation_.block,
                 bitmapDescriptorSize_);
        const uint64_t blocks = blocksFor(bitmapDescriptorSize_, blockSize_);
        fs::IBlockBuffer* buffer = area(kPhysicalArea)->GetContent();
        // The bitmap can span several blocks while encode is given just the first, so the whole
        // range is cleared beforehand.
        for (uint64_t k = 0; k < blocks; ++k) {
            uint8_t* p = buffer->GetBlockData(int64_t(bitmapDescriptorLocation_.block + k));
            if (!p)
                throw CException();
            std::memset(p, 0, size_t(blockSize_));
        }
        SpaceBitmapDescriptor sbd;
        sbd.numberOfBits = uint32_t(directories->GetLength());
        sbd.numberOfBytes = uint32_t(bitmapDescriptorSize_ - SpaceBitmapDescriptor::kHeaderSize);
        sbd.encode(buffer->GetBlockData(int64_t(bitmapDescriptorLocation_.block)),
                   size_t(blockSize_), versioning_);
        addCallback(kPhysicalArea, bitmapDescriptorLocation_.block, 0, 0, finishTag);
    }
}

void CVolumeBuilder::finish() {
    if (!root_)
        throw CException();
    // Calling prepare beforehand is optional; without it the work is done here, and a failed
    // layout becomes an exception.
    if (!prepared_ && !prepare())
        throw CException();
    // Run again even after prepare, to take in changes made to the tree in between.
    root_->finish();

    if (volumeRecognition_) {
        for (int k = 0; k < kVolumeRecognitionBlocks; ++k)
            writeVolumeRecognitionBlock(blockOf(volumeRecognition_, uint64_t(k)),
                                        size_t(blockSize_), k, versioning_.descriptorVersion);
    }
    // Taken once, so that the descriptors and the metadata files written below carry the same
    // time.
    recordingTime_ = currentTimestamp();

    // File Set Descriptor and its Terminating Descriptor.
    {
        // The partition member of a stored location is an area index; it becomes a partition
        // number only through toPartitionAddress.
        CLayoutArea* directories = area(fileSetLocation_.partition);
        uint8_t* p = blockOf(directories, fileSetLocation_.block);
        std::memset(p, 0, size_t(blockSize_));
        FileSetDescriptor fsd;
        fsd.recordingTime = recordingTime_;
        fsd.logicalVolumeIdentifier = DString{label_, labelCompression_};
        fsd.fileSetIdentifier = DString{label_, labelCompression_};
        fsd.domainIdentifier =
            EntityId::domain(identifierText(Identifier::OstaUdfCompliant), revision_, domainFlags_);
        fsd.encode(p, size_t(blockSize_), versioning_);
        addCallback(fileSetLocation_.partition, fileSetLocation_.block, 0, 0, fillRootIcb);
        addCallback(fileSetLocation_.partition, fileSetLocation_.block, 0, 0, finishTag);
        uint8_t* t = blockOf(directories, fileSetLocation_.block + 1);
        std::memset(t, 0, size_t(blockSize_));
        TerminatingDescriptor().encode(t, size_t(blockSize_), versioning_);
        addCallback(fileSetLocation_.partition, fileSetLocation_.block + 1, 0, 0, finishTag);
    }

    // Logical Volume Integrity Descriptor and its Terminating Descriptor.
    {
        const size_t n = metadata_ ? 2 : 1;
        LogicalVolumeIntegrityDescriptor lvid;
        lvid.recordingTime = recordingTime_;
        lvid.nextUniqueId = nextUniqueId_;
        lvid.freeSpaceTable.assign(n, 0);
        lvid.sizeTable.assign(n, 0);
        lvid.implementationIdentifier = implementationIdentifier();
        lvid.numberOfFiles = uint32_t(files_);
        lvid.numberOfDirectories = uint32_t(directories_);
        lvid.minimumReadRevision = minimumReadRevision(revision_);
        lvid.minimumWriteRevision = revision_;
        lvid.maximumWriteRevision = revision_;
        uint8_t* p = blockOf(integritySequence_, 0);
        std::memset(p, 0, size_t(blockSize_));
        lvid.encode(p, size_t(blockSize_), versioning_);
        registerOn(integritySequence_, kNotPartitionArea, 0, fillIntegrityFields);
        registerOn(integritySequence_, kNotPartitionArea, 0, finishTag);
        uint8_t* t = blockOf(integritySequence_, 1);
        std::memset(t, 0, size_t(blockSize_));
        TerminatingDescriptor().encode(t, size_t(blockSize_), versioning_);
        registerOn(integritySequence_, kNotPartitionArea, 1, finishTag);
    }

    // Both sequences are written from the same members, so they hold the same descriptors in the
    // same blocks, and their tags differ by location.
    writeVolumeDescriptors(mainSequence_);
    writeVolumeDescriptors(reserveSequence_);
    for (CLayoutArea* anchor : anchors_)
        writeAnchor(anchor);

    if (!mainData_->Place(-1))
        throw CException();
    CLayoutArea* physical = partitionAreas_[kPhysicalArea];
    const int64_t used = physical->GetEndUsed();
    // A negative end means that nothing is used yet and counts as 0.
    const int64_t e = physical->GetStart() + (used < 0 ? 0 : used);
    partitionEnd_ = std::max(partitionEnd_, e);
    if (metadata_) {
        // The hint lies at the end of the used blocks, which puts the mirror entry away from the
        // main one near the partition start. It must be reserved before the physical area is laid
        // out, so that the length of the area takes it in.
        allocateBlocks(kPhysicalArea, blockSize_, metadataMirrorLocation_, e + volumePosition_,
                       true);
        writeMetadataFiles(recordingTime_);
    }
    if (!physical->Layout())
        throw CException();
    // The closing areas go directly behind the physical area, so this has to wait until its length
    // is known.
    if (!followsMainData_->Layout() ||
        !followsMainData_->PlaceAfter(physical->GetStart() + physical->GetLength()))
        throw CException();
    if (!rootArea_->Layout())
        throw CException();

    // Raises the end set above, so that blocks added since then, such as the mirror entry, lie
    // inside the partition.
    partitionEnd_ = std::max(partitionEnd_, absoluteBlock(physical, physical->GetLength()));
    // The physical area sees every block of the volume, the system area and the descriptor
    // sequences before the partition included: only blocks from the planned partition start on
    // are partition content that may lower the start.
    const int64_t planned = partitionOffset_ + volumePosition_;
    const int64_t first = physical->GetFirstUsed();
    // With a planned start of 272 and a first used block of 16, the maximum stays 272; without a
    // used block the planned start is taken as it is.
    const int64_t u = first == -1 ? planned : std::max(planned, absoluteBlock(physical, first));
    partitionStart_ = partitionStart_ == -1 ? u : std::min(partitionStart_, u);

    // Runs last, when the positions, the partition bounds and the counts that the routines read
    // are final.
    rootArea_->RunWriteCallbacks();
    // The callbacks hold a pointer to this builder, while the root area belongs to the caller and
    // may outlive it, so they are removed as soon as they have run.
    rootArea_->ClearWriteCallbacks();
}

}  // namespace fs::udf
