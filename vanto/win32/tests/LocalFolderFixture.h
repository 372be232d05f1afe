#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vanto/core/URI.h"

namespace vanto::win32::testing {

// A fresh folder under /tmp for each test, removed with everything in it afterwards.
class LocalFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tw_localfs_XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root = folder;
    }
    void TearDown() override {
        std::error_code ignored;
        // Folders without write permission would keep their entries.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
             !ignored && it != std::filesystem::recursive_directory_iterator();
             it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                ::chmod(it->path().c_str(), 0700);
            }
        }
        std::filesystem::remove_all(root, ignored);
    }

    // The absolute path of a path inside the folder.
    std::string at(const std::string& relative) const { return root + "/" + relative; }

    // The "file" URI of a path inside the folder.
    P<IURI> uri(const std::string& relative) const {
        return uriOfNativePath(String::fromUTF8Bytes(at(relative)));
    }

    // Writes a file, making its folders.
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path path = at(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void makeFolder(const std::string& relative) const {
        std::filesystem::create_directories(at(relative));
    }

    // The content of a file, or "<missing>".
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        if (!in) {
            return "<missing>";
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const {
        struct stat info {};
        return ::lstat(at(relative).c_str(), &info) == 0;
    }

    // Every entry below a folder of the test folder as a sorted list of relative paths,
    // folders with a trailing "/".
    std::vector<std::string> listBelow(const std::string& relative = "") const {
        std::vector<std::string> found;
        const std::string base = relative.empty() ? root : at(relative);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            std::string name = entry.path().string().substr(root.size() + 1);
            if (entry.is_directory() && !entry.is_symlink()) {
                name += "/";
            }
            found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string root;
};

}  // namespace vanto::win32::testing
