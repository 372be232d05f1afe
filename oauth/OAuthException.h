#pragma once

#include "vanto/core/Exception.h"

namespace oauth {

// A failed OAuth 1.0a login. Title "oauth.exception", or "oauth.exception." and the problem
// code the service answered. Texts never carry a token, a secret or a signed URL.
class COAuthException : public vanto::CException {
public:
    explicit COAuthException(const vanto::String& message,
                             const vanto::String& title = "oauth.exception")
        : CException(message, title) {}
};

// Raises COAuthException when a reply or a reached address reports a problem: its
// "oauth_problem" (with the known problems' texts, compared without regard to case), or the
// non-empty "error" of a JSON object. Nothing for an empty text.
void checkProblem(const std::string& text);

}  // namespace oauth
