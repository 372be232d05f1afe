// The texts of the disc-spanning insert page: each verdict's sentences with the disc group and
// count filled in, and the request for a part's media with its fallbacks.
#include <gtest/gtest.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/datadisc/SpanningInsertTexts.h"

namespace {

using M = IDiscSpanningManager;

std::string utf8(const vanto::String& text) {
    return text.toStdString();
}

TEST(SpanningInsertTexts, EachVerdictSaysItsSentences) {
    struct SCase {
        std::int32_t verdict;
        std::int32_t group;
        std::int32_t count;
        const char* text;
    };
    const SCase cases[] = {
        {M::kVerdictNone, 0, 3, ""},
        {42, 0, 3, ""},
        {M::kVerdictTooFewFiles, -1, 0,
         "\r\n\r\nDisc-spanning requires a project with two files minimum. Burning will proceed "
         "without disc-spanning."},
        {M::kVerdictFileTooLarge, 1, 1,
         "\r\n\r\nDisc-spanning:\r\nAt least one of your project files exceeds the maximum "
         "capacity of the inserted disc. Please insert at least a DVD to continue."},
        {M::kVerdictDiscUnusable, 0, 3,
         "\r\n\r\nThe inserted disc is incompatible with your current project settings."},
        {M::kVerdictOneDiscEnough, 1, 1,
         "\r\n\r\nDisc-spanning:\r\nThe suggested disc type does not require disc-spanning for "
         "the current project."},
        {M::kVerdictProposal, 0, 3,
         "\r\n\r\nYou may alternatively use disc-spanning to fit your data on 3 CDs instead."},
        {M::kVerdictFitsOnDisc, -1, 0,
         "\r\n\r\nDisc-spanning is not required for the inserted disc and will be disabled."},
        {M::kVerdictDiscsNeeded, 0, 3,
         "\r\n\r\nDisc-spanning:\r\nYou will need 3 CDs for the current project."},
        {M::kVerdictManyDiscs, 0, 12,
         "\r\n\r\nDisc-spanning:\r\nYou will need 12 CDs for the current project.\r\nThe current "
         "project will require a lot of discs to use disc-spanning with the currently inserted "
         "disc type."},
        {M::kVerdictImpossible, -1, 0,
         "\r\n\r\nDisc-spanning is not available. At least one of your project files exceeds "
         "the maximum capacity of all disc types supported by your selected recorder."},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(utf8(spanningVerdictText(test.verdict, test.group, test.count)), test.text)
            << test.verdict;
    }
}

TEST(SpanningInsertTexts, RequestForThePartsMedia) {
    struct SCase {
        const char16_t* names;
        bool erases;
        bool recorders;
        const char* text;
    };
    const SCase cases[] = {
        {u"DVD-R or DVD+R", false, true, "Please insert an empty or rewritable DVD-R or DVD+R."},
        {u"DVD-R", true, true,
         "Please insert an empty or rewritable DVD-R.\r\nNon-empty rewritable Medias will be "
         "erased automatically."},
        {u"", true, true, "Please insert any rewritable Media which will be erased automatically."},
        {u"", false, true,
         "Your project exceeds the maximum capacity of all disc types supported by your "
         "selected recorder."},
        {u"", false, false, "No compatible drives were found."},
    };
    for (const SCase& test : cases) {
        SSpanningRequest request;
        request.emptyMediaNames = vanto::String(test.names);
        request.erasesRewritable = test.erases;
        request.hasRecorders = test.recorders;
        EXPECT_EQ(utf8(spanningRequestText(request)), test.text);
    }
}

}  // namespace
