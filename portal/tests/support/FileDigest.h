#pragma once
// A file's SHA-256 as the system's sha256sum prints it, for the portal tests' upload checks.

#include <cstdio>
#include <string>

namespace portal_test {

inline std::string sha256sumOf(const std::string& path) {
    const std::string command = "sha256sum '" + path + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char digest[65] = {};
    if (pipe != nullptr) {
        if (std::fread(digest, 1, 64, pipe) != 64) {
            digest[0] = 0;
        }
        ::pclose(pipe);
    }
    return digest;
}

}  // namespace portal_test
