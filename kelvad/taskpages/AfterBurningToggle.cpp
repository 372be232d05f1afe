/*
 * Gives after-write toggles their texts before the base button is built and binds them to the
 * options only once the window exists. Control passes from the base Create to the subclass's
 * ReadState, which runs last and so can already set the check of a finished window.
 */
#include "kelvad/taskpages/AfterBurningToggle.h"

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

// Expansion runs on whatever text the lookup returns, so variables in it are replaced before the
// base class ever sees the text.
wxString expanded(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(app.ExpandString(
        wxutil::fromWxString(lookupOptionText(vanto::String(key), vanto::String(english)))));
}

}  // namespace

CAfterBurningToggleCtrl::CAfterBurningToggleCtrl(CKelvadApp& app,
                                                 IMasterBackgroundProvider* provider,
                                                 std::int32_t backgroundKind, const STexts& texts,
                                                 IGlobalOptionsProvider* options)
    : COptionsToggleButtonCtrl(
          app, provider, backgroundKind, expanded(app, texts.titleKey, texts.title),
          expanded(app, texts.descriptionKey, texts.description), texts.iconName),
      m_source(options) {}

bool CAfterBurningToggleCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id,
                                     std::int32_t discType, const TiXmlDocument* skin,
                                     const COptionsToggleButtonCtrl* first) {
    if (!COptionsToggleButtonCtrl::Create(rect, parent, id, discType, skin, first)) {
        return false;
    }
    // On a first Create, Options() is still null while the base Create runs, and it stays null if
    // that fails.
    m_options = m_source;
    if (m_options == nullptr) {
        SetCheck(false);
        Enable(false);
        return false;
    }
    ReadState(*m_options);
    return true;
}
