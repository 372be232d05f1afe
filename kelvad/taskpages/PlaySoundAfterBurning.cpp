/*
 * Ties a check box to a flag and a sound file kept in the options provider. ReadState loads both;
 * a click takes the new check state, asks for a file when it was switched on, and writes both back
 * if there is a provider.
 */
#include "kelvad/taskpages/PlaySoundAfterBurning.h"

#include <wx/toplevel.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/PlaySoundAfterBurnDlg.h"

namespace {

constexpr CAfterBurningToggleCtrl::STexts kTexts{
    u"COptionsDlg.PlaySoundAfterBurn.Title", u"Sound after burning",
    u"COptionsDlg.PlaySoundAfterBurn", u"Play a sound when burning completed:",
    "icon_play_sound_after_burn"};

}  // namespace

CPlaySoundAfterBurningToggleCtrl::CPlaySoundAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind)
    : CPlaySoundAfterBurningToggleCtrl(app, provider, backgroundKind, &app) {}

CPlaySoundAfterBurningToggleCtrl::CPlaySoundAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    IGlobalOptionsProvider* options)
    : CAfterBurningToggleCtrl(app, provider, backgroundKind, kTexts, options) {}

void CPlaySoundAfterBurningToggleCtrl::ReadState(IGlobalOptionsProvider& options) {
    vanto::String path(u"");
    m_play = options.GetSoundAfterBurn(path);
    // A null string becomes an empty path here, so the dialog can take m_path as it is.
    m_path = path.isNull() ? std::u16string() : path.toStdU16String();
    SetCheck(m_play);
}

void CPlaySoundAfterBurningToggleCtrl::OnClicked() {
    if (!IsCreated()) {
        return;
    }
    m_play = GetCheck();
    if (m_play) {
        CPlaySoundAfterBurnDlg dialog(App(), wxGetTopLevelParent(this), m_path);
        // m_path changes only on OK with a file. Otherwise the check is taken back but the old
        // path is kept and stored, and the next switching on offers it again.
        if (dialog.ShowModal() == wxID_OK && !dialog.GetPath().empty()) {
            m_path = dialog.GetPath();
        } else {
            m_play = false;
            SetCheck(false);
        }
    }
    if (Options() != nullptr) {
        Options()->SetSoundAfterBurn(m_play, vanto::String::copyOf(m_path.c_str()));
    }
}
