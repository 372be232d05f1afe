/*
 * Builds the mode page once, in the constructor; a click on either button then reaches the virtual
 * onModeButtonClicked through forwardClick until the destructor unbinds it.
 */
#include "backupsyncerlib/SelectModePanelBase.h"

#include <wx/settings.h>

namespace backupsyncerlib {

CSelectModePanelBase::CSelectModePanelBase(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                           const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name) {
    auto* const mainSizer = new wxBoxSizer(wxVERTICAL);
    // This spacer and the equal one added last share the spare height half and half, while the
    // inner panel, with proportion 0, keeps the height fitted to its buttons.
    mainSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_innerPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    m_innerPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_buttonSizer = new wxBoxSizer(wxVERTICAL);
    m_newBackupButton = new CSelectModeButton(m_innerPanel, kNewBackupId, "New Backup");
    m_buttonSizer->Add(m_newBackupButton, 1, wxEXPAND | wxALL, 5);
    m_updateBackupButton = new CSelectModeButton(m_innerPanel, kUpdateBackupId, "Update Backup");
    m_buttonSizer->Add(m_updateBackupButton, 1, wxEXPAND | wxALL, 5);
    m_innerPanel->SetSizer(m_buttonSizer);
    m_innerPanel->Layout();
    m_buttonSizer->Fit(m_innerPanel);
    mainSizer->Add(m_innerPanel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    mainSizer->Add(0, 0, 1, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();
    m_newBackupButton->Bind(wxEVT_BUTTON, &CSelectModePanelBase::forwardClick, this);
    m_updateBackupButton->Bind(wxEVT_BUTTON, &CSelectModePanelBase::forwardClick, this);
}

// Each Unbind repeats the event, method and object given to Bind, or it would match nothing. The
// buttons still exist here, as wxWindow destroys its children later, in its own destructor.
CSelectModePanelBase::~CSelectModePanelBase() {
    m_newBackupButton->Unbind(wxEVT_BUTTON, &CSelectModePanelBase::forwardClick, this);
    m_updateBackupButton->Unbind(wxEVT_BUTTON, &CSelectModePanelBase::forwardClick, this);
}

}  // namespace backupsyncerlib
