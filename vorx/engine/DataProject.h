#pragma once
// The data project: a tree of data nodes with label, file systems, El Torito boot entry and
// finalize setting, and the disc images built from it (vorx/engine/DataImage.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/ProjectImageFacts.h"

namespace vorx::engine {

// One object behind every view of a data project: the project (ids 53, 89), its disc-image
// source (20302), its data component (59), its El Torito component (182) and its finalize
// setting and policy. One thread at a time changes a project; its count is interlocked.
class CDataProject_Impl final : public IDataProject,
                                public IDiscImageSource,
                                public IDataComponent,
                                public IElToritoComponent,
                                public IFinalizeSetting,
                                public IFinalizePolicy,
                                public CProjectImageFacts {
public:
    // A new, empty project working for manager; one reference for the caller.
    static CDataProject_Impl* create(IManager* manager);
    // The project behind any of its views (borrowed), none for another object.
    static CDataProject_Impl* from(IInterface* object);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // IProject / IDataProject
    IInterface* GetComponent(const char* name) override;
    IFinalizePolicy* GetFinalizePolicy() override;
    IFinalizeSetting* GetFinalizeSetting() override;
    int32_t GetProjectKind() override { return kProjectData; }
    IDataComponent* GetDataComponent() override;

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // IDataComponent
    IDataDirectory* GetRootDirectory() override;
    bool AddFileSystem(IString* name) override;
    void ClearFilesystems() override;
    int32_t GetFilesystemCount() override;
    IString* GetFilesystem(int32_t index) override;
    bool SetLabel(IString* label) override;
    IString* GetLabel() override;
    bool AddListener(IDataComponentListener* listener) override;
    bool RemoveListener(IDataComponentListener* listener) override;

    // IElToritoComponent
    bool SetBootImage(IString* locator) override;
    IString* GetBootImage() override;
    bool SetBootImageType(IString* type) override;
    IString* GetBootImageType() override;

    // IFinalizeSetting / IFinalizePolicy
    int32_t GetValue() override { return finalize_; }
    void SetValue(int32_t value) override { finalize_ = value != 0 ? 1 : 0; }
    bool IsRequiredByProgram() override { return false; }
    bool IsFinalizeRequired() override { return false; }

    // CProjectImageFacts
    int64_t estimatedBytes() override { return estimateSize(); }
    int32_t blockBytes() override { return 2048; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kAnyMedium; }
    IDiscImageSource* imageSource() override { return this; }

    // The engine's own view.
    IManager* manager() const { return context_->manager.get(); }
    CDataNode* root() const { return root_.get(); }
    const std::u16string& label() const { return label_; }
    const std::vector<std::u16string>& fileSystems() const { return fileSystems_; }
    const std::u16string& bootImage() const { return bootImage_; }
    const std::u16string& bootImageType() const { return bootImageType_; }
    // Bytes the image of the project is expected to take (file data in whole sectors plus
    // the file-system structures), for sizes shown before a build.
    int64_t estimateSize();

private:
    explicit CDataProject_Impl(IManager* manager);
    virtual ~CDataProject_Impl();

    std::atomic<int32_t> count_{1};
    std::shared_ptr<DataTreeContext> context_;
    Ref<CDataNode> root_;
    std::u16string label_;
    std::vector<std::u16string> fileSystems_;
    std::u16string bootImage_;
    std::u16string bootImageType_;
    int32_t finalize_ = 0;
};

}  // namespace vorx::engine
