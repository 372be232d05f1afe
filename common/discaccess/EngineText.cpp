/*
 * Converts text between wxString and the engine's UTF-16, going through vanto::String in both
 * directions; neither function keeps any state.
 */
#include "common/discaccess/PelkEntryPoints.h"

#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace common::anvil::wx {

wxString fromEngineText(const char16_t* text) {
    if (text == nullptr) {
        return {};
    }
    return wxutil::toWxString(vanto::String::copyOf(text));
}

std::u16string toEngineText(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

}  // namespace common::anvil::wx
