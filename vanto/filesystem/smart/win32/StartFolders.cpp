/*
 * Tells the folder finders where to start on this computer and what to leave out. The user's
 * folders come from the system object, the drive roots from a walk over the volumes of a newly
 * made native file system. A user folder that is not known comes back as null, which the finders
 * pass over, and a drive root that does not exist is left out of the list.
 */
#include "vanto/filesystem/smart/win32/StartFolders.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/System.h"

namespace vanto::filesystem::smart::win32 {

namespace {

// System trees that hold no user media; "/lib" also stands for /lib32, /lib64 and /libx32.
constexpr const char* kSystemTrees[] = {
    "file:///proc/", "file:///sys/", "file:///dev/",  "file:///run/", "file:///usr/",
    "file:///etc/",  "file:///var/", "file:///boot/", "file:///opt/", "file:///snap/",
    "file:///lib",   "file:///bin/", "file:///sbin/"};

// Null also when the system object offers no IWin32System.
P<IURI> specialFolder(std::int32_t csidl) {
    auto* system = interfaceCast<vanto::win32::IWin32System>(getSystem());
    return system ? system->getSpecialFolderUri(csidl) : nullptr;
}

}  // namespace

P<IURI> CSystemStartFolders::getProfileFolder() {
    return specialFolder(vanto::win32::kFolderProfile);
}

P<IURI> CSystemStartFolders::getUserFolder(std::int32_t kind) {
    switch (kind) {
        case 0:
        case 4:
            return specialFolder(vanto::win32::kFolderPersonal);
        case 1:
            return specialFolder(vanto::win32::kFolderMusic);
        case 2:
            return specialFolder(vanto::win32::kFolderVideos);
        case 3:
            return specialFolder(vanto::win32::kFolderPictures);
        // Kinds 6 to 8 end here, and findFolders skips the null.
        default:
            return nullptr;
    }
}

P<IURI> CSystemStartFolders::getDesktopFolder() {
    return getSystem()->getDesktopFolder();
}

std::vector<P<IURI>> CSystemStartFolders::getLocalDriveRoots() {
    std::vector<P<IURI>> roots;
    const P<vanto::win32::CFileSystem> fileSystem = newObject<vanto::win32::CFileSystem>();
    const P<IConstEnum> ids = fileSystem->getVolumeIds(String("file"));
    while (ids && ids->hasMore()) {
        const String id(interfaceCast<IString>(ids->nextConst().get()));
        // Errors are caught for each volume, so one that fails loses only its roots not yet listed
        // and the walk goes on.
        try {
            const P<IConstEnum> rootUris = fileSystem->getVolumeById(id)->getRootUris();
            while (rootUris && rootUris->hasMore()) {
                // Keeps the item alive while the raw pointer taken from it is in use.
                const PC<IBase> item = rootUris->nextConst();
                const IURI* uri = interfaceCast<IURI>(item.get());
                if (uri && getSystem()->folderExists(*uri)) {
                    roots.push_back(uri->clone());
                }
            }
        } catch (const CError&) {
            // A volume that went away meanwhile has no roots.
        }
    }
    return roots;
}

std::vector<String> CSystemStartFolders::getExcludedFolders() {
    std::vector<String> excluded;
    const P<IURI> program = getSystem()->getApplicationUri();
    // Either URI may be null; the list then holds the system trees alone.
    if (program) {
        if (const P<IURI> folder = program->getFolderURI()) {
            excluded.push_back(folder->toString());
        }
    }
    for (const char* tree : kSystemTrees) {
        // isExcludedFolder compares these texts with the results of toString, so a new entry must
        // be spelled the way toString writes a folder URI.
        excluded.push_back(String(tree));
    }
    return excluded;
}

}  // namespace vanto::filesystem::smart::win32
