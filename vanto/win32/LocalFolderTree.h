#pragma once

#include <string>
#include <system_error>

namespace vanto::win32 {

// Removes a local folder with everything in it, depth first. Links are removed as themselves
// and never followed, so the removal stays inside the folder; a folder without write
// permission is given the owner's write permission so that its entries can go; read-only
// files go as well. Entries that vanish meanwhile are passed over.
//
// The result is empty on success; else the system's error, with the path of the entry that
// could not be removed (the folder itself for an error there). A missing folder gives
// std::errc::no_such_file_or_directory with the folder's path. A link given as the folder is
// removed as a link.
std::error_code removeLocalFolderTree(const std::string& path, std::string& failedPath,
                                      bool& failedOnFolder);

}  // namespace vanto::win32
