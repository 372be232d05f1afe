/*
 * Dresses the two mode buttons with the skin's pictures and turns a click into a stored mode. The
 * constructor needs the application object with its skin manager, and sets pictures, labels and
 * colours before it lays out and fits the page. After a click the host is told to update its
 * buttons and can read the mode through getMode.
 */
#include "backupsyncerlib/SelectModePanel.h"

#include <array>

#include "backupsyncerlib/App.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace backupsyncerlib {
namespace {

// The fixed borders of the button faces, which keep their size when a face is stretched: the
// picture's corner radius, and on the left the place of its symbol.
const wxPoint kFaceLeftTop(76, 10);
const wxPoint kFaceRightBottom(10, 10);

}  // namespace

CSelectModePanel::CSelectModePanel(wxWindow* parent)
    : TWizardPage(nullptr, parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                  wxTAB_TRAVERSAL | wxNO_BORDER) {
    const vanto::P<CApp>& app = getApp();
    // This one picture sets the minimum size of both buttons, so they match. If it can't be
    // loaded, the minimum is 0 by 0.
    const wxBitmap normal = app->getSkinManager()->getBitmap("new_backup_button_normal.png");
    const wxSize minimum(wxutil::dpiScale(normal.IsOk() ? normal.GetWidth() : 0),
                         wxutil::dpiScale(normal.IsOk() ? normal.GetHeight() : 0));
    setUpButton(*m_newBackupButton, "new_backup", minimum);
    m_newBackupButton->setLabel(
        kStateNormal,
        wxutil::lookupWxText(u"backupsyncerlib.CSelectModePanel.ButtonLabel.NewBackup",
                             u"Create a new backup"));
    setUpButton(*m_updateBackupButton, "update_backup", minimum);
    m_updateBackupButton->setLabel(
        kStateNormal,
        wxutil::lookupWxText(u"backupsyncerlib.CSelectModePanel.ButtonLabel.UpdateBackup",
                             u"Update an existing backup"));
    if (app->getSkinProvider()) {
        const wxColour background = app->getSkinManager()->getProviderColour(2);
        m_newBackupButton->SetBackgroundColour(background);
        m_updateBackupButton->SetBackgroundColour(background);
    }
    app->skinNativeControl(m_newBackupButton);
    app->skinNativeControl(m_updateBackupButton);
    app->applySkin(this);
    // Comes last because Fit takes the page's size from the minimum sizes and labels set above.
    Layout();
    Fit();
}

void CSelectModePanel::setUpButton(CSelectModeButton& button, const char* prefix,
                                   const wxSize& minimum) {
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    constexpr std::array<std::pair<int, const char*>, 4> kFaces{{{kStateNormal, "normal"},
                                                                 {kStateHover, "hover"},
                                                                 {kStatePressed, "down"},
                                                                 {kStateDisabled, "disabled"}}};
    // The file name is built from both parts: "update_backup" and "down" give
    // "update_backup_button_down.png". A picture that fails to load is skipped, and no image is
    // set for that state.
    for (const auto& [state, suffix] : kFaces) {
        const wxBitmap face = skin->getBitmap(wxString::Format("%s_button_%s.png", prefix, suffix));
        if (face.IsOk()) {
            button.setBackgroundImage(state, new wxBitmap(face), true, kFaceLeftTop,
                                      kFaceRightBottom);
        }
    }
    button.SetMinSize(minimum);
}

void CSelectModePanel::onPageEntered() {
    m_active = true;
    m_buttonSizer->Layout();
    m_innerPanel->Refresh();
}

void CSelectModePanel::onModeButtonClicked(wxCommandEvent& event) {
    // Any id other than kNewBackupId counts as an update. The mode is stored before the host is
    // called, so the host already sees the new value; entering the page again does not reset it.
    m_mode = event.GetId() == kNewBackupId ? kModeNew : kModeUpdate;
    if (m_wizard != nullptr) {
        m_wizard->updateButtons();
    }
}

}  // namespace backupsyncerlib
