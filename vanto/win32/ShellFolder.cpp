/*
 * Represents a folder of the shell namespace by its absolute item list. The constructor accepts
 * only a list that leads to the desktop, the computer, the network or an existing directory.
 * Listing and parsing locate that list again on each call and then branch on the kind of place.
 * The questions about a child first join its relative list to the folder's own and pass the
 * absolute result to the shell namespace functions.
 */
#include "vanto/win32/ShellFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"

namespace vanto::win32 {

CShellFolder::CShellFolder(const CItemIDList* absolute)
    : m_list(absolute && !absolute->isNull() ? copyItemIDList(*absolute) : newEmptyItemIDList()) {
    const ShellLocation location = locateItemIDList(*m_list);
    bool bound = location.kind == ShellLocation::Desktop ||
                 location.kind == ShellLocation::Computer ||
                 location.kind == ShellLocation::Network;
    if (location.kind == ShellLocation::FileSystem) {
        struct stat status {};
        // stat follows links, so a link that leads to a directory can be bound.
        bound = ::stat(location.path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    if (!bound) {
        throw CError(String("Error binding to shell folder."));
    }
}

std::vector<P<CItemIDList>> CShellFolder::enumObjects() const {
    const ShellLocation location = locateItemIDList(*m_list);
    std::vector<P<CItemIDList>> children;
    switch (location.kind) {
        case ShellLocation::Desktop:
            children.push_back(specialFolderItem(kCsidlDrives));
            children.push_back(specialFolderItem(kCsidlNetwork));
            for (const std::string& folder : shellUserFolderPaths()) {
                children.push_back(locationItem(folder));
            }
            return children;
        case ShellLocation::Computer:
            for (const std::string& volume : shellVolumePaths()) {
                children.push_back(locationItem(volume));
            }
            return children;
        case ShellLocation::Network:
            return children;
        default:
            break;
    }
    // The pointer closes the directory on every way out, including an exception while the children
    // are built. The directory may have gone since the constructor checked it, hence the error
    // below.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(location.path.c_str()), ::closedir);
    if (!folder) {
        throw CError(String("Error enumerating shell folder contents."));
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        // The entries for the folder itself and its parent are not children. Other names are kept,
        // those with a leading dot included, in the order the system gives them.
        if (name == "." || name == "..") {
            continue;
        }
        children.push_back(nameItem(name));
    }
    return children;
}

P<CItemIDList> CShellFolder::absoluteOf(const CItemIDList& child) const {
    // Works on a copy, because appendList changes the list it is called on.
    P<CItemIDList> absolute = copyItemIDList(*m_list);
    absolute->appendList(child);
    return absolute;
}

std::uint32_t CShellFolder::getAttributesOf(const CItemIDList& child, std::uint32_t mask) const {
    return shellItemAttributes(*absoluteOf(child)) & mask;
}

String CShellFolder::getDisplayNameOf(const CItemIDList& child, std::uint32_t flags) const {
    return shellItemDisplayName(*absoluteOf(child), flags);
}

P<IURI> CShellFolder::getIconUri(const CItemIDList& child, bool open) const {
    return iconUriOfItemIDList(*absoluteOf(child), open);
}

String CShellFolder::getTypeName(const CItemIDList& child) const {
    return shellItemTypeName(*absoluteOf(child));
}

P<CItemIDList> CShellFolder::parseDisplayName(const String& name) const {
    const ShellLocation location = locateItemIDList(*m_list);
    // Sorts out the cases that need no path comparison. The desktop hands any name to
    // itemIDListFromPath and returns the result unchecked, the computer and the network refuse
    // every name, and a directory given an absolute path goes on below.
    if (location.kind != ShellLocation::FileSystem ||
        (!name.isEmpty() && name->charAt(0) == u'/')) {
        if (location.kind == ShellLocation::Desktop) {
            return itemIDListFromPath(name);
        }
        if (location.kind != ShellLocation::FileSystem) {
            throw CError(String("Error obtaining ITEMIDLIST from path or name:") + name +
                         " result:" + String::fromInt(-ENOENT));
        }
    }
    // A name within this folder, or a path inside it.
    const P<CItemIDList> absolute =
        itemIDListFromPath(!name.isEmpty() && name->charAt(0) == u'/'
                               ? name
                               : String::fromUTF8Bytes(location.path + "/") + name);
    const ShellLocation target = locateItemIDList(*absolute);
    // The prefix ends in exactly one '/': without it "/home/ann2" would pass as lying inside
    // "/home/ann", and adding one to the root would give "//".
    const std::string prefix = location.path.back() == '/' ? location.path : location.path + "/";
    // Only a direct child is accepted. For the folder "/home/ann", a target "/home/ann/notes.txt"
    // gives the item "notes.txt"; "/home/ann/a/b" has another '/' after the prefix and is refused,
    // as is a path outside the folder.
    if (target.path.rfind(prefix, 0) != 0 ||
        target.path.find('/', prefix.size()) != std::string::npos) {
        throw CError(String("Error obtaining ITEMIDLIST from path or name:") + name +
                     " result:" + String::fromInt(-ENOENT));
    }
    return nameItem(target.path.substr(prefix.size()));
}

}  // namespace vanto::win32
