#pragma once
// Nodes over the bytes of one File Entry or Extended File Entry: the questions every reader of
// an entry asks (length, blocks, times, file type, the extents of its data). A node made by a
// reader owns the entry's bytes; the file objects of the builder look at a block of an area.

#include <cstdint>
#include <vector>

#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/ExtentEnumerators.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf {

class IFileNode {
public:
    // Node classes delete the node; file classes empty the file, close it and free its block.
    virtual void discard() = 0;
    // Information length in bytes.
    virtual uint64_t getLength() const = 0;
    // The information length in whole blocks.
    virtual uint64_t getBlockCount() const = 0;
    // Area index or partition reference of the entry.
    virtual int32_t getPartition() const = 0;
    virtual uint64_t getBlock() const = 0;
    // The extents of the entry's data, read through table where they continue in allocation
    // extent descriptors.
    virtual EnumExtentsPtr createExtentEnumerator(const CPartitionTable* table) const = 0;
    virtual uint8_t getFileType() const = 0;
    // True while the node holds entry bytes.
    virtual bool isValid() const = 0;
    // Frees the entry bytes of a node a reader made.
    virtual void releaseDescriptor() = 0;
    // The 12-byte time stamps of the entry.
    virtual const uint8_t* getModificationTime() const = 0;
    virtual const uint8_t* getAccessTime() const = 0;
    virtual const uint8_t* getAttributeTime() const = 0;
    // The whole data of the entry (information length bytes).
    virtual std::vector<uint8_t> readAll(const CPartitionTable* table) const = 0;
    virtual ~IFileNode() = default;
};

// A node over an entry of kind E (FileEntry or ExtendedFileEntry).
template <class E>
class CFileNodeBase : public IFileNode {
public:
    using Entry = E;
    static constexpr size_t kHeaderSize = E::kHeaderSize;

    CFileNodeBase() = default;
    CFileNodeBase(const CFileNodeBase&) = delete;
    CFileNodeBase& operator=(const CFileNodeBase&) = delete;

    // Takes the bytes of an entry read from a medium. False (and no bytes held) when the block
    // size is smaller than header + L_EA + L_AD, the bytes do not hold that many, the tag check
    // over them fails or the entry is not of kind E.
    bool initialise(std::vector<uint8_t> bytes, int32_t partition, uint64_t block,
                    uint64_t blockSize);

    void discard() override { delete this; }
    uint64_t getLength() const override;
    uint64_t getBlockCount() const override;
    int32_t getPartition() const override { return partition_; }
    uint64_t getBlock() const override { return block_; }
    EnumExtentsPtr createExtentEnumerator(const CPartitionTable* table) const override;
    uint8_t getFileType() const override;
    bool isValid() const override { return entry_ != nullptr; }
    void releaseDescriptor() override;
    const uint8_t* getModificationTime() const override;
    const uint8_t* getAccessTime() const override;
    const uint8_t* getAttributeTime() const override;
    std::vector<uint8_t> readAll(const CPartitionTable* table) const override;

    // The entry's bytes (null when none).
    const uint8_t* entryBytes() const { return entry_; }
    uint64_t blockSize() const { return blockSize_; }

protected:
    uint16_t allocationType() const;
    uint32_t lengthOfExtendedAttributes() const;
    uint32_t lengthOfAllocationDescriptors() const;

    int32_t partition_ = -1;
    uint64_t block_ = 0;
    uint64_t blockSize_ = 0;
    uint8_t* entry_ = nullptr;
    std::vector<uint8_t> owned_;  // the bytes of a node a reader made
};

class CExtendedFileNode : public CFileNodeBase<ExtendedFileEntry> {};

extern template class CFileNodeBase<FileEntry>;
extern template class CFileNodeBase<ExtendedFileEntry>;

}  // namespace fs::udf
