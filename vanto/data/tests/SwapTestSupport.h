#pragma once

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace vanto::test {

// The swap folder of the test process: the process's cache folder is pointed to a folder of
// its own before the first swap file is made, so that tests see only their own swap files.
// The folder is removed at the exit of the process.
inline const std::filesystem::path& swapTestFolder() {
    struct CacheHome {
        CacheHome() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "swapcache-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                throw std::runtime_error("mkdtemp failed");
            }
            ::setenv("XDG_CACHE_HOME", pattern.c_str(), 1);
            home = pattern;
            folder = home / "tarnwell";
        }
        ~CacheHome() {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        }
        std::filesystem::path home;
        std::filesystem::path folder;
    };
    static const CacheHome cache;
    return cache.folder;
}

// The names of the swap files in the swap folder.
inline std::set<std::string> swapFileNames() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(swapTestFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".swp")) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace vanto::test
