#include "curl/CurlError.h"

namespace curl {

CCurlError::CCurlError(const vanto::String& message) : vanto::CError(message, "Curl error") {}

vanto::P<vanto::CException> CCurlError::clone() const {
    return vanto::newObject<CCurlError>(getMessage());
}

}  // namespace curl
