/*
 * Turns the bytes of an image into a ReadVolume of paths, contents and the root's length. read()
 * gathers the partition and volume descriptors by absolute block, fills the partition table, and
 * from then on reaches nodes through that table; walk() then recurses through the directories.
 * Damage found on the way ends in an exception of the fs::CException family. The image is held by
 * reference and must outlive the reader, and since read() adds to the table without clearing it,
 * one reader serves one read().
 */
#pragma once
// A small reader of whole UDF images for the tests, built on the node reading: it finds the
// partition and the file set through the anchor, reads the root directory and walks the tree
// through CNodeIterator, collecting every file's data by path. The metadata partition is read
// through the extents of the metadata file.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/NodeIterator.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf::testing {

// Presents a stretch of the image as a partition whose block 0 is the image's block start_.
class ImagePartition : public IPartition {
public:
    ImagePartition(const std::vector<uint8_t>& image, uint64_t blockSize, uint64_t start,
                   uint64_t length)
        : image_(image), blockSize_(blockSize), start_(start), length_(length) {}
    uint64_t blockSize() const override { return blockSize_; }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        // The count is compared with what is left after first, so no sum can wrap around. With a
        // length of 4, first 3 and count 2 fail because only one block is left.
        if (first > length_ || count > length_ - first)
            throw CFilesystemCorrupt();
        const uint64_t offset = (start_ + first) * blockSize_;
        // The start and length come from the image itself and may point past its end, so the range
        // is checked against the real size too.
        if (offset > image_.size() || count * blockSize_ > image_.size() - offset)
            throw CFilesystemCorrupt();
        std::copy(image_.begin() + ptrdiff_t(offset),
                  image_.begin() + ptrdiff_t(offset + count * blockSize_), dest);
    }

private:
    const std::vector<uint8_t>& image_;
    uint64_t blockSize_, start_, length_;
};

// Blocks of a partition reached through a list of extents of another partition.
class MappedPartition : public IPartition {
public:
    MappedPartition(IPartition& under, std::vector<std::pair<uint64_t, uint64_t>> runs)
        : under_(under), runs_(std::move(runs)) {}
    uint64_t blockSize() const override { return under_.blockSize(); }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        // Blocks are read one at a time because neighbours here may lie in different runs below.
        for (uint64_t k = 0; k < count; ++k) {
            uint64_t block = first + k;
            bool found = false;
            // Each run that is passed takes its size off the block number. With runs {100, 4} and
            // {300, 2}, block 5 becomes 1 in the second run and is read from 301; block 6 is
            // beyond both and counts as corrupt.
            for (const auto& [start, blocks] : runs_) {
                if (block < blocks) {
                    under_.readBlocks(start + block, dest + k * blockSize(), 1);
                    found = true;
                    break;
                }
                block -= blocks;
            }
            if (!found)
                throw CFilesystemCorrupt();
        }
    }

private:
    IPartition& under_;
    std::vector<std::pair<uint64_t, uint64_t>> runs_;
};

// Paths start with a slash and are built from the root down, as in "/dir/name". The root itself is
// not among the directories.
struct ReadVolume {
    std::map<std::u16string, std::vector<uint8_t>> files;
    std::vector<std::u16string> directories;
    uint64_t rootLength = 0;
};

// How much of a tree the reader follows before it calls the image corrupt (a damaged image
// can make a directory its own child); real trees of thousands of files raise the limits.
struct ReadLimits {
    // The root is depth 0, so the default lets directories at depths 0 to 8 be read.
    int depth = 8;
    // Checked on entering a directory, not for each file, so one large directory can go over it
    // before the next one is refused.
    size_t files = 4096;
};

class ImageReader {
public:
    // Without a file sink every file's bytes are kept in ReadVolume::files; with one, each file
    // goes to the sink (path, bytes) as it is read and only its path is kept.
    using FileSink = std::function<void(const std::u16string&, std::vector<uint8_t>)>;

    explicit ImageReader(const std::vector<uint8_t>& image, uint64_t blockSize = 2048,
                         ReadLimits limits = {}, FileSink sink = nullptr)
        : image_(image), blockSize_(blockSize), limits_(limits), sink_(std::move(sink)) {}

    // Throws members of the fs::CException family for anything the image does not hold.
    ReadVolume read() {
        const uint8_t* anchor = block(256);
        const auto avdp = AnchorVolumeDescriptorPointer::decode(anchor, size_t(blockSize_));
        uint64_t partitionStart = 0, partitionLength = 0;
        Long_ad fsdAddress;
        std::vector<PartitionMap> maps;
        bool havePartition = false, haveVolume = false;
        // The sequence length is in bytes: 32768 bytes of 2048-byte blocks are 16 descriptors. The
        // cap of 64 bounds the loop when the length is damaged.
        const uint64_t count = std::min<uint64_t>(avdp.mainSequence.length / blockSize_, 64);
        for (uint64_t k = 0; k < count; ++k) {
            const uint8_t* p = block(avdp.mainSequence.location + k);
            const uint16_t id = tagIdentifierOf(p);
            // If a kind of descriptor occurs more than once, the later one replaces the earlier.
            if (id == kTagPartitionDescriptor) {
                const auto pd = PartitionDescriptor::decode(p, size_t(blockSize_));
                partitionStart = pd.startingLocation;
                partitionLength = pd.length;
                havePartition = true;
            } else if (id == kTagLogicalVolumeDescriptor) {
                const auto lvd = LogicalVolumeDescriptor::decode(p, size_t(blockSize_));
                fsdAddress = lvd.fileSetDescriptor;
                maps = lvd.partitionMaps;
                haveVolume = true;
            } else if (id == kTagTerminatingDescriptor) {
                break;
            }
        }
        if (!havePartition || !haveVolume)
            throw CFilesystemCorrupt();
        physical_ =
            std::make_unique<ImagePartition>(image_, blockSize_, partitionStart, partitionLength);
        // The order of adding gives the partition number, so the physical partition must go in
        // first, as number 0; the metadata partition then becomes number 1.
        table_.addPartition(physical_.get());
        for (const auto& map : maps) {
            if (!map.isMetadata())
                continue;
            // The metadata file's own entry lies in the physical partition, so it can be read
            // before the metadata partition exists.
            auto node =
                makeFileNode(readEntryBlocks(table_, 0, map.metadataFileLocation, blockSize_), 0,
                             map.metadataFileLocation, blockSize_);
            std::vector<std::pair<uint64_t, uint64_t>> runs;
            // The limit on runs stops a damaged chain of extents from being followed without end.
            for (auto e = node->createExtentEnumerator(&table_); e->isValid() && runs.size() < 1024;
                 e->next())
                runs.push_back({e->getPosition(), e->getBlockCount()});
            metadata_ = std::make_unique<MappedPartition>(*physical_, runs);
            table_.addPartition(metadata_.get());
        }
        std::vector<uint8_t> fsdBlock(static_cast<size_t>(blockSize_));
        // This lookup has to wait until the metadata partition is in the table, since the file set
        // may lie there.
        IPartition* fsdPartition = table_.lookup(fsdAddress.location.partition);
        if (!fsdPartition)
            throw CFilesystemCorrupt();
        fsdPartition->readBlocks(fsdAddress.location.block, fsdBlock.data(), 1);
        if (!verifyDescriptorTag(fsdBlock.data(), fsdBlock.size()))
            throw CFilesystemCorrupt();
        const auto fsd = FileSetDescriptor::decode(fsdBlock.data(), fsdBlock.size());
        const auto& icb = fsd.rootDirectoryIcb;
        auto root = makeFileNode(
            readEntryBlocks(table_, icb.location.partition, icb.location.block, icb.length()),
            icb.location.partition, icb.location.block, blockSize_);
        ReadVolume volume;
        volume.rootLength = root->getLength();
        walk(*root, u"", volume, 0);
        return volume;
    }

    const CPartitionTable& table() const { return table_; }

private:
    // Takes an absolute block number of the image, for the descriptors that are read before a
    // partition is known.
    const uint8_t* block(uint64_t b) const {
        if ((b + 1) * blockSize_ > image_.size())
            throw CFilesystemCorrupt();
        return image_.data() + b * blockSize_;
    }

    void walk(IFileNode& directory, const std::u16string& path, ReadVolume& volume, int depth) {
        if (depth > limits_.depth || volume.files.size() > limits_.files)
            throw CFilesystemCorrupt();
        const auto data = directory.readAll(&table_);
        size_t pos = 0;
        // A tail shorter than a descriptor's fixed header cannot hold an entry and ends the loop.
        while (pos + kFileIdentifierHeaderSize <= data.size()) {
            const uint8_t* fid = data.data() + pos;
            if (tagIdentifierOf(fid) != kTagFileIdentifierDescriptor)
                throw CFilesystemCorrupt();
            CNodeIterator entry(table_, 0);
            // Given only the bytes that remain, this throws when the descriptor is cut short,
            // before its sizes are used to move on.
            entry.setDescriptor(fid, data.size() - pos);
            // The position advances before the parent entry is skipped; otherwise the loop would
            // stay on that entry forever. The size depends on the name length at 19 and the
            // implementation use length at 36.
            pos += fileIdentifierDescriptorSize(fid[19], readLE16(fid + 36));
            if (fid[18] & kFileParent)
                continue;
            const std::u16string name = path + u"/" + entry.getName();
            IFileNode* node = entry.node();
            // There is no node when the entry names a partition that the table lacks.
            if (!node)
                throw CFilesystemCorrupt();
            if (entry.isDirectory()) {
                volume.directories.push_back(name);
                walk(*node, name, volume, depth + 1);
            } else if (sink_) {
                // An empty entry keeps the path and lets the file limit count this file although
                // its bytes go to the sink.
                volume.files[name];
                sink_(name, node->readAll(&table_));
            } else {
                volume.files[name] = node->readAll(&table_);
            }
        }
    }

    const std::vector<uint8_t>& image_;
    uint64_t blockSize_;
    ReadLimits limits_;
    FileSink sink_;
    // Members are destroyed in reverse order: the table with its plain pointers goes first, then
    // the metadata partition, then the physical one it refers to.
    std::unique_ptr<ImagePartition> physical_;
    std::unique_ptr<MappedPartition> metadata_;
    CPartitionTable table_;
};

}  // namespace fs::udf::testing
