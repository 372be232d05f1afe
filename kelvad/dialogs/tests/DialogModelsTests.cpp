// The display-free side of the common dialogs: remembered choices and what the boxes show,
// where the picture control draws, the free-space texts, the folder browser's rules and the
// filter-driver rule over a registry fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "kelvad/dialogs/DontShowAgainChoice.h"
#include "kelvad/dialogs/FolderRules.h"
#include "kelvad/dialogs/FreeSpace.h"
#include "kelvad/dialogs/ImageFit.h"
#include "kelvad/dialogs/ProblemFilters.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"
#include "kelvad/support/tests/SupportTestSupport.h"

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;

// The two boxes number their kinds differently: 2 is "information" in the long box but "warning"
// in the compact one, so a change to one mapping must not be carried over to the other.
TEST(DontShowAgainTexts, IconsAndButtonsFollowTheKind) {
    // The long box: 1 question, 2 information, anything else warning.
    EXPECT_EQ(utf8(dontShowAgainIconName(0)), "warning");
    EXPECT_EQ(utf8(dontShowAgainIconName(1)), "question");
    EXPECT_EQ(utf8(dontShowAgainIconName(2)), "information");
    EXPECT_EQ(utf8(dontShowAgainIconName(7)), "warning");

    struct Row {
        int kind;
        const char* first;
        bool secondShown;
        const char* icon;
    };
    // Kinds 4 and 5 are real questions with a visible second button. Kind 1 has the question icon
    // but a lone OK, and 0 and 9 show that kinds outside 1 to 5 become an information notice.
    for (const Row& row : {Row{1, "&OK", false, "question"}, Row{2, "&OK", false, "warning"},
                           Row{3, "&OK", false, "information"}, Row{4, "&Yes", true, "question"},
                           Row{5, "&Yes", true, "question"}, Row{0, "&OK", false, "information"},
                           Row{9, "&OK", false, "information"}}) {
        const SSmallDialogTexts texts = smallDialogTexts(row.kind, u"Title", u"Text");
        EXPECT_EQ(utf8(texts.firstButton), row.first) << row.kind;
        EXPECT_EQ(utf8(texts.secondButton), "&No") << row.kind;
        EXPECT_EQ(texts.secondShown, row.secondShown) << row.kind;
        EXPECT_EQ(utf8(texts.icon), row.icon) << row.kind;
        EXPECT_EQ(utf8(texts.checkBox), "Do not show this dialog again") << row.kind;
        if (row.kind != 4) {
            EXPECT_EQ(utf8(texts.message), "Text") << row.kind;
            EXPECT_EQ(utf8(texts.caption), "Title") << row.kind;
        }
    }
    // Kind 4 uses its text as the noun of a fixed question and drops the title, so "entries" ends
    // up in "delete the selected entries?". That is why the loop leaves it out of the message and
    // caption checks.
    const SSmallDialogTexts remove = smallDialogTexts(4, u"ignored", u"entries");
    EXPECT_EQ(utf8(remove.message), "Are you sure that you want to delete the selected entries?");
    EXPECT_EQ(utf8(remove.caption), "Confirm Item Delete");
}

TEST(DontShowAgainChoices, TheLongBoxStoresItsFlagOnlyForOkWithTheBoxTicked) {
    support_test::FakeApp app;
    const CDontShowAgainFlag flag(u"Filter", u"ShowAgain");
    EXPECT_TRUE(flag.ShouldShow(false));  // nothing stored reads 1
    // OK and the tick must come together; either one alone answers false, and the empty map shows
    // that not even a 1 is written.
    EXPECT_FALSE(flag.Finish(true, false));
    EXPECT_FALSE(flag.Finish(false, true));
    EXPECT_TRUE(app.ints.empty());
    EXPECT_TRUE(flag.Finish(true, true));
    EXPECT_EQ(app.GetProfileInt(u"filter", u"showagain", 1), 0);
    EXPECT_FALSE(flag.ShouldShow(false));
    EXPECT_TRUE(flag.ShouldShow(true));
    app.WriteProfileInt(u"Filter", u"ShowAgain", 5);
    EXPECT_TRUE(flag.ShouldShow(false));
}

TEST(DontShowAgainChoices, TheCompactBoxRemembersYesAndNoAndForgets) {
    support_test::FakeApp app;
    const CRememberedAnswer answer(u"General", u"NeverAskDelete_1012");
    EXPECT_FALSE(answer.Remembered(false).has_value());
    struct Row {
        bool ok;
        bool ticked;
        // What the entry holds afterwards: 1 for a remembered yes, 2 for a remembered no, 0 for
        // ask again. Zero cannot mean no, because forgetting a choice writes it.
        int stored;
        std::optional<bool> remembered;
    };
    for (const Row& row : {Row{true, true, 1, true}, Row{false, true, 2, false},
                           Row{true, false, 0, std::nullopt}, Row{false, false, 0, std::nullopt}}) {
        // Each row starts from a remembered yes, so the unticked rows show that Store overwrites
        // an old answer with 0 instead of leaving it in place.
        app.WriteProfileInt(u"General", u"NeverAskDelete_1012", 1);
        answer.Store(row.ok, row.ticked);
        EXPECT_EQ(app.GetProfileInt(u"General", u"NeverAskDelete_1012", -1), row.stored);
        EXPECT_EQ(answer.Remembered(false), row.remembered);
        EXPECT_FALSE(answer.Remembered(true).has_value());  // force always asks
    }
    answer.Store(true, true);
    answer.Forget();
    EXPECT_EQ(app.GetProfileInt(u"General", u"NeverAskDelete_1012", -1), 0);
    EXPECT_FALSE(answer.Remembered(false).has_value());
}

TEST(DontShowAgainChoices, AResetWritesOnlyWhereAChoiceIsRemembered) {
    support_test::FakeApp app;
    app.WriteProfileInt(u"General", u"NeverAskDelete_1012", 1);
    EXPECT_TRUE(resetRememberedChoice(u"General", u"NeverAskDelete_1012"));
    EXPECT_EQ(app.GetProfileInt(u"General", u"NeverAskDelete_1012", -1), 0);
    // The result tells whether there was a choice to clear: the first call turned 1 into 0, and 0
    // counts as nothing remembered.
    EXPECT_FALSE(resetRememberedChoice(u"General", u"NeverAskDelete_1012"));
    // Nothing stored: nothing written.
    EXPECT_FALSE(resetRememberedChoice(u"General", u"NeverAskDelete_106"));
    EXPECT_EQ(app.ints.count(support_test::FakeApp::settingKey(u"General", u"NeverAskDelete_106")),
              0u);
}

// No FakeApp may be created here, as its absence is the case under test. Without a store the boxes
// ask, rather than assume an answer nobody gave.
TEST(DontShowAgainChoices, WithoutAnApplicationTheDefaultsHold) {
    EXPECT_TRUE(CDontShowAgainFlag(u"Filter", u"ShowAgain").ShouldShow(false));
    EXPECT_FALSE(CRememberedAnswer(u"General", u"Resolution").Remembered(false).has_value());
    EXPECT_FALSE(resetRememberedChoice(u"General", u"Resolution"));
}

TEST(ImageFit, ScalesByTheSmallerRatioAndCentres) {
    struct Row {
        vanto::CRect client;
        vanto::CSize image;
        vanto::CRect drawn;
    };
    // Rectangles are x, y, width, height. In the third row the ratios are 51/48 and 45/48; the
    // smaller gives 45 by 45, and half of the 6 spare columns moves x from 10 to 13. In the
    // fourth, 3 * 50 / 7 = 21.4 is drawn 21 wide and starts at (50 - 21) / 2 = 14.5, cut to 14.
    // Small images are enlarged, and one without width or height gives an all-zero rectangle.
    for (const Row& row : {
             Row{{0, 0, 64, 48}, {16, 16}, {8, 0, 48, 48}},
             Row{{0, 0, 64, 48}, {128, 32}, {0, 16, 64, 16}},
             Row{{10, 20, 51, 45}, {48, 48}, {13, 20, 45, 45}},
             Row{{0, 0, 50, 50}, {3, 7}, {14, 0, 21, 50}},
             Row{{0, 0, 64, 48}, {0, 16}, {0, 0, 0, 0}},
             Row{{0, 0, 64, 48}, {16, 0}, {0, 0, 0, 0}},
         }) {
        const vanto::CRect drawn = fitImageRect(row.client, row.image);
        EXPECT_EQ(drawn, row.drawn)
            << row.image.width << "x" << row.image.height << " -> " << drawn.x << "," << drawn.y
            << " " << drawn.width << "x" << drawn.height;
    }
}

TEST(FreeSpaceTexts, UnitsFromNineHundredFiftyOnWithTwoBlanks) {
    struct Row {
        std::int64_t bytes;
        const char* value;
    };
    constexpr std::int64_t kTiB = std::int64_t{1} << 40;
    // A value moves to the next unit once it reaches 950, not 1024: 949 stays in bytes, while 950
    // / 1024 = 0.928 is already KB. Past TB no unit name is left, so 950 TB turns into 0.928 with
    // only the two blanks after it.
    for (const Row& row : {
             Row{0, "0.000  bytes"},
             Row{949, "949.000  bytes"},
             Row{950, "0.928  KB"},
             Row{1024, "1.000  KB"},
             Row{5 * 1024 * 1024 + 512 * 1024, "5.500  MB"},
             Row{1000000000000, "931.323  GB"},
             Row{3 * kTiB, "3.000  TB"},
             Row{949 * kTiB, "949.000  TB"},
             Row{950 * kTiB, "0.928  "},
             Row{2048 * kTiB, "2.000  "},
         }) {
        EXPECT_EQ(utf8(formatFreeSpaceValue(row.bytes)), row.value) << row.bytes;
    }
    EXPECT_EQ(utf8(freeSpaceTextOfBytes(0)), "Free space in folder: 0.000  bytes");
    EXPECT_EQ(utf8(freeSpaceTextOfBytes(1024)), "Free space in folder: 1.000  KB");
    // Minus one marks an unknown amount, as freeBytesOfFolder answers it for a missing folder or
    // an empty path. It becomes an empty text, whereas a real 0 is still shown.
    EXPECT_EQ(utf8(freeSpaceTextOfBytes(-1)), "");
    EXPECT_EQ(freeBytesOfFolder(u"/no/such/folder/anywhere"), -1);
    EXPECT_EQ(freeBytesOfFolder(u""), -1);
}

TEST(FolderRules, LongFormsAndWhatMayBeChosen) {
    // Absolute paths lose their dots and their doubled and trailing slashes, though the root keeps
    // its one slash. A relative path comes back untouched, its dot included.
    for (const auto& [given, expected] : std::vector<std::pair<std::u16string, std::string>>{
             {u"/home/a/./b/../c/", "/home/a/c"},
             {u"//usr///share", "/usr/share"},
             {u"/", "/"},
             {u"relative/./x", "relative/./x"},
             {u"", ""},
         }) {
        EXPECT_EQ(utf8(longFormOfFolder(given)), expected) << utf8(given);
    }

    vanto::testing::TemporaryFolder folder;
    const fs::path readOnlyFolder = folder.path() / "locked";
    const fs::path readOnlyFile = folder.path() / "locked.txt";
    const fs::path writableFile = folder.path() / "open.txt";
    fs::create_directory(readOnlyFolder);
    std::ofstream(readOnlyFile) << "x";
    std::ofstream(writableFile) << "x";
    ::chmod(readOnlyFolder.c_str(), 0555);
    ::chmod(readOnlyFile.c_str(), 0444);
    EXPECT_TRUE(canChooseBrowseItem(utf8ToWstring(folder.path().string())));
    // Write permission matters for files only: a folder with mode 0555 may be chosen, a file with
    // 0444 may not.
    EXPECT_TRUE(canChooseBrowseItem(utf8ToWstring(readOnlyFolder.string())));
    EXPECT_TRUE(canChooseBrowseItem(utf8ToWstring(writableFile.string())));
    EXPECT_FALSE(canChooseBrowseItem(utf8ToWstring(readOnlyFile.string())));
    EXPECT_FALSE(canChooseBrowseItem(utf8ToWstring((folder.path() / "missing").string())));
    EXPECT_FALSE(canChooseBrowseItem(u""));
    ::chmod(readOnlyFolder.c_str(), 0755);
}

TEST(ProblemFilterRule, OnlyTheFirstStringOfLowerFiltersCounts) {
    struct Row {
        const char16_t* name;
        RegistryValue value;
        int found;
    };
    // Case is ignored in names and contents, but the whole string has to match, so dvd43llh2 does
    // not count. The type 7 rows hold several strings parted by zeros; their length of 15 units is
    // passed because a bare literal would end at the first zero. The last row has one byte per
    // character instead of UTF-16 and is still found.
    const std::vector<Row> rows{
        {u"LowerFilters", stringValue(u"DVD43LLH"), 1},
        {u"lowerfilters", stringValue(u"dvd43llh"), 1},
        {u"LowerFilters", stringValue(std::u16string(u"dvd43llh\0other\0", 15), 7), 1},
        {u"LowerFilters", stringValue(std::u16string(u"other\0dvd43llh\0", 15), 7), 0},
        {u"UpperFilters", stringValue(u"dvd43llh"), 0},
        {u"LowerFilters", stringValue(u"dvd43llh2"), 0},
        {u"LowerFilters", {3, {'d', 'v', 'd', '4', '3', 'l', 'l', 'h', 0}}, 1},
    };
    for (const Row& row : rows) {
        support_test::FakeApp app;
        CRegistryFixture fixture;
        fixture.SetMachineValue(kCdromClassKey, row.name, row.value);
        // Gives the call with a value name something to read, so its 0 means that a matching
        // LowerFilters beside it was passed over.
        fixture.SetMachineValue(kCdromClassKey, u"Class", stringValue(u"CDROM"));
        const vanto::P<CRegistry> registry = fixture.Open();
        EXPECT_EQ(countProblemFilters(*registry, RegistryRoot::kLocalMachine, kCdromClassKey,
                                      std::nullopt),
                  row.found)
            << utf8(std::u16string(row.name));
        // A value name given: only values of that name are looked at.
        EXPECT_EQ(countProblemFilters(*registry, RegistryRoot::kLocalMachine, kCdromClassKey,
                                      std::u16string(u"Class")),
                  0);
        const std::string report = app.report.ToString();
        EXPECT_EQ(report.find("dvd43 detected.") != std::string::npos, row.found > 0) << report;
    }
    // No class key (as on this system): nothing found, nothing logged.
    support_test::FakeApp app;
    CRegistryFixture empty;
    EXPECT_EQ(countProblemFilters(*empty.Open(), RegistryRoot::kLocalMachine, kCdromClassKey,
                                  std::nullopt),
              0);
    EXPECT_EQ(app.report.ToString().find("dvd43"), std::string::npos);
}

TEST(ProblemFilterRule, TheWarningNamesTheProgramsOfTheResult) {
    EXPECT_EQ(utf8(problemFilterNames(1)), "DVD43");
    // 1 and 3 name the program and 2 does not, so the argument is read by its lowest bit, not as a
    // number of hits: 3 is binary 11, 2 is binary 10.
    EXPECT_EQ(utf8(problemFilterNames(3)), "DVD43");
    EXPECT_EQ(utf8(problemFilterNames(2)), "");
    EXPECT_EQ(utf8(problemFiltersMessage(1)),
              "One or more programs were detected on your computer which could cause problems "
              "while burning.\nIf you have problems uninstall the following programs and try "
              "again after a restart:\n\n DVD43 \n\nIf you still have problems please send us a "
              "problem report.");
}

TEST(ProblemFilterRule, TheResetLetsTheWarningComeAgain) {
    support_test::FakeApp app;
    app.WriteProfileInt(u"Filter", u"ExtendedFilters", 1);
    resetProblemFilterWarning();
    EXPECT_EQ(app.GetProfileInt(u"Filter", u"ExtendedFilters", -1), 0);
}

}  // namespace
