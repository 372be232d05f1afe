/*
 * Gives value store tests a temporary folder, with paths and URIs for the names in it, and small
 * helpers that work on whole files. The helpers take the strings that path() returns, so a test
 * can prepare a file, let a store work on its URI and then look at the result on disk.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/data/ValueStore.h"

namespace vanto::test {

// A fresh folder for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-stores-XXXXXX").string();
        // mkdtemp fills in the X's and returns a pointer into the local pattern; the assignment
        // copies the text before that buffer goes away.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path(const std::string& name) const { return m_path + "/" + name; }
    P<IURI> uri(const std::string& name) const {
        return uriOfNativePath(String::fromUTF8Bytes(path(name)));
    }
    // The names in the folder, hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // The iterator skips "." and ".." but gives the other entries in no particular order, so a
        // caller must not rely on the order of the result.
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

private:
    std::string m_path;
};

// Returns an empty text for a missing file too; fileExists tells the two apart.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

inline bool fileExists(const std::string& path) {
    struct stat status {};
    // True for folders as well as files. A symbolic link is followed, so one without a target
    // counts as missing.
    return ::stat(path.c_str(), &status) == 0;
}

inline std::vector<std::string> texts(const P<IConstEnum>& list) {
    std::vector<std::string> result;
    // Uses the enumerator up: the caller's list has nothing more to give afterwards.
    while (list->hasMore()) {
        result.push_back(nextText(*list).toStdString());
    }
    return result;
}

}  // namespace vanto::test
