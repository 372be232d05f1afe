/*
 * Fills in the display name, type name, icon index and attributes of an entry from its name and
 * whether it is a folder, without touching a file on disk. The node variant only derives these two
 * facts and calls the name variant. That one looks up the type by extension and falls back to a
 * generic file entry when none is found.
 */
#include "kelvad/enginetexts/NodeShellInfo.h"

#include <mutex>

#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/FileTypes.h"
#include "vanto/win32/SystemImageList.h"
#include "vorx/Interface.h"

namespace {

struct SFoundType {
    std::u16string typeName;
    // -1 stands for no icon known.
    std::int32_t iconIndex = -1;
};

// The type of a name with the attributes; false when the desktop knows none.
bool findType(const std::u16string& name, bool folder, SFoundType& found) {
    // Folders are settled before the extension is looked at, so a folder named "a.txt" is still
    // shown as a folder.
    if (folder) {
        found.typeName = vanto::lookupText(vanto::String("vanto.CFileTypesManager.Folder"),
                                           vanto::String("Folder"))
                             .toStdU16String();
        found.iconIndex = vanto::win32::CSystemImageList::get().indexOf(vanto::String("folder"));
        return true;
    }
    const std::u16string extension = fileExtensionW(name);
    if (extension.empty()) {
        return false;
    }
    // The file types manager is used by one thread at a time.
    static std::mutex lock;
    static vanto::win32::CFileTypesManager types;
    // Held until the return, so the description and icon index are also read from the type under
    // the lock.
    const std::lock_guard guard(lock);
    const vanto::P<vanto::IFileType> type =
        types.getFileType(vanto::String::copyOf(extension.c_str()));
    if (!type) {
        return false;
    }
    found.typeName = type->getDescription().toStdU16String();
    const auto* const own = vanto::win32::queryFileType(type.get());
    // A type without a Win32 side still counts as found: it keeps its description and gets -1 as
    // its icon.
    found.iconIndex = own ? own->getSystemIconIndex() : -1;
    return true;
}

// The generic entry the shell gives for "." with plain file attributes.
SFoundType genericFileType() {
    SFoundType found;
    found.typeName =
        vanto::lookupText(vanto::String("vanto.CFileTypesManager.File"), vanto::String("File"))
            .toStdU16String();
    found.iconIndex =
        vanto::win32::CSystemImageList::get().indexOf(vanto::String("text-x-generic"));
    return found;
}

}  // namespace

void nodeShellFileInfo(vorx::INode* node, SShellFileInfo& info, std::uint32_t flags) {
    // Whatever answers the directory interface counts as a folder.
    const bool folder = bool(vorx::query<vorx::IDirectory>(node, vorx::kIdDirectory));
    nameShellFileInfo(engineNodeName(node).toStdU16String(), folder, info, flags);
}

void nameShellFileInfo(const std::u16string& nodeName, bool folder, SShellFileInfo& info,
                       std::uint32_t flags) {
    // Clears results of an earlier call, so fields not asked for in flags hold their defaults. The
    // attributes are set regardless of flags.
    info = SShellFileInfo();
    info.attributes = folder ? kFileAttributeDirectory : kFileAttributeNormal;
    std::u16string name = nodeName;
    SFoundType found;
    if (!findType(name, folder, found)) {
        found = genericFileType();
        // The display name changes along with the type: a file without an extension is shown as
        // ".", not under its own name.
        name = u".";
    }
    if (flags & kShellInfoDisplayName) {
        info.displayName = name;
    }
    if (flags & kShellInfoTypeName) {
        info.typeName = found.typeName;
    }
    if (flags & kShellInfoIconIndex) {
        info.iconIndex = found.iconIndex;
    }
}
