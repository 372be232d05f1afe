// The texts of the disc-spanning insert page: each verdict's sentences with the disc group and
// count filled in, and the request for a part's media with its fallbacks.
#include <gtest/gtest.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/datadisc/SpanningInsertTexts.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"

namespace {

using M = IDiscSpanningManager;

std::string utf8(const vanto::String& text) {
    return text.toStdString();
}

// The shared sentences, with the warning of many discs on a line of its own.
TEST(SpanningInsertTexts, ManyDiscsAddTheWarningLine) {
    CTestInsertDiscHost host;
    const std::string needed =
        "\r\n\r\nDisc-spanning:\r\nYou will need 12 CDs for the current project.";
    EXPECT_EQ(utf8(spanningVerdictText(host, M::kVerdictDiscsNeeded, 0, 12)), needed);
    EXPECT_EQ(utf8(spanningVerdictText(host, M::kVerdictManyDiscs, 0, 12)),
              needed +
                  "\r\nThe current project will require a lot of discs to use disc-spanning "
                  "with the currently inserted disc type.");
    EXPECT_EQ(utf8(spanningVerdictText(host, M::kVerdictProposal, 0, 3)),
              "\r\n\r\nYou may alternatively use disc-spanning to fit your data on 3 CDs "
              "instead.");
    // Nothing to say: no line breaks either.
    EXPECT_EQ(utf8(spanningVerdictText(host, M::kVerdictNone, 0, 3)), "");
    EXPECT_EQ(utf8(spanningVerdictText(host, 42, 0, 3)), "");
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
