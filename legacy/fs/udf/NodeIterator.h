#pragma once
// The reading side of the UDF code: the node an identifier descriptor of a directory names,
// read from a partition of a partition table supplied by the owner of the volume, and the
// iterator a caller walks a directory with, entry by entry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "legacy/fs/udf/FileNode.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf {

// What a caller asks of a directory entry.
class CNodeInfo {
public:
    virtual ~CNodeInfo() = default;
    virtual std::u16string getName() const = 0;
    // Information length, or -1 when no node can be loaded.
    virtual int64_t getLength() = 0;
    // getLength in blocks of the counting partition; a negative length unchanged.
    virtual int64_t getBlockCount() = 0;
    virtual int32_t getPartition() = 0;
    virtual int64_t getBlock() = 0;
    // The node's time stamps; zero time stamps without a node.
    virtual Timestamp getModificationTime() = 0;
    virtual Timestamp getAccessTime() = 0;
    virtual Timestamp getAttributeTime() = 0;
    // The extents of the node's data, or null without a node.
    virtual EnumExtentsPtr createExtentEnumerator() = 0;
    virtual bool isDirectory() const = 0;
};

// The blocks that hold length bytes from block on, in partition of table; none when the table
// has no such partition. Reads at most one entry's worth: the first block.
std::optional<std::vector<uint8_t>> readEntryBlocks(const CPartitionTable& table, int32_t partition,
                                                    uint64_t block, uint64_t length);

// A node over the entry in buffer (tag 261 or 266). Throws fs::CException without a buffer and
// fs::CFilesystemCorrupt for another tag or an entry that fails its checks.
std::unique_ptr<IFileNode> makeFileNode(std::optional<std::vector<uint8_t>> buffer,
                                        int32_t partition, uint64_t block, uint64_t blockSize);

class CNodeIterator : public CNodeInfo {
public:
    // countingPartition: the partition whose block size counts blocks.
    CNodeIterator(const CPartitionTable& table, int32_t countingPartition)
        : table_(table), countingPartition_(countingPartition) {}

    // Makes the identifier descriptor in fid (length bytes) the current entry. Throws
    // fs::CFilesystemCorrupt when it does not fit in length.
    void setDescriptor(const uint8_t* fid, size_t length);

    std::u16string getName() const override;
    int64_t getLength() override;
    int64_t getBlockCount() override;
    int32_t getPartition() override;
    int64_t getBlock() override;
    Timestamp getModificationTime() override;
    Timestamp getAccessTime() override;
    Timestamp getAttributeTime() override;
    EnumExtentsPtr createExtentEnumerator() override;
    bool isDirectory() const override;

    // The loaded node (null when there is none).
    IFileNode* node();

private:
    const CPartitionTable& table_;
    int32_t countingPartition_;
    std::vector<uint8_t> fid_;
    bool loaded_ = false;
    std::unique_ptr<IFileNode> node_;
};

}  // namespace fs::udf
