/*
 * Converts texts between UTF-16, wx and the application's string type, and asks the application
 * object for number formats, expanded placeholders and disc sizes.
 */
#include "kelvad/videocd/MovieListView.h"

#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "wxutil/WxText.h"

namespace movielistview {

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

int dpiScale(const wxWindow& window, int value) {
    return window.FromDIP(value);
}

// The returned function keeps a reference to app, so app must outlive each copy of it.
movielist::NumberFormat numberFormat(CKelvadApp& app) {
    return [&app](std::int64_t value) { return app.FormatNumber(value).toStdU16String(); };
}

std::u16string expanded(CKelvadApp& app, const std::u16string& text) {
    return app.ExpandString(vanto::String::copyOf(text.c_str())).toStdU16String();
}

std::int64_t discTypeCapacity(const CKelvadApp& app, std::int32_t discType) {
    // Without a size hint the engine answers the type's default capacity.
    return app.GetMaximumDiscCapacitySectors(discType, -1);
}

// Bytes here, unlike the sectors of discTypeCapacity; CMovieListDlg::SetupSizeScale shifts them
// down to megabytes.
std::int64_t importedSessionSize(const CKelvadApp& app) {
    return app.IsProjectBasedOnDisc() ? app.GetPreviousSessionsSize() : 0;
}

}  // namespace movielistview
