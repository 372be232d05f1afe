/*
 * Sets up a toggle button that switches the write mode between disc at once and track at once
 * without touching whether the disc is finalized. The base class gets the two values the button
 * stands for; OnOptionChanged exchanges them when the write mode moves to the other pair.
 */
#include "kelvad/taskpages/WriteModeToggle.h"

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int32_t kAudioDiscProject = 0;

// The lookup comes before the expansion, so a translated text can use placeholders such as
// %MEDIUMTYPE% too.
wxString expanded(CKelvadApp& app, const wxString& text) {
    return wxutil::toWxString(app.ExpandString(wxutil::fromWxString(text)));
}

// Called while the base class is constructed, so the text follows the project type of that moment.
wxString tooltipOf(CKelvadApp& app) {
    const vanto::String english(
        u"Burn %MEDIUMTYPE% in Disc At Once mode. (Disc will be burned in one go, instead of "
        u"burning each track individually)");
    const vanto::String key(app.GetProjectType() == kAudioDiscProject
                                ? u"CWriteOptionsDlg.DiscAtOnce.2"
                                : u"CWriteOptionsDlg.DiscAtOnce.NoExplaination");
    return expanded(app, lookupOptionText(key, english));
}

}  // namespace

CWriteModeToggleCtrl::CWriteModeToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                           std::int32_t backgroundKind,
                                           IOptionChangedListener* listener)
    : CDiscWriterOptionsToggleButtonCtrl(
          app, provider, backgroundKind,
          expanded(app, lookupOptionText(vanto::String(u"CWriteOptionsDlg.DiscAtOnce.Title"),
                                         vanto::String(u"Disc at once"))),
          tooltipOf(app), "icon_disc_at_once", listener, vorx::kOptionWriteMode,
          vorx::kWriteDiscAtOnce, vorx::kWriteTrackAtOnce) {}

bool CWriteModeToggleCtrl::IsOptionAvailable() {
    // Either pair of the write mode will do.
    return AreBothValuesAllowed(GetFilter(), vorx::kOptionWriteMode, vorx::kWriteDiscAtOnce,
                                vorx::kWriteTrackAtOnce) ||
           AreBothValuesAllowed(GetFilter(), vorx::kOptionWriteMode, vorx::kWriteDiscAtOnceFinalize,
                                vorx::kWriteTrackAtOnceFinalize);
}

void CWriteModeToggleCtrl::OnOptionChanged(std::int32_t optionId, std::int32_t value) {
    if (optionId != vorx::kOptionWriteMode) {
        return;
    }
    // Any value other than 0 and 1 selects the finalized pair: a write mode of 3 gives the button
    // 2 and 3. The pair is set before EnableForFilter, so that the new values are the ones in
    // place when the button's state is decided.
    if (value == vorx::kWriteDiscAtOnce || value == vorx::kWriteTrackAtOnce) {
        SetValues(vorx::kWriteDiscAtOnce, vorx::kWriteTrackAtOnce);
    } else {
        SetValues(vorx::kWriteDiscAtOnceFinalize, vorx::kWriteTrackAtOnceFinalize);
    }
    EnableForFilter();
}
