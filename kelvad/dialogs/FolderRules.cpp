/*
 * Normalizes folder paths purely as text, and separately asks the file system whether an item may
 * be chosen.
 */
#include "kelvad/dialogs/FolderRules.h"

#include <filesystem>

#include "kelvad/support/TextHelpers.h"

namespace fs = std::filesystem;

namespace {

fs::path nativeOf(const std::u16string& text) {
    return fs::path(wstringToUtf8(text));
}

}  // namespace

std::u16string longFormOfFolder(const std::u16string& folder) {
    if (folder.empty() || folder.front() != u'/') {
        return folder;
    }
    std::string normal = nativeOf(folder).lexically_normal().string();
    // Normalizing keeps a trailing separator: "/a/b/../c/" becomes "/a/c/" and is cut to "/a/c"
    // here. The size test preserves the root "/".
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return utf8ToWstring(normal);
}

bool canChooseBrowseItem(const std::u16string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    // Symbolic links are followed, so a link is judged by its target.
    const fs::file_status status = fs::status(nativeOf(path), error);
    if (error || !fs::exists(status)) {
        return false;
    }
    if (fs::is_directory(status)) {
        return true;
    }
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // One write bit of any class is enough: mode 0444 is refused, 0644 accepted.
    return (status.permissions() & kWrite) != fs::perms::none;
}
