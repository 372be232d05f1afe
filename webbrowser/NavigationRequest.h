#pragma once

#include <map>
#include <string>

#include "vanto/core/String.h"

namespace webbrowser {

// Header names to values, in the framework's text order.
using THeaders = std::map<vanto::String, vanto::String>;

// The body of a form post: name=value pairs in the map's order joined by "&", each text in
// UTF-8 with every byte but ASCII letters, digits, "-", ".", "_" and "~" as "%XX".
std::string formBody(const std::map<vanto::String, vanto::String>& fields);

// The headers a navigation sends: the user agent, "Content-Type" of a form post when there are
// fields, then the caller's headers, which replace entries of the same name.
THeaders requestHeaders(const vanto::String& userAgent, bool posts, const THeaders& extra);
// The headers as lines "Name: value", each ended by "\r\n".
std::string headerBlock(const THeaders& headers);

}  // namespace webbrowser
