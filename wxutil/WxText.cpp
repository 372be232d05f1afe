/*
 * Converts between framework strings and wx strings, using UTF-16 on the way in and UTF-8 on the
 * way out. The standard-string overloads and the lookups go through the same two conversions, so a
 * change to either reaches them too.
 */
#include "wxutil/WxText.h"

#include <string>

#include "vanto/core/StringLocalizer.h"

namespace wxutil {

void lookupWxText(wxString& out, const vanto::String& key, const vanto::String& defaultText) {
    out = toWxString(vanto::lookupText(key, defaultText));
}

wxString lookupWxText(const char16_t* key, const char16_t* defaultText) {
    return toWxString(vanto::lookupText(vanto::String(key), vanto::String(defaultText)));
}

wxString toWxString(const vanto::String& text) {
    if (text.isNull()) {
        return wxString();
    }
    std::u16string units = text.toStdU16String();
    if (const std::size_t nul = units.find(u'\0'); nul != std::u16string::npos) {
        units.resize(nul);
    }
    const wxMBConvUTF16 utf16;
    // The converter works on bytes, so the length is given in bytes, not units: three units are
    // passed as 6.
    return wxString(reinterpret_cast<const char*>(units.c_str()), utf16,
                    units.size() * sizeof(char16_t));
}

vanto::String fromWxString(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return vanto::String::fromUTF8(utf8.data(), static_cast<std::int32_t>(utf8.length()));
}

wxString toWxString(const std::u16string& text) {
    return toWxString(vanto::String::copyOf(text.c_str()));
}

std::u16string toU16String(const wxString& text) {
    return fromWxString(text).toStdU16String();
}

}  // namespace wxutil
