#pragma once
// The project volume: an engine data project seen as a volume, and the suite's file system
// that makes project volumes and opens the read-only volumes of embedded file systems.

#include <cstdint>
#include <span>

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "vorx/EntryPoints.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Populate.h"
#include "vorx/Project.h"

// File-system flags of the suite's volumes and the names they write into a data project.
enum VolumeFileSystem : int32_t {
    kFsIsoLevel1 = 0x1,
    kFsIsoLevel2 = 0x2,
    kFsRomeo = 0x4,
    kFsJoliet = 0x8,
    // UDF 1.02, 1.50, 2.00, 2.01, 2.50, 2.60: any of them writes "UDF".
    kFsUdfAny = 0x1F80,
    kFsDiscTypePrimary = 0x1000000,
    kFsDiscTypeSecondary = 0x2000000,
};

// The thread's last error when a disc-image project's source is shorter than the 150 blocks
// in front of its file system.
inline constexpr int32_t kErrorSourceImageTooShort = -1101;

// The suite's own view of a project volume (interface id 20000): what it is bound to.
inline constexpr int32_t kIdP2VLayer = 20000;
class IP2VLayer : public vorx::IInterface {
public:
    // Binds project (none unbinds) and rebuilds the tree; false, with nothing changed, when
    // the bound image creator refuses it.
    virtual bool SetProject(vorx::IInterface* project) = 0;
    // Binds an image creator (interface 78); false, with nothing changed, when it refuses the
    // bound project.
    virtual bool SetImageCreator(vorx::IInterface* creator) = 0;
    virtual vorx::IInterface* GetProject() = 0;
    virtual vorx::IInterface* GetImageCreator() = 0;
    // Whether the file-system flags are written into the project.
    virtual void SetApplyFileSystems(bool enabled) = 0;
};

// A data project presented as an ISO volume. The volume operations mean here:
//  Build              opens the source list of a disc-image project (true when there is one)
//  GetImageStream     the source image's data behind its first 150 blocks (none when it has
//                     no single source or is shorter than that)
//  Reset              closes the source list
//  IsBuilt            false: the volume can always be changed
//  GetLabel/SetLabel  the data component's volume name
//  EstimateSize       the image creator's size of the image
//  SetStartFromSession / StartsAtSession  hand the target to the image creator
//  SetFlags/GetFlags  the file-system flags (VolumeFileSystem)
//  HasJolietTree      the project has "Joliet" among its file systems
// Holds project, image creator, data component, root wrapper and the read-stream creator
// (a reference each). Used by one thread at a time; raises nothing.
class CV2PVolume final : public vorx::IISOVolume, public IP2VLayer {
public:
    explicit CV2PVolume(vorx::IReadStreamCreator* readStreamCreator);

    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    bool Build(int32_t options) override;
    vorx::IReadStream* GetImageStream() override;
    bool Reset() override;
    bool IsBuilt() override { return false; }
    vorx::IDirectory* GetRootDirectory() override;
    int32_t QueryReserved() override { return 0; }
    vorx::IString* GetLabel() override;
    bool SetLabel(vorx::IString* label) override;
    uint64_t EstimateSize(int32_t files, int32_t directories) override;
    bool SetStartFromSession(vorx::ISession* target) override;
    bool StartsAtSession(vorx::ISession* target) override;
    vorx::INameConverterFactory* GetNameConverterFactory() override { return nullptr; }
    bool SetFlags(int32_t flags) override;
    int32_t GetFlags() override { return m_flags; }
    bool HasJolietTree() override;
    vorx::IFile* AddFixedFile(vorx::IString*, int64_t, vorx::IReadStream*) override {
        return nullptr;
    }
    vorx::IEnum* EnumFixedFiles() override { return nullptr; }
    bool RemoveFixedFile(vorx::IFile*) override { return false; }
    bool SetBootImageInformation(vorx::IInterface*) override { return false; }
    bool SetBootImageStream(vorx::IReadStream*) override { return false; }
    vorx::IInterface* GetBootImageInformation() override { return nullptr; }
    vorx::IReadStream* GetBootImageStream() override { return nullptr; }
    bool IsBootable() override { return false; }

    bool SetProject(vorx::IInterface* project) override;
    bool SetImageCreator(vorx::IInterface* creator) override;
    vorx::IInterface* GetProject() override;
    vorx::IInterface* GetImageCreator() override;
    void SetApplyFileSystems(bool enabled) override { m_apply = enabled; }

    // Bytes of a source image in front of its file system's data: 150 blocks of 2,048.
    static constexpr uint64_t kSourceLeadIn = 150 * 2048;

private:
    ~CV2PVolume() override;
    void writeFileSystemNames();
    bool handTarget(vorx::ISession* target);

    int32_t m_count = 1;
    vorx::Ref<vorx::IInterface> m_project;
    vorx::Ref<vorx::IDiscImageCreator> m_imageCreator;
    vorx::Ref<vorx::IDiscImageComponent> m_sourceList;
    vorx::Ref<vorx::IDataComponent> m_dataComponent;
    vorx::Ref<CV2PDirectory> m_root;
    int32_t m_flags = kFsDiscTypePrimary | kFsDiscTypeSecondary;
    bool m_apply = false;
    vorx::Ref<vorx::IReadStreamCreator> m_readStreamCreator;
};

// The suite's file system (interface id 28): makes project volumes over new data projects
// and opens read-only volumes of file systems embedded in images, discs and tracks.
//  OpenVolume          the embedded file system named by a source (a vorx::IReadStreamLocator)
//                      at byte offset 0
//  OpenSessionVolume   the same at a track's first block (the track answers the locator)
//  CreateSessionVolume a new project volume for a target
//  CreateVolume        a new project volume over a new data project
// Stateless; raises nothing.
class CV2PFS final
    : public vorx::CInterface_Impl<vorx::IFilesystem, vorx::kIdFilesystem, vorx::IInterface> {
public:
    CV2PFS() = default;

    vorx::IVolume* OpenVolume(vorx::IReadStream* source, vorx::IMessageSink*) override;
    vorx::IVolume* OpenSessionVolume(vorx::ISession* track, vorx::IMessageSink*) override;
    vorx::IVolume* CreateSessionVolume(vorx::ISession* target, vorx::IMessageSink*) override;
    vorx::IVolume* CreateVolume(vorx::IMessageSink*) override;

private:
    ~CV2PFS() override = default;
};

// A new suite file system; resolves the engine entries it needs from the engine's name table
// (module) when that differs from the table resolved last.
vorx::IFilesystem* CreateV2PFilesystem(std::span<const vorx::ExportedName> module);
// A new, unbound project volume with the given read-stream creator (may be none).
CV2PVolume* CreateProjectVolume(vorx::IReadStreamCreator* readStreamCreator);
