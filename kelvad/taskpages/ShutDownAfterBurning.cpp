#include "kelvad/taskpages/ShutDownAfterBurning.h"

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

wxString expanded(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(app.ExpandString(
        wxutil::fromWxString(lookupOptionText(vanto::String(key), vanto::String(english)))));
}

}  // namespace

CShutDownAfterBurningToggleCtrl::CShutDownAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind)
    : CShutDownAfterBurningToggleCtrl(app, provider, backgroundKind, &app) {}

CShutDownAfterBurningToggleCtrl::CShutDownAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    IGlobalOptionsProvider* options)
    : COptionsToggleButtonCtrl(app, provider, backgroundKind,
                               expanded(app, u"COptionsDlg.ShutDownAfterBurn.Title", u"Shut down"),
                               expanded(app, u"COptionsDlg.ShutDownAfterBurn",
                                        u"Shut down the computer when burning completed"),
                               "icon_shutdown_after_burn"),
      m_source(options) {}

bool CShutDownAfterBurningToggleCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id,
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
    SetCheck(m_options->GetShutDownAfterBurn());
    return true;
}

void CShutDownAfterBurningToggleCtrl::OnClicked() {
    if (IsCreated() && m_options != nullptr) {
        m_options->SetShutDownAfterBurn(GetCheck());
    }
}
