#include "vanto/core/URIFormatError.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {

CURIFormatError::CURIFormatError(const IURI* uri) : CURIError(String(null), uri) {
    if (uri) {
        setMessage(lookupText(String("vanto.CURIFormatError.Desc"),
                              String("The URI ('%URI%') has an invalid format."))
                       .replaceAll(String("%URI%"), uri->toString()));
    } else {
        setMessage(lookupText(String("vanto.CURIFormatError.GeneralDesc"),
                              String("The URI has an invalid format.")));
    }
}

}  // namespace vanto
