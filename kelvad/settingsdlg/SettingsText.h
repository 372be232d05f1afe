#pragma once
// Texts of the general settings window as wx strings.

#include <wx/string.h>

#include "kelvad/dialogs/DialogTexts.h"

namespace settingsdlg {

// The text of the key in the current language, the English default when it has none.
inline wxString text(const char16_t* key, const char16_t* english) {
    return dialogs::toWx(dialogs::localized(key, english));
}

}  // namespace settingsdlg
