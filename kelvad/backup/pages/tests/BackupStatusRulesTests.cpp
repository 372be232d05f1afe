/*
 * Checks, with plain values and without a window, a manager or a worker thread, which text, answer
 * or number the status rules give for the state of a run. The larger tests are tables: a row holds
 * the inputs and the expected result, one loop feeds the rows to the rule, and the row's label is
 * printed on a mismatch. Texts are mostly compared by their key, so a change of the English
 * wording breaks only the caption check that reads it. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/backup/pages/BackupStatusRules.h"

namespace {

using backupstatus::ETarget;
using backupstatus::SRunFacts;

// An empty text becomes "-", so a table row can expect "no text" like any other key.
std::u16string keyOf(const backupstatus::SText& text) {
    return text.empty() ? std::u16string(u"-") : std::u16string(text.key);
}

// Cuts each UTF-16 unit down to one char, which is right only for ASCII such as the keys and the
// English caption here; the gain is readable failure output.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// With no outcome flag added this is a failed run: the "folder failed" and "disc failed" rows use
// it unchanged.
SRunFacts finished(ETarget target) {
    SRunFacts facts;
    facts.target = target;
    facts.finished = true;
    return facts;
}

TEST(BackupStatusRules, EachEndOfARunHasItsOwnStatusLine) {
    struct SCase {
        const char* name;
        SRunFacts facts;
        const char16_t* key;
    };
    // The change must take its argument by reference, as the rows' lambdas do; by value it would
    // alter a copy and the row would test a plain failure.
    auto with = [](ETarget target, auto change) {
        SRunFacts facts = finished(target);
        change(facts);
        return facts;
    };
    // Rows with two flags fix which one wins: succeeded plus withErrors must give the "with
    // errors" text, not the plain success, for both targets.
    const SCase cases[] = {
        {"folder success", with(ETarget::folder, [](SRunFacts& f) { f.succeeded = true; }),
         u"CBackupStatusPage.ImageWriteDoneSuccess"},
        {"folder with skipped items",
         with(ETarget::folder,
              [](SRunFacts& f) {
                  f.succeeded = true;
                  f.withErrors = true;
              }),
         u"CBackupStatusPage.ImageWriteDoneWithErrors"},
        {"folder aborted", with(ETarget::folder, [](SRunFacts& f) { f.abortedByUser = true; }),
         u"CWriteStatusDlg.ImageWriteAbort"},
        {"folder failed", finished(ETarget::folder), u"CBackupStatusPage.ImageWriteDoneFailure"},
        {"folder empty", with(ETarget::folder, [](SRunFacts& f) { f.empty = true; }),
         u"CBackupStatusPage.NothingArchived"},
        // An empty run is never told as a success, whatever the manager's state says.
        {"folder empty but succeeded",
         with(ETarget::folder,
              [](SRunFacts& f) {
                  f.empty = true;
                  f.succeeded = true;
              }),
         u"CBackupStatusPage.NothingArchived"},
        {"disc aborted", with(ETarget::disc, [](SRunFacts& f) { f.abortedByUser = true; }),
         u"CWriteStatusDlg.WriteAbortSuccess"},
        {"disc verify failed", with(ETarget::disc, [](SRunFacts& f) { f.verifyFailed = true; }),
         u"CBackupStatusPage.VerifyDoneFailure"},
        {"disc failed", finished(ETarget::disc), u"CBackupStatusPage.WriteDoneError"},
        {"disc empty", with(ETarget::disc, [](SRunFacts& f) { f.empty = true; }),
         u"CBackupStatusPage.NothingArchived"},
        {"disc success", with(ETarget::disc, [](SRunFacts& f) { f.succeeded = true; }),
         u"CBackupStatusPage.WriteDoneSuccess"},
        {"disc verified",
         with(ETarget::disc,
              [](SRunFacts& f) {
                  f.succeeded = true;
                  f.verified = true;
              }),
         u"CBackupStatusPage.WriteAndVerifyDoneSuccess"},
        {"disc with skipped items",
         with(ETarget::disc,
              [](SRunFacts& f) {
                  f.succeeded = true;
                  f.withErrors = true;
              }),
         u"CBackupStatusPage.WriteDoneWithErrors"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(narrow(keyOf(backupstatus::statusText(c.facts))), narrow(c.key)) << c.name;
    }
}

TEST(BackupStatusRules, StepsShowTheirTextUntilTheRunHasEnded) {
    struct SCase {
        const char* name;
        ETarget target;
        // The rows fill these flags by position, so reordering them still compiles but silently
        // changes what the rows mean.
        bool preparing, collecting, writing, verifying, erasing;
        const char16_t* key;
    };
    // The "collecting" row sets preparing as well, so the more specific collecting text has to win
    // over the preparing one.
    const SCase cases[] = {
        {"nothing yet", ETarget::folder, false, false, false, false, false, u"-"},
        {"collecting", ETarget::folder, true, true, false, false, false,
         u"CWriteStatusDlg.collecting.file.information"},
        {"preparing", ETarget::disc, true, false, false, false, false,
         u"CBackupStatusPage.Preparing"},
        {"writing a folder", ETarget::folder, false, false, true, false, false,
         u"CWriteStatusDlg.Processing.Backup"},
        {"writing a disc (the base page's text)", ETarget::disc, false, false, true, false, false,
         u"-"},
        {"verifying", ETarget::disc, false, false, false, true, false,
         u"CWriteStatusDlg.Processing.Verifying"},
        {"erasing", ETarget::disc, false, false, false, false, true,
         u"CWriteStatusDlg.Processing.Erasing"},
    };
    for (const SCase& c : cases) {
        // The finished flag is not set here: these rows cover a run still under way.
        SRunFacts facts;
        facts.target = c.target;
        facts.preparing = c.preparing;
        facts.collecting = c.collecting;
        facts.writing = c.writing;
        facts.verifying = c.verifying;
        facts.erasing = c.erasing;
        EXPECT_EQ(narrow(keyOf(backupstatus::statusText(facts))), narrow(c.key)) << c.name;
    }
}

// While the first argument is false the caption has two texts; once it is true, a folder gets one
// text with size placeholders and a disc gets an empty first text.
TEST(BackupStatusRules, ProgressCaptionFollowsTheEstimate) {
    const auto collecting = backupstatus::progressCaption(false, ETarget::folder);
    EXPECT_EQ(narrow(keyOf(collecting.first)), "CBackupStatusPage.EstimatingSize");
    EXPECT_EQ(narrow(keyOf(collecting.second)), "CBackupStatusPage.ToArchive");
    const auto folder = backupstatus::progressCaption(true, ETarget::folder);
    EXPECT_EQ(narrow(folder.first.english), "%SIZE% of %TOTALSIZE% archived so far");
    EXPECT_TRUE(folder.second.empty());
    EXPECT_TRUE(backupstatus::progressCaption(true, ETarget::disc).first.empty());
}

// The answers of the error questions. After "Ignore All" an item error is ignored without a
// dialog, but a part-file error is still asked: an automatic "ignore" (2) would be read by the
// manager's fatal-error question as "retry", and the write would be retried for ever.
TEST(BackupStatusRules, ErrorQuestionsAnswerByTheDialogAndIgnoreAllSparesOnlyItemErrors) {
    // Of the four combinations only "ignoring all" together with "item error" skips the dialog.
    EXPECT_TRUE(backupstatus::asksDialog(false, true));
    EXPECT_FALSE(backupstatus::asksDialog(true, true));
    EXPECT_TRUE(backupstatus::asksDialog(false, false));
    EXPECT_TRUE(backupstatus::asksDialog(true, false));
    const auto quiet = backupstatus::ignoredWithoutDialog();
    EXPECT_EQ(quiet.answer, 2);
    EXPECT_FALSE(quiet.setsAbort);

    struct SCase {
        int result;
        bool ignoreAllowed;
        int answer;
        const char* handling;
        bool ignoreAll;
        bool abort;
    };
    // The first number is the dialog's result, the third the answer to the manager, and they are
    // separate codes: result 2 gives answer 0, while answer 2 means ignore. Result 5000 answers
    // like 5 but also sets ignore-all. For a part file, where ignoring is not allowed, both turn
    // into abort.
    const SCase cases[] = {
        {4, true, 1, "retry", false, false},    {5, true, 2, "ignore", false, false},
        {5000, true, 2, "ignore", true, false}, {3, true, 0, "abort", false, true},
        {2, true, 0, "abort", false, true},     {-1, true, 0, "abort", false, true},
        {4, false, 1, "retry", false, false},   {3, false, 0, "abort", false, true},
        {2, false, 0, "abort", false, true},    {5, false, 0, "abort", false, true},
        {5000, false, 0, "abort", false, true},
    };
    for (const SCase& c : cases) {
        const auto choice = backupstatus::choiceOf(c.result, c.ignoreAllowed);
        // Tells apart rows that share a result, such as "5 item" and "5 part file".
        const std::string where =
            std::to_string(c.result) + (c.ignoreAllowed ? " item" : " part file");
        EXPECT_EQ(choice.answer, c.answer) << where;
        // Compares the characters; EXPECT_EQ on C strings would compare their addresses.
        EXPECT_STREQ(choice.handling, c.handling) << where;
        EXPECT_EQ(choice.setsIgnoreAll, c.ignoreAll) << where;
        EXPECT_EQ(choice.setsAbort, c.abort) << where;
    }
}

TEST(BackupStatusRules, RefreshesArePacedOverTheTickWrap) {
    // Exactly the interval is not yet due: 1000 ticks elapsed against 1000 is false, 1001 is true.
    EXPECT_FALSE(backupstatus::refreshDue(1000, 0, 1000));
    EXPECT_TRUE(backupstatus::refreshDue(1001, 0, 1000));
    // The earlier tick lies 256 before the 32-bit wrap, so 400 is 656 ticks later and due after
    // 300, while 10 in the next check is only 266 later. Comparing the ticks directly, without
    // unsigned subtraction, would get this wrong.
    EXPECT_TRUE(backupstatus::refreshDue(400, 0xFFFFFF00u, 300));
    EXPECT_FALSE(backupstatus::refreshDue(10, 0xFFFFFF00u, 300));
    // The bar rounds to the nearest percent, 0.4 to 0 and 0.5 to 1, and is clamped to 0 through
    // 100.
    EXPECT_EQ(backupstatus::barPosition(0.004), 0);
    EXPECT_EQ(backupstatus::barPosition(0.005), 1);
    EXPECT_EQ(backupstatus::barPosition(0.999), 100);
    EXPECT_EQ(backupstatus::barPosition(-1.0), 0);
    EXPECT_EQ(backupstatus::barPosition(3.0), 100);
    // The reported percentage is cut off instead of rounded: 99.9 gives 99 where the bar already
    // shows 100.
    EXPECT_EQ(backupstatus::reportedPercent(0.999), 99);
    EXPECT_EQ(backupstatus::reportedPercent(-1.0), 0);
}

}  // namespace
