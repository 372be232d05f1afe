/*
 * Builds the toggle that switches finalizing on and off and keeps its pair of write-mode values in
 * step with the write mode in force. It starts with the track-at-once pair; each notification
 * about the write mode replaces the pair first and then judges the new pair against the filter.
 */
#include "kelvad/taskpages/FinalizeToggle.h"

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

// The English text serves as the lookup's fallback. Placeholders such as %MEDIUMTYPE% are expanded
// once, while the constructor runs.
wxString expandedText(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(app.ExpandString(
        wxutil::fromWxString(lookupOptionText(vanto::String(key), vanto::String(english)))));
}

}  // namespace

CFinalizeToggleCtrl::CFinalizeToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                         std::int32_t backgroundKind,
                                         IOptionChangedListener* listener)
    : CDiscWriterOptionsToggleButtonCtrl(
          app, provider, backgroundKind,
          expandedText(app, u"CWriteOptionsDlg.Finalize.Title", u"Finalize"),
          expandedText(app, u"CWriteOptionsDlg.Finalize",
                       u"Finalize the %MEDIUMTYPE%. (After discs have been finalized, they "
                       u"cannot be changed anymore)"),
          "icon_finalize", listener, vorx::kOptionWriteMode, vorx::kWriteTrackAtOnceFinalize,
          vorx::kWriteTrackAtOnce) {}

bool CFinalizeToggleCtrl::IsOptionAvailable() {
    // Either pair of the write mode will do.
    return AreBothValuesAllowed(GetFilter(), vorx::kOptionWriteMode, vorx::kWriteDiscAtOnceFinalize,
                                vorx::kWriteDiscAtOnce) ||
           AreBothValuesAllowed(GetFilter(), vorx::kOptionWriteMode,
                                vorx::kWriteTrackAtOnceFinalize, vorx::kWriteTrackAtOnce);
}

void CFinalizeToggleCtrl::OnOptionChanged(std::int32_t optionId, std::int32_t value) {
    if (optionId != vorx::kOptionWriteMode) {
        return;
    }
    // Finalized or not, disc at once selects its own pair; every other value, also an unknown one,
    // ends with the track-at-once pair.
    if (value == vorx::kWriteDiscAtOnce || value == vorx::kWriteDiscAtOnceFinalize) {
        SetValues(vorx::kWriteDiscAtOnceFinalize, vorx::kWriteDiscAtOnce);
    } else {
        SetValues(vorx::kWriteTrackAtOnceFinalize, vorx::kWriteTrackAtOnce);
    }
    // Has to follow SetValues, so that the new pair decides and not the previous one.
    EnableForFilter();
}
