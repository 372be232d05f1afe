#include "kelvad/dialogs/DialogTexts.h"

#include <wx/string.h>

#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"

namespace dialogs {

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string replaceAll(std::u16string text, const std::u16string& placeholder,
                          const std::u16string& value) {
    if (placeholder.empty()) {
        return text;
    }
    for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

wxString toWx(const std::u16string& text) {
    return vanto::gui::win32::toWxString(
        vanto::String(text.data(), static_cast<std::int32_t>(text.size())));
}

std::u16string fromWx(const wxString& text) {
    return vanto::gui::win32::fromWxString(text).toStdU16String();
}

}  // namespace dialogs
