#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// An error about a URI. Title "Error". Every "%URI%" of the message is replaced by the URI's
// text, or by "<uri unknown>" without a URI; a null message reads "Unspecified error". A copy
// of the URI is kept only when it comes together with a message.
class CURIError : public CError {
public:
    explicit CURIError(const String& message = String(null), const IURI* uri = nullptr);

    // The kept copy of the URI, or null.
    virtual P<IURI> getURI() const { return m_uri; }

private:
    P<IURI> m_uri;
};

// A file that cannot be read, written or found: a URI error titled "FileError".
class CFileError : public CURIError {
public:
    explicit CFileError(const String& message = String(null), const IURI* uri = nullptr);
};

// A volume id that no file system knows. Title "Invalid Volume ID Error".
class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeId);
};

// A URI of a kind that no handler serves. The message is localised (keys
// "vanto.CURITypeNotSupportedError.Desc" with a URI, ".GeneralDesc" without); no copy of the
// URI is kept.
class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(const IURI* uri = nullptr);
};

}  // namespace vanto
