// The write status page's window-free rules: texts by state, animation choice, next steps by
// type and outcome, the Stop button, the failure report, eject and the callback throttle.
#include <string>

#include <gtest/gtest.h>

#include "kelvad/status/WriteStatusRules.h"
#include "kelvad/taskpages/InsertDisc.h"

namespace {

using namespace writestatus;

// A text without a key carries a null pointer, from which a string must not be built. It becomes
// an empty string here, so the tables can expect "no text" and compare it like a key.
std::u16string keyOf(const SText& text) {
    return text.key == nullptr ? std::u16string() : std::u16string(text.key);
}

// The default state has no step running and no success recorded, so used as it is it stands for a
// disc job that failed; the tables below rely on that.
SPageState disc() {
    return {};
}
// An image job needs both flags: withoutDisc alone also describes backups, restores and folder
// jobs, which the type then tells apart.
SPageState image() {
    SPageState state;
    state.withoutDisc = true;
    state.toImage = true;
    state.projectType = 1;
    return state;
}
// The state is taken by value and returned changed, so calls can be nested and the caller's state
// stays as it was.
SPageState ofType(SPageState state, int projectType) {
    state.projectType = projectType;
    return state;
}

// A null key expects that the function gives no text at all.
struct STextCase {
    const char* name;
    SPageState state;
    const char16_t* key;
};

// Takes a pointer to the flag, so one helper sets whichever flag a row names. Nesting two calls
// sets two flags, as in the row for a pending verification that was also aborted.
SPageState with(SPageState state, bool SPageState::*flag) {
    state.*flag = true;
    return state;
}

class StepTexts : public ::testing::TestWithParam<STextCase> {};

TEST_P(StepTexts, ByTheRunningStep) {
    const STextCase& c = GetParam();
    // The page takes its line from two functions, one for a running step and one for the outcome.
    // The state's own idle() decides which is asked, so a row that sets a step flag tests stepText
    // and the other rows test resultText.
    const SText text = c.state.idle() ? resultText(c.state) : stepText(c.state);
    EXPECT_EQ(keyOf(text), c.key == nullptr ? u"" : std::u16string(c.key)) << c.name;
}

// Rows with two flags or a special type fix the precedence. An abort beats a pending verification,
// and type 15, 16 or 26 beats toImage, since ofType(image(), 15) keeps toImage set and still
// expects the backup text. A disc being written gives no text here, because that line depends on
// the phase and comes from writingText.
const STextCase kStepTexts[] = {
    {"preparing", with(disc(), &SPageState::preparing), u"CWriteStatusDlg.Preparing"},
    {"preparing an image", with(image(), &SPageState::preparing), u"CWriteStatusDlg.Preparing"},
    {"writing an image", with(image(), &SPageState::writing),
     u"CWriteStatusDlg.Processing.WritingImage"},
    {"writing a disc asks the phase", with(disc(), &SPageState::writing), nullptr},
    {"backing up",
     with(ofType(
              [] {
                  // This base sets withoutDisc but not toImage, so the type alone has to select
                  // the text. The next two rows use the same base with types 16 and 26.
                  SPageState s;
                  s.withoutDisc = true;
                  return s;
              }(),
              15),
          &SPageState::writing),
     u"CWriteStatusDlg.Processing.Backup"},
    {"restoring",
     with(ofType(
              [] {
                  SPageState s;
                  s.withoutDisc = true;
                  return s;
              }(),
              16),
          &SPageState::writing),
     u"CWriteStatusDlg.Processing.RestoreBackup"},
    {"saving a folder",
     with(ofType(
              [] {
                  SPageState s;
                  s.withoutDisc = true;
                  return s;
              }(),
              26),
          &SPageState::writing),
     u"CWriteStatusDlg.Processing.Saving"},
    {"verifying", with(disc(), &SPageState::verifying), u"CWriteStatusDlg.Processing.Verifying"},
    {"erasing", with(disc(), &SPageState::erasing), u"CWriteStatusDlg.Processing.Erasing"},
    // Results when idle.
    {"disc recorded", with(disc(), &SPageState::succeeded), u"CWriteStatusDlg.WriteDoneSuccess"},
    {"disc recorded and verified",
     with(with(disc(), &SPageState::succeeded), &SPageState::verified),
     u"CWriteStatusDlg.WriteAndVerifyDoneSuccess"},
    {"disc aborted", with(disc(), &SPageState::aborted), u"CWriteStatusDlg.WriteAbortSuccess"},
    {"verification failed", with(disc(), &SPageState::verificationPending),
     u"CWriteStatusDlg.VerifyDoneFailure"},
    {"abort wins over a pending verification",
     with(with(disc(), &SPageState::verificationPending), &SPageState::aborted),
     u"CWriteStatusDlg.WriteAbortSuccess"},
    {"disc failed", disc(), u"CWriteStatusDlg.WriteDoneError"},
    {"image saved", with(image(), &SPageState::succeeded),
     u"CWriteStatusDlg.ImageWriteDoneSuccess"},
    {"image aborted", with(image(), &SPageState::aborted), u"CWriteStatusDlg.ImageWriteAbort"},
    {"image failed", image(), u"CWriteStatusDlg.ImageWriteDoneError"},
    {"backup done", with(ofType(image(), 15), &SPageState::succeeded),
     u"CWriteStatusDlg.BackupSuccess"},
    {"restore aborted", with(ofType(image(), 16), &SPageState::aborted),
     u"CWriteStatusDlg.RestoreWriteAbort"},
    {"folder failed", ofType(image(), 26), u"CWriteStatusDlg.StoreToFolderFailed"},
};

INSTANTIATE_TEST_SUITE_P(Table, StepTexts, ::testing::ValuesIn(kStepTexts));

TEST(StepTexts, TheImageSuccessKeepsItsTwoBlanks) {
    // The comparison is exact, so closing up the two blanks fails here. The page's GUI test looks
    // just for "successfully saved!" and would not notice.
    EXPECT_EQ(std::u16string(resultText(with(image(), &SPageState::succeeded)).english),
              u"Disc image of %CONTENTTYPE%  successfully saved!");
}

TEST(WritingText, ByPhaseWithThePhaseBarForTheFirstThree) {
    // A null caption expects that the phase bar has no caption; in these rows that goes with a
    // hidden bar.
    struct SCase {
        int phase;
        bool simulating;
        const char16_t* key;
        const char16_t* caption;
        bool bar;
    };
    // The phase is looked at before the simulation flag: phase 2 with simulating set still expects
    // the closing text. The flag makes a difference in phase 0, where it chooses between the
    // simulating and the writing text.
    const SCase cases[] = {
        {1, false, u"CWriteStatusDlg.Processing.Formatting",
         u"CWriteStatusDlg.Processing.Formatting.ProgressDesc", true},
        {2, true, u"CWriteStatusDlg.Processing.ClosingSession",
         u"CWriteStatusDlg.Processing.ClosingSession.ProgressDesc", true},
        {3, false, u"CWriteStatusDlg.Processing.Prebuffering",
         u"CWriteStatusDlg.Processing.Prebuffering.ProgressDesc", true},
        {0, true, u"CWriteStatusDlg.Processing.Simulating", nullptr, false},
        {0, false, u"CWriteStatusDlg.Processing.Writing", nullptr, false},
    };
    for (const SCase& c : cases) {
        const SWritingText text = writingText(c.phase, c.simulating);
        EXPECT_EQ(keyOf(text.text), c.key) << c.phase;
        EXPECT_EQ(keyOf(text.phaseCaption), c.caption ? std::u16string(c.caption) : u"");
        EXPECT_EQ(text.phaseBarShown, c.bar) << c.phase;
    }
}

TEST(DiscEvents, OnlyThreeIdsStartAPhase) {
    // These results are the phase numbers that writingText takes: event 73 leads to formatting, 41
    // to closing the session and 39 to prebuffering.
    EXPECT_EQ(phaseOfDiscEvent(73), 1);
    EXPECT_EQ(phaseOfDiscEvent(41), 2);
    EXPECT_EQ(phaseOfDiscEvent(39), 3);
    // The numbers next to 39, 41 and 73 are tried, so a range check in place of exact ids would
    // fail. Zero and a negative id must also give phase 0, which means no special phase.
    for (const int other : {0, 38, 40, 42, 72, 74, -64}) {
        EXPECT_EQ(phaseOfDiscEvent(other), 0) << other;
    }
}

TEST(TitlesAndCaptions, ByTypeAndJob) {
    EXPECT_EQ(keyOf(pageTitle(disc())), u"CWriteStatusDlg.PartOfWindowTitle");
    EXPECT_EQ(keyOf(pageTitle(image())), u"CWriteStatusDlg.PageTitle.SaveDiscImage");
    // toImage is still set in these three states, so the type has to be looked at before the image
    // flag, or each of them would get the disc image title.
    EXPECT_EQ(keyOf(pageTitle(ofType(image(), 15))), u"CWriteStatusDlg.PageTitle.Backup");
    EXPECT_EQ(keyOf(pageTitle(ofType(image(), 16))), u"CWriteStatusDlg.PageTitle.Restore");
    EXPECT_EQ(keyOf(pageTitle(ofType(image(), 26))), u"CWriteStatusDlg.PageTitle.Authoring");

    EXPECT_EQ(keyOf(nextButtonCaption(1, true, true)), u"WriteOptionsDlg.SaveImage");
    EXPECT_EQ(keyOf(nextButtonCaption(15, false, true)), u"WriteOptionsDlg.Backup");
    EXPECT_EQ(keyOf(nextButtonCaption(16, false, true)), u"WriteOptionsDlg.Restore");
    EXPECT_EQ(keyOf(nextButtonCaption(26, false, true)), u"WriteOptionsDlg.Save");
    // Types 29 and 1 are asked with the same two flags here and get different captions, so for a
    // disc job the type decides. Type 1 with both flags set gets the image caption above.
    EXPECT_EQ(keyOf(nextButtonCaption(29, false, false)), u"InsertFimalize.FinalizeCD");
    EXPECT_EQ(keyOf(nextButtonCaption(1, false, false)), u"WriteOptionsDlg.WriteCD");
}

TEST(HelpTopics, DiscAndImageTopicsAndNoneForUnlistedTypes) {
    // One type can have two topics, and the flag picks between them: type 0 gives a different one
    // for a disc and for an image.
    EXPECT_STREQ(helpTopic(0, false), "#10660");
    EXPECT_STREQ(helpTopic(0, true), "#10670");
    EXPECT_STREQ(helpTopic(25, true), "#670");
    EXPECT_STREQ(helpTopic(32, true), "#190400");
    EXPECT_STREQ(helpTopic(34, true), "#MERIV_HELP_CRYPTEDDATADISC_WRITESTATUSPAGEIMAGE");
    for (const int unlisted : {5, 9, 17, 20, 28, 30, 35, 99}) {
        // An unlisted type gives a null pointer, not an empty string, so a caller has to test for
        // null before using the topic as text.
        EXPECT_EQ(helpTopic(unlisted, false), nullptr) << unlisted;
    }
}

struct SAnimationCase {
    const char* name;
    SPageState state;
    const char* set;
};

// The category picks the disc's frames: the rows below use 0 for a CD, 1 for a DVD, 2 for a
// Blu-ray disc and -1 for an unknown one. writePhase is the number that phaseOfDiscEvent returns.
SPageState writingDisc(int category, bool simulating = false, int writePhase = 0) {
    SPageState state;
    state.writing = true;
    state.discCategory = category;
    state.simulating = simulating;
    state.phase = writePhase;
    return state;
}

class Animations : public ::testing::TestWithParam<SAnimationCase> {};

TEST_P(Animations, ChosenByState) {
    const SAnimationCase& c = GetParam();
    // The second argument is the base set, which depends on preparing. Prebuffering is tested with
    // preparing off, where the base is "disc_busy_*", yet expects "busy_*"; animationFor must
    // therefore choose that set itself and not hand back the base.
    EXPECT_STREQ(animationFor(c.state, baseBusyAnimation(c.state.preparing)), c.set) << c.name;
}

// The rows fix an order among the flags of a disc write: phase 3 beats simulating, and simulating
// beats the disc category. Phase 1 changes the text but not the frames.
const SAnimationCase kAnimations[] = {
    {"preparing", with(disc(), &SPageState::preparing), "busy_*"},
    {"writing a CD", writingDisc(0), "burn_disc_default_*"},
    {"writing a DVD", writingDisc(1), "burn_disc_default_*"},
    {"writing a Blu-ray disc", writingDisc(2), "burn_disc_bluray_*"},
    {"writing an unknown disc", writingDisc(-1), "disc_busy_*"},
    {"simulating", writingDisc(2, true), "simulate_burn_*"},
    {"prebuffering wins", writingDisc(2, true, 3), "busy_*"},
    {"formatting keeps the disc", writingDisc(1, false, 1), "burn_disc_default_*"},
    {"writing an image", with(image(), &SPageState::writing), "harddisk_write_*"},
    {"backing up", with(ofType(image(), 15), &SPageState::writing), "backup_write_*"},
    {"restoring", with(ofType(image(), 16), &SPageState::writing), "backup_restore_*"},
    {"verifying", with(disc(), &SPageState::verifying), "verify_disc_*"},
    {"erasing", with(disc(), &SPageState::erasing), "erase_disc_*"},
    {"disc done", with(disc(), &SPageState::succeeded), "disc_done_*"},
    {"disc failed", disc(), "disc_failed_*"},
    {"image done", with(image(), &SPageState::succeeded), "harddisk_done_*"},
    {"image failed", image(), "harddisk_failed_*"},
    {"backup done", with(ofType(image(), 15), &SPageState::succeeded), "backup_done_*"},
    {"restore failed", ofType(image(), 16), "backup_failed_*"},
};

INSTANTIATE_TEST_SUITE_P(Table, Animations, ::testing::ValuesIn(kAnimations));

// This runs over the same table as the test above, so a newly added set is checked against
// kFrameSets once it has a row there.
TEST(Animations, EveryChosenSetIsLoadedAndTheBaseShowsNoFolderSearch) {
    for (const SAnimationCase& c : kAnimations) {
        const char* const set = animationFor(c.state, baseBusyAnimation(c.state.preparing));
        bool loaded = false;
        for (const SFrameSetEntry& entry : kFrameSets) {
            // The names are compared as strings, because equal literals need not share one
            // address.
            loaded = loaded || std::string(entry.pattern) == set;
        }
        EXPECT_TRUE(loaded) << set;
        EXPECT_STRNE(set, "search_folder_*");
    }
    EXPECT_STREQ(baseBusyAnimation(false), "disc_busy_*");
}

struct SNextCase {
    const char* name;
    SEndFacts facts;
    SNextSteps steps;
};

// The defaults are entry mode 2 and an engine that can verify. A row that expects no verify step
// thus gets that from its type, outcome or flags and not from a missing ability.
SEndFacts ended(int projectType, bool succeeded, bool writeSucceeded, int entryMode = 2) {
    SEndFacts facts;
    facts.projectType = projectType;
    facts.succeeded = succeeded;
    facts.writeSucceeded = writeSucceeded;
    facts.entryMode = entryMode;
    facts.canVerify = true;
    return facts;
}
// Adds the simulation flag to a copy, so a row reads as an ordinary outcome with one difference.
// noDisc and onTheFly work the same way and can be combined with it.
SEndFacts simulated(SEndFacts facts) {
    facts.simulating = true;
    return facts;
}
SEndFacts noDisc(SEndFacts facts) {
    facts.withoutDisc = true;
    return facts;
}
SEndFacts onTheFly(SEndFacts facts) {
    facts.copyOnTheFly = true;
    return facts;
}

class NextSteps : public ::testing::TestWithParam<SNextCase> {};

// The rows work in pairs that differ in one fact. A written data disc offers going back and
// writing again after entry mode 0 but not after mode 2, while a simulation offers both even in
// mode 2. The cover follows succeeded, except for type 32, and the shop follows writeSucceeded: a
// simulation that was not written on has the shop but no cover.
TEST_P(NextSteps, ByTypeAndOutcome) {
    const SNextCase& c = GetParam();
    const SNextSteps steps = nextSteps(c.facts);
    EXPECT_EQ(steps.cover, c.steps.cover) << c.name;
    EXPECT_EQ(steps.goBack, c.steps.goBack) << c.name;
    EXPECT_EQ(steps.writeAgain, c.steps.writeAgain) << c.name;
    EXPECT_EQ(steps.openFolder, c.steps.openFolder) << c.name;
    EXPECT_EQ(steps.verify, c.steps.verify) << c.name;
    EXPECT_EQ(steps.buyBlankDiscs, c.steps.buyBlankDiscs) << c.name;
}

// Fields: cover, go back, write again, open folder, verify, buy.
const SNextCase kNextSteps[] = {
    {"data disc written, entry mode 2",
     ended(1, true, true),
     {true, false, false, false, true, true}},
    {"data disc written, other entry",
     ended(1, true, true, 0),
     {true, true, true, false, true, true}},
    {"data disc failed", ended(1, false, false), {false, true, true, false, false, false}},
    {"simulation done", simulated(ended(1, true, true)), {true, true, true, false, false, true}},
    {"simulation ok but not written on",
     simulated(ended(1, false, true)),
     {false, true, true, false, false, true}},
    {"image saved", noDisc(ended(1, true, true)), {true, true, false, true, false, true}},
    {"image failed", noDisc(ended(1, false, false)), {false, true, false, false, false, false}},
    {"backup done", noDisc(ended(15, true, true)), {true, true, false, true, false, true}},
    {"backup failed", ended(15, false, false), {false, true, false, false, false, false}},
    {"backup on disc done", ended(15, true, true), {true, true, false, false, true, true}},
    {"finalize done", ended(29, true, true), {true, true, false, false, false, true}},
    {"spanning done", ended(32, true, true), {false, false, false, false, true, true}},
    {"mobile backup failed", ended(33, false, false), {false, true, false, false, false, false}},
    {"copy on the fly", onTheFly(ended(3, true, true)), {true, false, false, false, false, true}},
    {"copy from the hard disk", ended(3, true, true), {true, false, false, false, true, true}},
};

INSTANTIATE_TEST_SUITE_P(Table, NextSteps, ::testing::ValuesIn(kNextSteps));

TEST(NextSteps, VerifyNeedsTheEngineToOfferIt) {
    // These are the facts of the table's first row, which does expect the verify step, so
    // canVerify alone makes the difference.
    SEndFacts facts = ended(1, true, true);
    facts.canVerify = false;
    EXPECT_FALSE(nextSteps(facts).verify);
}

TEST(NextSteps, BackIsEnabledUnlessASetEndedWellFromItsOwnEntry) {
    EXPECT_TRUE(backEnabledAtEnd(ended(1, false, false)));
    EXPECT_FALSE(backEnabledAtEnd(ended(1, true, true)));
    // The same good end with entry mode 1 keeps Back enabled; it is mode 2 together with success
    // that disables it for type 1.
    EXPECT_TRUE(backEnabledAtEnd(ended(1, true, true, 1)));
    // Types 15 and 32 keep Back disabled even after a failure. The go-back entry of the menu
    // follows its own rule: the table above offers it for a failed backup.
    EXPECT_FALSE(backEnabledAtEnd(ended(15, false, false)));
    EXPECT_FALSE(backEnabledAtEnd(ended(32, false, false)));
    // A simulation lifts the block, even for type 32 with a good end.
    EXPECT_TRUE(backEnabledAtEnd(simulated(ended(32, true, true))));
}

TEST(NextStepEntries, InMenuOrderWithTheShopOnlyWithALink) {
    const SNextSteps all{true, true, true, true, true, true};
    std::vector<int> commands;
    for (const SMenuEntry& entry : nextStepEntries(all, true)) {
        // General entries are stored negated, so one list checks both the order and the menu each
        // entry belongs to: -1016 is command 1016 in the general menu.
        commands.push_back(entry.command * (entry.general ? -1 : 1));
    }
    EXPECT_EQ(commands, (std::vector<int>{32801, 1017, 32802, 32822, 1018, -32795, -1016}));
    commands.clear();
    for (const SMenuEntry& entry : nextStepEntries(all, false)) {
        commands.push_back(entry.command);
    }
    // Without a link 32795 drops out and the order of the others stays. The signs are left off
    // here, as the first list has already checked the menus.
    EXPECT_EQ(commands, (std::vector<int>{32801, 1017, 32802, 32822, 1018, 1016}));
    // Even with no step allowed the new-project entry remains. The link is present here and still
    // adds no shop entry, so that entry needs its step as well as the link.
    const std::vector<SMenuEntry> none = nextStepEntries({}, true);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].command, 1016);
    EXPECT_EQ(std::u16string(none[0].name), u"newproject");
}

struct SStopCase {
    const char* name;
    SStopFacts facts;
    EStopAction action;
};

// Describes a running write. For the other steps the table builds the facts field by field.
SStopFacts stopWriting(bool withoutDisc, int projectType, bool simulating = false,
                       bool rewritable = false) {
    SStopFacts facts;
    facts.writing = true;
    facts.withoutDisc = withoutDisc;
    facts.projectType = projectType;
    facts.simulating = simulating;
    facts.rewritable = rewritable;
    return facts;
}

class StopButton : public ::testing::TestWithParam<SStopCase> {};

TEST_P(StopButton, AsksOnlyWhereAWriteWouldBeLost) {
    const SStopCase& c = GetParam();
    EXPECT_EQ(stopAction(c.facts), c.action) << c.name;
}

// For jobs without a disc the type decides: 15, 16, 32 and 33 ask before they abort, while 1 and
// 26 ignore the button. For disc jobs the simulation is looked at before the medium, as the
// simulation row also sets rewritable and still expects the simulation's question.
const SStopCase kStops[] = {
    {"image write", stopWriting(true, 1), EStopAction::ignore},
    {"backup", stopWriting(true, 15), EStopAction::askAbort},
    {"restore", stopWriting(true, 16), EStopAction::askAbort},
    {"spanning", stopWriting(true, 32), EStopAction::askAbort},
    {"mobile backup", stopWriting(true, 33), EStopAction::askAbort},
    {"folder", stopWriting(true, 26), EStopAction::ignore},
    {"simulation", stopWriting(false, 1, true, true), EStopAction::askSimulation},
    {"rewritable", stopWriting(false, 1, false, true), EStopAction::askStopRewritable},
    {"write once", stopWriting(false, 1), EStopAction::askStop},
    {"preparing",
     [] {
         // Preparing and verifying are cancelled without a question, each with its own action, so
         // that the request reaches the step that is running.
         SStopFacts f;
         f.preparing = true;
         return f;
     }(),
     EStopAction::cancelPreparation},
    {"verifying",
     [] {
         SStopFacts f;
         f.verifying = true;
         return f;
     }(),
     EStopAction::cancelVerification},
    {"erasing",
     [] {
         // An erase cannot be stopped from the button, so the press has no effect, just as when
         // the page is idle.
         SStopFacts f;
         f.erasing = true;
         return f;
     }(),
     EStopAction::ignore},
    {"idle", SStopFacts{}, EStopAction::ignore},
};

INSTANTIATE_TEST_SUITE_P(Table, StopButton, ::testing::ValuesIn(kStops));

TEST(StopButton, EveryAskingActionHasItsQuestion) {
    EXPECT_EQ(keyOf(stopQuestion(EStopAction::askAbort)), u"CWriteStatusDlg.AskReallyAbort");
    EXPECT_EQ(keyOf(stopQuestion(EStopAction::askSimulation)),
              u"CWriteStatusDlg.AskStopSimulation");
    EXPECT_EQ(keyOf(stopQuestion(EStopAction::askStopRewritable)),
              u"CWriteStatusDlg.AskStopWritingRW");
    EXPECT_EQ(keyOf(stopQuestion(EStopAction::askStop)), u"CWriteStatusDlg.AskStopWriting");
    // An action that does not ask has an empty question. The page test that stops a preparation
    // likewise expects that no message appears.
    EXPECT_TRUE(stopQuestion(EStopAction::cancelPreparation).empty());
}

// The style is compared as a plain number. In both failure tables 52, which is 48 + 4, stands
// exactly in the rows that ask whether to go back, so style and goesBack have to change together.
struct SFailureCase {
    const char* name;
    SFailureFacts facts;
    const char16_t* key;
    std::uint32_t style;
    bool expanded;
    bool errorText;
    bool goesBack;
};

// Sets withoutDisc along with toImage, since an image job has both. A folder job has withoutDisc
// alone and is built by hand further down.
SFailureFacts failedWith(std::int32_t error, bool toImage = false, bool simulating = false) {
    SFailureFacts facts;
    facts.firstError = error;
    facts.toImage = toImage;
    facts.withoutDisc = toImage;
    facts.simulating = simulating;
    return facts;
}

class FailureReports : public ::testing::TestWithParam<SFailureCase> {};

TEST_P(FailureReports, WordedByTheFirstError) {
    const SFailureCase& c = GetParam();
    const SFailureReport report = failureReport(c.facts);
    // Each row expects a report, even the aborted ones; the case where nothing is shown has its
    // own test below.
    EXPECT_TRUE(report.shown) << c.name;
    EXPECT_EQ(keyOf(report.text), c.key) << c.name;
    EXPECT_EQ(report.style, c.style) << c.name;
    EXPECT_EQ(report.expanded, c.expanded) << c.name;
    EXPECT_EQ(report.appendErrorText, c.errorText) << c.name;
    EXPECT_EQ(report.yesGoesBack, c.goesBack) << c.name;
}

// The error number picks the wording. -56 is an abort and gets the short report with style 64, not
// expanded. -19 is the one error here that adds the engine's own text. -34 on a disc asks whether
// to go back. A failed simulation has its own text, shown here with -3.
const SFailureCase kFailures[] = {
    {"image aborted", failedWith(-56, true), u"CWriteStatusDlg.ImageWriteAbort", 64, false, false,
     false},
    {"image engine error", failedWith(-19, true), u"CWriteStatusDlg.ImageWriteDoneFailed", 48, true,
     true, false},
    {"image other", failedWith(-7, true), u"CWriteStatusDlg.ImageWriteDoneFailed", 48, true, false,
     false},
    {"disc aborted", failedWith(-56), u"CWriteStatusDlg.WriteAbortSuccess", 64, false, false,
     false},
    {"underrun", failedWith(-55), u"CWriteStatusDlg.WriteBufferunderrun", 48, true, false, false},
    {"full disc", failedWith(-34), u"CWriteStatusDlg.NotEnoughSpace", 52, true, false, true},
    {"engine error", failedWith(-19), u"CWriteStatusDlg.WriteDoneFailed", 48, true, true, false},
    {"simulation failed", failedWith(-3, false, true), u"CWriteStatusDlg.SimulationDoneFailed", 48,
     true, false, false},
    {"medium error", failedWith(-25), u"CWriteStatusDlg.WriteDoneFailed", 48, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, FailureReports, ::testing::ValuesIn(kFailures));

TEST(FailureReports, MediumErrorLeadsOnlyWithTheGuidesNumberAndOtherJobsShowNothing) {
    SFailureFacts facts = failedWith(-25);
    // The prefix needs both the guide's flag and error -25: it is missing here without the flag,
    // and missing again below when the flag is set but the error is -19.
    EXPECT_TRUE(failureReport(facts).prefix.empty());
    facts.mediumErrorGuide = true;
    EXPECT_EQ(keyOf(failureReport(facts).prefix), u"CWriteStatusDlg.MediumError");
    facts.firstError = -19;
    EXPECT_TRUE(failureReport(facts).prefix.empty());

    SFailureFacts folder;
    folder.withoutDisc = true;
    // A job with neither a disc nor an image reports nothing here, so its failure has to be told
    // in another way, such as the status line's result text.
    EXPECT_FALSE(failureReport(folder).shown);

    SFailureFacts other = failedWith(-9);
    // The same error is asked twice, with the guide off and on: the report is offered in place of
    // the guide and not beside it.
    other.problemGuideEnabled = false;
    EXPECT_TRUE(failureReport(other).offerReport);
    other.problemGuideEnabled = true;
    EXPECT_FALSE(failureReport(other).offerReport);
    EXPECT_TRUE(failureReport(failedWith(-19)).offerGuideAfter);
    // The order differs by job: a disc failure offers the guide after the report, an image failure
    // before it.
    EXPECT_TRUE(failureReport(failedWith(-9, true)).offerGuideFirst);
}

// The engine refuses a project too large for the disc and a source file it cannot read while
// it builds the image: the preparation's report asks to go back, or names the file.
TEST(PreparationFailureReports, WordedByTheFirstError) {
    struct SCase {
        const char* name;
        // Filled by position with the project type, the first error and whether the user stopped
        // the step. A change in the order of the struct's fields would change what the rows mean.
        SPreparationFailureFacts facts;
        const char16_t* key;
        std::uint32_t style;
        bool guide;
        bool errorMessage;
        bool errorText;
        bool goesBack;
    };
    const char16_t* const space = u"CWriteStatusDlg.NotEnoughSpace";
    const char16_t* const create = u"CWriteStatusDlg.ErrorDuringCreate";
    const char16_t* const backup = u"CWriteStatusDlg.ErrorDuringCreate.Backup";
    // name, facts, key, style, guide, error message, error text, goes back
    const SCase cases[] = {
        {"not enough space", {1, -34, false}, space, 52, false, false, false, true},
        {"source file unreadable", {1, -19, false}, create, 48, true, false, true, false},
        {"video parsing", {26, -104, false}, create, 48, true, true, false, false},
        {"end of the range", {26, -106, false}, create, 48, true, true, false, false},
        {"other error", {1, -43, false}, create, 48, true, false, false, false},
        {"no error", {1, 0, false}, create, 48, true, false, false, false},
        {"stopped by the user", {1, -56, true}, create, 48, false, false, false, false},
        {"backup, whatever the error", {15, -34, false}, backup, 48, true, false, false, false},
    };
    // The type is looked at before the error: a backup with -34 gets its own text and no question,
    // while type 1 with -34 is asked to go back. Errors -104 and -106 add an error message and -19
    // adds an error text, never both in one row. A stop by the user takes away the offer of the
    // guide.
    for (const SCase& c : cases) {
        const SFailureReport report = preparationFailureReport(c.facts);
        EXPECT_TRUE(report.shown) << c.name;
        EXPECT_EQ(keyOf(report.text), c.key) << c.name;
        EXPECT_EQ(report.style, c.style) << c.name;
        EXPECT_EQ(report.offerGuideFirst, c.guide) << c.name;
        EXPECT_EQ(report.appendErrorMessage, c.errorMessage) << c.name;
        EXPECT_EQ(report.appendErrorText, c.errorText) << c.name;
        EXPECT_EQ(report.yesGoesBack, c.goesBack) << c.name;
        // The question goes with yesGoesBack, so a report that cannot lead back must leave it
        // empty.
        EXPECT_EQ(keyOf(report.question),
                  c.goesBack ? u"CWriteStatusDlg.NotEnoughSpace.Question" : u"")
            << c.name;
    }
}

TEST(Eject, AfterTheWriteStep) {
    struct SCase {
        const char* name;
        SEjectFacts facts;
        bool eject;
    };
    // The flags are positional. Going by the case names they are: simulating, written well, a
    // verification follows, finished for it, part of a set, and the eject setting. A good
    // simulation and a set without verification eject with the setting off. A disc finished for
    // its verification stays in the drive even with the setting on. The other rows follow the
    // setting.
    const SCase cases[] = {
        {"write, setting on", {false, true, false, false, false, true}, true},
        {"write, setting off", {false, true, false, false, false, false}, false},
        {"simulation ejects whatever the setting", {true, true, false, false, false, false}, true},
        {"failed simulation keeps the setting", {true, false, false, false, false, false}, false},
        {"finished for the verification stays", {false, true, true, true, false, true}, false},
        {"finish failed: the setting", {false, true, true, false, false, true}, true},
        {"failed write before a verification: the setting",
         {false, false, true, true, false, false},
         false},
        {"set without verification ejects", {false, true, false, false, true, false}, true},
        {"set with verification: no set rule", {false, true, true, true, true, true}, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ejectAfterWrite(c.facts), c.eject) << c.name;
    }
}

TEST(InsertModes, ByRequestKindAndType) {
    EXPECT_EQ(insertModeFor(0, 1), kInsertWriteProject);
    EXPECT_EQ(insertModeFor(3, 1), kInsertWriteProject);
    // Kind 1 asks for the same disc again, whatever type 15 would get otherwise: with kind 0 in
    // the next line that type gives the managed mode.
    EXPECT_EQ(insertModeFor(1, 15), kInsertReinsertSame);
    EXPECT_EQ(insertModeFor(0, 15), kInsertWriteManaged);
    // Kind 2 adds 256 to a mode that the type still chooses: type 32 gets the managed mode and
    // type 0 the project mode, each with 256 on top.
    EXPECT_EQ(insertModeFor(2, 32), 256 + kInsertWriteManaged);
    EXPECT_EQ(insertModeFor(2, 0), 256 + kInsertWriteProject);
}

TEST(ProgressThrottle, MoreThanASecondAcrossTheWrap) {
    // Both times are unsigned 32-bit milliseconds, which start again at 0 after their largest
    // value.
    struct SCase {
        std::uint32_t now;
        std::uint32_t last;
        bool due;
    };
    // Exactly 1000 is not enough, 1001 is. Across the wrap the unsigned difference stays right: 5
    // - 0xFFFFFFF0 is 21, not due, and 1000 - 0xFFFFFFF0 is 1016, due. The page's callback test
    // shows the same limit, with posts at 1001 and 2002 but none at 1000 or 1500.
    const SCase cases[] = {
        {1000, 0, false},        {1001, 0, true},           {5000, 4500, false},
        {5, 0xFFFFFFF0u, false}, {1000, 0xFFFFFFF0u, true}, {0, 0, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(progressPostDue(c.now, c.last), c.due) << c.now << " " << c.last;
    }
}

}  // namespace
