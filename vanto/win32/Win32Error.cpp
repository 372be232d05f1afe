/*
 * Translates between errno values and the framework's error codes, finds texts for the codes and
 * raises the matching exceptions. Two tables serve the two directions, since several errno values
 * share a code and some codes share an errno value; a round trip may therefore end at another
 * value. throwErrnoError goes through win32ErrorOfErrno to throwWin32Error, which takes its text
 * from win32ErrorText.
 */
#include "vanto/win32/Win32Error.h"

#include <cerrno>
#include <cstring>

#include "vanto/core/Exception.h"
#include "vanto/core/QueryURI.h"
#include "vanto/data/FileErrors.h"

namespace vanto::win32 {
namespace {

// Both tables use this pair, but with different keys: kCodeOfErrno is searched by errorNumber,
// kErrnoOfCode by code. The first match wins. ENOTDIR becomes kErrorPathNotFound, for instance,
// and that code leads back to ENOENT.
struct ErrnoCode {
    int errorNumber;
    std::uint32_t code;
};

// errno value -> code; an errno value appears once.
constexpr ErrnoCode kCodeOfErrno[] = {
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EXDEV, kErrorNotSameDevice},
    {EROFS, kErrorWriteProtect},
    {ENOMEDIUM, kErrorNotReady},
    {EOPNOTSUPP, kErrorNotSupported},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorBusy},
    {EEXIST, kErrorAlreadyExists},
    {ENOEXEC, kErrorBadExeFormat},
    {ENAMETOOLONG, kErrorFilenameExceedsRange},
    {E2BIG, kErrorFilenameExceedsRange},
    {EFBIG, kErrorFileTooLarge},
    {ENOTCONN, kErrorPipeNotConnected},
    {ECANCELED, kErrorOperationAborted},
    {EIO, kErrorIoDevice},
    {ETIMEDOUT, kErrorTimeout},
    {ELOOP, kErrorCantResolveFilename},
};

// code -> the errno value whose text describes it; a code appears once.
constexpr ErrnoCode kErrnoOfCode[] = {
    {ENOENT, kErrorFileNotFound},
    {ENOENT, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EXDEV, kErrorNotSameDevice},
    {EROFS, kErrorWriteProtect},
    {ENOMEDIUM, kErrorNotReady},
    {EOPNOTSUPP, kErrorNotSupported},
    {EEXIST, kErrorFileExists},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorBusy},
    {EEXIST, kErrorAlreadyExists},
    {ENOEXEC, kErrorBadExeFormat},
    {ENAMETOOLONG, kErrorFilenameExceedsRange},
    {EFBIG, kErrorFileTooLarge},
    {ENOTCONN, kErrorPipeNotConnected},
    {ECANCELED, kErrorOperationAborted},
    {EIO, kErrorIoDevice},
    {ETIMEDOUT, kErrorTimeout},
    {ELOOP, kErrorCantResolveFilename},
};

struct CodeText {
    std::uint32_t code;
    const char* text;
};

// Texts of the codes that no errno value stands for.
constexpr CodeText kOwnTexts[] = {
    {kErrorNoMoreFiles, "There are no more files."},
    {kErrorSharingViolation, "The file is being used by another process."},
    {kErrorLockViolation, "A part of the file is locked by another process."},
    {kErrorBufferOverflow, "The data does not fit into the buffer."},
    {kErrorInsufficientBuffer, "The buffer is too small for the data."},
    {kErrorInvalidName, "The file name, folder name or volume label is not valid."},
    {kErrorPipeBusy, "Every instance of the pipe is busy."},
    {kErrorNoData, "The pipe is being closed."},
    {kErrorMoreData, "More data is available."},
    {kErrorWaitTimeout, "The wait timed out."},
    {kErrorDirectory, "The folder name is not valid."},
    {kErrorPipeConnected, "A client is already connected to the pipe."},
    {kErrorIoPending, "The operation is still in progress."},
    {kErrorRequestAborted, "The request was aborted."},
};

// The C library's text of an errno value; empty for a value it does not know.
String errnoText(int errorNumber) {
    // strerror_r would make up an "Unknown error" text for a number it does not know, so the name
    // lookup sorts those out first.
    if (errorNumber != 0 && ::strerrorname_np(errorNumber) == nullptr) {
        return String("");
    }
    char buffer[256];
    // The GNU form returns the text and may leave the buffer untouched, so the returned pointer is
    // used and not the buffer.
    const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
    return String::fromUTF8Bytes(text);
}

}  // namespace

std::uint32_t win32ErrorOfErrno(int errorNumber) {
    if (errorNumber == 0) {
        return kErrorSuccess;
    }
    for (const ErrnoCode& entry : kCodeOfErrno) {
        if (entry.errorNumber == errorNumber) {
            return entry.code;
        }
    }
    // Keeps the number recoverable: EINTR, 4 on Linux and not in the table, becomes 0x20000004,
    // which errnoOfWin32Error turns back into 4.
    return kErrnoCodeBase + static_cast<std::uint32_t>(errorNumber);
}

int errnoOfWin32Error(std::uint32_t code) {
    // Accepts 0x20000001 to 0x2000FFFF. The base itself would mean errno 0 and falls through to
    // the table, where it finds nothing.
    if (code > kErrnoCodeBase && code - kErrnoCodeBase <= 0xFFFF) {
        return static_cast<int>(code - kErrnoCodeBase);
    }
    for (const ErrnoCode& entry : kErrnoOfCode) {
        if (entry.code == code) {
            return entry.errorNumber;
        }
    }
    return 0;
}

// Call it straight after the failing call, since any later library call may overwrite errno.
std::uint32_t lastWin32Error() {
    return win32ErrorOfErrno(errno);
}

String win32ErrorText(std::uint32_t code) {
    for (const CodeText& entry : kOwnTexts) {
        if (entry.code == code) {
            return String(entry.text);
        }
    }
    // A result of 0 is ambiguous: it is right for kErrorSuccess, which gets the C library's text
    // for 0, and otherwise means that no errno value fits.
    const int errorNumber = errnoOfWin32Error(code);
    if (errorNumber == 0 && code != kErrorSuccess) {
        return String("");
    }
    return errnoText(errorNumber);
}

void throwWin32Error(std::uint32_t code, const String& description, const IBase* object) {
    const String text = win32ErrorText(code);
    // Null and empty descriptions differ here: null takes the system's text, while an empty one
    // stays empty. "Cannot open: %ERRORDESC%" with code 2 becomes "Cannot open: No such file or
    // directory" in the C locale.
    const String message =
        description.isNull() ? text : description.replaceAll(String("%ERRORDESC%"), text);
    // ENOENT and ENOTDIR both arrive here through throwErrnoError. An empty description selects
    // the constructors without a message, with the URI passed along when the object yields one.
    if (code == kErrorFileNotFound || code == kErrorPathNotFound) {
        const IURI* uri = queryURI(object, true);
        const bool described = !description.isEmpty();
        if (uri) {
            throw described ? CFileNotFoundError(message, uri) : CFileNotFoundError(uri);
        }
        throw described ? CFileNotFoundError(message) : CFileNotFoundError();
    }
    throw CError(message, String(null));
}

void throwErrnoError(int errorNumber, const String& description, const IBase* object) {
    throwWin32Error(win32ErrorOfErrno(errorNumber), description, object);
}

}  // namespace vanto::win32
