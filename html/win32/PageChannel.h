#pragma once

#include <cstdint>
#include <string>

#include "html/ScriptObject.h"
#include "vanto/core/IBase.h"

namespace html::win32 {

// The script message handler through which the page runtime sends the events of the
// program's listeners (messages beginning with "page\n").
inline constexpr const char* kPageMessageHandler = "tarnwellExternal";

// The way to the page a browser shows: runs a script in the page's top document and gives its
// result, a text, at once. The browser window implements it. GUI thread only.
class IPageChannel : public virtual vanto::IBase {
public:
    // False when there is no page, or the script failed.
    virtual bool runScript(const std::string& script, std::string& result) = 0;
    // Keeps the callable for events the page sends under the returned number (see
    // decodePageMessage); it lives as long as the channel.
    virtual std::int64_t addListener(js::Callable callable) = 0;
};

}  // namespace html::win32
