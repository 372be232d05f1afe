#pragma once
// Wiping the texts a password passes through: the characters are overwritten before the text
// is emptied, so that the memory it leaves holds no copy. Any thread.

#include <string>

class wxString;
class wxTextCtrl;

namespace backupdialogs {

void wipeText(std::u16string& text);
void wipeText(wxString& text);
// The edit's text as UTF-16, converted here so that no buffer of a conversion keeps a copy;
// the toolkit's copy it came through is wiped.
std::u16string readSecret(const wxTextCtrl& edit);
// Empties the edit; the toolkit's own buffer overwrites the characters it drops.
void wipeEdit(wxTextCtrl& edit);

}  // namespace backupdialogs
