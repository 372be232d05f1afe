#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/ArchiveFileObject.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/ZipWriter.h"

extern char** environ;

namespace vanto::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs a program found on the PATH with the arguments, without a shell.
inline ProgramResult runProgram(std::vector<std::string> words) {
    ProgramResult result;
    int fds[2];
    if (::pipe(fds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    ::posix_spawn_file_actions_addclose(&actions, fds[0]);
    ::posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Sets the process's time zone for a scope.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> m_old;
};

inline P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    newURIFromString(uri, String::fromUTF8Bytes(text));
    return uri;
}

inline P<IURI> fileUri(const std::filesystem::path& path) {
    return uriOfNativePath(String::fromUTF8Bytes(path.string()));
}

// A memory stream holding the bytes.
inline P<CMemoryIOStream> memoryStream(const std::string& bytes) {
    const P<CMemoryIOStream> stream = newObject<CMemoryIOStream>();
    if (!bytes.empty()) {
        stream->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    stream->seek(0);
    return stream;
}

// The bytes of a memory stream's block.
inline std::string bytesOf(CMemoryIOStream& stream) {
    const P<IMemoryBlock> block = stream.getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()),
                       static_cast<std::size_t>(block->getSize()));
}

// Adds an entry under the path ("dir/" for a folder) with the content.
inline void addEntry(archive::zip::CZipWriter& writer, const std::string& path,
                     const std::string& content = std::string(), const char* comment = "") {
    P<IURI> uri;
    newURIFromParts(uri, String(u"zip"), String::fromUTF8Bytes("/" + path), String(null),
                    String(null), String(null), String(null), String(null));
    const P<archive::IArchiveFileObject> entry =
        newObject<archive::CArchiveFileObject>(*uri, String::fromUTF8Bytes(comment));
    writer.addEntry(entry, P<IInStream>(memoryStream(content)));
}

// The whole content of a stream, read in odd-sized pieces.
inline std::string readAll(IInStream& stream) {
    std::string bytes;
    char buffer[777];
    for (std::int32_t got; (got = stream.read(buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Bytes that do not compress: a simple generator's output.
inline std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

}  // namespace vanto::testing
