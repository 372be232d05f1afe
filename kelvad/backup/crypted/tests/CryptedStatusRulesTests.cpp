// The encrypted disc write page's status lines and where Back leads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/crypted/CryptedStatusRules.h"

namespace {

using cryptedstatus::SRunFacts;

// One row of the table below: the facts handed to statusText and the text key expected back. The
// label is streamed into each failure message, since the loop reports the same source line for all
// rows.
struct SLine {
    const char* what;
    SRunFacts facts;
    const char16_t* key;  // null: no text
};

// Builds the facts of a run that has ended; the step flags such as writing or erasing keep their
// defaults. The optional flags are positional, so finished(true, false, false, true) is a disc run
// that failed with verifyFailed set and aborted clear.
SRunFacts finished(bool withDisc, bool succeeded, bool aborted = false, bool verifyFailed = false,
                   bool verified = false) {
    SRunFacts facts;
    facts.withDisc = withDisc;
    facts.finished = true;
    facts.succeeded = succeeded;
    facts.abortedByUser = aborted;
    facts.verifyFailed = verifyFailed;
    facts.verified = verified;
    return facts;
}

TEST(CryptedStatusRules, EachStepAndEndHasItsLine) {
    SRunFacts preparing;
    preparing.preparing = true;
    SRunFacts writingDisc;
    // withDisc is left at its default here, and the disc row relies on that default meaning a
    // disc; the image case copies these facts and clears it.
    writingDisc.writing = true;
    SRunFacts writingImage = writingDisc;
    writingImage.withDisc = false;
    SRunFacts verifying;
    verifying.verifying = true;
    SRunFacts erasing;
    erasing.erasing = true;
    // Order of precedence shows in the row with both aborted and verifyFailed set: the abort line
    // is expected, not the verification one.
    const std::vector<SLine> lines = {
        {"idle", SRunFacts{}, nullptr},
        {"preparing", preparing, u"CCryptedWriteStatusDlg.Preparing"},
        {"writing a disc: the base page's text", writingDisc, nullptr},
        {"writing an image", writingImage, u"CWriteStatusDlg.Processing.CryptedDisc"},
        {"verifying", verifying, u"CWriteStatusDlg.Processing.Verifying"},
        {"erasing", erasing, u"CWriteStatusDlg.Processing.Erasing"},
        {"image written", finished(false, true), u"CCryptedWriteStatusDlg.ImageWriteDoneSuccess"},
        {"image aborted", finished(false, false, true), u"CWriteStatusDlg.ImageWriteAbort"},
        {"image failed", finished(false, false), u"CCryptedWriteStatusDlg.ImageWriteDoneFailure"},
        {"disc aborted", finished(true, false, true), u"CWriteStatusDlg.WriteAbortSuccess"},
        {"disc aborted while its verification failed", finished(true, false, true, true),
         u"CWriteStatusDlg.WriteAbortSuccess"},
        {"verify failed", finished(true, false, false, true),
         u"CCryptedWriteStatusDlg.VerifyDoneFailure"},
        {"disc failed", finished(true, false), u"CCryptedWriteStatusDlg.WriteDoneError"},
        {"disc written", finished(true, true), u"CCryptedWriteStatusDlg.WriteDoneSuccess"},
        {"disc written and verified", finished(true, true, false, false, true),
         u"CCryptedWriteStatusDlg.WriteAndVerifyDoneSuccess"},
    };
    for (const SLine& line : lines) {
        const cryptedstatus::SText text = cryptedstatus::statusText(line.facts);
        if (line.key == nullptr) {
            EXPECT_TRUE(text.empty()) << line.what;
        } else {
            // Ends the test here, before the key of an empty text is read.
            ASSERT_FALSE(text.empty()) << line.what;
            // Both sides are wrapped in strings so that the characters are compared, not the
            // pointers.
            EXPECT_EQ(std::u16string(text.key), std::u16string(line.key)) << line.what;
        }
    }
    EXPECT_EQ(std::u16string(cryptedstatus::resultText(finished(false, true)).english),
              u"Data files successfully written!");
}

TEST(CryptedStatusRules, BackLeadsToTheInsertPageOnlyWhileAFurtherDiscIsDue) {
    using cryptedstatus::SDiscCount;
    // The one true case; each later line changes a single value of it. Raising the last number
    // from 1 to 3, level with the third, turns the answer to false, as does clearing the flag or
    // moving the first number from 4 to 5 or 6.
    EXPECT_TRUE(cryptedstatus::backLeadsToInsertPage(SDiscCount{4, true, 3, 1}));
    EXPECT_FALSE(cryptedstatus::backLeadsToInsertPage(SDiscCount{4, true, 3, 3}));
    EXPECT_FALSE(cryptedstatus::backLeadsToInsertPage(SDiscCount{4, false, 3, 1}));
    EXPECT_FALSE(cryptedstatus::backLeadsToInsertPage(SDiscCount{5, true, 3, 1}));
    EXPECT_FALSE(cryptedstatus::backLeadsToInsertPage(SDiscCount{6, true, 3, 1}));
}

}  // namespace
