#include "vanto/data/FileFormatError.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {

CFileFormatNotSupportedError::CFileFormatNotSupportedError(const IURI* uri)
    : CFileError(String(""), uri) {
    // The message is set after the base is built, so that no "%URI%" of the URI's text is
    // replaced once more.
    if (uri) {
        setMessage(lookupText(String("vanto.CFileFormatNotSupportedError.Desc"),
                              String("The format of file '%FILE%' is not supported."))
                       .replaceAll(String("%FILE%"), uri->toString()));
    } else {
        setMessage(lookupText(String("vanto.CFileFormatNotSupportedError.Desc.FileUnknown"),
                              String("The file format is not supported.")));
    }
    setTitle(String("FileFormatNotSupportedError"));
}

}  // namespace vanto
