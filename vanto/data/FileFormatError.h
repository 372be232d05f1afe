#pragma once

#include "vanto/core/Errors.h"
#include "vanto/core/IURI.h"

namespace vanto {

// No loader or saver handles the format of a file. Title "FileFormatNotSupportedError". Made
// for a URI, the message is the text of "vanto.CFileFormatNotSupportedError.Desc" with the
// URI's text for "%FILE%" and the error keeps a clone of the URI; without one it is the text of
// "vanto.CFileFormatNotSupportedError.Desc.FileUnknown".
class CFileFormatNotSupportedError : public CFileError {
public:
    explicit CFileFormatNotSupportedError(const IURI* uri = nullptr);
};

}  // namespace vanto
