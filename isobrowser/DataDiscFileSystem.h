#pragma once
// The data part of a disc image as a framework file system for "pelkdatadisc" URIs: folders
// listed through engine cursors, file objects found by name; nothing is written to an image.

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "isobrowser/Discs.h"
#include "isobrowser/Engine.h"

namespace pelk2::utils {

class CDataDiscFileSystem : public vanto::CObject, public vanto::IFileSystem {
public:
    explicit CDataDiscFileSystem(const vanto::P<IDataDisc>& disc) : m_disc(disc) {}

    bool isUriSupported(const vanto::IURI& uri) override;
    bool isVolumeId(const vanto::String&) override { return false; }
    vanto::P<vanto::IFileSystemVolume> getVolume(const vanto::IURI&) override { return nullptr; }
    vanto::P<vanto::IFileSystemVolume> getVolumeById(const vanto::String&) override {
        return nullptr;
    }
    vanto::P<vanto::IConstEnum> getVolumeIds(const vanto::String&) override { return nullptr; }
    void addVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void removeVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    // The engine's free bytes; CURITypeNotSupportedError for another scheme, CException
    // "Failed to get available space" when the engine cannot tell.
    std::int64_t getAvailableSpaceInFolder(const vanto::IURI& folder) override;
    // One URI: the root "pelkdatadisc:/".
    vanto::P<vanto::IConstEnum> getRootUris() override;
    vanto::P<vanto::IConstEnum> getPathUris(const vanto::IURI&) override { return nullptr; }
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override {
        return createFolderContentsCursor(folder);
    }
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder) override;
    bool isVirtualUri(const vanto::IURI&) override { return false; }
    // A cursor standing on the entry (names compared exactly); null when there is none.
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override { return nullptr; }
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI&) override {
        return nullptr;
    }
    vanto::P<vanto::IFileInformation> getFileInformation(const vanto::IURI&) override {
        return nullptr;
    }
    void copyFile(const vanto::IURI&, const vanto::IURI&, bool,
                  vanto::ICopyFileProgessListener*) override;
    bool deleteFile(const vanto::IURI&, bool) override { return false; }
    bool deleteFolder(const vanto::IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const vanto::IURI&, bool) override { return false; }
    bool createFolder(const vanto::IURI&, bool) override { return false; }

    const vanto::P<IDataDisc>& getDisc() const { return m_disc; }

private:
    vanto::P<IDataDisc> m_disc;
};

}  // namespace pelk2::utils
