#pragma once

#include <string>
#include <system_error>

namespace vanto::win32 {

// The desktop's trash (the freedesktop.org trash layout), where deletions that the user can
// undo go, so that the desktop's own trash tools list and restore them.
//
// An item on the file system of the home trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash) goes there; an item on another file system goes to the trash at the
// top of that file system: $topdir/.Trash/$uid when the administrator prepared $topdir/.Trash
// (a real folder with the sticky bit), else $topdir/.Trash-$uid. Each trashed item is renamed
// into files/ under a name of its own, and info/ gets a "<name>.trashinfo" with the original
// path (absolute in the home trash, relative to the top folder elsewhere, %-escaped) and the
// local deletion time.
class CTrash {
public:
    // The home trash folder of the calling user (not created).
    static std::string homeFolder();

    // Moves the item (a file, a folder with its contents, or a link) at the path into the
    // trash. A relative path is taken from the current folder. The result is empty on
    // success, or the system's error: std::errc::no_such_file_or_directory when there is no
    // item, std::errc::cross_device_link when no trash on the item's file system can be used.
    static std::error_code moveToTrash(const std::string& path);
};

}  // namespace vanto::win32
