// The caching page's texts by the state of the page and its failure messages by the engine's
// first error.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/status/WriteDiscImageStatusRules.h"

namespace {

using writestatus::SPageState;

// Turns an empty text into an empty string, so a table row can expect "no text" with u"" and be
// compared like the rows that expect a key.
std::u16string keyOf(const writestatus::SText& text) {
    return text.empty() ? std::u16string() : std::u16string(text.key);
}

// The five flags are all bool, so the compiler accepts them in a wrong order: a row reads
// preparing, writing, toImage, succeeded, aborted. Fields not set here keep the defaults of
// SPageState.
SPageState state(bool preparing, bool writing, bool toImage, bool succeeded, bool aborted) {
    SPageState result;
    result.projectType = writestatus::type::kModifiedCopy;
    result.preparing = preparing;
    result.writing = writing;
    result.toImage = toImage;
    result.succeeded = succeeded;
    result.aborted = aborted;
    return result;
}

TEST(WriteDiscImageStatusRules, TheStatusLineFollowsTheStepAndTheResult) {
    struct SCase {
        const char* what;
        SPageState state;
        // Passed beside the state, not within it: the first two rows share one state, and this
        // flag alone turns the expected key from Preparing to AnalyzationStart.
        bool analysisStart;
        const char16_t* key;
    };
    // The check after the loop takes the "done" row by its index, 4, so a row added before it must
    // move that index too.
    const SCase cases[] = {
        {"preparing", state(true, false, true, false, false), false, u"CWriteStatusDlg.Preparing"},
        {"preparing, the analysis start shown", state(true, false, true, false, false), true,
         u"CWriteStatusDlg.AnalyzationStart"},
        {"caching into the image", state(false, true, true, false, false), true,
         u"CWriteDiscImageStatusPage.Processing.WritingImage"},
        {"writing, not into an image", state(false, true, false, false, false), false, u""},
        {"done", state(false, false, true, true, false), true,
         u"CWriteDiscImageStatusPage.ImageWriteDoneSuccess"},
        {"stopped", state(false, false, true, false, true), true,
         u"CWriteDiscImageStatusPage.ImageWriteAbort"},
        {"failed", state(false, false, true, false, false), false,
         u"CWriteDiscImageStatusPage.ImageWriteDoneFailure"},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(keyOf(cachingpage::statusText(row.state, row.analysisStart)), row.key);
    }
    EXPECT_EQ(std::u16string(cachingpage::statusText(cases[4].state, false).english),
              u"Caching completed successfully!");
    EXPECT_EQ(std::u16string(cachingpage::pageTitle(true).english), u"Caching...");
    EXPECT_EQ(std::u16string(cachingpage::pageTitle(false).english), u"Caching completed");
}

TEST(WriteDiscImageStatusRules, AFailedCachingTellsAStopApartFromAFailure) {
    struct SCase {
        // The rows differ only in this code. 0 still gives the failure message, with the same
        // result as -34.
        std::int32_t error;
        const char16_t* english;
        // Written as numbers, 64 for the stop and 48 for the failures, so a changed constant fails
        // here.
        std::uint32_t style;
        bool guide;
        // True for -19 alone, while the guide is left out only for the stop, -56.
        bool detail;
    };
    const SCase cases[] = {
        {-56, u"Saving aborted by the user!", 64, false, false},
        {-19, u"Caching failed!", 48, true, true},
        {-34, u"Caching failed!", 48, true, false},
        {0, u"Caching failed!", 48, true, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.error);
        const cachingpage::SFailure failure = cachingpage::failure(row.error);
        // The u16string makes the comparison go by characters; two bare pointers would be compared
        // by address.
        EXPECT_EQ(std::u16string(failure.text.english), row.english);
        EXPECT_EQ(failure.style, row.style);
        EXPECT_EQ(failure.showGuide, row.guide);
        EXPECT_EQ(failure.appendErrorAndHint, row.detail);
    }
}

}  // namespace
