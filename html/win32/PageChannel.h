#pragma once

#include <cstdint>
#include <string>

#include "html/ScriptObject.h"
#include "vanto/core/IBase.h"
#include "vanto/gui/Image.h"

namespace html::win32 {

// The script message handler through which the page runtime sends the events of the
// program's listeners (messages beginning with "page\n").
inline constexpr const char* kPageMessageHandler = "tarnwellExternal";

// The largest side of a page picture, in pixels.
inline constexpr std::int32_t kMaxPagePictureSide = 16384;

// The way to the page a browser shows: runs a script in the page's top document and gives its
// result, a text, at once. The browser window implements it. GUI thread only.
class IPageChannel : public virtual vanto::IBase {
public:
    // False when there is no page, or the script failed.
    virtual bool runScript(const std::string& script, std::string& result) = 0;
    // Keeps the callable for events the page sends under the returned number (see
    // decodePageMessage); it lives as long as the channel.
    virtual std::int64_t addListener(js::Callable callable) = 0;
    // Keeps the program's object for calls of the page's document of that runtime text (see
    // CPageHandle) and gives its number; it lives as long as the channel.
    virtual std::int64_t addProgramObject(const vanto::P<js::Object>& object,
                                          const std::string& document) = 0;
    // The object of the number when it was handed to that document; else empty.
    virtual vanto::P<js::Object> getProgramObject(std::int64_t number,
                                                  const std::string& document) const = 0;
    // A picture of the top document's area of width × height pixels from its top left corner
    // (what lies beyond is not drawn; an area larger than the page shows white there). Empty
    // when there is no page or the engine cannot draw it; vanto::CException naming the size
    // for a side below 1 or above kMaxPagePictureSide, before anything is drawn.
    virtual vanto::P<vanto::gui::IImage> renderPage(std::int32_t width, std::int32_t height) = 0;
};

}  // namespace html::win32
