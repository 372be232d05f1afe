/*
 * Reads and writes files meant to be under the current user's control alone, working on an open
 * descriptor instead of going back to the path. The reader judges type, owner and mode before it
 * takes a byte; the writer sets the mode before it hands the bytes to writeAllBytes.
 */
#include "vanto/win32/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vanto/win32/UniqueFd.h"

namespace vanto::win32 {

EOwnFileRead readOwnFile(const std::string& path, std::string& content) {
    content.clear();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type check below then
    // refuses it.
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        // O_NOFOLLOW refuses a link with ELOOP: it exists, but it is not the file itself.
        return errno == ELOOP ? EOwnFileRead::kRefused : EOwnFileRead::kCannotOpen;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return EOwnFileRead::kCannotOpen;
    }
    // Mode 0644 passes, 0664 fails on the group's write bit.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return EOwnFileRead::kRefused;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) {
            return EOwnFileRead::kRead;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Drops what earlier rounds appended, so that a failed read leaves no partial content.
            content.clear();
            return EOwnFileRead::kCannotOpen;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeOwnFile(const std::string& path, const std::string& bytes) {
    const CUniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The mode given to open counts only for a new file; one that already existed gets 0600 here,
    // before any bytes are written.
    if (!fd || ::fchmod(fd.get(), 0600) != 0) {
        return false;
    }
    return writeAllBytes(fd.get(), bytes);
}

bool writeAllBytes(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool isAbsoluteExecutable(const std::string& path) {
    struct stat info {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace vanto::win32
