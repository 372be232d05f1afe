#include "kelvad/mainwnd/WizardShortcuts.h"

#include <algorithm>

#include <wx/defs.h>

std::optional<int> mnemonicKey(const wxString& caption) {
    const int amp = caption.Find('&');
    if (amp == wxNOT_FOUND || static_cast<size_t>(amp) + 1 >= caption.length()) {
        return std::nullopt;
    }
    const wxUniChar key = caption[static_cast<size_t>(amp) + 1];
    const wxUniChar upper = key.IsAscii() ? wxUniChar(wxToupper(key)) : key;
    return static_cast<int>(upper.GetValue());
}

std::vector<SWizardShortcut> wizardShortcuts(const std::vector<SWizardCaption>& captions,
                                             int helpCommand) {
    std::vector<SWizardShortcut> shortcuts;
    for (const SWizardCaption& caption : captions) {
        if (const std::optional<int> key = mnemonicKey(caption.caption)) {
            shortcuts.push_back({wxACCEL_ALT, *key, caption.command});
        }
    }
    shortcuts.push_back({wxACCEL_NORMAL, WXK_F1, helpCommand});
    return shortcuts;
}

wxAcceleratorTable makeAcceleratorTable(const std::vector<SWizardShortcut>& shortcuts) {
    std::vector<wxAcceleratorEntry> entries;
    entries.reserve(shortcuts.size());
    for (const SWizardShortcut& shortcut : shortcuts) {
        entries.emplace_back(shortcut.flags, shortcut.keyCode, shortcut.command);
    }
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

std::vector<SWizardShortcut> editShortcuts(std::vector<SWizardShortcut> shortcuts, int key,
                                           int flags, int command) {
    const auto found =
        std::find_if(shortcuts.begin(), shortcuts.end(),
                     [command](const SWizardShortcut& entry) { return entry.command == command; });
    if (found != shortcuts.end()) {
        if (key == -1) {
            shortcuts.erase(found);
        } else {
            found->flags = flags;
            found->keyCode = key;
        }
    } else if (key != -1) {
        shortcuts.push_back({flags, key, command});
    }
    return shortcuts;
}
