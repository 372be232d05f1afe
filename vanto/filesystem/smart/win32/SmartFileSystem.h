#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/filesystem/smart/SmartFileSystem.h"
#include "vanto/filesystem/smart/win32/ScanListenerFactory.h"
#include "vanto/filesystem/smart/win32/StartFolders.h"
#include "vanto/gui/Image.h"

namespace vanto::filesystem::smart::win32 {

class ISmartFileSystemWin32 : public virtual ISmartFileSystem {
public:
    // Stores the mask of media kinds and returns it.
    virtual std::int32_t setFileTypes(std::int32_t mask) = 0;
    // Whether every bit of the mask is stored.
    virtual bool hasFileTypes(std::int32_t mask) = 0;
};

// The user's media as four read-only volumes, one per kind (documents, pictures, movies,
// music). A volume root lists the smart folders of its kind that the folder finder found; a
// smart folder lists its qualifying subfolders, then its own files of the kind. Every entry
// below a root carries the real "file" URI in its record; names, sizes, times and icons come
// from the real object, and resolveSmartUri gives the real URI back.
//
// The smart folders of a kind are found once, by the first root listing that finds any, and
// kept for the life of the object; an empty or aborted scan is not kept. Listings below a
// root scan again each time. Real URIs too long for the record are left out.
//
// One process-wide object (getSmartFileSystem). Listings run synchronously on the calling
// thread, which must be the GUI thread when a scan-listener factory shows a window. The lock
// guards only the parent window, wait image and factory; the cache is the calling thread's.
// Listings raise CError "unknown type in uri" for a URI of no kind, and pass the errors of the
// real file system on.
class CSmartFileSystemWin32 : public CObject, public ISmartFileSystemWin32 {
public:
    CSmartFileSystemWin32();

    // Host operations: the window the scan disables, the scan window's background.
    void setParentWindow(std::uint64_t window);
    // Forgets the parent window when it is this one (its window is going away).
    void releaseParentWindow(std::uint64_t window);
    void setWaitImage(const P<gui::IImage>& image);
    // The maker of each listing's scan listener (the GUI installs the scan window's).
    void setScanListenerFactory(const P<IScanListenerFactory>& factory);
    // Where the finders start; the computer's own places when null.
    void setStartFolderSource(const P<IStartFolderSource>& places);

    // ISmartFileSystemWin32
    std::int32_t setFileTypes(std::int32_t mask) override;
    bool hasFileTypes(std::int32_t mask) override;

    // IFileSystem
    bool isUriSupported(const IURI& uri) override;
    bool isVolumeId(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    // CError "id is not a volume id of CSmartFileSystemWin32" for another text.
    P<IFileSystemVolume> getVolumeById(const String& id) override;
    // "SFT_DOCUMENTS", "SFT_IMAGES", "SFT_MOVIES", "SFT_MUSIC", whatever the scheme.
    P<IConstEnum> getVolumeIds(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const IURI&) override { return 0; }
    // The four volume roots: documents, pictures, movies, music.
    P<IConstEnum> getRootUris() override;
    P<IConstEnum> getPathUris(const IURI&) override { return getRootUris(); }
    // The filter is not applied.
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    bool isVirtualUri(const IURI&) override { return false; }
    P<IFileObject> createFileObject(const IURI& uri) override;
    P<IURI> getIconUri() override { return nullptr; }
    P<IStreamFactory> createStreamFactory(const IURI&) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override { return nullptr; }
    bool deleteFile(const IURI&, bool) override { return false; }
    bool deleteFolder(const IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const IURI&, bool) override { return false; }
    bool createFolder(const IURI&, bool) override { return false; }

private:
    P<IEstimationProcessListener> createScanListener();

    std::int32_t m_fileTypes = 0;
    P<IMutex> m_lock;
    std::uint64_t m_parentWindow = 0;
    P<gui::IImage> m_waitImage;
    P<IScanListenerFactory> m_listenerFactory;
    P<IStartFolderSource> m_places;
    std::map<std::int32_t, std::vector<P<IURI>>> m_folderCache;
};

// The process-wide smart file system, made empty on first use.
P<ISmartFileSystemWin32>& getSmartFileSystem();

}  // namespace vanto::filesystem::smart::win32

namespace vanto {
template <>
struct TGlobalObjectCreator<filesystem::smart::win32::ISmartFileSystemWin32> {
    static void create(P<filesystem::smart::win32::ISmartFileSystemWin32>& out);
};
}  // namespace vanto
