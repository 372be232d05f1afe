#include "kelvad/taskpages/PlaySoundAfterBurning.h"

#include <wx/toplevel.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/PlaySoundAfterBurnDlg.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

wxString expanded(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(app.ExpandString(
        wxutil::fromWxString(lookupOptionText(vanto::String(key), vanto::String(english)))));
}

}  // namespace

CPlaySoundAfterBurningToggleCtrl::CPlaySoundAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind)
    : CPlaySoundAfterBurningToggleCtrl(app, provider, backgroundKind, &app) {}

CPlaySoundAfterBurningToggleCtrl::CPlaySoundAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    IGlobalOptionsProvider* options)
    : COptionsToggleButtonCtrl(
          app, provider, backgroundKind,
          expanded(app, u"COptionsDlg.PlaySoundAfterBurn.Title", u"Sound after burning"),
          expanded(app, u"COptionsDlg.PlaySoundAfterBurn", u"Play a sound when burning completed:"),
          "icon_play_sound_after_burn"),
      m_source(options) {}

bool CPlaySoundAfterBurningToggleCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id,
                                              std::int32_t discType, const TiXmlDocument* skin,
                                              const COptionsToggleButtonCtrl* first) {
    if (!COptionsToggleButtonCtrl::Create(rect, parent, id, discType, skin, first)) {
        return false;
    }
    m_options = m_source;
    if (m_options == nullptr) {
        SetCheck(false);
        Enable(false);
        return false;
    }
    m_play = false;
    m_path.clear();
    vanto::String path(u"");
    m_play = m_options->GetSoundAfterBurn(path);
    m_path = path.isNull() ? std::u16string() : path.toStdU16String();
    SetCheck(m_play);
    return true;
}

void CPlaySoundAfterBurningToggleCtrl::OnClicked() {
    if (!IsCreated()) {
        return;
    }
    m_play = GetCheck();
    if (m_play) {
        CPlaySoundAfterBurnDlg dialog(App(), wxGetTopLevelParent(this), m_path);
        if (dialog.ShowModal() == wxID_OK && !dialog.GetPath().empty()) {
            m_path = dialog.GetPath();
        } else {
            m_play = false;
            SetCheck(false);
        }
    }
    if (m_options != nullptr) {
        m_options->SetSoundAfterBurn(m_play, vanto::String::copyOf(m_path.c_str()));
    }
}
