/*
 * A check toggle over the shut-down-after-burn option: ReadState copies the option into the check
 * state, and OnClicked writes the check state back through the options object.
 */
#include "kelvad/taskpages/ShutDownAfterBurning.h"

#include "kelvad/app/KelvadApp.h"

namespace {

constexpr CAfterBurningToggleCtrl::STexts kTexts{
    u"COptionsDlg.ShutDownAfterBurn.Title", u"Shut down", u"COptionsDlg.ShutDownAfterBurn",
    u"Shut down the computer when burning completed", "icon_shutdown_after_burn"};

}  // namespace

// The application itself serves as the options provider.
CShutDownAfterBurningToggleCtrl::CShutDownAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind)
    : CShutDownAfterBurningToggleCtrl(app, provider, backgroundKind, &app) {}

CShutDownAfterBurningToggleCtrl::CShutDownAfterBurningToggleCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    IGlobalOptionsProvider* options)
    : CAfterBurningToggleCtrl(app, provider, backgroundKind, kTexts, options) {}

void CShutDownAfterBurningToggleCtrl::ReadState(IGlobalOptionsProvider& options) {
    SetCheck(options.GetShutDownAfterBurn());
}

void CShutDownAfterBurningToggleCtrl::OnClicked() {
    // Before the control is created, or without options, a click stores nothing.
    if (IsCreated() && Options() != nullptr) {
        Options()->SetShutDownAfterBurn(GetCheck());
    }
}
