#pragma once
// The first page of the mobile-device backup wizard: a new backup or the update of one.

#include "backupsyncerlib/SelectModePanelBase.h"
#include "backupsyncerlib/WizardPage.h"

namespace backupsyncerlib {

// The mode page. A click on a mode button stores the mode (1 new backup, 2 update) and asks
// the host to go on; the host reads the mode to choose the following pages. It has no
// configuration. Owned by its parent window; GUI thread only.
class CSelectModePanel : public TWizardPage<CSelectModePanelBase> {
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModeNew = 1;
    static constexpr int kModeUpdate = 2;

    explicit CSelectModePanel(wxWindow* parent);

    void onPageEntered() override;
    int getMode() const { return m_mode; }

protected:
    void onModeButtonClicked(wxCommandEvent& event) override;

private:
    void setUpButton(CSelectModeButton& button, const char* prefix, const wxSize& minimum);

    int m_mode = kModeNone;
};

}  // namespace backupsyncerlib
