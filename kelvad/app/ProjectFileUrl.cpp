/*
 * Converts between the paths a user or a stored project holds and the addresses the engine loads
 * and saves by. The path forms are tested from the most specific to the least: drive path, network
 * path, existing address, and last a path resolved against the current folder.
 */
#include "kelvad/app/ProjectFileUrl.h"

#include <cctype>
#include <filesystem>

#include "vorx/engine/LocatorText.h"

namespace {

// "scheme:" with a scheme of at least two characters (one letter is a drive).
bool hasScheme(std::string_view text) {
    const size_t colon = text.find(':');
    // The colon must be at index 2 or later: "C:" has it at 1 and is no scheme, "file:" has it at
    // 4.
    if (colon == std::string_view::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

std::string withSlashes(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

}  // namespace

std::string projectPathToUrl(std::string_view path) {
    if (path.empty()) {
        return std::string();
    }
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        // file:///C:/a/b: the drive stays as written, the rest is encoded like any path.
        return vorx::engine::fileLocatorOf("/" + withSlashes(path));
    }
    if (path.substr(0, 2) == "\\\\") {
        // file://server/share/p: the server is the address's host.
        const std::string rest = withSlashes(path.substr(2));
        const size_t slash = rest.find('/');
        // Without a slash, substr(0, npos) takes the whole text as the host and the tail becomes
        // "/".
        const std::string host = rest.substr(0, slash);
        const std::string tail = slash == std::string::npos ? "/" : rest.substr(slash);
        return "file://" + host + vorx::engine::fileLocatorOf(tail).substr(7);
    }
    if (hasScheme(path)) {
        return std::string(path);
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::string(path), error);
    // If the current folder cannot be resolved, the path is encoded as it was given.
    return vorx::engine::fileLocatorOf(error ? std::string(path) : absolute.string());
}

std::optional<std::string> projectUrlToPath(std::string_view url) {
    return vorx::engine::localPathOf(url);
}

std::string projectFileExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // In "a.b/c" the dot at 1 lies before the slash at 3, so there is no extension; "x.tar.gz"
    // gives ".gz".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) {
        return std::string();
    }
    return std::string(path.substr(dot));
}
