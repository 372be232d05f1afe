/*
 * Creates page windows hidden, so that none shows before its tab is selected.
 */
#include "kelvad/tabs/TabPage.h"

bool CTabPage::CreateFromTemplate(wxWindow* parent, const wxSize& dialogUnits,
                                  const wxString& title) {
    if (!Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                wxTAB_TRAVERSAL | wxCLIP_CHILDREN)) {
        return false;
    }
    Hide();
    SetLabel(title);
    // Dialog units depend on the window's font, so the conversion has to follow Create.
    SetSize(ConvertDialogToPixels(dialogUnits));
    return OnInitDialog();
}

bool CTasksTabPage::CreatePage(wxWindow* parent) {
    return CreateFromTemplate(parent, wxSize(368, 210), "Tasks");
}
