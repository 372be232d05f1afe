#pragma once
// The directory objects of the UDF builder: a file entry of type 4 whose data is a sequence of
// File Identifier Descriptors, the first of them the parent entry. Finishing sorts the entries,
// lays them out so that none crosses a block boundary, writes them as the directory's data and
// registers the routines that translate each entry's ICB address and finish its tag.

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/fs/udf/File.h"

namespace fs::udf {

// A child added to a directory.
struct DirectoryChild {
    std::u16string name;
    int16_t areaIndex = 0;
    uint64_t block = 0;
    uint64_t uniqueId = 0;  // low 32 bits used
    uint8_t compression = 8;
    bool finalAddress = false;  // the ICB already holds a partition address
};

// Marker bits of the file characteristics while building: the ICB is final.
constexpr uint8_t kFinalAddressMarker = 0xE0;

class IDirectory : public virtual IFile {
public:
    // (partition field, block) of the parent entry's ICB.
    virtual LocationRecord getParentIcb() const = 0;
    virtual void setParentIcb(uint64_t block, int32_t partition, uint64_t uniqueId) = 0;
    virtual void reserveEntries(size_t count) = 0;
    virtual size_t addDirectory(const DirectoryChild& child) = 0;
    virtual size_t addFile(const DirectoryChild& child) = 0;
    // Entries, the parent included.
    virtual size_t getEntryCount() const = 0;
    virtual std::u16string getEntryName(size_t index) const = 0;
    virtual uint16_t getEntryVersion(size_t index) const = 0;
    virtual LocationRecord getEntryIcb(size_t index) const = 0;
    virtual void setEntryIcb(size_t index, int32_t partition, uint64_t block) = 0;
    virtual void renameEntry(size_t index, std::u16string_view name, uint8_t compression) = 0;
    virtual void setEntryVersion(size_t index, uint16_t version) = 0;
    virtual void sortEntries() = 0;
    // The recorded bytes of an entry's File Identifier Descriptor.
    virtual const std::vector<uint8_t>& getEntryDescriptor(size_t index) const = 0;
};

class IExtendedDirectory : public IDirectory, public virtual IExtendedFile {};

template <class F, class I>
class TDirectory : public F, public I {
public:
    explicit TDirectory(CVolumeBuilder& builder) : F(builder) {}
    ~TDirectory() override;

    uint32_t open(int32_t areaIndex, uint64_t block, uint32_t flags) override;
    void finish() override;
    void finishAndClose() override;

    LocationRecord getParentIcb() const override;
    void setParentIcb(uint64_t block, int32_t partition, uint64_t uniqueId) override;
    void reserveEntries(size_t count) override;
    size_t addDirectory(const DirectoryChild& child) override;
    size_t addFile(const DirectoryChild& child) override;
    size_t getEntryCount() const override { return entries_.size(); }
    std::u16string getEntryName(size_t index) const override;
    uint16_t getEntryVersion(size_t index) const override;
    LocationRecord getEntryIcb(size_t index) const override;
    void setEntryIcb(size_t index, int32_t partition, uint64_t block) override;
    void renameEntry(size_t index, std::u16string_view name, uint8_t compression) override;
    void setEntryVersion(size_t index, uint16_t version) override;
    void sortEntries() override;
    const std::vector<uint8_t>& getEntryDescriptor(size_t index) const override {
        return entry(index);
    }

    bool isFinished() const { return finished_; }

private:
    std::vector<uint8_t>& newEntry(size_t lengthOfIdentifier, size_t lengthOfImplementationUse);
    void resizeEntry(size_t index, size_t lengthOfIdentifier, size_t lengthOfImplementationUse);
    size_t addChild(const DirectoryChild& child, bool directory);
    const std::vector<uint8_t>& entry(size_t index) const;
    std::vector<uint8_t>& entry(size_t index);

    std::vector<std::vector<uint8_t>> entries_;
    bool finished_ = false;
};

using CDirectory = TDirectory<CFile, IDirectory>;

class CExtendedDirectory : public TDirectory<CExtendedFile, IExtendedDirectory> {
public:
    using TDirectory::TDirectory;
};

// The finishing routine over the File Identifier Descriptors of a directory extent.
void translateIdentifierDescriptors(CLayoutArea* area, int64_t block, int64_t length,
                                    int64_t offset, void* builder, int64_t areaIndex);

extern template class TDirectory<CFile, IDirectory>;
extern template class TDirectory<CExtendedFile, IExtendedDirectory>;

}  // namespace fs::udf
