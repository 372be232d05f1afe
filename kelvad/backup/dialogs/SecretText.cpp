/*
 * Moves a secret out of an edit field as UTF-16 and overwrites string buffers before emptying
 * them.
 */
#include "kelvad/backup/dialogs/SecretText.h"

#include <wx/string.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "miniCrypt/MiniCrypt.h"

namespace backupdialogs {

void wipeText(std::u16string& text) {
    // Overwriting comes before clear, which by itself only resets the length and leaves the
    // characters in memory.
    if (!text.empty()) {
        miniCrypt::cleanse(text.data(), text.size() * sizeof(char16_t));
    }
    text.clear();
}

void wipeText(wxString& text) {
    // The characters are stored in the string's own wide buffer, which is overwritten in place.
    if (!text.empty()) {
        miniCrypt::cleanse(const_cast<wxStringCharType*>(text.wx_str()),
                           text.length() * sizeof(wxStringCharType));
    }
    text.clear();
}

std::u16string readSecret(const wxTextCtrl& edit) {
    wxString value = edit.GetValue();
    std::u16string text;
    // Two units per character is the most UTF-16 needs, so the text never reallocates and leaves
    // no partial copy behind in freed memory.
    text.reserve(value.length() * 2);
    for (const wxUniChar character : value) {
        const std::uint32_t code = character.GetValue();
        // Characters above 0xFFFF become a surrogate pair: 0x1F600 gives 0xD83D, 0xDE00.
        if (code >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
    }
    wipeText(value);
    return text;
}

void wipeEdit(wxTextCtrl& edit) {
    // Unlike SetValue, ChangeValue sends no text event, so change handlers do not run.
    edit.ChangeValue(wxString());
}

}  // namespace backupdialogs
