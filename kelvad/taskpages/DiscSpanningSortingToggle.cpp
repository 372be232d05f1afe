/*
 * Shows the folder splitting mode of the disc spanning manager as a toggle and writes clicks back
 * to it. The manager holds the mode; its flags are read afresh in Create and on each click, so the
 * toggle keeps no copy that could go stale. Once a part has been made, the mode can be seen but
 * not changed.
 */
#include "kelvad/taskpages/DiscSpanningSortingToggle.h"

#include <memory>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/OptionChangedListener.h"
#include "vanto/core/String.h"

namespace {

wxString title() {
    return lookupOptionText(vanto::String(u"COptionsDlg.CDiscSpanningSortingToggleCtrl.Title"),
                            vanto::String(u"Folder splitting"));
}

wxString description() {
    return lookupOptionText(vanto::String(u"COptionsDlg.CDiscSpanningSortingToggleCtrl.Text"),
                            vanto::String(u"Enable folder splitting (minimizes disc usage)"));
}

}  // namespace

// The cast gives null when the application has no manager or one without this interface, and
// Create then fails. Only a plain pointer is kept, so the manager must outlive the toggle.
CDiscSpanningSortingToggleCtrl::CDiscSpanningSortingToggleCtrl(CKelvadApp& app,
                                                               IMasterBackgroundProvider* provider,
                                                               std::int32_t backgroundKind)
    : CDiscSpanningSortingToggleCtrl(
          app, provider, backgroundKind,
          dynamic_cast<IDiscSpanningManager*>(app.GetDiscSpanningManager().get()), nullptr) {}

CDiscSpanningSortingToggleCtrl::CDiscSpanningSortingToggleCtrl(CKelvadApp& app,
                                                               IMasterBackgroundProvider* provider,
                                                               std::int32_t backgroundKind,
                                                               IDiscSpanningManager* manager,
                                                               IOptionChangedListener* listener)
    : COptionsToggleButtonCtrl(app, provider, backgroundKind, title(), description(), kIconName),
      m_manager(manager),
      m_listener(listener) {}

bool CDiscSpanningSortingToggleCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id,
                                            std::int32_t discType, const TiXmlDocument* skin,
                                            const COptionsToggleButtonCtrl* first) {
    if (!COptionsToggleButtonCtrl::Create(rect, parent, id, discType, skin, first)) {
        return false;
    }
    if (m_manager == nullptr) {
        SetCheck(false);
        Enable(false);
        return false;
    }
    const std::uint32_t flags = m_manager->GetSpanningFlags();
    // The two flags are independent: with both set, the button is checked but disabled.
    SetCheck((flags & IDiscSpanningManager::kFlagFolderSplitting) != 0);
    Enable((flags & IDiscSpanningManager::kFlagPartMade) == 0);
    return true;
}

void CDiscSpanningSortingToggleCtrl::OnClicked() {
    if (!IsCreated() || m_manager == nullptr) {
        return;
    }
    // A part may have been made since Create enabled the button, so the flag is tested again
    // before anything is written.
    const std::uint32_t flags = m_manager->GetSpanningFlags();
    if ((flags & IDiscSpanningManager::kFlagPartMade) != 0) {
        // The mode of the parts already made stays.
        SetCheck((flags & IDiscSpanningManager::kFlagFolderSplitting) != 0);
        return;
    }
    // GetCheck already gives the state after the click. The manager is changed before the listener
    // is told, so a listener that reads the flags finds the new mode.
    m_manager->SetFolderSplitting(GetCheck());
    if (m_listener != nullptr) {
        m_listener->OnOptionChanged(kOptionFolderSplitting);
    }
}
