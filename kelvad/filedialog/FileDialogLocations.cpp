#include "kelvad/filedialog/FileDialogLocations.h"

#include "kelvad/filedialog/FileTypes.h"

#include <mutex>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/LogSinks.h"
#include "kelvad/support/SessionReport.h"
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
};

IFileDialogLocationSource* s_source = nullptr;

// The skin picture of the name in the folder: its ".jng", else its ".png" file; null when
// neither exists or loads.
P<vanto::gui::IImage> skinImage(const std::u16string& folder, const char16_t* name) {
    if (folder.empty()) {
        return nullptr;
    }
    for (const char16_t* extension : {u".jng", u".png"}) {
        const std::u16string path = folder + name + extension;
        const P<vanto::IURI> uri =
            vanto::uriOfNativePath(String(path.data(), static_cast<std::int32_t>(path.size())));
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

void addFileDialogLocations(IFileOpenDialogEx& dialog, std::uint32_t flags, IFileDialogHost& host,
                            IFileDialogLocationSource& source, std::uint64_t ownerWindow) {
    if ((flags & kLocationLocal) != 0) {
        dialog.AddFileSystem(localized(u"CKelvadApp.WindowsFilesystem", u"Computer"),
                             source.NewLocalFileSystem(), source.GetIconFactory(), true, 0);
    }
    if ((flags & kLocationPortable) != 0 && host.IsFeatureEnabled(kFeaturePortableDevices) &&
        source.IsPortableDeviceApiAvailable()) {
        dialog.AddFileSystem(localized(u"CKelvadApp.WPDFilesystem", u"Portable/Imaging"),
                             source.GetImagingFileSystem(), source.GetIconFactory(), false, 0);
    }
    if ((flags & kLocationSmart) != 0 && host.IsFeatureEnabled(kFeatureSmartFileSystem)) {
        const std::int32_t smartCategory =
            dialog.AddCategory(localized(u"CKelvadApp.Smart", u"Smart"));
        dialog.AddFileSystem(localized(u"CKelvadApp.SmartFilesystem", u"Smart"),
                             source.GetSmartFileSystem(), source.GetIconFactory(), false,
                             smartCategory);
        source.SetSmartOwner(ownerWindow, loadSmartWaitImage());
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
        if (IAppServices* const app = getAppServices()) {
            app->GetSessionReport()->AddVantoException(error);
        }
    }
}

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
    std::call_once(once, [] {
        vanto::getLogManager()->addLog(String("common_wx_filedialog"), createVantoLog());
    });
}

}  // namespace kelvat
