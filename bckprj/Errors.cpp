/*
 * Turns system error numbers and reason codes into the library's exceptions. The raise functions
 * map errno to a reason, and the exception's constructor builds the message from that reason
 * before the base class stores it.
 */
#include "bckprj/Errors.h"

#include <cerrno>

#include "bckprj/URI.h"

namespace bckprj {

namespace {

std::string filesystemMessage(const IURI* uri, int reason) {
    std::string message;
    switch (reason) {
        case kObjectNotFound:
            message = "Object not found:";
            break;
        case kAccessDenied:
            message = "Access denied to object:";
            break;
        default:
            message = "Error with object:";
            break;
    }
    // A null URI is allowed and leaves just the text and the period, as in "Object not found:.".
    if (uri) {
        message += uri->toString();
    }
    message += ".";
    return message;
}

std::string invalidStringMessage(int reason) {
    switch (reason) {
        case kInvalidString:
            return "Invalid String.";
        case kSyntaxError:
            return "Syntax error found.";
        case kInvalidUtf8:
            return "Invalid UTF8 codes.";
        default:
            return {};
    }
}

}  // namespace

CFilesystemObjectException::CFilesystemObjectException(const IURI* uri, int reason)
    : CBackupProjectError(filesystemMessage(uri, reason)),
      m_uri(const_cast<IURI*>(uri)),
      m_reason(reason) {}

CInvalidString::CInvalidString(int reason)
    : CBackupProjectError(invalidStringMessage(reason)), m_reason(reason) {}

int reasonOfErrno(int errorNumber) noexcept {
    switch (errorNumber) {
        case ENOENT:
        // A part of the path that is no folder means that nothing can exist below it, so this
        // counts as a missing object.
        case ENOTDIR:
            return kObjectNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        default:
            return kFilesystemError;
    }
}

void raiseFilesystemError(const IURI* uri) {
    // errno is read here, so no other call may come between the failed one and this function.
    raiseFilesystemError(uri, errno);
}

void raiseFilesystemError(const IURI* uri, int errorNumber) {
    throw CFilesystemObjectException(uri, reasonOfErrno(errorNumber));
}

}  // namespace bckprj
