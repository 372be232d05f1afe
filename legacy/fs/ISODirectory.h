#pragma once
// The directories of an ISO volume's tree and their enumerators. A directory owns its children,
// counts them for the volume and, when it was read from a medium, reads them on demand.

#include <cstdint>
#include <vector>

#include "legacy/fs/ISONode.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"

class CISODirectory : public CISONode, public vorx::IDirectory {
public:
    // A new root directory of volume (its own parent).
    explicit CISODirectory(CISOTreeVolume* volume);
    // A root read from a medium through reader with its directory record.
    CISODirectory(CISOTreeVolume* volume, vorx::IReadStream* reader,
                  const std::vector<uint8_t>& record);
    // A new subdirectory of parent.
    CISODirectory(CISOTreeVolume* volume, CISODirectory* parent);
    // A subdirectory read from a medium.
    CISODirectory(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* reader,
                  const std::vector<uint8_t>& record);

    bool QueryInterface(int32_t id, void** out) override;
    ISO_FORWARD_NODE_OPERATIONS(CISONode)
    uint64_t GetSize() override { return CISONode::GetSize(); }

    bool Load(int32_t flags) override;
    bool Unload() override;
    vorx::IEnum* Enumerate(int32_t kind) override;
    vorx::IFile* AddCopy(vorx::INode* file) override;
    vorx::IFile* AddFile(vorx::IString* name, vorx::IReadStream* stream) override;
    vorx::IDirectory* AddDirectory(vorx::IString* name) override;
    bool Remove(vorx::INode* node) override;

    ~CISODirectory() override;

    int64_t GetRecordSize() override;
    void Detach() override;
    virtual vorx::IFile* AddPlaceholderFile(vorx::IString* name, int64_t sector, uint64_t size);
    // The content rounded up to whole sectors.
    virtual int64_t GetDirectorySize();

    // Adds delta to the content and passes the change of the rounded size up to the root.
    void addContent(int64_t delta);
    int64_t content() const { return content_; }
    int32_t fileCount() const { return files_; }
    int32_t directoryCount() const { return directories_; }
    int32_t childCount() const { return all_; }
    // The children in the order of adding; removed children leave an empty place.
    const std::vector<vorx::Ref<CISONode>>& children() const { return children_; }
    // The directory's view seen by callers.
    vorx::IDirectory* directoryView() { return this; }

protected:
    // Enters a new child: counts, volume, name, then its record size.
    void adopt(CISONode* child, bool directory, vorx::IString* name);
    virtual CISODirectory* makeDirectory();
    void releaseChildren();

    std::vector<vorx::Ref<CISONode>> children_;
    int32_t files_ = 0;
    int32_t directories_ = 0;
    int32_t all_ = 0;
    int64_t content_ = 0;
};

class CXADirectory : public CISODirectory, public vorx::IXADirectory {
public:
    explicit CXADirectory(CISOTreeVolume* volume);
    CXADirectory(CISOTreeVolume* volume, CISODirectory* parent);

    bool QueryInterface(int32_t id, void** out) override;
    ISO_FORWARD_NODE_OPERATIONS(CISODirectory)
    uint64_t GetSize() override { return CISODirectory::GetSize(); }
    bool Load(int32_t flags) override { return CISODirectory::Load(flags); }
    bool Unload() override { return CISODirectory::Unload(); }
    vorx::IEnum* Enumerate(int32_t kind) override { return CISODirectory::Enumerate(kind); }
    bool Remove(vorx::INode* node) override { return CISODirectory::Remove(node); }
    vorx::IFile* AddCopy(vorx::INode* file) override;
    vorx::IFile* AddFile(vorx::IString* name, vorx::IReadStream* stream) override;
    vorx::IDirectory* AddDirectory(vorx::IString* name) override {
        return CISODirectory::AddDirectory(name);
    }
    vorx::IFile* AddXAFile(vorx::IString* name, vorx::IReadStream* stream, int32_t attributes,
                           int32_t fileNumber) override;
    vorx::IFile* AddXAPlaceholderFile(vorx::IString* name, int64_t sector, uint64_t size,
                                      int32_t attributes, int32_t fileNumber) override;

protected:
    CISODirectory* makeDirectory() override;
};

// Enumerates the children of a directory that answer interface Id; Kind selects the count
// (0 files, 1 directories, 2 all).
template <int32_t Id, int32_t Kind>
class CDirEnum : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum, vorx::IInterface> {
public:
    CDirEnum(CISODirectory* directory, size_t position)
        : directory_(vorx::Ref<CISODirectory>::share(directory)), position_(position) {}

    int32_t GetCount() override {
        return Kind == 0   ? directory_->fileCount()
               : Kind == 1 ? directory_->directoryCount()
                           : directory_->childCount();
    }
    bool HasMore() override {
        const auto& children = directory_->children();
        for (; position_ < children.size(); ++position_) {
            if (answers(children[position_].get(), Id)) {
                return true;
            }
        }
        return false;
    }
    void Reset() override {
        position_ = 0;
        HasMore();
    }
    vorx::IInterface* Next(int32_t id) override {
        if (!HasMore()) {
            return nullptr;
        }
        void* out = nullptr;
        CISONode* child = directory_->children()[position_].get();
        if (!child->QueryInterface(id, &out)) {
            out = nullptr;
        }
        ++position_;
        HasMore();
        return static_cast<vorx::IInterface*>(out);
    }
    vorx::IEnum* Clone() override { return new CDirEnum(directory_.get(), position_); }

private:
    static bool answers(CISONode* child, int32_t id) {
        void* out = nullptr;
        if (!child || !child->QueryInterface(id, &out)) {
            return false;
        }
        static_cast<vorx::IInterface*>(out)->Release();
        return true;
    }

    vorx::Ref<CISODirectory> directory_;
    size_t position_;
};
