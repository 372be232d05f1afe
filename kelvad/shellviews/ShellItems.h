#pragma once
// The records the shell views keep per item, and how they are read from the shell namespace.
// Display-free: the views turn the records into rows and tree items.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellFolder.h"

class CShellItemStateProvider;

// One row of the file list (its item data, owned by the list).
struct SShellListItem {
    // The item's absolute item-id list.
    vanto::P<vanto::win32::CItemIDList> idList;
    // A folder (a zip file counts as a file).
    bool folder = false;
    // In-folder display name (column Name) and parsing name (for sorting).
    std::u16string displayName;
    std::u16string parsingName;
    // The type name from the shared MIME database (column Type).
    std::u16string typeName;
    // Bytes; 0 for folders and volume roots.
    std::uint64_t size = 0;
    // Creation time (UTC FILETIME); 0 for volume roots.
    FileTimeValue created = 0;
    // File-system path without trailing separator ("/" stays "/").
    std::u16string path;
    // The icon-theme name of the item and its index in the shell icon cache (-1 not yet known).
    std::string iconName;
    int icon = -1;
    // The provider's last state.
    int state = 0;
    // Enumeration position.
    int index = 0;
    // A volume's mount point below Computer (shown without size and time, sorted first).
    bool driveRoot = false;
    bool seen = false;
};

// One child folder as the tree inserts it.
struct SShellTreeChild {
    vanto::P<vanto::win32::CItemIDList> idList;
    std::u16string displayName;
    std::u16string parsingName;
    std::u16string path;
    std::string closedIcon;
    std::string openIcon;
    bool hasSubfolders = true;
    bool driveRoot = false;
};

// Whether the absolute list names a volume's mount point shown below Computer.
bool IsShellDriveRoot(const vanto::win32::CItemIDList& absolute);
// The file-system path of the list without trailing separator ("/" stays "/"); empty for an
// item without one.
std::u16string ShellItemPath(const vanto::win32::CItemIDList& absolute);
// The FILETIME of microseconds since 1900-01-01 UTC (0 and earlier give 0).
FileTimeValue FileTimeFromMicros1900(std::int64_t micros);

// The children of a bound folder (hidden ones included); false when the folder cannot be
// enumerated (no children then).
bool EnumerateShellChildren(const vanto::win32::CShellFolder& folder,
                            std::vector<vanto::P<vanto::win32::CItemIDList>>& children);

// The record of one child of a bound folder; false when it gets none (the shell knows nothing
// of it, it is neither in the file system nor a folder above it, it has no path, or the file
// system cannot tell its size and time). The state comes from the provider when there is
// one; the icon index is left to the view.
bool BuildShellListItem(const vanto::win32::CShellFolder& folder,
                        const vanto::win32::CItemIDList& child, CShellItemStateProvider* provider,
                        SShellListItem& item);

// The child of a bound folder as a tree folder; false for a child that is no folder, that is
// neither in the file system nor above it, or that the shell knows nothing of.
bool ReadShellTreeChild(const vanto::win32::CShellFolder& folder,
                        const vanto::win32::CItemIDList& child, SShellTreeChild& out);
