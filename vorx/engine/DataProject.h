#pragma once
// The data project: a tree of data nodes with label, file systems, El Torito boot entry and
// finalize setting, and the disc images built from it (vorx/engine/DataImage.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/FilesystemModifier.h"
#include "vorx/Manager.h"
#include "vorx/NameChanges.h"
#include "vorx/Project.h"
#include "vorx/engine/DataImage.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/EngineProject.h"
#include "vorx/engine/StreamRegistry.h"

namespace vorx::engine {

// One object behind every view of a data project: the project (ids 53, 89), its disc-image
// source, finalize setting and policy (vorx/engine/EngineProject.h), its data component (59),
// its El Torito component (182) and its multisession part (20326). One thread at a time changes a
// project.
class CDataProject_Impl final : public CEngineProject<IDataProject>,
                                public IDataComponent,
                                public IElToritoComponent,
                                public IMultisessionComponent,
                                public INameChanges {
public:
    // A new, empty project working for manager; one reference for the caller.
    static CDataProject_Impl* create(IManager* manager);
    // The project behind any of its views (borrowed), none for another object.
    static CDataProject_Impl* from(IInterface* object);

    // One count for every view.
    int32_t AddRef() override { return CEngineProject::AddRef(); }
    int32_t Release() override { return CEngineProject::Release(); }
    bool QueryInterface(int32_t id, void** out) override {
        return CEngineProject::QueryInterface(id, out);
    }

    // IProject / IDataProject
    IInterface* GetComponent(const char* name) override;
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
    bool SetSubType(IString* name) override;
    IString* GetSubType() override;
    IDataNode* FindNode(IString* address) override;
    IString* GetLabel() override;
    bool AddListener(IDataComponentListener* listener) override;
    bool RemoveListener(IDataComponentListener* listener) override;

    // IElToritoComponent
    bool SetBootImage(IString* locator) override;
    IString* GetBootImage() override;
    bool SetBootImageType(IString* type) override;
    IString* GetBootImageType() override;

    // IMultisessionComponent
    void SetMultisessionValue(int32_t value) override { multisessionValue_ = value; }
    int32_t GetMultisessionValue() override { return multisessionValue_; }
    void SetSessionImported(bool imported) override { sessionImported_ = imported; }
    bool HasImportedSession() override;

    // INameChanges
    int32_t FindNameChanges(int32_t discType) override;
    bool GetNameChange(int32_t index, IString** path, IString** tree, IString** shown) override;

    // CProjectImageFacts
    int64_t estimatedBytes() override { return estimateSize(-1); }
    int64_t estimatedBytesFor(int32_t discType) override { return estimateSize(discType); }
    int32_t blockBytes() override { return 2048; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kAnyMedium; }

    // The engine's own view.
    IManager* manager() const { return manager_.get(); }
    CDataNode* root() const { return root_.get(); }
    const std::u16string& label() const { return label_; }
    const std::u16string& subType() const { return subType_; }
    const std::vector<std::u16string>& fileSystems() const { return fileSystems_; }
    const std::u16string& bootImage() const { return bootImage_; }
    const std::u16string& bootImageType() const { return bootImageType_; }
    // Whether the project carries the mark of an imported session (not its tree's files).
    bool sessionImported() const { return sessionImported_; }
    // Lays the VIDEO_TS folder below the root out as DVD-Video players expect: its IFO, VOB and
    // BUP files at the sectors the video manager and the title sets demand.
    void setDvdVideo(bool dvdVideo) { dvdVideo_ = dvdVideo; }
    bool dvdVideo() const { return dvdVideo_; }
    // Bytes the image of the project takes on a disc of the type (-1: an image file, whose
    // trees are the ones named), for sizes shown before a build: the builder's layout of the
    // tree (dataImageLayoutBlocks), kept until the tree or the volume's settings change.
    int64_t estimateSize(int32_t discType);
    // The modifier that adds a host's files to the tree before each image is built (none: no
    // files are added). The streams it registers stay with the project, spooled where they
    // cannot start again, so that every image of the project has the same files.
    void setFilesystemModifier(IDiscImageFilesystemModifier* modifier);
    IDiscImageFilesystemModifier* filesystemModifier() const { return modifier_.get(); }
    CStreamRegistry* streamRegistry() const { return registry_.get(); }

private:
    explicit CDataProject_Impl(IManager* manager);
    ~CDataProject_Impl() override;
    void* ownView(int32_t id) override;

    std::shared_ptr<DataTreeContext> context_;
    Ref<CDataNode> root_;
    std::u16string label_;
    std::u16string subType_;
    std::vector<std::u16string> fileSystems_;
    std::u16string bootImage_;
    std::u16string bootImageType_;
    std::atomic<bool> dvdVideo_{false};
    std::atomic<int32_t> multisessionValue_{0};
    std::atomic<bool> sessionImported_{false};
    Ref<IDiscImageFilesystemModifier> modifier_;
    Ref<CStreamRegistry> registry_;
    // The estimates of the tree's current revision, one for each disc type asked for.
    struct SEstimateKey {
        uint64_t revision = 0;
        int32_t discType = -1;
        std::u16string label;
        std::vector<std::u16string> fileSystems;
        bool dvdVideo = false;
        std::u16string bootImage;
        std::u16string bootImageType;
        bool operator==(const SEstimateKey&) const = default;
    };
    struct SEstimate {
        SEstimateKey key;
        int64_t bytes = 0;
    };
    // Estimates may be asked for on more than one thread (a page and a worker).
    std::mutex estimateLock_;
    std::vector<SEstimate> estimates_;
    // The name changes FindNameChanges found last.
    std::vector<ChangedName> nameChanges_;
};

}  // namespace vorx::engine
