#pragma once
// The locations a tree-and-list open dialog offers: the local file system, portable devices,
// the photo services Flickr and Picasa through the portal library, the smart file system and the
// favourites, as the caller's location flags ask and the build's features allow; the service
// portal kept for the process; and the one registration of the file dialogs' log.

#include <cstdint>

#include "kelvad/filedialog/FileDialogHost.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "vanto/gui/Image.h"

namespace portalpp {
class IPortal;
}

namespace kelvat {

// Features of the build that allow locations.
inline constexpr std::uint32_t kFeaturePortableDevices = 34;
inline constexpr std::uint32_t kFeatureFavorites = 35;
inline constexpr std::uint32_t kFeatureOnlineLocations = 36;
inline constexpr std::uint32_t kFeatureFlickr = 37;
inline constexpr std::uint32_t kFeaturePicasa = 38;
inline constexpr std::uint32_t kFeatureSmartFileSystem = 51;

// Where the locations' file systems come from. The process has one source over its own file
// systems; tests register another. GUI thread.
class IFileDialogLocationSource {
public:
    virtual ~IFileDialogLocationSource() = default;

    // A new local file system, owned by the dialog it is added to.
    virtual vanto::P<vanto::IFileSystem> NewLocalFileSystem() = 0;
    // Whether portable devices can be reached at all (asked once per process).
    virtual bool IsPortableDeviceApiAvailable() = 0;
    // The process-wide file system of portable devices.
    virtual vanto::P<vanto::IFileSystem> GetImagingFileSystem() = 0;
    // The process-wide smart file system.
    virtual vanto::P<vanto::IFileSystem> GetSmartFileSystem() = 0;
    // Tells the smart file system the window its scans disable (a native handle, 0 for none)
    // and the picture its scan window shows (may be null).
    virtual void SetSmartOwner(std::uint64_t window, const vanto::P<vanto::gui::IImage>& image) = 0;
    // The window is going away: the smart file system forgets it when it is still its owner.
    virtual void ReleaseSmartOwner(std::uint64_t window) = 0;
    virtual vanto::P<vanto::IIconFactory> GetIconFactory() = 0;
    // The portal of the portal library that handles the address; null when none does.
    virtual vanto::P<portalpp::IPortal> CreatePortalByUri(const vanto::IURI& uri) = 0;
};

// The registered source, else the process's own.
IFileDialogLocationSource& fileDialogLocationSource();
// Registers a source (null: the process's own again).
void setFileDialogLocationSource(IFileDialogLocationSource* source);

// Adds the locations the flags ask for and the features allow, in this order: the local file
// system ("Computer", roots listed, category 0), portable devices ("Portable/Imaging", category
// 0; also only when portable devices can be reached), Flickr ("Flickr", a new file system of
// the kept Flickr portal, in a category "Online" made for it; skipped while no portal can be
// made), Picasa (the same, in the same "Online"), the smart file system ("Smart", in a category
// "Smart" made for it). The smart file system gets the owner window and the skin's wait
// picture. Raises
// what the dialog and the file systems raise.
void addFileDialogLocations(IFileOpenDialogEx& dialog, std::uint32_t flags, IFileDialogHost& host,
                            IFileDialogLocationSource& source, std::uint64_t ownerWindow);

// The kept Flickr portal, made on first need from the service's web address ("https://" and
// the "FlickrWebHost" setting) with the application's two access texts as its client id and
// secret; null while none can be made, and asked again next time.
vanto::P<portalpp::IPortal> flickrServicePortal(IFileDialogHost& host,
                                                IFileDialogLocationSource& source);
// The kept Picasa portal, made the same way from "https://" and the "PicasaWebHost" setting.
vanto::P<portalpp::IPortal> picasaServicePortal(IFileDialogHost& host,
                                                IFileDialogLocationSource& source);
// Lets go of the kept service portals (at the program's end).
void releaseServicePortals();
// With the online locations of the build, has the portal library bound early (it counts its
// portals); errors are ignored and show once a portal is needed.
void preloadPortalLibrary(IFileDialogHost& host);

// Adds the favourites node when the build has favourites. A store that cannot be opened is
// written to the run report and leaves the dialog without favourites.
void addFileDialogFavorites(IFileOpenDialogEx& dialog, IFileDialogHost& host);

// The picture the smart file system shows while it scans: "waitNoWindowBorder" of the current
// skin, else "wait" of the current skin, else of the default skin; null when there is none.
vanto::P<vanto::gui::IImage> loadSmartWaitImage();

// The first call in the process adds a log of the run report to the framework's log manager
// for the component "common_wx_filedialog"; later calls do nothing. Any thread.
void registerFileDialogLog();

}  // namespace kelvat
