#pragma once

#include <exception>
#include <string>

#include "bckprj/URI.h"

namespace bckprj {

// Reasons of CFilesystemObjectException.
enum FilesystemErrorReason : int {
    kFilesystemError = 0,
    kObjectNotFound = 1,
    kAccessDenied = 2,
};

// Reasons of CInvalidString and CInvalidURIPattern.
enum InvalidStringReason : int {
    kInvalidString = 0,
    kSyntaxError = 1,
    kInvalidUtf8 = 2,
};

// Base of the library's errors: an English message held as bytes and returned by what().
class CBackupProjectError : public std::exception {
public:
    explicit CBackupProjectError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& getMessage() const noexcept { return m_message; }

private:
    std::string m_message;
};

// A file or folder could not be read. Holds the object's URI with a reference of its own (a
// copy takes another), the reason and the message "Object not found:" and the like, followed
// directly by the URI text and ".".
class CFilesystemObjectException : public CBackupProjectError {
public:
    CFilesystemObjectException(const IURI* uri, int reason);

    vanto::P<IURI> getUri() const { return m_uri; }
    int getReason() const noexcept { return m_reason; }

private:
    vanto::P<IURI> m_uri;
    int m_reason;
};

// A text that the library cannot take: reason 0 "Invalid String.", 1 "Syntax error found.",
// 2 "Invalid UTF8 codes."; other reasons have an empty message.
class CInvalidString : public CBackupProjectError {
public:
    explicit CInvalidString(int reason);
    int getReason() const noexcept { return m_reason; }

private:
    int m_reason;
};

// A rule's name patterns do not make a valid expression; reasons as CInvalidString.
class CInvalidURIPattern : public CInvalidString {
public:
    using CInvalidString::CInvalidString;
};

// A project file written by a newer version than this reader understands.
class CVersionTooHigh : public CBackupProjectError {
public:
    CVersionTooHigh() : CBackupProjectError("Version Too High") {}
};

// The expression engine failed while matching.
class CInternalError : public CBackupProjectError {
public:
    CInternalError() : CBackupProjectError("Internal Error.") {}
};

// The reason for a system error number: a missing object or path 1, denied access 2, else 0.
int reasonOfErrno(int errorNumber) noexcept;

// Raises CFilesystemObjectException for the URI with the reason of errno.
[[noreturn]] void raiseFilesystemError(const IURI* uri);
// The same with an explicit error number.
[[noreturn]] void raiseFilesystemError(const IURI* uri, int errorNumber);

}  // namespace bckprj
