#pragma once
// What the tests that check images with the system's tools share: a temporary folder removed
// again with all it holds, shell quoting for file names and other arguments, running a command
// for its exit code or its output, and whole files read and written.
//
// Commands go through /bin/sh: every file name or other variable argument put into one passes
// through quote(), so that spaces, quotes, '$' or '`' in it stay part of the argument.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace tooltest {

// The argument as one shell word: in single quotes, each single quote of it written as '\''.
inline std::string quote(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}
inline std::string quote(const std::string& text) {
    return quote(std::string_view(text));
}
inline std::string quote(const char* text) {
    return quote(std::string_view(text));
}
inline std::string quote(const std::filesystem::path& path) {
    return quote(path.native());
}

// A new folder under the test run's temporary folder, removed with everything below it when
// the object goes; also what a tool extracted without write permission. Throws when no folder
// can be made, which fails the test that asked for it.
class TempDir {
public:
    explicit TempDir(const std::string& stem = "tooltest") {
        std::string pattern = ::testing::TempDir() + stem + "XXXXXX";
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("no temporary folder from " + pattern + ": " +
                                     std::strerror(errno));
        }
        path = pattern;
    }
    ~TempDir() {
        namespace stdfs = std::filesystem;
        std::error_code ignored;
        const auto writable = stdfs::perms::owner_all;
        stdfs::permissions(path, writable, stdfs::perm_options::add, ignored);
        // Each folder is made accessible before the walk goes into it.
        for (stdfs::recursive_directory_iterator it(path, ignored), end; !ignored && it != end;
             it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                stdfs::permissions(it->path(), writable, stdfs::perm_options::add, ignored);
            }
        }
        stdfs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

// The exit code of a process from the status wait() answers; -1 when it did not exit by itself.
inline int exitCode(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a shell command with its output and errors discarded; answers its exit code.
inline int run(const std::string& command) {
    return exitCode(std::system(("(" + command + ") >/dev/null 2>&1").c_str()));
}

// The standard output of a shell command; its errors go where the command sends them. status,
// where given, receives the exit code (-1 when the command could not be started).
inline std::string capture(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) {
            *status = -1;
        }
        return out;
    }
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    const int code = exitCode(pclose(pipe));
    if (status) {
        *status = code;
    }
    return out;
}

// Output and errors of a shell command together, as one reads a tool's complaints.
inline std::string captureAll(const std::string& command, int* status = nullptr) {
    return capture("(" + command + ") 2>&1", status);
}

// Whether every one of the commands is installed.
inline bool haveTools(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
        if (run("command -v " + quote(tool)) != 0) {
            return false;
        }
    }
    return true;
}

// The bytes of a file; empty when it cannot be read.
template <class Bytes = std::vector<uint8_t>>
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as the whole file, making its folders first.
inline void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    EXPECT_TRUE(out.good()) << "could not write " << path;
}
inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    writeFile(path, bytes.data(), bytes.size());
}
template <class Byte>
void writeFile(const std::filesystem::path& path, const std::vector<Byte>& bytes) {
    static_assert(sizeof(Byte) == 1);
    writeFile(path, bytes.data(), bytes.size());
}

}  // namespace tooltest
