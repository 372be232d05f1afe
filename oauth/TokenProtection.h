#pragma once

#include <optional>

#include "vanto/core/String.h"

namespace oauth {

// A token as stored: Base64 of its UTF-8 bytes encrypted for the current user.
vanto::String protectToken(const vanto::String& token);
// The token, or nothing when the stored text is empty or does not decrypt for this user.
std::optional<vanto::String> unprotectToken(const vanto::String& stored);

}  // namespace oauth
