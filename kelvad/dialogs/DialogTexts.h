#pragma once
// Texts of the common message and folder dialogs: localized by key with the English default at
// the call site, and the conversions between the application's UTF-16 texts and wx strings.

#include <string>

class wxString;

namespace dialogs {

// The text of the key in the current language, the English default when it has none.
std::u16string localized(const char16_t* key, const char16_t* english);
// Every occurrence of the placeholder replaced by the value.
std::u16string replaceAll(std::u16string text, const std::u16string& placeholder,
                          const std::u16string& value);

wxString toWx(const std::u16string& text);
std::u16string fromWx(const wxString& text);

}  // namespace dialogs
