#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/ItemIDList.h"

namespace vanto::win32 {

// The shell namespace of the desktop, as item ID lists. The desktop (the empty list) holds
// Computer and Network, then the user's folders. Computer holds the mounted volumes; Network
// has no items of its own here. Below a volume or a user's folder every item is a file or a
// folder of the file system.
//
// The records (after their 16-bit size):
//   0x1f, number          a special folder: 0x11 Computer, 0x12 Network;
//   0x2f, UTF-8 path      a location: a volume's mount point or a user's folder;
//   0x31, UTF-8 name      an entry of the folder that the records before it lead to.

inline constexpr std::int32_t kCsidlDesktop = 0x00;
inline constexpr std::int32_t kCsidlDrives = 0x11;
inline constexpr std::int32_t kCsidlNetwork = 0x12;

inline constexpr std::uint8_t kItemSpecialFolder = 0x1f;
inline constexpr std::uint8_t kItemLocation = 0x2f;
inline constexpr std::uint8_t kItemName = 0x31;

// Attribute bits of shell items.
inline constexpr std::uint32_t kShellAttrReadOnly = 0x00040000;
inline constexpr std::uint32_t kShellAttrHidden = 0x00080000;
inline constexpr std::uint32_t kShellAttrBrowsable = 0x08000000;
inline constexpr std::uint32_t kShellAttrFileSystemAncestor = 0x10000000;
inline constexpr std::uint32_t kShellAttrFolder = 0x20000000;
inline constexpr std::uint32_t kShellAttrFileSystem = 0x40000000;
inline constexpr std::uint32_t kShellAttrHasSubfolder = 0x80000000;

// Display-name flags.
inline constexpr std::uint32_t kShellNameInFolder = 0x0001;
inline constexpr std::uint32_t kShellNameForParsing = 0x8000;

// One record as a list of its own.
P<CItemIDList> specialFolderItem(std::int32_t csidl);
P<CItemIDList> locationItem(const std::string& path);
P<CItemIDList> nameItem(const std::string& name);

// Where a list leads.
struct ShellLocation {
    enum Kind { Invalid, Desktop, Computer, Network, FileSystem };
    Kind kind = Invalid;
    // The path of a file-system item.
    std::string path;
    // The item is a location record of its own (a volume or a user's folder).
    bool isLocation = false;
};
ShellLocation locateItemIDList(const CItemIDList& list);

// What Computer needs to know of one mounted volume.
struct ShellVolumeFacts {
    // Absolute, without a trailing "/" except for "/" itself.
    std::string mountPoint;
    std::string fsType;
    bool readOnly = false;
    // False for a mount of a single file over a file (a file bind mount).
    bool isFolder = true;
};

// The facts of the mounts that the volume manager reports, in the order of mounting.
std::vector<ShellVolumeFacts> mountedVolumeFacts();

// The mount points that Computer shows of the volumes: "/" always and first, then the others
// sorted by mount point, each once. Left out are mounts whose mount point is not a folder,
// read-only images of packaged applications (squashfs and squashfuse mounts, the mounts of
// running AppImages under /tmp/.mount_*), and the system's own mounts at or below /run,
// /var/lib, /snap and /boot, except those below /run/media/<userName>/ (the user's removable
// media).
std::vector<std::string> computerVolumePaths(const std::vector<ShellVolumeFacts>& volumes,
                                             const std::string& userName);

// The sources of the volumes that Computer shows and of the user's folders (absolute paths
// without a trailing "/") that the desktop shows after Computer and Network. A null source
// restores the default: the volume manager's mounts (mountedVolumeFacts), and the home folder
// followed by the standard folders (StandardFolders.h) of the desktop, documents, downloads,
// music, pictures and videos that exist, each once.
void setShellVolumeSource(std::function<std::vector<ShellVolumeFacts>()> source);
void setShellUserFolderSource(std::function<std::vector<std::string>()> source);
// computerVolumePaths of the volume source's facts, for the user of the process.
std::vector<std::string> shellVolumePaths();
std::vector<std::string> shellUserFolderPaths();
// The user's desktop folder: the standard folders' desktop folder when it exists, else the
// home folder.
std::string desktopFolderPath();

// The list of an absolute path as the desktop reaches it, whether the item exists or not: the
// deepest user's folder or volume that holds the path (a user's folder before a volume at the
// same place), a volume after Computer, then a name record per further segment; ".", ".." and
// repeated "/" are resolved first. Null for a relative path or one that nothing shown holds.
P<CItemIDList> shownItemIDListOfPath(const std::string& path);

// The path of a list: the desktop's is the desktop folder; Computer and Network have none.
// With the flag a "/" is added unless the path ends with one. CError "The ITEMIDLIST does not
// refer to a path." when there is no path.
String pathFromItemIDList(const CItemIDList& list, bool trailingSeparator);
// The "file" URI of the list's path (the path service's conversion).
P<IURI> fileUriFromItemIDList(const CItemIDList& list, bool trailingSeparator);
// The list of an absolute path of an existing item: Computer, the volume whose mount point
// holds it (the longest), then a name record per further segment. CError "Error obtaining
// ITEMIDLIST from path or name:" + path + " result:" + the negated errno otherwise; a path
// with the prefix "\\?\" is tried once more without it.
P<CItemIDList> itemIDListFromPath(const String& path);
// The list of a special folder: the desktop's empty list, Computer, Network; null otherwise.
P<CItemIDList> specialFolderItemIDList(std::int32_t csidl);
// The folder-form "shellid" URI of a special folder; null when there is none.
P<IURI> specialFolderUri(std::int32_t csidl);
// A "file" URI as it is; a "shellid" URI as the "file" URI of its item (the desktop's: the
// desktop folder), with a trailing "/" for the folder form. CURITypeNotSupportedError for
// another scheme; the error of pathFromItemIDList for an item without a path.
P<IURI> toFileUri(const IURI& uri);

// The attributes of the item that the absolute list leads to. CError "Error obtaining shell
// folder item information." when there is no such item.
std::uint32_t shellItemAttributes(const CItemIDList& absolute);
// The name of the item: "Computer", "Network", "Desktop", a location by its folder's name (the
// root folder "Filesystem"), other items by their own name; with kShellNameForParsing the path
// of file-system items.
String shellItemDisplayName(const CItemIDList& absolute, std::uint32_t flags);
// The icon-theme name of the item, open or not.
std::string shellItemIconName(const CItemIDList& absolute, bool open);
// The type name of the item ("System Folder", "Folder", or the file type's description).
String shellItemTypeName(const CItemIDList& absolute);
// The icon-theme name and the type name of a file (not a folder) by the extension of its
// name, as shellItemIconName and shellItemTypeName give them for a file of that name. They
// read only the shared MIME database and the icon theme, so any thread may call them.
std::string fileIconNameOfName(const std::string& name);
// The extension of a file name from its last "." in ASCII lower case, the "." included; ""
// without one (a name that only begins with a "." has none). Files with the same extension
// have the same icon and type name.
std::string lowerExtensionOf(const std::string& name);
String fileTypeNameOfName(const std::string& name);

// The icon of an item as a "winsysicon" URI of its theme icon; null when there is no such
// item.
P<IURI> iconUriOfItemIDList(const CItemIDList& absolute, bool open);
// The small icon of the item of a "file" or "shellid" URI, open or not; null on any error.
P<IURI> getItemIconUri(const IURI& uri, bool open);

}  // namespace vanto::win32
