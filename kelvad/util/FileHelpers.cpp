#include "kelvad/util/FileHelpers.h"

#include <wx/app.h>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/FileManagerItems.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/StandardFolders.h"

namespace {

vanto::P<vanto::IURI> uriOfPath(const std::u16string& path) {
    return vanto::getSystem()->getUriFromPath(vanto::String::copyOf(path.c_str()));
}

void recordException(const vanto::CException& error) {
    if (IAppServices* app = getAppServices()) {
        if (CSessionReport* report = app->GetSessionReport()) {
            report->AddVantoException(error);
        }
    }
}

// Runs the operation; any exception gives false, a framework one is recorded first.
template <class Operation>
bool guarded(Operation&& operation) {
    try {
        return operation();
    } catch (const vanto::CException& error) {
        recordException(error);
    } catch (...) {
    }
    return false;
}

// The facts of the path: 0 nothing, 1 a file, 2 a folder.
int kindOf(const std::u16string& path) {
    if (path.empty()) {
        return 0;
    }
    try {
        const vanto::P<vanto::IURI> uri = uriOfPath(path);
        if (!uri) {
            return 0;
        }
        vanto::ISystem& system = *vanto::getSystem();
        if (system.folderExists(*uri)) {
            return 2;
        }
        return system.fileExists(*uri) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

bool fileExists(const std::u16string& path) {
    return kindOf(path) != 0;
}

bool directoryExists(const std::u16string& path) {
    return kindOf(path) == 2;
}

bool isDirectoryW(const std::u16string& path) {
    return kindOf(path) == 2;
}

bool ensureDirectory(const std::u16string& path) {
    if (directoryExists(path)) {
        return true;
    }
    return guarded([&] {
        const vanto::P<vanto::IURI> uri = uriOfPath(path);
        return uri && vanto::getSystem()->createFolder(*uri, false);
    });
}

int testFolderWritable(const std::u16string& path) {
    const int kind = kindOf(path);
    if (kind == 0) {
        return -1;
    }
    if (kind != 2) {
        return -2;
    }
    // The folder's URI ends with a separator, so that the probe's name resolves inside the
    // folder and not beside it.
    vanto::P<vanto::IURI> folder;
    try {
        folder = uriOfPath(path.back() == u'/' ? path : path + u'/');
    } catch (...) {
    }
    if (!folder) {
        return -3;
    }
    try {
        vanto::ISystem& system = *vanto::getSystem();
        const vanto::P<vanto::IURI> file =
            system.createUniqueFile(*folder, vanto::String(""), vanto::String(""));
        if (!file || !system.deleteFile(*file)) {
            return -4;
        }
    } catch (...) {
        return -4;
    }
    return 1;
}

vanto::P<vanto::IFileObject> fileObjectFromPath(const std::u16string& path) {
    return vanto::getFileSystemManager()->createFileObject(*uriOfPath(path));
}

bool copyFileIfExists(const vanto::IURI& source, const vanto::IURI& target, bool overwrite) {
    return guarded([&] {
        vanto::ISystem& system = *vanto::getSystem();
        if (!system.fileExists(source)) {
            return false;
        }
        system.copyFile(source, target, overwrite);
        return true;
    });
}

bool createFolderIfMissing(const vanto::IURI& folder) {
    return guarded([&] {
        vanto::ISystem& system = *vanto::getSystem();
        return system.folderExists(folder) || system.createFolder(folder, false);
    });
}

bool deleteFileIfExists(const vanto::IURI& file) {
    return guarded([&] {
        vanto::ISystem& system = *vanto::getSystem();
        return system.fileExists(file) && system.deleteFile(file);
    });
}

bool deleteFolderIfExists(const vanto::IURI& folder) {
    return guarded([&] {
        vanto::ISystem& system = *vanto::getSystem();
        return system.folderExists(folder) && system.deleteNonEmptyFolder(folder);
    });
}

bool folderExistsSafe(const vanto::IURI& folder) {
    return guarded([&] { return vanto::getSystem()->folderExists(folder); });
}

std::u16string getSpecialFolderPath(std::int32_t csidl, bool strip) {
    const std::optional<std::string> folder = vanto::win32::specialFolderPath(csidl);
    if (!folder || folder->empty()) {
        return {};
    }
    const std::u16string path = utf8ToWstring(*folder) + u"/";
    return strip ? stripTrailingSeparator(path) : path;
}

std::u16string pathFromIdList(const vanto::win32::CItemIDList& list) {
    try {
        return vanto::win32::pathFromItemIDList(list, false).toStdU16String();
    } catch (...) {
        return {};
    }
}

vanto::P<vanto::win32::CItemIDList> specialFolderIdList(std::int32_t csidl) {
    try {
        if (vanto::P<vanto::win32::CItemIDList> list =
                vanto::win32::specialFolderItemIDList(csidl)) {
            return list;
        }
        if (const std::optional<std::string> folder = vanto::win32::specialFolderPath(csidl)) {
            return vanto::win32::itemIDListFromPath(vanto::String::fromUTF8(folder->c_str()));
        }
    } catch (...) {
    }
    return {};
}

namespace {

vanto::String text(const char* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

// The opener's failure reaches the user as the application's error message, on the GUI thread.
std::function<void(int)> failureMessage(const std::u16string& path) {
    return [path](int exitCode) {
        if (wxTheApp == nullptr) {
            return;
        }
        wxTheApp->CallAfter([message = openFailureText(path, exitCode)] {
            if (IAppServices* const app = getAppServices()) {
                app->ShowMessageNoCaption(message, kMessageIconError);
            }
        });
    };
}

}  // namespace

std::u16string openFailureText(const std::u16string& path, int exitCode) {
    vanto::String reason;
    switch (exitCode) {
        case vanto::win32::kOpenerNotStarted:
            reason = text("CKelvadApp.OpenFailed.NoOpener",
                          u"the program xdg-open was not found (it comes with the package "
                          u"xdg-utils).");
            break;
        case 2:
            reason = text("CKelvadApp.OpenFailed.Missing", u"it does not exist.");
            break;
        case 3:
            reason = text("CKelvadApp.OpenFailed.NoProgram",
                          u"no program to open it is set up on this desktop.");
            break;
        case 4:
            reason =
                text("CKelvadApp.OpenFailed.ProgramFailed", u"the program that opens it failed.");
            break;
        default:
            reason = text("CKelvadApp.OpenFailed.ExitCode", u"xdg-open ended with code %CODE%.")
                         .replaceAll(vanto::String(u"%CODE%"), vanto::String::fromInt(exitCode));
            break;
    }
    return text("CKelvadApp.OpenFailed", u"\"%PATH%\" could not be opened: %REASON%")
        .replaceAll(vanto::String(u"%PATH%"), vanto::String::copyOf(path.c_str()))
        .replaceAll(vanto::String(u"%REASON%"), reason)
        .toStdU16String();
}

void openPathInShell(const std::u16string& path, int mode) {
    if (mode < 0 || mode > 2 || path.empty()) {
        return;
    }
    vanto::P<vanto::IURI> uri;
    try {
        uri = uriOfPath(path);
    } catch (...) {
        return;
    }
    if (!uri) {
        return;
    }
    if (mode < 2) {
        vanto::win32::openWithDesktop(*uri, "xdg-open", failureMessage(path));
        return;
    }
    const std::string item = uri->toASCIIString().toStdString();
    if (vanto::win32::showItemsInFileManager({item}, "")) {
        return;
    }
    // No file manager answered: its folder opens instead.
    if (const vanto::P<vanto::IURI> folder = uri->getFolderURI()) {
        const vanto::String folderPath = folder->getPath();
        vanto::win32::openWithDesktop(
            *folder, "xdg-open",
            failureMessage(folderPath.isNull() ? path : folderPath.toStdU16String()));
    }
}
