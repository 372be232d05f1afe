/*
 * Opens a UDF volume through a block-reading callback and serves directory listings and file data
 * locations from it. The constructor follows the anchor to the main volume descriptor sequence,
 * builds the partition table from what it finds there, and then goes through the file set
 * descriptor to the root directory node. Both list() and dataRuns() resolve their nodes through
 * that table, so they depend on the physical partition being added first and the metadata
 * partition, if there is one, after it. Broken volume structures end in CFilesystemCorrupt, while
 * a directory entry whose node cannot be loaded is only left out of the listing.
 */
#include "legacy/fs/udf/VolumeReader.h"

#include <algorithm>
#include <utility>

#include "legacy/fs/udf/Exceptions.h"
#include "legacy/fs/udf/NodeIterator.h"

namespace fs::udf {

namespace {

// Counted from the session start: a session starting at block 1000 has its anchor read from block
// 1256.
constexpr uint64_t kAnchorBlock = 256;
// A main volume descriptor sequence longer than this is not read further.
constexpr uint64_t kMaxSequenceBlocks = 64;
// Extents of the metadata file that are followed.
constexpr size_t kMaxMetadataRuns = 1024;
constexpr uint64_t kMaxBlockSize = 1u << 16;

}  // namespace

// The blocks of the partition as the partition descriptor places them on the medium.
class CVolumeReader::CMediumPartition final : public IPartition {
public:
    CMediumPartition(const MediumBlockReader& read, uint64_t blockSize, uint64_t start,
                     uint64_t length)
        : read_(read), blockSize_(blockSize), start_(start), length_(length) {}
    uint64_t blockSize() const override { return blockSize_; }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        // Comparing by subtraction keeps a huge first or count from wrapping around. With length
        // 100, first 90 and count 11, 11 exceeds the remaining 10 and the read is refused.
        if (first > length_ || count > length_ - first) {
            throw CFilesystemCorrupt();
        }
        read_(start_ + first, dest, count);
    }
    uint64_t start() const { return start_; }
    uint64_t length() const { return length_; }

private:
    // A reference to the reader's own callback, so this partition must not outlive the reader.
    const MediumBlockReader& read_;
    uint64_t blockSize_;
    uint64_t start_;
    uint64_t length_;
};

// The metadata partition: blocks of the physical partition reached through the extents of
// the metadata file.
class CVolumeReader::CMappedPartition final : public IPartition {
public:
    CMappedPartition(IPartition& under, std::vector<std::pair<uint64_t, uint64_t>> runs)
        : under_(under), runs_(std::move(runs)) {}
    uint64_t blockSize() const override { return under_.blockSize(); }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        // Blocks are mapped one at a time because neighbours may fall into different runs. With
        // runs (100, 4) and (300, 8), block 6 passes the first run, becomes 2 and is read from
        // block 302 of the partition below. A block past the last run throws.
        for (uint64_t k = 0; k < count; ++k) {
            uint64_t block = first + k;
            bool found = false;
            for (const auto& [start, blocks] : runs_) {
                if (block < blocks) {
                    under_.readBlocks(start + block, dest + k * blockSize(), 1);
                    found = true;
                    break;
                }
                block -= blocks;
            }
            if (!found) {
                throw CFilesystemCorrupt();
            }
        }
    }

private:
    IPartition& under_;
    std::vector<std::pair<uint64_t, uint64_t>> runs_;
};

CVolumeReader::CVolumeReader(MediumBlockReader read, uint64_t blockSize, uint64_t sessionStart)
    : read_(std::move(read)), blockSize_(blockSize) {
    // Checked before the size is used to allocate the buffer and to divide the sequence length, so
    // zero reaches neither.
    if (blockSize_ < 512 || blockSize_ > kMaxBlockSize) {
        throw CFilesystemCorrupt();
    }
    std::vector<uint8_t> block(static_cast<size_t>(blockSize_));
    read_(sessionStart + kAnchorBlock, block.data(), 1);
    if (tagIdentifierOf(block.data()) != kTagAnchorVolumeDescriptorPointer ||
        !verifyDescriptorTag(block.data(), block.size())) {
        throw CFilesystemCorrupt();
    }
    const auto anchor = AnchorVolumeDescriptorPointer::decode(block.data(), block.size());
    uint64_t partitionStart = 0;
    uint64_t partitionLength = 0;
    Long_ad fileSet;
    std::vector<PartitionMap> maps;
    bool havePartition = false;
    bool haveVolume = false;
    // The extent length is in bytes, so 32768 bytes at 2048 per block give 16 blocks; a partial
    // block at the end is not read.
    const uint64_t count =
        std::min<uint64_t>(anchor.mainSequence.length / blockSize_, kMaxSequenceBlocks);
    for (uint64_t k = 0; k < count; ++k) {
        read_(anchor.mainSequence.location + k, block.data(), 1);
        // A block that fails verification is skipped rather than fatal; whether enough was found
        // is decided after the loop.
        if (!verifyDescriptorTag(block.data(), block.size())) {
            continue;
        }
        const uint16_t id = tagIdentifierOf(block.data());
        // The first verified descriptor of each kind is used and later ones are ignored.
        if (id == kTagPartitionDescriptor && !havePartition) {
            const auto pd = PartitionDescriptor::decode(block.data(), block.size());
            partitionStart = pd.startingLocation;
            partitionLength = pd.length;
            havePartition = true;
        } else if (id == kTagLogicalVolumeDescriptor && !haveVolume) {
            const auto lvd = LogicalVolumeDescriptor::decode(block.data(), block.size());
            // Locations are scaled by the caller's block size, so a volume recorded with another
            // size would be read from the wrong places.
            if (lvd.logicalBlockSize != blockSize_) {
                throw CFilesystemCorrupt();
            }
            fileSet = lvd.fileSetDescriptor;
            maps = lvd.partitionMaps;
            label_ = lvd.logicalVolumeIdentifier.text;
            haveVolume = true;
        } else if (id == kTagTerminatingDescriptor) {
            break;
        }
    }
    if (!havePartition || !haveVolume) {
        throw CFilesystemCorrupt();
    }
    physical_ =
        std::make_unique<CMediumPartition>(read_, blockSize_, partitionStart, partitionLength);
    // Must come before the metadata file is read below, since its entry and extents are resolved
    // through this table as partition 0.
    table_.addPartition(physical_.get());
    for (const PartitionMap& map : maps) {
        if (!map.isMetadata()) {
            continue;
        }
        const auto node =
            makeFileNode(readEntryBlocks(table_, 0, map.metadataFileLocation, blockSize_), 0,
                         map.metadataFileLocation, blockSize_);
        std::vector<std::pair<uint64_t, uint64_t>> runs;
        // Runs past the limit are dropped, and a later read of a block they would have covered
        // throws in CMappedPartition.
        for (auto e = node->createExtentEnumerator(&table_);
             e->isValid() && runs.size() < kMaxMetadataRuns; e->next()) {
            runs.emplace_back(e->getPosition(), e->getBlockCount());
        }
        metadata_ = std::make_unique<CMappedPartition>(*physical_, std::move(runs));
        table_.addPartition(metadata_.get());
        break;
    }
    IPartition* const fileSetPartition = table_.lookup(fileSet.location.partition);
    if (!fileSetPartition) {
        throw CFilesystemCorrupt();
    }
    fileSetPartition->readBlocks(fileSet.location.block, block.data(), 1);
    if (tagIdentifierOf(block.data()) != kTagFileSetDescriptor ||
        !verifyDescriptorTag(block.data(), block.size())) {
        throw CFilesystemCorrupt();
    }
    const auto fsd = FileSetDescriptor::decode(block.data(), block.size());
    const Long_ad& icb = fsd.rootDirectoryIcb;
    root_ = makeFileNode(
        readEntryBlocks(table_, icb.location.partition, icb.location.block, icb.length()),
        icb.location.partition, icb.location.block, blockSize_);
    if (root_->getFileType() != kFileTypeDirectory) {
        throw CFilesystemCorrupt();
    }
}

// Defined where the nested partition classes are complete, which a std::unique_ptr to them needs
// for deletion.
CVolumeReader::~CVolumeReader() = default;

std::vector<SDirectoryEntry> CVolumeReader::list(const IFileNode& directory) const {
    std::vector<SDirectoryEntry> entries;
    const std::vector<uint8_t> data = directory.readAll(&table_);
    size_t pos = 0;
    // A tail shorter than one descriptor header ends the listing without an error.
    while (pos + kFileIdentifierHeaderSize <= data.size()) {
        const uint8_t* const fid = data.data() + pos;
        // The next position depends on this descriptor's own length fields, so after a wrong tag
        // the walk cannot continue and the whole listing fails.
        if (tagIdentifierOf(fid) != kTagFileIdentifierDescriptor) {
            throw CFilesystemCorrupt();
        }
        CNodeIterator entry(table_, 0);
        entry.setDescriptor(fid, data.size() - pos);
        // Advanced before any of the skips below, so that a skipped entry cannot be visited again.
        // The size depends on the name length at byte 19 and the implementation use length at byte
        // 36.
        pos += fileIdentifierDescriptorSize(fid[19], readLE16(fid + 36));
        if (fid[18] & (kFileParent | kFileDeleted)) {
            continue;
        }
        SDirectoryEntry item;
        item.name = entry.getName();
        item.directory = entry.isDirectory();
        // A failure to load the node costs only this entry; errors from parsing the descriptor or
        // its name above still reach the caller.
        try {
            IFileNode* const node = entry.node();
            if (!node || item.name.empty()) {
                continue;
            }
            // The iterator owns its node; the entry keeps its own copy of the entry's bytes.
            item.node = std::shared_ptr<const IFileNode>(makeFileNode(
                readEntryBlocks(table_, node->getPartition(), node->getBlock(), blockSize_),
                node->getPartition(), node->getBlock(), blockSize_));
        } catch (const CException&) {
            continue;
        }
        entries.push_back(std::move(item));
    }
    return entries;
}

// Describes the file as consecutive runs, each holding either its bytes or a byte offset on the
// medium for the caller to read from. An empty file gives no runs.
std::vector<SDataRun> CVolumeReader::dataRuns(const IFileNode& file) const {
    std::vector<SDataRun> runs;
    const uint64_t length = file.getLength();
    if (length == 0) {
        return runs;
    }
    // Small files (and every file whose data lie in its entry) are read at once.
    if (length <= blockSize_) {
        SDataRun run;
        run.bytes = file.readAll(&table_);
        run.length = run.bytes.size();
        run.held = true;
        runs.push_back(std::move(run));
        return runs;
    }
    uint64_t done = 0;
    for (auto e = file.createExtentEnumerator(&table_); e->isValid() && done < length; e->next()) {
        // Clips the last extent to the file length: 5000 bytes in two extents of 4096 give runs of
        // 4096 and 904.
        const uint64_t wanted = std::min(e->getLength(), length - done);
        IPartition* const partition = table_.lookup(e->getPartition());
        if (!partition) {
            throw CFilesystemCorrupt();
        }
        SDataRun run;
        run.length = wanted;
        if (partition == physical_.get()) {
            const uint64_t first = e->getPosition();
            // Rounds up to whole blocks, counting the offset into the first one: offset 100 and
            // 2000 bytes at 2048 per block touch 2 blocks. The bounds are tested here because
            // nothing is read through the partition, whose own check would otherwise apply.
            const uint64_t blocks = (e->getOffset() + wanted + blockSize_ - 1) / blockSize_;
            if (first > physical_->length() || blocks > physical_->length() - first) {
                throw CFilesystemCorrupt();
            }
            run.mediumOffset = (physical_->start() + first) * blockSize_ + e->getOffset();
        } else {
            // Neighbouring blocks of a mapped partition may be scattered over the medium, so no
            // single offset can describe them and the bytes are copied instead.
            const uint64_t blocks = (e->getOffset() + wanted + blockSize_ - 1) / blockSize_;
            std::vector<uint8_t> bytes(static_cast<size_t>(blocks * blockSize_));
            partition->readBlocks(e->getPosition(), bytes.data(), blocks);
            run.bytes.assign(bytes.begin() + static_cast<ptrdiff_t>(e->getOffset()),
                             bytes.begin() + static_cast<ptrdiff_t>(e->getOffset() + wanted));
            run.held = true;
        }
        done += wanted;
        runs.push_back(std::move(run));
    }
    // Extents that end before the recorded file length are treated as corruption rather than
    // returned as a shortened file.
    if (done < length) {
        throw CFilesystemCorrupt();
    }
    return runs;
}

}  // namespace fs::udf
