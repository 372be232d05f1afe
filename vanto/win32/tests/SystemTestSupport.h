/*
 * Gives the tests throwaway surroundings and plain strings to compare. ScopedEnvironment and
 * TemporaryFolderTest undo their changes when a test ends, the first in its destructor and the
 * second in TearDown. The folder helpers take paths relative to the root that SetUp makes, and
 * at() turns these into full paths. The free functions convert URIs and command output to and from
 * text.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "vanto/core/URI.h"

namespace vanto::win32::testing {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // A copy would put the saved values back a second time, so copying is ruled out.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // A null value removes the variable.
    void set(const std::string& name, const char* value) {
        // Only the first change of a name saves its old value. After setting A to "1" and then to
        // "2", the value from before both calls comes back.
        if (!m_saved.contains(name)) {
            const char* old = ::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    // No value means the variable was not set at all, which differs from being set to an empty
    // text; the destructor then removes it.
    std::map<std::string, std::optional<std::string>> m_saved;
};

inline P<IURI> uriOf(const std::string& text) {
    return newObject<CURI>(String::fromUTF8Bytes(text));
}

inline std::string textOf(const P<IURI>& uri) {
    return uri ? uri->toString().toStdString() : std::string("<none>");
}

// A fresh folder under /tmp for each test, removed with everything in it afterwards.
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/tw_sysfiles_XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root = folder;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string at(const std::string& relative) const { return root + "/" + relative; }
    P<IURI> uri(const std::string& relative) const {
        return uriOfNativePath(String::fromUTF8Bytes(at(relative)));
    }
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path path = at(relative);
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void makeFolder(const std::string& relative) const {
        std::filesystem::create_directories(at(relative));
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        if (!in) {
            // The marker keeps a missing file apart from an empty one, which gives an empty
            // string.
            return "<missing>";
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const {
        struct stat info {};
        // lstat does not follow links, so a link whose target is gone still exists here.
        return ::lstat(at(relative).c_str(), &info) == 0;
    }
    // Writes an executable shell script.
    void writeScript(const std::string& relative, const std::string& body) const {
        write(relative, "#!/bin/sh\n" + body);
        std::filesystem::permissions(at(relative), std::filesystem::perms::owner_all);
    }

    std::string root;
};

}  // namespace vanto::win32::testing

namespace vanto::win32::testing {

// The standard output of a command run through the shell, without its last line break; none
// when it cannot be run or fails.
inline std::optional<std::string> commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
        output.append(buffer, n);
    }
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    // All line breaks at the end go: "a" followed by two of them becomes "a".
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

}  // namespace vanto::win32::testing
