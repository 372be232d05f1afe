#pragma once

#include "vanto/core/Exception.h"

namespace oauth2 {

// A failed OAuth 2 login. Title "oauth2.exception", or "oauth2.exception." and the error code
// the service answered. Texts never carry a token, a secret or a URL of the login.
class COAuthException : public vanto::CException {
public:
    explicit COAuthException(const vanto::String& message,
                             const vanto::String& title = "oauth2.exception")
        : CException(message, title) {}
};

}  // namespace oauth2
