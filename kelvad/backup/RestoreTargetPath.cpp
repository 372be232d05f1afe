#include "kelvad/backup/RestoreTargetPath.h"

#include <algorithm>

#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace {

constexpr std::string_view kFileScheme = "file:";

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
           });
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string withSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Whether every segment of the path is a name: no ".", no "..", and no NUL anywhere.
bool hasOnlyNames(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        return false;
    }
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment == "." || segment == "..") {
            return false;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return true;
}

// Linux names are bytes, not always UTF-8: each byte travels through the framework's text as
// the character of the same code, so that every name comes back as it was.
vanto::String textOfBytes(std::string_view bytes) {
    return vanto::String::fromLatin1(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

bool bytesOfText(const vanto::String& text, std::string& bytes) {
    bytes.clear();
    for (const char16_t c : text.toStdU16String()) {
        if (c > 0xFF) {
            return false;
        }
        bytes += static_cast<char>(c);
    }
    return true;
}

vanto::P<vanto::IURI> fileUri(std::string_view path) {
    return vanto::newObject<vanto::CURI>(
        vanto::String("file"), textOfBytes(path), vanto::String(""), vanto::String(vanto::null),
        vanto::String(vanto::null), vanto::String(vanto::null), vanto::String(vanto::null));
}

void stripTrailingSlash(std::string& path) {
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
}

// The path below the folder, through the system's rebase rule: the path is taken as lying
// below the root of the same file system, so names keep every character a local name may hold.
RestoreTargetStatus placeBelow(std::string_view below, std::string_view folder,
                               std::string& target) {
    if (folder.empty() || folder.front() != '/') {
        return RestoreTargetStatus::kBadPath;
    }
    std::string folderPath(folder);
    if (folderPath.back() != '/') {
        folderPath += '/';
    }
    // A local path below the root begins with the root's "/", which the rule drops with the
    // other empty segments.
    std::string_view names = below;
    if (names.starts_with('/')) {
        names.remove_prefix(1);
    }
    if (names.find("//") == std::string_view::npos && !names.starts_with('/') &&
        hasOnlyNames(names)) {
        // Nothing for the rule to clean: it would join the names to the folder as they are.
        target = folderPath;
        target += names;
        stripTrailingSlash(target);
        return RestoreTargetStatus::kOk;
    }
    const vanto::P<vanto::IURI> root = fileUri("/");
    const vanto::P<vanto::IURI> item = fileUri("/" + std::string(below));
    const vanto::P<vanto::IURI> base = fileUri(folderPath);
    const vanto::P<vanto::IURI> placed = vanto::getSystem()->rebaseUri(*item, root.get(), *base);
    if (!placed || !bytesOfText(placed->getPath(), target)) {
        return RestoreTargetStatus::kBadPath;
    }
    stripTrailingSlash(target);
    return RestoreTargetStatus::kOk;
}

}  // namespace

RestoreNameKind classifyRestoreName(std::string_view name, std::string& path) {
    if (!startsWithCaseless(name, kFileScheme)) {
        const std::size_t start = name.find_first_not_of('/');
        path = start == std::string_view::npos ? std::string() : std::string(name.substr(start));
        return RestoreNameKind::kRelative;
    }
    std::string_view rest = name.substr(kFileScheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view authority = rest.substr(0, slash);
        const bool local = authority.empty() ||
                           (authority.size() == 9 && startsWithCaseless(authority, "localhost"));
        if (!local) {
            path = withSlashes(std::string(rest));
            return RestoreNameKind::kServer;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    } else if (!rest.starts_with('/')) {
        path = std::string(rest);
        return RestoreNameKind::kRelative;
    }
    // A drive: "/C:" followed by a separator or nothing.
    if (rest.size() >= 3 && rest[0] == '/' && isLetter(rest[1]) && rest[2] == ':' &&
        (rest.size() == 3 || rest[3] == '/' || rest[3] == '\\')) {
        path = withSlashes(std::string(1, rest[1]) + std::string(rest.substr(3)));
        return RestoreNameKind::kDrive;
    }
    path = std::string(rest);
    return RestoreNameKind::kLocal;
}

RestoreTargetStatus restoreTargetPath(std::string_view name, std::string_view folder,
                                      std::string_view networkFolder, std::string& target) {
    target.clear();
    std::string path;
    const RestoreNameKind kind = classifyRestoreName(name, path);
    if (path.find('\0') != std::string::npos || name.find('\0') != std::string_view::npos) {
        return RestoreTargetStatus::kBadPath;
    }
    if (folder.empty()) {
        if (kind != RestoreNameKind::kLocal) {
            return RestoreTargetStatus::kNeedsFolder;
        }
        if (!path.starts_with('/') || !hasOnlyNames(path)) {
            return RestoreTargetStatus::kBadPath;
        }
        target = path;
        stripTrailingSlash(target);
        return RestoreTargetStatus::kOk;
    }
    if (kind == RestoreNameKind::kServer) {
        path = std::string(networkFolder) + "/" + path;
    }
    return placeBelow(path, folder, target);
}
