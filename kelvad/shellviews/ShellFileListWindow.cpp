/*
 * Supplies the virtual list control with its rows by asking the owning wrapper for each text and
 * image as the control draws them; after Disown the rows are blank.
 */
#include "kelvad/shellviews/ShellFileListWindow.h"

#include "kelvad/shellviews/ShellFileList.h"
#include "vanto/gui/win32/WxConversions.h"

CShellFileListWindow::CShellFileListWindow(CShellFileList& owner, wxWindow* parent, int id,
                                           const wxRect& rect)
    : wxListCtrl(parent, id, rect.GetPosition(), rect.GetSize(),
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_THEME),
      m_owner(&owner) {}

wxWindow* CShellFileListWindow::GetMainWindow() const {
    for (wxWindow* child : GetChildren()) {
        if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
            return child;
        }
    }
    // A native list control has no such inner child and takes the input itself; the cast is needed
    // because the method is const.
    return const_cast<CShellFileListWindow*>(this);
}

wxString CShellFileListWindow::OnGetItemText(long item, long column) const {
    if (m_owner == nullptr) {
        return {};
    }
    const std::u16string text = m_owner->CellText(item, column);
    return vanto::gui::win32::toWxString(
        vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
}

int CShellFileListWindow::OnGetItemImage(long item) const {
    return m_owner != nullptr ? m_owner->RowImage(item) : -1;
}
