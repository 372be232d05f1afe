/*
 * Finds the per-user runtime folder, checking or creating it on every call before its path is
 * handed out, and separately turns a byte string into a single file name.
 */
#include "vanto/win32/RuntimePaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vanto::win32 {

void ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused even when it leads to a folder of
    // this user.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        throw std::runtime_error(path + " is not a private folder of this user");
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make " + path + " private: " + std::strerror(errno));
    }
}

std::string runtimeDirectory() {
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    // An unset, empty or relative value falls back to /tmp, where the uid keeps users apart.
    if (base && *base == '/') {
        path = std::string(base) + "/tarnwell";
    } else {
        path = "/tmp/tarnwell-" + std::to_string(::getuid());
    }
    ensurePrivateFolder(path);
    return path;
}

std::string encodeFileName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-') {
            out += c;
        } else {
            // '/' (0x2F) becomes "%2F". '%' itself becomes "%25", so two different names never
            // give the same result.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    // "." and ".." are not names of files.
    if (out == "." || out == "..") {
        // "." becomes "%2E" and ".." becomes "%2E.".
        out = "%2E" + out.substr(1);
    }
    return out;
}

}  // namespace vanto::win32
