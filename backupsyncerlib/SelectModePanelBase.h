#pragma once
// The layout of the wizard's mode page: two large buttons centred in the page.

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "backupsyncerlib/WizardControls.h"

namespace backupsyncerlib {

// The mode page's windows: innerPanel with the two buttons (ids 1000 new, 1001 update) in
// buttonSizer, centred between two stretching spacers. Both buttons' clicks go to
// onModeButtonClicked, which by default lets the event go on. Owned by its parent window; GUI
// thread only.
class CSelectModePanelBase : public wxPanel {
public:
    static constexpr int kNewBackupId = 1000;
    static constexpr int kUpdateBackupId = 1001;

    explicit CSelectModePanelBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxPoint& position = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                                  const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CSelectModePanelBase() override;

    CSelectModeButton* getNewBackupButton() const { return m_newBackupButton; }
    CSelectModeButton* getUpdateBackupButton() const { return m_updateBackupButton; }

protected:
    virtual void onModeButtonClicked(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_innerPanel = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    CSelectModeButton* m_newBackupButton = nullptr;
    CSelectModeButton* m_updateBackupButton = nullptr;

private:
    void forwardClick(wxCommandEvent& event) { onModeButtonClicked(event); }
};

}  // namespace backupsyncerlib
