#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"

namespace oauth {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// name=value pairs joined with "&", names and values unescaped, in their order; pieces
// without "=" have an empty value.
Parameters parseParameters(const std::string& text);
// The value of the first pair of that name, or "".
std::string parameterValue(const Parameters& parameters, const std::string& name);
// The address a login browser reached, parsed; null when it is no URI (the error's text would
// carry the address, which may hold a token).
vanto::P<vanto::IURI> parseReachedURL(const vanto::String& url);
// A query value: everything but the unreserved characters %-escaped.
std::string escapeQueryValue(const vanto::String& value);
// The token store of one service under the user's registry:
// "HKEY_CURRENT_USER/Software/Quilmont/common/" + the store GUID + "/" + the store name.
vanto::P<vanto::IValueStore> openTokenStore(const char* storeGUID, const vanto::String& storeName);

}  // namespace oauth
