#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "vanto/core/URI.h"

namespace FolderSync::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
// Paths are relative to it; folder paths end in "/".
class CLocalTree {
public:
    CLocalTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "foldersync-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error(
                "mkdtemp", std::error_code(errno, std::generic_category()));
        }
        m_root = pattern;
    }
    ~CLocalTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    CLocalTree(const CLocalTree&) = delete;
    CLocalTree& operator=(const CLocalTree&) = delete;

    std::filesystem::path path(const std::string& relative) const { return m_root / relative; }

    // A file with the given content and modification time (seconds since 1970).
    void file(const std::string& relative, std::int64_t modifiedSeconds,
              const std::string& content = "data") const {
        const std::filesystem::path target = path(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
        const timespec times[2] = {{static_cast<time_t>(modifiedSeconds), 0},
                                   {static_cast<time_t>(modifiedSeconds), 0}};
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    }

    void folder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
    }

    // The "file" URI of the relative path; "" is the tree's own folder.
    vanto::P<vanto::IURI> uri(const std::string& relative) const {
        std::string text = m_root.string() + "/" + relative;
        return vanto::newObject<vanto::CURI>(
            vanto::String("file"), vanto::String::fromUTF8Bytes(text), vanto::String(""),
            vanto::String(vanto::null), vanto::String(vanto::null), vanto::String(vanto::null),
            vanto::String(vanto::null));
    }

    // The URI text of the relative path.
    std::string text(const std::string& relative) const {
        return uri(relative)->toString().toStdString();
    }

private:
    std::filesystem::path m_root;
};

}  // namespace FolderSync::testing
