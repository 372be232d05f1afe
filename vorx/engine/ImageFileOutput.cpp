#include "vorx/engine/ImageFileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileReplacement.h"

namespace vorx::engine {
namespace {

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

vanto::P<vanto::IURI> uriOf(const std::string& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path));
}

// The framework error's text, in the errno-style form of the other failures.
std::string reason(const std::exception& error) {
    const std::string text = error.what();
    return text.empty() ? std::string("unknown error") : text;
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
    writeBackFrom_ = 0;
    if (nameOf(target).empty()) {
        errno = EINVAL;
        return fail("no file name");
    }
    // The framework's file replacer makes the sibling (hidden, beside the file a link names,
    // with the permissions of the file it replaces) and later syncs it and renames it over.
    try {
        const vanto::P<vanto::IURI> sibling =
            vanto::globalObject<vanto::IFileReplacer>()->createSibling(*uriOf(target));
        if (!sibling) {
            errno = EINVAL;
            return fail("cannot create a file in the target folder");
        }
        temporary_ = vanto::nativePathOfURI(*sibling, false).toStdString();
    } catch (const vanto::CFileAccessDeniedError&) {
        // The system's reason, as the messages name it ("Permission denied").
        errno = EACCES;
        return fail("cannot create a file in the target folder");
    } catch (const vanto::CFileNotFoundError&) {
        errno = ENOENT;
        return fail("cannot create a file in the target folder");
    } catch (const std::exception& error) {
        error_ = "cannot create a file in the target folder: " + reason(error);
        return false;
    }
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
        fail("cannot create a file in the target folder");
        discard();
        return false;
    }
    return true;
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
    startWriteBack(offset);
    return true;
}

void CImageFileOutput::startWriteBack(int64_t end) {
    // The disk writes the data behind the writer while the image is still made, so that the
    // sync before the rename waits for the last stretch only. Failures are left to that sync.
    if (end - writeBackFrom_ < kWriteBackStretch) {
        if (end < writeBackFrom_) {
            writeBackFrom_ = end;
        }
        return;
    }
    ::sync_file_range(fd_, writeBackFrom_, end - writeBackFrom_, SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = end;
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
        discard();
        return false;
    }
    try {
        vanto::globalObject<vanto::IFileReplacer>()->replace(*uriOf(temporary_), *uriOf(target_));
    } catch (const std::exception& error) {
        error_ = "cannot give the file its name: " + reason(error);
        discard();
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
        vanto::globalObject<vanto::IFileReplacer>()->discard(*uriOf(temporary_));
        temporary_.clear();
    }
}

}  // namespace vorx::engine
