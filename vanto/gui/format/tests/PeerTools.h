#pragma once
// What the format tests share: a temporary folder, the peer programs that write fixtures and
// decode them for comparison (run without a shell, their output collected), whole files, and
// pictures as plain RGBA bytes.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace vanto::formattest {

using Bytes = std::vector<std::uint8_t>;

struct ToolRun {
    int exitCode = -1;   // -1 when the program could not be started
    std::string output;  // standard output
    std::string errors;  // standard error
};

inline std::string drain(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Runs the program (found on PATH) with the arguments; standard error goes to a file so that a
// talkative program cannot block on a full pipe.
inline ToolRun runTool(std::vector<std::string> words) {
    ToolRun run;
    int out[2];
    if (::pipe(out) != 0) {
        return run;
    }
    char errorPath[] = "/tmp/vanto-format-stderr-XXXXXX";
    const int errorFd = ::mkstemp(errorPath);
    ::unlink(errorPath);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    ::posix_spawn_file_actions_addclose(&actions, out[0]);
    ::posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    run.output = drain(out[0]);
    ::close(out[0]);
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::lseek(errorFd, 0, SEEK_SET);
    run.errors = drain(errorFd);
    ::close(errorFd);
    return run;
}

// Whether a program of that name is on PATH.
inline bool haveTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Debian's Python, which python3-pil serves, before whatever python3 comes first on PATH.
inline std::string pythonProgram() {
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

inline bool havePillow() {
    static const bool present = runTool({pythonProgram(), "-c", "import PIL.Image"}).exitCode == 0;
    return present;
}

// Runs a Python script with the arguments; fails the calling test when it does not succeed.
inline std::string runPython(const std::string& script, std::vector<std::string> args = {}) {
    std::vector<std::string> words = {pythonProgram(), "-c", script};
    words.insert(words.end(), args.begin(), args.end());
    const ToolRun run = runTool(words);
    if (run.exitCode != 0) {
        throw std::runtime_error("python3 failed: " + run.errors);
    }
    return run.output;
}

inline ToolRun mustRun(const std::vector<std::string>& words) {
    ToolRun run = runTool(words);
    if (run.exitCode != 0) {
        throw std::runtime_error(words[0] + " failed (" + std::to_string(run.exitCode) +
                                 "): " + run.errors);
    }
    return run;
}

// A new folder under the test's temporary folder, removed with what it holds at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "vanto-format-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("no temporary folder: " + std::string(std::strerror(errno)));
        }
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A picture as rows of pixels of `channels` bytes each, no padding.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 4;
    Bytes pixels;
};

// A binary PNM (P5 grey, P6 RGB) as djpeg writes it.
inline Picture parsePnm(const std::string& data) {
    Picture picture;
    std::size_t position = 0;
    auto token = [&]() {
        while (position < data.size()) {
            if (data[position] == '#') {
                while (position < data.size() && data[position] != '\n') {
                    ++position;
                }
            } else if (std::isspace(static_cast<unsigned char>(data[position]))) {
                ++position;
            } else {
                break;
            }
        }
        const std::size_t start = position;
        while (position < data.size() &&
               !std::isspace(static_cast<unsigned char>(data[position]))) {
            ++position;
        }
        return data.substr(start, position - start);
    };
    const std::string magic = token();
    picture.channels = magic == "P5" ? 1 : magic == "P6" ? 3 : 0;
    if (picture.channels == 0) {
        throw std::runtime_error("not a binary PNM: " + magic);
    }
    picture.width = std::stoi(token());
    picture.height = std::stoi(token());
    token();  // maximum value
    ++position;
    picture.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(position), data.end());
    return picture;
}

// The largest difference between two equally long byte runs; -1 when their lengths differ.
inline int largestDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

// As largestDifference for RGBA pixels, but a pixel that is fully transparent in expected only
// needs to be fully transparent in actual (its colour is not defined); 255 when it is not.
inline int largestDifferenceByAlpha(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size() || actual.size() % 4 != 0) {
        return -1;
    }
    int largest = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        if (expected[i + 3] == 0) {
            largest = std::max(largest, int{actual[i + 3]} == 0 ? 0 : 255);
            continue;
        }
        for (std::size_t c = 0; c < 4; ++c) {
            largest = std::max(largest, std::abs(int{actual[i + c]} - int{expected[i + c]}));
        }
    }
    return largest;
}

}  // namespace vanto::formattest
