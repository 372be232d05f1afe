#pragma once

#include "vanto/core/Errors.h"
#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace vanto {

// A file that does not exist. Title "FileNotFoundError". Made for a URI, the message is the
// text of "vanto.CFileNotFoundError.Desc" with the file's native path for "%FILE%" (followed by
// one space and the detail text when one is given) and the error keeps a clone of the URI;
// without a URI it is the text of "vanto.CFileNotFoundError.GeneralDesc".
class CFileNotFoundError : public CFileError {
public:
    CFileNotFoundError();
    // The message as it stands; no URI is kept.
    explicit CFileNotFoundError(const String& message);
    explicit CFileNotFoundError(const IURI* uri);
    CFileNotFoundError(const String& detail, const IURI* uri);
};

// Access to a file was refused. Title "FileAccessDeniedError". Made for a URI alone, the
// message is the text of "vanto.CFileAccessDeniedError.Desc" with the file's native path for
// "%FILE%"; made with a message, every "%URI%" of it is replaced as for any file error. A
// clone of the URI is kept in both cases.
class CFileAccessDeniedError : public CFileError {
public:
    explicit CFileAccessDeniedError(const IURI* uri);
    CFileAccessDeniedError(const String& message, const IURI* uri);
};

// Damaged data. Title "FileCorruptedError". Made for a URI, the message is the text of
// "vanto.CFileCorruptedError.Desc" with the file's native path for "%FILE%" and the error keeps a
// clone of the URI; without one it is the text of "vanto.CFileCorruptedError.Desc.FileUnknown".
class CFileCorruptedError : public CFileError {
public:
    explicit CFileCorruptedError(const IURI* uri = nullptr);
};

}  // namespace vanto
