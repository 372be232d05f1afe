#pragma once
// Small helpers of the select-tracks page's files: its localised texts and the conversions
// between the rip context's UTF-16 texts and wx.

#include <string>

#include <wx/string.h>

#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace selecttracks {

inline wxString wx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}
inline std::u16string u16(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}
// The localised text of the key, English default.
inline std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}
inline wxString wxText(const char16_t* key, const char16_t* english) {
    return wx(text(key, english));
}
// The text with every occurrence of the placeholder replaced.
inline std::u16string replaced(std::u16string text, const std::u16string& placeholder,
                               const std::u16string& value) {
    for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}
inline std::u16string number(long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace selecttracks
