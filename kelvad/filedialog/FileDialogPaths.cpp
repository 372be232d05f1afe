/*
 * Translates between the path texts that settings and callers hold and the URIs the framework
 * works with, and reads the display geometry used to place a dialog. A remembered path goes
 * through folderUriOf on its way into a dialog; the folder the user ends in comes back through
 * localFolderPath, and chosen items pass through resolvedItem before localPathOf. The functions
 * keep no state and ask the system anew at each call.
 */
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileTypes.h"

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/URI.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/StandardFolders.h"

namespace kelvat {

using vanto::IURI;
using vanto::P;
using vanto::String;

std::u16string desktopFolder() {
    std::string folder = vanto::win32::userDir("DESKTOP");
    // The size test keeps a lone "/" from becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return String::fromUTF8Bytes(folder).toStdU16String();
}

P<IURI> folderUriOf(const std::u16string& path) {
    if (path.empty()) {
        return nullptr;
    }
    const P<IURI> uri = vanto::uriOfNativePath(toText(path));
    if (uri->isFolder()) {
        return uri;
    }
    P<IURI> named;
    // The path does not look like a folder, so the file system decides: "C:/Music" is tried as
    // "C:/Music/" and returned if that folder exists. Otherwise, as with "C:/Music/a.wav", the
    // containing folder "C:/Music/" is the answer.
    vanto::newURIFromString(named, uri->toString() + String(u"/"));
    if (named && vanto::getSystem()->folderExists(*named)) {
        return named;
    }
    P<IURI> folder = uri->getFolderURI();
    return folder && folder->isFolder() ? folder : nullptr;
}

std::u16string localPathOf(const IURI& uri) {
    return vanto::nativePathOfURI(uri, false).toStdU16String();
}

std::u16string localFolderPath(const P<IURI>& folder) {
    if (!folder || folder->isEmpty()) {
        return {};
    }
    if (folder->isScheme(String("shellid"))) {
        // A shell item without a file behind it may raise or give null; both end as an empty path,
        // on which ShowModal keeps the folder it already had.
        try {
            if (const P<IURI> local = vanto::win32::toFileUri(*folder)) {
                return localPathOf(*local);
            }
        } catch (const vanto::CException&) {
        }
        return {};
    }
    return localPathOf(*folder);
}

P<IURI> resolvedItem(vanto::IBase* item) {
    auto* const uri = vanto::interfaceCast<IURI>(item);
    if (uri == nullptr) {
        return nullptr;
    }
    if (uri->isScheme(String("smart"))) {
        return vanto::filesystem::smart::win32::resolveSmartUri(*uri);
    }
    return P<IURI>(uri);
}

std::vector<SDisplayRect> systemDisplays() {
    const P<vanto::ISystemInformation>& system = vanto::getSystemInformation();
    std::vector<SDisplayRect> displays;
    const std::int32_t count = system->getMonitorCount();
    for (std::int32_t i = 0; i < count; ++i) {
        SDisplayRect display;
        system->getMonitorRect(i, display.x, display.y, display.width, display.height);
        displays.push_back(display);
    }
    return displays;
}

SDisplayRect primaryWorkArea() {
    SDisplayRect area;
    vanto::getSystemInformation()->getWorkArea(area.x, area.y, area.width, area.height);
    return area;
}

void reportError(const vanto::CException& error) {
    if (IAppServices* const app = getAppServices()) {
        app->GetSessionReport()->AddVantoException(error);
    }
}

}  // namespace kelvat
