#pragma once
// The file objects of the UDF builder: a File Entry or Extended File Entry in a block of one of
// the builder's areas, with its attributes, its data (embedded in the entry or in extents, with
// allocation extent descriptors once the entry fills up), reading, writing through a one-block
// cache, seeking, resizing, and finishing with the callbacks that translate its addresses when
// the volume is laid out.
//
// In memory the descriptors hold area-relative blocks and area indexes; the finishing pass of
// the builder turns them into partition references and partition-relative blocks.

#include <cstdint>
#include <vector>

#include "legacy/fs/LayoutArea.h"
#include "legacy/fs/udf/ExtentEnumerators.h"
#include "legacy/fs/udf/FileNode.h"

namespace fs::udf {

class CVolumeBuilder;

// Flags of open().
enum OpenFlags : uint32_t {
    kOpenCreate = 1,
    kOpenCreateIfMissing = 2,  // create when the block holds no entry of the kind
    kOpenWriteThrough = 4,
    kOpenEmbedded = 0x10,
};

// The place of an entry or a descriptor while building: area index and area-relative block.
using LocationRecord = Location;

// A reader of single blocks, for setEmbeddedDataFromBlock.
class IBlockSource {
public:
    virtual ~IBlockSource() = default;
    virtual uint64_t blockSize() const = 0;
    virtual void readBlock(uint64_t block, uint8_t* destination) = 0;
};

class IFile {
public:
    virtual ~IFile() = default;
    virtual uint16_t getTagIdentifier() const = 0;
    // Opens the entry in block of the area; answers the flags actually used.
    virtual uint32_t open(int32_t areaIndex, uint64_t block, uint32_t flags) = 0;
    // Writes the entry's final fields and registers its finishing callbacks.
    virtual void finish() = 0;
    // Forgets the entry; its bytes stay in the area.
    virtual void close() = 0;
    virtual void finishAndClose() = 0;
    virtual void setLinkCount(uint16_t count) = 0;
    virtual uint16_t getLinkCount() const = 0;
    virtual uint64_t getUniqueId() const = 0;
    virtual void setUniqueId(uint64_t id) = 0;
    // Bytes of data the entry can hold itself.
    virtual uint64_t getEmbeddedCapacity() const = 0;
    // Embeds length bytes (the information length is left to setLength).
    virtual void setEmbeddedData(const uint8_t* bytes, uint64_t length) = 0;
    virtual void setEmbeddedDataFromBlock(IBlockSource& source, uint64_t block, uint64_t offset,
                                          uint64_t length) = 0;
    // kAllocationShort, kAllocationLong or kAllocationEmbedded.
    virtual void setAllocationType(uint16_t type) = 0;
    virtual void addExtents(CEnumExtents& extents) = 0;
    virtual void addExtent(int32_t areaIndex, uint64_t block, uint64_t length) = 0;
    virtual void setLength(uint64_t length) = 0;
    virtual uint64_t getBlockCount() const = 0;
    virtual uint64_t getLength() const = 0;
    virtual void flush() = 0;
    virtual void write(const uint8_t* bytes, uint64_t length) = 0;
    virtual void writeDirect(const uint8_t* bytes, uint64_t length) = 0;
    virtual uint64_t read(uint8_t* bytes, uint64_t length) = 0;
    virtual void setFileType(uint8_t type) = 0;
    virtual void setPermissions(uint32_t permissions) = 0;
    virtual void setUid(uint32_t uid) = 0;
    virtual void setGid(uint32_t gid) = 0;
    virtual void setModificationTime(const Timestamp& time) = 0;
    virtual void setAccessTime(const Timestamp& time) = 0;
    virtual void setAttributeTime(const Timestamp& time) = 0;
    virtual LocationRecord getLocation() const = 0;
    // origin 0: from the start, 1: from the position, 2: from the end.
    virtual void seek(int64_t offset, int origin) = 0;
    virtual uint64_t tell() const = 0;
};

class IExtendedFile : public virtual IFile {
public:
    virtual void setCreationTime(const Timestamp& time) = 0;
};

template <class Node, uint16_t kTag, class I>
class CFileBase : public Node, public virtual I {
public:
    class CInvalidICBLocation : public fs::CException {};

    using Entry = typename Node::Entry;
    static constexpr size_t kHeaderSize = Entry::kHeaderSize;

    explicit CFileBase(CVolumeBuilder& builder);
    ~CFileBase() override;

    // IFileNode
    void discard() override;
    uint64_t getLength() const override { return Node::getLength(); }
    uint64_t getBlockCount() const override { return Node::getBlockCount(); }

    // IFile
    uint16_t getTagIdentifier() const override { return kTag; }
    uint32_t open(int32_t areaIndex, uint64_t block, uint32_t flags) override;
    void finish() override;
    void close() override;
    void finishAndClose() override;
    void setLinkCount(uint16_t count) override;
    uint16_t getLinkCount() const override;
    uint64_t getUniqueId() const override;
    void setUniqueId(uint64_t id) override;
    uint64_t getEmbeddedCapacity() const override;
    void setEmbeddedData(const uint8_t* bytes, uint64_t length) override;
    void setEmbeddedDataFromBlock(IBlockSource& source, uint64_t block, uint64_t offset,
                                  uint64_t length) override;
    void setAllocationType(uint16_t type) override;
    void addExtents(CEnumExtents& extents) override;
    void addExtent(int32_t areaIndex, uint64_t block, uint64_t length) override;
    void setLength(uint64_t length) override;
    void flush() override;
    void write(const uint8_t* bytes, uint64_t length) override;
    void writeDirect(const uint8_t* bytes, uint64_t length) override;
    uint64_t read(uint8_t* bytes, uint64_t length) override;
    void setFileType(uint8_t type) override;
    void setPermissions(uint32_t permissions) override;
    void setUid(uint32_t uid) override;
    void setGid(uint32_t gid) override;
    void setModificationTime(const Timestamp& time) override;
    void setAccessTime(const Timestamp& time) override;
    void setAttributeTime(const Timestamp& time) override;
    LocationRecord getLocation() const override { return {this->partition_, this->block_}; }
    void seek(int64_t offset, int origin) override;
    uint64_t tell() const override { return position_; }

    // The places of the allocation extent descriptors the entry chains, in chain order.
    std::vector<LocationRecord> allocationExtentLocations() const;

protected:
    // One data extent as the descriptors hold it.
    struct Extent {
        uint8_t* descriptor;
        int32_t area;
        uint64_t block;
        uint64_t length;
    };
    // An allocation extent descriptor of the chain: its block in the area buffer.
    struct Container {
        uint8_t* bytes;
        LocationRecord location;
    };

    bool isOpen() const { return this->entry_ != nullptr; }
    void requireOpen() const;
    uint16_t currentAllocationType() const;
    size_t descriptorSize() const;
    uint8_t* descriptorsOf(size_t container) const;
    uint8_t* lengthFieldOf(size_t container) const;
    uint64_t capacityOf(size_t container) const;
    size_t containerCount() const { return 1 + containers_.size(); }
    void setInformationLength(uint64_t length);
    std::vector<Extent> collectExtents() const;
    void writeDescriptor(uint8_t* d, uint32_t type, uint64_t length, int32_t area,
                         uint64_t block) const;
    void setDescriptorLength(uint8_t* d, uint64_t length) const;
    void loadAllocationExtents();
    fs::IBlockBuffer* areaBuffer(int32_t area) const;
    uint8_t* scratch() const;
    void transfer(uint8_t* bytes, uint64_t length, bool toFile);
    void shrinkTo(uint64_t blocks);
    void dropLastAllocationExtent();
    void writeTime(size_t offset, const Timestamp& time);

    CVolumeBuilder& builder_;
    bool writeThrough_ = false;
    uint64_t position_ = 0;
    std::vector<Container> containers_;
    std::vector<uint64_t> finishedEnds_;  // per container: descriptor bytes already covered
    std::vector<uint8_t> cache_;
    int64_t cacheStart_ = -1;
    uint64_t cacheValid_ = 0;
};

// Finishing routines that turn the area indexes and area-relative blocks of an entry's or an
// allocation extent descriptor's descriptors into partition addresses.
void translateShortDescriptors(CLayoutArea* area, int64_t block, int64_t length, int64_t offset,
                               void* builder, int64_t areaIndex);
void translateLongDescriptors(CLayoutArea* area, int64_t block, int64_t length, int64_t offset,
                              void* builder, int64_t areaIndex);
void translateExtendedDescriptors(CLayoutArea* area, int64_t block, int64_t length, int64_t offset,
                                  void* builder, int64_t areaIndex);

using CFile = CFileBase<CFileNodeBase<FileEntry>, kTagFileEntry, IFile>;

class CExtendedFile : public CFileBase<CExtendedFileNode, kTagExtendedFileEntry, IExtendedFile> {
public:
    using CFileBase::CFileBase;
    uint32_t open(int32_t areaIndex, uint64_t block, uint32_t flags) override;
    void finish() override;
    void setCreationTime(const Timestamp& time) override;
};

extern template class CFileBase<CFileNodeBase<FileEntry>, kTagFileEntry, IFile>;
extern template class CFileBase<CExtendedFileNode, kTagExtendedFileEntry, IExtendedFile>;

}  // namespace fs::udf
