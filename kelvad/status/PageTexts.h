#pragma once
// Texts of the one-step status pages and the image options page: looked up by key with their
// English default, and the same with the application's placeholders expanded. GUI thread.

#include <string>

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "wxutil/WxText.h"

namespace pagetexts {

// A framework text holding its own copy of the characters.
inline vanto::String str(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

inline wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

inline wxString expanded(CKelvadApp& app, const wxString& text) {
    return wxutil::toWxString(app.ExpandString(wxutil::fromWxString(text)));
}

inline wxString expanded(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return expanded(app, localized(key, english));
}

}  // namespace pagetexts
