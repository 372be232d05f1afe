/*
 * Pins the insert pages' decision functions with tables of plain values, so no window, drive or
 * application is needed. In the table tests a loop feeds each row to the function and compares the
 * answer with the row's last columns, and the text and reinsert tests call the functions directly.
 * The functions get everything as arguments and the tests share no state, so they can run in any
 * order. A changed rule shows up as a failing row or call.
 */
#include <gtest/gtest.h>

#include "kelvad/taskpages/InsertPageRules.h"

namespace {

using namespace insertpages;

// Fixes both the choice and its tie-break. In {4, 16, 8} the maximum stands in the middle, so
// simply taking the first or last entry would fail. For 10 the distances to 4, 8 and 16 are 6, 2
// and 6, which gives 8; for 15 they are 11, 7 and 1, which gives 16.
TEST(InsertPageRules, FinalizeSpeedIsTheMaximumOrTheNearestAllowedSpeed) {
    struct Row {
        std::int32_t current;
        std::vector<std::int32_t> allowed;
        std::int32_t expected;
    };
    const Row rows[] = {
        {0, {4, 16, 8}, 16},   // no current speed: the fastest allowed
        {12, {8, 16}, 8},      // equal distance: the earlier entry
        {12, {16, 8}, 16},     // equal distance, other order
        {2, {8, 16}, 8},       // a slow current speed takes the nearest, never the maximum
        {10, {4, 8, 16}, 8},   // nearest below
        {15, {4, 8, 16}, 16},  // nearest above
        {24, {4, 8, 16}, 16},  // above every allowed speed
        {8, {8}, 8},           // exactly allowed
        {8, {}, 0},            // nothing allowed: the maximum
        {0, {}, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ChooseFinalizeSpeed(row.current, row.allowed), row.expected)
            << "current " << row.current;
    }
}

TEST(InsertPageRules, HelpTopicsOfTheInsertPageAreAnchors) {
    // Several types may share a topic, as 1 and 25 do. A type without a topic, such as 2 or -1,
    // gives an empty string rather than a default anchor.
    const std::pair<std::int32_t, std::u16string> rows[] = {
        {1, u"#10635"},   {25, u"#10635"},  {5, u"#30635"}, {10, u"#40635"}, {17, u"#120635"},
        {29, u"#170100"}, {32, u"#190200"}, {2, u""},       {-1, u""},
    };
    for (const auto& [type, topic] : rows) {
        EXPECT_EQ(InsertHelpTopic(type), topic) << "type " << type;
    }
}

// Kind 11 is the only row whose accepted, rejected and back targets differ, and kind 4 the only
// one that neither uses a recorder nor lists every drive. Kinds 6 and 7 have no row, so a change
// to them is not noticed here.
TEST(InsertPageRules, DriveRolesAndMediumTargetsByTaskKind) {
    struct Row {
        std::int32_t kind;
        bool recorder, selected, everyDrive;
        SPageMediumTargets accepted, rejected, back;
        EDialogTarget dialog;
    };
    using T = SPageMediumTargets;
    const T source{true, false, false};
    const T current{false, true, false};
    const T both{true, true, false};
    const T import{true, false, true};
    const Row rows[] = {
        {0, false, true, true, source, source, source, EDialogTarget::sourceDrive},
        {1, true, false, false, current, current, current, EDialogTarget::currentDrive},
        {2, true, false, false, current, current, current, EDialogTarget::currentDrive},
        {3, true, true, false, source, source, source, EDialogTarget::sourceDrive},
        {4, false, true, false, current, current, current, EDialogTarget::reinsertedMedium},
        {5, false, true, true, source, source, source, EDialogTarget::currentDrive},
        {8, true, true, false, both, both, both, EDialogTarget::currentDrive},
        {9, false, true, true, source, source, source, EDialogTarget::currentDrive},
        {10, false, true, true, current, current, current, EDialogTarget::currentDrive},
        {11, true, true, false, import, both, source, EDialogTarget::sourceDrive},
        {12, false, true, true, current, current, current, EDialogTarget::currentDrive},
    };
    // Compares flag by flag, so a flag added to SPageMediumTargets goes unchecked until it is
    // compared here too.
    const auto same = [](const T& a, const T& b) {
        return a.sourceDrive == b.sourceDrive && a.currentDrive == b.currentDrive &&
               a.import == b.import;
    };
    for (const Row& row : rows) {
        // The expectations below carry no message of their own; the trace adds the kind to a
        // failure.
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(UsesRecorder(row.kind), row.recorder);
        EXPECT_EQ(SelectsDrive(row.kind), row.selected);
        EXPECT_EQ(ListsEveryDrive(row.kind), row.everyDrive);
        EXPECT_TRUE(same(PageAcceptedTargets(row.kind), row.accepted));
        EXPECT_TRUE(same(PageRejectedTargets(row.kind), row.rejected));
        EXPECT_TRUE(same(PageBackTargets(row.kind), row.back));
        EXPECT_EQ(DialogAcceptedTarget(row.kind), row.dialog);
    }
}

// The box's former enabled flag decides where the tick comes from: a box that was disabled takes
// the stored setting, even over an old tick, and a box already enabled keeps its tick whatever is
// stored.
TEST(InsertPageRules, QuickEraseBoxFollowsTheRecorderAndTheSetting) {
    struct Row {
        bool possible;
        SQuickEraseBox before;
        bool stored;
        SQuickEraseBox expected;
    };
    const Row rows[] = {
        {false, {true, true}, true, {false, false}},  // not possible: cleared and disabled
        {true, {false, false}, true, {true, true}},   // possible again: the setting
        {true, {false, true}, false, {true, false}},
        {true, {true, false}, true, {true, false}},  // stays as the user left it
        {true, {true, true}, false, {true, true}},
    };
    for (const Row& row : rows) {
        const SQuickEraseBox box = QuickEraseForMedium(row.possible, row.before, row.stored);
        EXPECT_EQ(box.enabled, row.expected.enabled);
        EXPECT_EQ(box.checked, row.expected.checked);
    }
}

TEST(InsertPageRules, TextsOfThePagesAndTheReinsertDialog) {
    EXPECT_EQ(ComposeMediumText(u"Blank CD-R", u"", u""), u"Blank CD-R");
    // Only one line follows the medium's name, and a warning displaces the information.
    EXPECT_EQ(ComposeMediumText(u"A", u"warn", u"info"), u"A\nwarn");
    EXPECT_EQ(ComposeMediumText(u"A", u"", u"info"), u"A\ninfo");
    // Every line break is converted, the one at the end included.
    EXPECT_EQ(ToDialogLineBreaks(u"one\ntwo\n"), u"one\r\ntwo\r\n");
    EXPECT_EQ(ToDialogLineBreaks(u"plain"), u"plain");
    // The height grows away from zero and keeps its sign; zero stays zero.
    EXPECT_EQ(HeadingFontHeight(-11), -13);
    EXPECT_EQ(HeadingFontHeight(9), 11);
    EXPECT_EQ(HeadingFontHeight(0), 0);
    EXPECT_EQ(NextPageAfterCopySource(3, false), 4);
    // The flag skips one page, so index 3 leads to 5 instead of 4.
    EXPECT_EQ(NextPageAfterCopySource(3, true), 5);
}

TEST(InsertPageRules, ReinsertAsksBeforeOverwritingExceptForReadingAndOtherTypes) {
    for (const std::int32_t kind : {1, 2, 8, 10, 11, 257, 264}) {
        EXPECT_TRUE(ReinsertAsksOverwrite(kind, false)) << kind;
        // The same kinds must not ask once the flag is set, so the flag outranks the kind.
        EXPECT_FALSE(ReinsertAsksOverwrite(kind, true)) << kind;
    }
    for (const std::int32_t kind : {0, 3, 4}) {
        EXPECT_FALSE(ReinsertAsksOverwrite(kind, false)) << kind;
    }
}

}  // namespace
