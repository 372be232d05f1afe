#include "vanto/core/Errors.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

String uriText(const IURI* uri) {
    return uri ? uri->toString() : String("<uri unknown>");
}

}  // namespace

CURIError::CURIError(const String& message, const IURI* uri) : CError(message, String(null)) {
    if (!message.isNull()) {
        setMessage(message.replaceAll(String("%URI%"), uriText(uri)));
        if (uri) {
            m_uri = uri->clone();
        }
    }
}

CFileError::CFileError(const String& message, const IURI* uri) : CURIError(message, uri) {
    setTitle(String("FileError"));
}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeId)
    : CError(String("Invalid volume id: ") + volumeId, String("Invalid Volume ID Error")) {}

CURITypeNotSupportedError::CURITypeNotSupportedError(const IURI* uri)
    : CURIError(String(null), uri) {
    if (uri) {
        setMessage(lookupText(String("vanto.CURITypeNotSupportedError.Desc"),
                              String("This type of URI ('%URI%') is not supported."))
                       .replaceAll(String("%URI%"), uri->toString()));
    } else {
        setMessage(lookupText(String("vanto.CURITypeNotSupportedError.GeneralDesc"),
                              String("This type URI is not supported.")));
    }
}

}  // namespace vanto
