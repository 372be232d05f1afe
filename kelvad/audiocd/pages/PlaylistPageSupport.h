#pragma once
// Small helpers of the audio-CD page's files: texts between the model's UTF-16 and wx.

#include <string>

#include <wx/string.h>

#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace playlistpage {

inline wxString wx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}
inline std::u16string u16(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

}  // namespace playlistpage
