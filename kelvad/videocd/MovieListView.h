#pragma once
// Small helpers of the video-CD page's window: keyed texts as wx strings, the conversions
// between the page's UTF-16 texts and wx, the template's margin and the application's number
// format. GUI thread.

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "kelvad/videocd/MovieListTexts.h"

class CKelvadApp;
class wxWindow;

namespace movielistview {

// The template's left margin in dialog units, as the other compilation pages keep it.
inline constexpr int kMargin = 7;

wxString localized(const char16_t* key, const char16_t* english);
wxString toWx(const std::u16string& text);
std::u16string fromWx(const wxString& text);
// A length at 96 dpi in the window's pixels.
int dpiScale(const wxWindow& window, int value);
// The application's digit grouping.
movielist::NumberFormat numberFormat(CKelvadApp& app);
// The text with the application's placeholders (%CONTENTTYPE%, %MEDIUMTYPE%...) expanded.
std::u16string expanded(CKelvadApp& app, const std::u16string& text);
// The default capacity of the disc type in 2048-byte sectors; 0 when the engine does not
// write the type.
std::int64_t discTypeCapacity(const CKelvadApp& app, std::int32_t discType);
// The bytes already on the disc that the project continues; 0 when it continues none.
std::int64_t importedSessionSize(const CKelvadApp& app);

}  // namespace movielistview
