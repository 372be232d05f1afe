#pragma once
// The answers every portal file system gives alike: no volumes, no free space, no path list,
// no file information, nothing virtual, and no deleting or creating.

#include "vanto/core/Object.h"
#include "vanto/data/RemoteFileSystem.h"

namespace portal {

class CRemoteFileSystemBase : public vanto::CObject, public virtual vanto::IRemoteFileSystem {
public:
    bool isVolumeId(const vanto::String&) override { return false; }
    vanto::P<vanto::IFileSystemVolume> getVolume(const vanto::IURI&) override { return nullptr; }
    vanto::P<vanto::IFileSystemVolume> getVolumeById(const vanto::String&) override {
        return nullptr;
    }
    vanto::P<vanto::IConstEnum> getVolumeIds(const vanto::String&) override { return nullptr; }
    void addVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void removeVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const vanto::IURI&) override { return -1; }
    vanto::P<vanto::IConstEnum> getPathUris(const vanto::IURI&) override { return nullptr; }
    bool isVirtualUri(const vanto::IURI&) override { return false; }
    vanto::P<vanto::IFileInformation> getFileInformation(const vanto::IURI&) override {
        return nullptr;
    }
    bool deleteFile(const vanto::IURI&, bool) override { return false; }
    bool deleteFolder(const vanto::IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const vanto::IURI&, bool) override { return false; }
    bool createFolder(const vanto::IURI&, bool) override { return false; }
    // The filtered form with the null filter.
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder) override {
        return createFolderContentsCursor(folder, vanto::String(vanto::null));
    }
    using vanto::IFileSystem::createFolderContentsCursor;
};

}  // namespace portal
