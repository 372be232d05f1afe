#pragma once
// The keyboard shortcuts of the wizard buttons: Alt and the mnemonic letter of each caption
// (the character after its first "&"), and F1 for Help. Plain data, so that the table is tested
// without a display.

#include <optional>
#include <vector>

#include <wx/accel.h>
#include <wx/string.h>

struct SWizardShortcut {
    int flags = wxACCEL_NORMAL;
    int keyCode = 0;
    int command = 0;

    bool operator==(const SWizardShortcut&) const = default;
};

// The key of a caption's mnemonic: the character after the first "&", a letter as its upper
// case (key codes of letters are upper case, so Alt and the letter in either case reach it);
// none when the caption has no "&" or ends with it.
std::optional<int> mnemonicKey(const wxString& caption);

struct SWizardCaption {
    wxString caption;
    int command = 0;
};

// Alt+mnemonic for every caption that has one, in the order given, then F1 for the help
// command.
std::vector<SWizardShortcut> wizardShortcuts(const std::vector<SWizardCaption>& captions,
                                             int helpCommand);

// The table with one command's entry edited: key -1 removes the command's first entry (the
// others keep their order); another key replaces that entry's flags and key, or is appended
// when the command has no entry.
std::vector<SWizardShortcut> editShortcuts(std::vector<SWizardShortcut> shortcuts, int key,
                                           int flags, int command);

wxAcceleratorTable makeAcceleratorTable(const std::vector<SWizardShortcut>& shortcuts);
