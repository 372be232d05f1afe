/*
 * Finds picture files in the desktop's icon themes. findThemeIconFile tries a name and then
 * shorter forms of it, calling findInTheme for each theme and base folder; that walks the size
 * folders and their context folders and picks the best size. hasThemeIcon answers from a set of
 * names collected once per process.
 */
#include "vanto/win32/IconTheme.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

// In order of preference: the first theme is searched in every base folder before the second is
// tried.
const char* const kThemes[] = {"Adwaita", "hicolor"};
// The order decides here too: a PNG wins over an SVG of the same name in the same folder.
const char* const kExtensions[] = {".png", ".svg", ".xpm"};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The size that a folder name such as "48x48" or "48x48@2" stands for; 0 for "scalable" and
// -1 for any other name.
std::int32_t folderSize(const std::string& name) {
    if (name.rfind("scalable", 0) == 0) {
        return 0;
    }
    const auto x = name.find('x');
    if (x == std::string::npos || x == 0) {
        return -1;
    }
    std::int32_t size = 0;
    // Only the digits before the "x" count, so "48x48@2" gives 48, while "max" gives -1.
    for (std::size_t i = 0; i < x; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        size = size * 10 + (name[i] - '0');
    }
    return size;
}

// The picture of the name in one context folder ("mimetypes", "places"...), or empty.
std::string pictureIn(const fs::path& folder, const std::string& name) {
    std::error_code error;
    for (const char* extension : kExtensions) {
        const fs::path candidate = folder / (name + extension);
        if (fs::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return {};
}

// An exact size wins at once, then a scalable picture, then the nearest size. For size 32 with
// pictures in "24x24" and "48x48" the distances are 8 and 16, so the 24 is taken if nothing is
// scalable.
std::string findInTheme(const fs::path& theme, const std::string& name, std::int32_t size) {
    std::error_code error;
    if (!fs::is_directory(theme, error)) {
        return {};
    }
    std::string scalable;
    std::string nearest;
    std::int32_t nearestDistance = std::numeric_limits<std::int32_t>::max();
    for (const fs::directory_entry& sizeFolder : fs::directory_iterator(theme, error)) {
        const std::int32_t folder = folderSize(sizeFolder.path().filename().string());
        if (folder < 0 || !sizeFolder.is_directory(error)) {
            continue;
        }
        for (const fs::directory_entry& context : fs::directory_iterator(sizeFolder, error)) {
            const std::string picture = pictureIn(context.path(), name);
            if (picture.empty()) {
                continue;
            }
            if (folder == size) {
                return picture;
            }
            // A scalable picture is only remembered, because a folder of the exact size may still
            // follow.
            if (folder == 0) {
                if (scalable.empty()) {
                    scalable = picture;
                }
                continue;
            }
            const std::int32_t distance = std::abs(folder - size);
            // The first of two equal distances stays. Directory order is not fixed, so for size 32
            // either 24 or 40 may win.
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = picture;
            }
        }
    }
    return scalable.empty() ? nearest : scalable;
}

}  // namespace

// The folders of the user come before those of the system, and the search takes the first match,
// so a user's picture wins within the same theme.
std::vector<std::string> iconThemeBaseFolders() {
    std::vector<std::string> folders;
    const std::string home = environment("HOME");
    if (!home.empty()) {
        folders.push_back(home + "/.icons");
    }
    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty()) {
        dataHome = home + "/.local/share";
    }
    if (!dataHome.empty()) {
        folders.push_back(dataHome + "/icons");
    }
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty()) {
        dataDirs = "/usr/local/share:/usr/share";
    }
    std::size_t begin = 0;
    // Empty parts are skipped: "/a::/b" gives "/a/icons" and "/b/icons". At the last part end is
    // the length of the text, so begin passes it and the loop ends.
    while (begin <= dataDirs.size()) {
        const std::size_t end = std::min(dataDirs.find(':', begin), dataDirs.size());
        if (end > begin) {
            folders.push_back(dataDirs.substr(begin, end - begin) + "/icons");
        }
        begin = end + 1;
    }
    return folders;
}

std::string findThemeIconFile(const std::string& name, std::int32_t size,
                              const std::vector<std::string>& baseFolders) {
    // A name with a slash would be a path and not the name of an icon.
    if (name.empty() || name.find('/') != std::string::npos) {
        return {};
    }
    // The name is shortened at its last dash only after all themes and folders have failed:
    // "drive-harddisk-usb", then "drive-harddisk", then "drive". The full name in the second theme
    // thus beats a shorter one in the first.
    std::string wanted = name;
    while (!wanted.empty()) {
        for (const char* theme : kThemes) {
            for (const std::string& base : baseFolders) {
                const std::string found = findInTheme(fs::path(base) / theme, wanted, size);
                if (!found.empty()) {
                    return found;
                }
            }
        }
        const auto dash = wanted.rfind('-');
        if (dash == std::string::npos) {
            break;
        }
        wanted.resize(dash);
    }
    // The last resort looks for the full name again, not the shortened one, and pays no heed to
    // the size.
    return pictureIn("/usr/share/pixmaps", name);
}

std::string findThemeIconFile(const std::string& name, std::int32_t size) {
    return findThemeIconFile(name, size, iconThemeBaseFolders());
}

bool hasThemeIcon(const std::string& name) {
    static std::once_flag once;
    static std::set<std::string> names;
    // Threads that arrive during the first call wait until the set is complete; afterwards it is
    // only read and needs no lock. Icons installed later are not noticed.
    std::call_once(once, [] {
        std::error_code error;
        for (const std::string& base : iconThemeBaseFolders()) {
            for (const char* theme : kThemes) {
                const fs::path folder = fs::path(base) / theme;
                for (fs::recursive_directory_iterator it(folder, error), end; it != end;
                     it.increment(error)) {
                    if (error) {
                        break;
                    }
                    // Depth 0 is a size folder, depth 1 a context folder and depth 2 the pictures
                    // in it: "48x48/places/folder.png" adds "folder".
                    if (it.depth() >= 2) {
                        names.insert(it->path().stem().string());
                    }
                }
            }
        }
    });
    // The name must match in full; unlike findThemeIconFile, this does not try shorter forms.
    return names.count(name) != 0;
}

}  // namespace vanto::win32
