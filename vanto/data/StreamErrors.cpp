#include "vanto/data/StreamErrors.h"

namespace vanto {

CStreamError::CStreamError(const String& message, const IURI* uri) : CURIError(message, uri) {}

CEndOfStreamError::CEndOfStreamError(const IURI* uri)
    : CStreamError(uri ? String("") : String("Unexpected end of data stream."), uri) {
    if (uri) {
        // Set after the base is built, so that a "%URI%" inside the URI's own text stays.
        setMessage(String("Unexpected end of data stream (uri: '") + uri->toString() +
                   String("')."));
    }
}

CStreamClosedError::CStreamClosedError() : CStreamError(String("The stream has been closed.")) {}

}  // namespace vanto
