/*
 * Fills an open dialog with the places it can browse. A location is added when its request bit is
 * set and, except for the local one, the host reports its feature; favourites depend on a feature
 * alone. File systems, icons and portals are fetched through a replaceable source, while names,
 * features and access texts come from the localizer and the host. The portals of the two online
 * services outlive a single dialog and are shared until releaseServicePortals drops them.
 */
#include "kelvad/filedialog/FileDialogLocations.h"

#include "kelvad/filedialog/FileTypes.h"

#include <mutex>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/LogSinks.h"
#include "kelvad/support/SessionReport.h"
#include "portal/PortalSettings.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/picasa/PicasaPortal.h"
#include "portalpp/PortalClient.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/data/ValueStore.h"
#include "vanto/filesystem/smart/win32/SmartFileSystem.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/win32/FileSystem.h"

namespace kelvat {

using vanto::P;
using vanto::String;

namespace {

// The process's own file systems.
class CSystemLocationSource final : public IFileDialogLocationSource {
public:
    P<vanto::IFileSystem> NewLocalFileSystem() override {
        // Makes a fresh object per call, whereas the imaging file system and the icon factory are
        // asked of the global object factory.
        return vanto::newObject<vanto::win32::CFileSystem>();
    }
    bool IsPortableDeviceApiAvailable() override {
        return vanto::imaging::win32::isPortableDeviceSupportAvailable();
    }
    P<vanto::IFileSystem> GetImagingFileSystem() override {
        return vanto::globalObject<vanto::imaging::IImaging>();
    }
    P<vanto::IFileSystem> GetSmartFileSystem() override {
        return vanto::filesystem::smart::win32::getSmartFileSystem();
    }
    void SetSmartOwner(std::uint64_t window, const P<vanto::gui::IImage>& image) override {
        using vanto::filesystem::smart::win32::CSmartFileSystemWin32;
        const P<vanto::filesystem::smart::win32::ISmartFileSystemWin32>& smart =
            vanto::filesystem::smart::win32::getSmartFileSystem();
        // The owner calls are made on the concrete class, hence the cast. A null pointer or
        // another implementation casts to null, and the window and image are then ignored.
        if (auto* const own = dynamic_cast<CSmartFileSystemWin32*>(smart.get())) {
            own->setParentWindow(window);
            own->setWaitImage(image);
        }
    }
    void ReleaseSmartOwner(std::uint64_t window) override {
        using vanto::filesystem::smart::win32::CSmartFileSystemWin32;
        const P<vanto::filesystem::smart::win32::ISmartFileSystemWin32>& smart =
            vanto::filesystem::smart::win32::getSmartFileSystem();
        if (auto* const own = dynamic_cast<CSmartFileSystemWin32*>(smart.get())) {
            own->releaseParentWindow(window);
        }
    }
    P<vanto::IIconFactory> GetIconFactory() override {
        return vanto::globalObject<vanto::IIconFactory>();
    }
    P<portalpp::IPortal> CreatePortalByUri(const vanto::IURI& uri) override {
        return vanto::globalObject<portalpp::CPortalManager>()->createPortalByUri(uri);
    }
};

// Not owned; null selects the system source, so a registered source has to outlive its use or be
// unregistered first.
IFileDialogLocationSource* s_source = nullptr;

// The service portals the dialogs keep for the life of the process.
P<portalpp::IPortal>& keptFlickrPortal() {
    // Built on the first call and returned by reference, so that keptServicePortal can fill the
    // same pointer that releaseServicePortals clears.
    static P<portalpp::IPortal> portal;
    return portal;
}

P<portalpp::IPortal>& keptPicasaPortal() {
    static P<portalpp::IPortal> portal;
    return portal;
}

String textOf(const std::u16string& units) {
    return String(units.data(), static_cast<std::int32_t>(units.size()));
}

// The skin picture of the name in the folder: its ".jng", else its ".png" file; null when
// neither exists or loads.
P<vanto::gui::IImage> skinImage(const std::u16string& folder, const char16_t* name) {
    // Without this check the path would be a bare file name such as "wait.jng", with no folder in
    // front.
    if (folder.empty()) {
        return nullptr;
    }
    for (const char16_t* extension : {u".jng", u".png"}) {
        const std::u16string path = folder + name + extension;
        const P<vanto::IURI> uri =
            vanto::uriOfNativePath(String(path.data(), static_cast<std::int32_t>(path.size())));
        // The try block sits inside the loop so that a ".jng" that throws still leaves the ".png"
        // its turn. An image that loads as null moves on in the same way.
        try {
            if (!vanto::getSystem()->fileExists(*uri)) {
                continue;
            }
            if (P<vanto::gui::IImage> image =
                    vanto::gui::getImageManager()->tryLoadFromURI(*uri, nullptr, false)) {
                return image;
            }
        } catch (const vanto::CException&) {
            // A picture that cannot be read counts as missing.
        }
    }
    return nullptr;
}

}  // namespace

IFileDialogLocationSource& fileDialogLocationSource() {
    static CSystemLocationSource system;
    return s_source != nullptr ? *s_source : system;
}

void setFileDialogLocationSource(IFileDialogLocationSource* source) {
    s_source = source;
}

// Adds the locations in a fixed order: local, portable, Flickr, Picasa, smart. With flags 0x05 and
// the Flickr feature on, the dialog gets the local file system in category 0, then the online
// category with Flickr in it, provided the portal could be made.
void addFileDialogLocations(IFileOpenDialogEx& dialog, std::uint32_t flags, IFileDialogHost& host,
                            IFileDialogLocationSource& source, std::uint64_t ownerWindow) {
    if ((flags & kLocationLocal) != 0) {
        dialog.AddFileSystem(localized(u"CKelvadApp.WindowsFilesystem", u"Computer"),
                             source.NewLocalFileSystem(), source.GetIconFactory(), true, 0);
    }
    // The device check comes last, so the source is not asked about it when the location was not
    // requested or its feature is off.
    if ((flags & kLocationPortable) != 0 && host.IsFeatureEnabled(kFeaturePortableDevices) &&
        source.IsPortableDeviceApiAvailable()) {
        dialog.AddFileSystem(localized(u"CKelvadApp.WPDFilesystem", u"Portable/Imaging"),
                             source.GetImagingFileSystem(), source.GetIconFactory(), false, 0);
    }
    // Negative means that no online category exists yet. It is made with the first portal that is
    // really there, so a dialog without one shows no empty category, and Flickr and Picasa share
    // one number. An answer of 0, as the classic dialog gives, counts as made.
    std::int32_t onlineCategory = -1;
    const auto addOnline = [&](const P<portalpp::IPortal>& portal, const char16_t* key,
                               const char16_t* name) {
        if (onlineCategory < 0) {
            onlineCategory = dialog.AddCategory(localized(u"CKelvadApp.OnlineCategory", u"Online"));
        }
        dialog.AddFileSystem(localized(key, name), portal->createFileSystem(),
                             source.GetIconFactory(), false, onlineCategory);
    };
    if ((flags & kLocationFlickr) != 0 && host.IsFeatureEnabled(kFeatureFlickr)) {
        // A null portal leaves the service out without an error, and the remaining locations are
        // still added.
        if (const P<portalpp::IPortal> flickr = flickrServicePortal(host, source)) {
            addOnline(flickr, u"CKelvadApp.FlickrFilesystem", u"Flickr");
        }
    }
    if ((flags & kLocationPicasa) != 0 && host.IsFeatureEnabled(kFeaturePicasa)) {
        if (const P<portalpp::IPortal> picasa = picasaServicePortal(host, source)) {
            addOnline(picasa, u"CKelvadApp.PicasaFilesystem", u"Picasa");
        }
    }
    if ((flags & kLocationSmart) != 0 && host.IsFeatureEnabled(kFeatureSmartFileSystem)) {
        const std::int32_t smartCategory =
            dialog.AddCategory(localized(u"CKelvadApp.Smart", u"Smart"));
        dialog.AddFileSystem(localized(u"CKelvadApp.SmartFilesystem", u"Smart"),
                             source.GetSmartFileSystem(), source.GetIconFactory(), false,
                             smartCategory);
        // The picture may be null when no skin file was found; the owner window is handed over all
        // the same.
        source.SetSmartOwner(ownerWindow, loadSmartWaitImage());
    }
}

namespace {

// The kept portal of a service, made on first need from its web address.
P<portalpp::IPortal> keptServicePortal(P<portalpp::IPortal>& kept, const char16_t* hostSetting,
                                       std::uint32_t location, IFileDialogHost& host,
                                       IFileDialogLocationSource& source) {
    // A portal that could not be made is not remembered, so the next request tries again. Once one
    // is kept, the address setting and the access texts are not read again until it is released.
    if (!kept) {
        // The scheme and the closing slash are added here, so the setting has to hold the bare
        // host name.
        const vanto::CURI address(String(u"https://") + portal::readPortalSetting(hostSetting) +
                                  u"/");
        if (P<portalpp::IPortal> made = source.CreatePortalByUri(address)) {
            const auto [clientId, secret] = host.GetServiceAccessTexts(location);
            made->setParam(100, textOf(clientId));
            made->setParam(101, textOf(secret));
            // Stored last, after both access texts are set: if reading or setting them throws, the
            // kept pointer stays null and no half-configured portal is handed out later.
            kept = std::move(made);
        }
    }
    return kept;
}

}  // namespace

P<portalpp::IPortal> flickrServicePortal(IFileDialogHost& host, IFileDialogLocationSource& source) {
    return keptServicePortal(keptFlickrPortal(), portal::flickr::kSettingWebHost, kLocationFlickr,
                             host, source);
}

P<portalpp::IPortal> picasaServicePortal(IFileDialogHost& host, IFileDialogLocationSource& source) {
    return keptServicePortal(keptPicasaPortal(), portal::picasa::kSettingWebHost, kLocationPicasa,
                             host, source);
}

// Drops the kept references; a later request for either service makes a new portal and reads the
// settings and access texts afresh.
void releaseServicePortals() {
    keptFlickrPortal() = nullptr;
    keptPicasaPortal() = nullptr;
}

void preloadPortalLibrary(IFileDialogHost& host) {
    if (!host.IsFeatureEnabled(kFeatureOnlineLocations)) {
        return;
    }
    try {
        // The count itself is not used; the call serves to bring the portal library in before a
        // dialog needs it.
        vanto::globalObject<portalpp::CPortalManager>()->getPortalCount();
    } catch (const std::exception&) {
        // A library that cannot be bound shows itself when a portal is needed.
    }
}

void addFileDialogFavorites(IFileOpenDialogEx& dialog, IFileDialogHost& host) {
    if (!host.IsFeatureEnabled(kFeatureFavorites)) {
        return;
    }
    try {
        const P<vanto::IValueStore> store = host.OpenFavoritesStore(u"Favorites", 3);
        if (store) {
            dialog.AddFavorites(localized(u"CKelvadApp.FavoritesFilesystem", u"Favorites"), store);
        }
    } catch (const vanto::CException& error) {
        // A store that fails to open costs the dialog its favourites but does not stop it. The
        // error goes to the session report, or nowhere when no application services are
        // registered.
        if (IAppServices* const app = getAppServices()) {
            app->GetSessionReport()->AddVantoException(error);
        }
    }
}

// Tries up to six files, each name as ".jng" before ".png": the borderless picture in the current
// skin, the plain one there, then the plain one among the default skin's images. The current
// skin's plain picture therefore wins over the default one. Null when there are no application
// services or nothing loads.
P<vanto::gui::IImage> loadSmartWaitImage() {
    IAppServices* const app = getAppServices();
    if (app == nullptr) {
        return nullptr;
    }
    const std::u16string skin = app->GetSkinFolder();
    if (P<vanto::gui::IImage> image = skinImage(skin, u"waitNoWindowBorder")) {
        return image;
    }
    if (P<vanto::gui::IImage> image = skinImage(skin, u"wait")) {
        return image;
    }
    return skinImage(app->GetDefaultSkinImagesFolder(), u"wait");
}

void registerFileDialogLog() {
    static std::once_flag once;
    // Repeated calls add no second log under this name. If adding it throws, call_once does not
    // count the attempt, and the next call tries again.
    std::call_once(once, [] {
        vanto::getLogManager()->addLog(String("common_wx_filedialog"), createVantoLog());
    });
}

}  // namespace kelvat
