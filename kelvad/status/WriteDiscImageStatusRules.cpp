/*
 * Picks the caching page's texts and its way of reporting a failure from plain values, with no
 * window or engine involved. Each text is a lookup key paired with its English wording, which the
 * page resolves.
 */
#include "kelvad/status/WriteDiscImageStatusRules.h"

namespace cachingpage {

namespace {

// The engine's errors the failure report tells apart.
constexpr std::int32_t kErrorUserAbort = -56;
constexpr std::int32_t kErrorWithDetail = -19;
// Message-box styles: information and exclamation icons.
constexpr std::uint32_t kStyleInformation = 0x40;
constexpr std::uint32_t kStyleExclamation = 0x30;

}  // namespace

// Only writing or not writing is told apart here; the outcome is left to statusText.
writestatus::SText pageTitle(bool writing) {
    return writing
               ? writestatus::SText{u"CWriteDiscImageStatusPage.PageTitle.Writing", u"Caching..."}
               : writestatus::SText{u"CWriteDiscImageStatusPage.PageTitle.Done",
                                    u"Caching completed"};
}

// Later matches overwrite earlier ones, so the order of the tests sets their rank. If no test
// matches, the text stays as default-made, and the page leaves its line alone when that is empty.
writestatus::SText statusText(const writestatus::SPageState& state, bool showAnalysisStart) {
    writestatus::SText text;
    if (state.preparing) {
        text = {u"CWriteStatusDlg.Preparing", u"Preparing %CONTENTTYPE%..."};
    }
    if (state.writing && state.toImage) {
        text = {u"CWriteDiscImageStatusPage.Processing.WritingImage", u"Caching..."};
    }
    if (state.idle()) {
        // Success is tested first and so wins over an abort flag that is also set.
        if (state.succeeded) {
            text = {u"CWriteDiscImageStatusPage.ImageWriteDoneSuccess",
                    u"Caching completed successfully!"};
        } else if (state.aborted) {
            text = {u"CWriteDiscImageStatusPage.ImageWriteAbort", u"Caching aborted by the user!"};
        } else {
            text = {u"CWriteDiscImageStatusPage.ImageWriteDoneFailure",
                    u"Caching was not successful!"};
        }
    }
    // Replaces the preparing text chosen above: with preparing set, the page not idle and
    // showAnalysisStart true, the result is the track analysis text.
    if (showAnalysisStart && state.preparing && !state.idle()) {
        text = {u"CWriteStatusDlg.AnalyzationStart", u"Starting track analysis"};
    }
    return text;
}

// An abort (-56) gets the information icon and both flags off. Any other value gets the
// exclamation icon and the first flag on; the second is on just for -19.
SFailure failure(std::int32_t firstError) {
    if (firstError == kErrorUserAbort) {
        return {{u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"},
                kStyleInformation,
                false,
                false};
    }
    const writestatus::SText failed{u"CWriteDiscImageStatusPage.ImageWriteDoneFailed",
                                    u"Caching failed!"};
    return {failed, kStyleExclamation, true, firstError == kErrorWithDetail};
}

}  // namespace cachingpage
