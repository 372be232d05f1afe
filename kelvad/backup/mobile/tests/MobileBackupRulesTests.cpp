/*
 * Checks the rules of a backup wizard that writes to discs: which page follows which, what to say
 * about the inserted disc, when to append to it, how many discs are needed and whether a type has
 * room. The rules are plain functions over numbers and fact structs, so no window or drive takes
 * part. Larger rules are tested from tables: a row holds the facts, often a changed copy of a
 * base, and the expected answer, and a loop names the row in the trace before comparing. The tests
 * share only constants, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/backup/mobile/MobileBackupRules.h"

namespace mobilebackup {
namespace {

// Used below only for its length: adding a page here without a row in the table of expected
// answers stops the compilation.
constexpr EPage kAllPages[] = {EPage::kNone,           EPage::kSelectMode, EPage::kInsertDisc,
                               EPage::kCommonSettings, EPage::kScan,       EPage::kInsertAndOptions,
                               EPage::kWriteStatus};

// Next and Back of every page in both modes (and, on the write page, with and without parts
// left), with the help topic of each page.
TEST(MobileBackupPagesTest, NextBackAndHelpOfEveryPage) {
    struct SRow {
        EPage page;
        std::int32_t nextNew, nextUpdate;
        std::int32_t backNew, backUpdate;
        // Back with no items left in a new backup. It differs from backNew only for the write
        // page, which then answers 1 instead of 5.
        std::int32_t backNothingLeft;
        const char* help;
    };
    // Page numbers are one more than the enum value, so a 3 leads to kCommonSettings. Where there
    // is no page to go to, Back answers -1, and Next does so on the write page.
    const SRow rows[] = {
        {EPage::kNone, 0, 0, -1, -1, -1, ""},
        {EPage::kSelectMode, 3, 2, -1, -1, -1, "#210100"},
        {EPage::kInsertDisc, 3, 3, 1, 1, 1, "#210200"},
        {EPage::kCommonSettings, 4, 4, 1, 2, 1, "#210300"},
        {EPage::kScan, 5, 5, 3, 3, 3, "#210400"},
        {EPage::kInsertAndOptions, 6, 6, 3, 3, 3, "#210500"},
        {EPage::kWriteStatus, -1, -1, 5, 5, 1, "#210600"},
    };
    static_assert(std::size(rows) == std::size(kAllPages));
    for (const SRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.page));
        EXPECT_EQ(nextPageNumber(row.page, kModeNew), row.nextNew);
        EXPECT_EQ(nextPageNumber(row.page, kModeUpdate), row.nextUpdate);
        EXPECT_EQ(previousPageNumber(row.page, kModeNew, true), row.backNew);
        EXPECT_EQ(previousPageNumber(row.page, kModeUpdate, true), row.backUpdate);
        // Only the write page looks at the items left; the mode is that of a new backup.
        EXPECT_EQ(previousPageNumber(row.page, kModeNew, false), row.backNothingLeft);
        EXPECT_EQ(std::string(helpTopicOf(row.page)), row.help);
    }
}

// The page numbers Next answers lead, followed from the select-mode page, through the flow
// of each mode: a new backup never shows the insert-disc page.
TEST(MobileBackupPagesTest, EachModeWalksItsPages) {
    for (const std::int32_t mode : {kModeNew, kModeUpdate}) {
        std::vector<std::int32_t> walked{1};
        EPage page = EPage::kSelectMode;
        // Stops at the first answer that is not positive, which the write page gives with -1. In
        // update mode the answers are 2, 3, 4, 5, 6, -1, and the last is not recorded.
        for (std::int32_t number = nextPageNumber(page, mode); number > 0;
             number = nextPageNumber(page, mode)) {
            walked.push_back(number);
            // Page numbers start at 1 and the enum's pages at 0: number 3 becomes value 2, the
            // common settings, whose Next is 4.
            page = static_cast<EPage>(number - 1);
        }
        const std::vector<std::int32_t> expected =
            mode == kModeNew ? std::vector<std::int32_t>{1, 3, 4, 5, 6}
                             : std::vector<std::int32_t>{1, 2, 3, 4, 5, 6};
        EXPECT_EQ(walked, expected);
    }
}

// The verdicts 0-9 on the inserted disc, each from the first condition of its row that holds.
TEST(MobileBackupChooseDiscTypeTest, EveryVerdict) {
    // A spanned backup of 30 MB in 12 files; a CD group 0 is proposed for three discs.
    SDiscChoiceFacts base;
    base.hasProjectData = true;
    base.totalSize = 30'000'000;
    base.fileCount = 12;
    // Zero free space stands for no inserted disc, so the unchanged base yields the proposal,
    // verdict 5 with type 0 and three discs.
    base.insertedFree = 0;
    base.itemSmallerThanInserted = true;
    base.proposedGroup = 0;
    base.proposedCount = 3;
    base.insertedGroup = 0;
    base.insertedCount = 3;
    struct SRow {
        const char* name;
        SDiscChoiceFacts facts;
        SDiscChoice expected;
    };
    // Changes a copy of the base, so a row states only what sets it apart and no change reaches
    // the next row.
    const auto with = [&](auto change) {
        SDiscChoiceFacts facts = base;
        change(facts);
        return facts;
    };
    // The expected values are verdict, disc type and disc count, with type -1 and count 0 where no
    // type is named. The conditions overlap, so their order counts: missing data comes before the
    // single file, that before the free space, and an item too big before the fit of the whole
    // backup.
    const std::vector<SRow> rows = {
        {"nothing to write", with([](auto& f) { f.totalSize = 0; }), {0, -1, 0}},
        {"no project data", with([](auto& f) { f.hasProjectData = false; }), {0, -1, 0}},
        {"a single file", with([](auto& f) { f.fileCount = 1; }), {1, -1, 0}},
        {"single file on a roomy disc",
         with([](auto& f) {
             f.fileCount = 1;
             // The disc could hold all 30 MB, yet the verdict stays 1 and not 6, because the
             // single file is decided before the free space is looked at.
             f.insertedFree = 700'000'000;
         }),
         {1, -1, 0}},
        {"no disc, no type", with([](auto& f) { f.proposedGroup = -1; }), {9, -1, 0}},
        {"no disc, one disc enough", with([](auto& f) { f.proposedCount = 1; }), {4, 0, 1}},
        {"no disc, a proposal", base, {5, 0, 3}},
        {"item too big, no type",
         with([](auto& f) {
             f.insertedFree = 1'000'000;
             f.itemSmallerThanInserted = false;
             f.proposedGroup = -1;
         }),
         {9, -1, 0}},
        {"item too big",
         with([](auto& f) {
             f.insertedFree = 1'000'000;
             f.itemSmallerThanInserted = false;
             f.proposedGroup = 1;
             f.proposedCount = 2;
         }),
         {2, 1, 2}},
        {"fits on the disc", with([](auto& f) { f.insertedFree = 30'000'000; }), {6, -1, 0}},
        {"disc counts no disc",
         with([](auto& f) {
             f.insertedFree = 12'000'000;
             // With a count of 0 the inserted disc cannot be used for the answer, so the count of
             // 3 comes from the proposal.
             f.insertedCount = 0;
         }),
         {3, 0, 3}},
        {"many discs, other type proposed",
         with([](auto& f) {
             f.insertedFree = 1'500'000;
             // The count is taken from the facts and not worked out from the sizes: 30 MB over 1.5
             // MB would be 20 discs, but the answer carries 9. The type and count returned are
             // those of the inserted disc, although another type is proposed.
             f.insertedCount = 9;
             f.proposedGroup = 1;
             f.proposedCount = 2;
         }),
         {8, 0, 9}},
        {"many discs, same type proposed",
         with([](auto& f) {
             f.insertedFree = 1'500'000;
             f.insertedCount = 9;
         }),
         {7, 0, 9}},
        {"eight discs",
         with([](auto& f) {
             f.insertedFree = 4'000'000;
             // The highest count that is accepted without pointing to another type: eight discs
             // give 7 where nine give 8.
             f.insertedCount = 8;
             f.proposedGroup = 1;
         }),
         {7, 0, 8}},
        {"disc accepted", with([](auto& f) { f.insertedFree = 12'000'000; }), {7, 0, 3}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SDiscChoice choice = chooseDiscType(row.facts);
        EXPECT_EQ(choice.verdict, row.expected.verdict);
        EXPECT_EQ(choice.discType, row.expected.discType);
        EXPECT_EQ(choice.discCount, row.expected.discCount);
    }
}

// Appending to the last disc: 30000 bytes free qualify and 29999 do not; an item must be
// smaller than the free space less 5000; the free space must exceed a tenth of the backup.
TEST(MobileBackupContinueTest, AppendsOnlyWhereTheLastDiscHasRoom) {
    // Collects the sizes the rule asks about. The callbacks hold a reference to it, so it has to
    // outlive the rows.
    std::vector<std::int64_t> asked;
    const auto facts = [&](std::int32_t mode, bool page, std::int64_t free, std::int64_t total,
                           std::int64_t smallest) {
        SContinueFacts f;
        f.mode = mode;
        f.hasInsertPage = page;
        f.freeSpace = free;
        f.totalSize = total;
        // The smallest item is captured by value because the callback runs long after this helper
        // has returned.
        f.itemSmallerThan = [&asked, smallest](std::int64_t size) {
            asked.push_back(size);
            return smallest < size;
        };
        return f;
    };
    struct SRow {
        const char* name;
        SContinueFacts facts;
        bool expected;
    };
    // Each refused row breaks one rule and meets the others. With 29999 free and a total of
    // 100000, a tenth is 10000 and the item is tiny, so only the 30000 minimum fails. An item of
    // 25000 is not smaller than 30000 less 5000, but 24999 is. For a total of 300009, 30000 free
    // is not above a tenth and 30001 is.
    const std::vector<SRow> rows = {
        {"30000 free", facts(kModeUpdate, true, 30000, 100000, 100), true},
        {"29999 free", facts(kModeUpdate, true, 29999, 100000, 100), false},
        {"new backup", facts(kModeNew, true, 1'000'000, 100000, 100), false},
        {"no insert page", facts(kModeUpdate, false, 1'000'000, 100000, 100), false},
        {"unknown free space", facts(kModeUpdate, true, -1, 100000, 100), false},
        {"no item small enough", facts(kModeUpdate, true, 30000, 100000, 25000), false},
        {"item just small enough", facts(kModeUpdate, true, 30000, 100000, 24999), true},
        {"a tenth exactly", facts(kModeUpdate, true, 30000, 300009, 100), false},
        {"above a tenth", facts(kModeUpdate, true, 30001, 300009, 100), true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(continueOnInsertedDisc(row.facts), row.expected);
    }
    // The splitter is asked with the free space less the margin.
    EXPECT_EQ(asked.front(), 30000 - kAppendMargin);
}

TEST(MobileBackupProgressTest, DiscsNeededOverTheUsableCapacity) {
    const std::int64_t cd = 12'000'000;
    // The required free space is taken off every disc before dividing, so a disc counts with less
    // than its nominal size.
    const std::int64_t usable = cd - kRequiredFreeSpace;
    EXPECT_EQ(discsNeeded(3 * usable, 0, cd), 3);
    // One byte over three full discs needs a fourth, since the division rounds up.
    EXPECT_EQ(discsNeeded(3 * usable + 1, 0, cd), 4);
    // The second argument is taken off the total first: three discs' worth less one leaves two.
    EXPECT_EQ(discsNeeded(3 * usable, usable, cd), 2);
    EXPECT_EQ(discsNeeded(usable, usable, cd), 0);
    // When more is taken off than the total holds, the answer is 0 and not a negative count.
    EXPECT_EQ(discsNeeded(usable, 2 * usable, cd), 0);
    // A type of 2 MiB or less counts no disc.
    EXPECT_EQ(discsNeeded(1000, 0, kRequiredFreeSpace), 0);
    // One byte above the reserve leaves one usable byte per disc, hence 1000 discs for 1000 bytes.
    EXPECT_EQ(discsNeeded(1000, 0, kRequiredFreeSpace + 1), 1000);
}

// Two choices are tested together: the size that must fit, the largest item or the whole backup,
// and the capacity it is held against, the hint or the maximum. An equal size still fits.
TEST(MobileBackupRoomTest, HintOrMaximumCapacityAgainstItemOrWholeBackup) {
    SRoomFacts base;
    base.largestItem = 5'000'000;
    base.totalSize = 50'000'000;
    base.discType = 1;
    base.capacityHint = 6'000'000;
    base.maximumCapacity = 700'000'000;
    struct SRow {
        const char* name;
        // A plain function pointer, so the lambdas in the rows cannot capture anything.
        void (*change)(SRoomFacts&);
        bool expected;
    };
    const SRow rows[] = {
        {"item within the hint", [](SRoomFacts&) {}, true},
        {"whole backup beyond the hint", [](SRoomFacts& f) { f.wholeBackup = true; }, false},
        {"item beyond the hint", [](SRoomFacts& f) { f.capacityHint = 4'999'999; }, false},
        {"item equal to the hint", [](SRoomFacts& f) { f.capacityHint = 5'000'000; }, true},
        {"rewriteable at its maximum",
         [](SRoomFacts& f) {
             f.wholeBackup = true;
             // The whole 50 MB would fail against the hint of 6 MB; it passes because a
             // rewriteable disc is measured by its maximum of 700 MB.
             f.rewriteable = true;
         },
         true},
        {"type 2 at its maximum",
         [](SRoomFacts& f) {
             f.wholeBackup = true;
             f.discType = 2;
         },
         true},
        {"no hint",
         [](SRoomFacts& f) {
             f.wholeBackup = true;
             // A hint of -1 means there is none, and the maximum takes its place.
             f.capacityHint = -1;
         },
         true},
        {"maximum too small",
         [](SRoomFacts& f) {
             f.capacityHint = -1;
             f.maximumCapacity = 1;
         },
         false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SRoomFacts facts = base;
        row.change(facts);
        EXPECT_EQ(discTypeHasRoom(facts), row.expected);
    }
}

TEST(MobileBackupStatusFileTest, ReasonsOfTheStatusFileAndTheFreeSpace) {
    EXPECT_EQ(statusFileReason({false, false, false}), kReasonNoStatusFile);
    // An invalid status file outweighs the last-disc flag, which is set here as well.
    EXPECT_EQ(statusFileReason({true, false, true}), kReasonInvalidStatusFile);
    EXPECT_EQ(statusFileReason({true, true, false}), kReasonNotLastDisc);
    EXPECT_EQ(statusFileReason({true, true, true}), kReasonLastDisc);
    EXPECT_EQ(lastDiscReason(std::nullopt), kReasonNoFreeSpace);
    // Known to be zero and not known at all give the same reason.
    EXPECT_EQ(lastDiscReason(0), kReasonNoFreeSpace);
    EXPECT_EQ(lastDiscReason(2048), kReasonLastDisc);
}

}  // namespace
}  // namespace mobilebackup
