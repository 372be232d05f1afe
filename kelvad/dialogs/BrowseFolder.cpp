/*
 * Shows a folder dialog modally and keeps the folder chosen in it. The selection, status and
 * OK-button setters reach the dialog through m_dialog, so they do nothing unless Browse is
 * running.
 */
#include "kelvad/dialogs/BrowseFolder.h"

#include "kelvad/dialogs/BrowseFolderDialog.h"
#include "kelvad/dialogs/FolderRules.h"
#include "kelvad/dialogs/FreeSpace.h"

int CBrowseFolder::Browse(wxWindow* owner) {
    CBrowseFolderDialog dialog(owner, m_title, m_flags, *this);
    // Set before ShowModal so that calls made while the dialog is up reach it, and cleared
    // afterwards because the dialog dies with this stack frame.
    m_dialog = &dialog;
    const int result = dialog.ShowModal();
    const SBrowseItem chosen = dialog.GetChosenItem();
    m_dialog = nullptr;
    if (result != wxID_OK) {
        return kBrowseCancelled;
    }
    // An item without a path leaves its display name here, so m_path need not be a path;
    // cancelling keeps the earlier value.
    m_path = chosen.path.empty() ? chosen.displayName : chosen.path;
    return kBrowseChosen;
}

void CBrowseFolder::OnInitialized() {
    SetSelection(m_path);
}

void CBrowseFolder::OnSelChanged(const SBrowseItem& item) {
    EnableOk(canChooseBrowseItem(item.path));
}

void CBrowseFolder::SetSelection(const std::u16string& folder) {
    if (m_dialog != nullptr) {
        m_dialog->SelectPath(longFormOfFolder(folder));
    }
}

void CBrowseFolder::SetStatusText(const std::u16string& text) {
    if (m_dialog != nullptr) {
        m_dialog->SetStatusText(text);
    }
}

void CBrowseFolder::EnableOk(bool enable) {
    if (m_dialog != nullptr) {
        m_dialog->EnableOk(enable);
    }
}

std::u16string CBrowseFolder::FreeSpaceText(const std::u16string& folder) {
    return freeSpaceTextOfBytes(GetFreeBytes(folder));
}

std::int64_t CBrowseFolder::GetFreeBytes(const std::u16string& folder) {
    return freeBytesOfFolder(folder);
}
