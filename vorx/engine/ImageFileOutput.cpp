#include "vorx/engine/ImageFileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vorx::engine {
namespace {

// Tries of a fresh temporary name before giving up (names collide only with leftovers of
// earlier runs or with a parallel writer of the same target).
constexpr int kNameTries = 16;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool CImageFileOutput::fail(const char* what) {
    error_ = std::string(what) + ": " + std::strerror(errno);
    return false;
}

bool CImageFileOutput::open(const std::string& target) {
    discard();
    target_ = target;
    error_.clear();
    appended_ = 0;
    if (nameOf(target).empty()) {
        errno = EINVAL;
        return fail("no file name");
    }
    std::random_device entropy;
    std::mt19937 random(entropy());
    std::string folder = folderOf(target);
    if (folder != "." && folder.back() != '/') {
        folder += '/';
    }
    for (int i = 0; i < kNameTries; ++i) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
        std::string candidate =
            (folder == "." ? std::string() : folder) + "." + nameOf(target) + "." + tag + ".part";
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {
            return fail("cannot create a file in the target folder");
        }
    }
    return fail("no free temporary name in the target folder");
}

bool CImageFileOutput::write(const void* data, size_t size) {
    if (!writeAt(data, size, appended_)) {
        return false;
    }
    appended_ += static_cast<int64_t>(size);
    return true;
}

bool CImageFileOutput::writeAt(const void* data, size_t size, int64_t offset) {
    if (fd_ < 0) {
        errno = EBADF;
        return fail("file not open");
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t done = ::pwrite(fd_, bytes, size, offset);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("write failed");
        }
        if (done == 0) {
            errno = ENOSPC;
            return fail("write failed");
        }
        bytes += done;
        size -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

bool CImageFileOutput::resize(int64_t size) {
    if (fd_ < 0) {
        errno = EBADF;
        return fail("file not open");
    }
    return ::ftruncate(fd_, size) == 0 || fail("cannot set the file size");
}

bool CImageFileOutput::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return fail("file not open");
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("closing the file failed");
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot give the file its name");
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void CImageFileOutput::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace vorx::engine
