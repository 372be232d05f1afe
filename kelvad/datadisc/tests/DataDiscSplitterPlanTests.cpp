// The capacity plan of the disc splitter: first and next fit, the reserve, exhausted
// categories, the choice of a disc kind and the categories of the engine's disc types.
#include <gtest/gtest.h>

#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/tests/SplitterTestSupport.h"

namespace {

using splittertest::CTestSplitterHost;
using Splitter = CDataDiscSplitterVolume;

constexpr std::int64_t kReserve = CDataDiscSplitterBase::kDiscReserve;

struct SFitCase {
    const char* name;
    bool firstFit;
    std::vector<std::int64_t> items;
    std::vector<std::int64_t> freeSpace;
};

// A CD of 1000 bytes beside its reserve: every item is placed into the discs as the mode says;
// an item as large as a disc's free space opens a new disc.
TEST(SplitterPlan, FirstAndNextFitFillTheSimulatedDiscs) {
    const SFitCase cases[] = {
        {"first fit goes back to an earlier disc", true, {600, 500, 300}, {100, 500}},
        {"next fit only tries the last disc", false, {600, 500, 300}, {400, 200}},
        {"equal to the free space opens a new disc", true, {600, 400}, {400, 600}},
        {"equal to the free space, next fit", false, {600, 400}, {400, 600}},
        {"as large as the empty first disc: a second disc", true, {1000, 1}, {999, 0}},
        {"no items: one empty disc", true, {}, {1000}},
    };
    for (const SFitCase& c : cases) {
        CTestSplitterHost host;
        host.capacities[{1, 0}] = kReserve + 1000;
        Splitter splitter(host);
        for (const std::int64_t size : c.items) {
            splitter.AddItem(size, c.firstFit);
        }
        EXPECT_EQ(splitter.GetCategory(0).freeSpace, c.freeSpace) << c.name;
        EXPECT_FALSE(splitter.GetCategory(0).exhausted) << c.name;
    }
}

// The reserve stays free on every disc, and an item larger than a disc's room marks only the
// categories it does not fit.
TEST(SplitterPlan, ReserveAndExhaustedCategories) {
    CTestSplitterHost host;
    host.SetCdDvd(kReserve + 1000, kReserve + 5000);
    Splitter splitter(host);
    EXPECT_EQ(splitter.GetCategory(0).freeSpace, std::vector<std::int64_t>{1000});
    EXPECT_EQ(splitter.GetCategory(1).freeSpace, std::vector<std::int64_t>{5000});
    splitter.AddItem(1001, false);
    EXPECT_TRUE(splitter.GetCategory(0).exhausted);
    EXPECT_FALSE(splitter.GetCategory(1).exhausted);
    EXPECT_EQ(splitter.DiscsNeeded(1, -1), CDataDiscSplitterBase::kCategoryExhausted);
    EXPECT_EQ(splitter.DiscsNeeded(4, -1), 1);
    std::int32_t count = -7;
    // CD is exhausted: the DVD family answers.
    EXPECT_EQ(splitter.ChooseCategory(count, 0b11), 1);
    EXPECT_EQ(count, 1);
    // Only CD may be written: nothing qualifies.
    EXPECT_EQ(splitter.ChooseCategory(count, 0b01), -1);
    EXPECT_EQ(count, 0);
}

// A disc kind is proposed only up to five discs; when every usable category needs more, none.
TEST(SplitterPlan, ChooseCategoryStopsAtFiveDiscs) {
    struct SCase {
        int items;
        std::int32_t group;
        std::int32_t count;
    };
    // CD room 1000, DVD room 3000; items of 600 bytes: one per CD, four per DVD.
    const SCase cases[] = {{5, 0, 5}, {6, 1, 2}, {20, 1, 5}, {21, -1, 0}};
    for (const SCase& c : cases) {
        CTestSplitterHost host;
        host.SetCdDvd(kReserve + 1000, kReserve + 3000);
        Splitter splitter(host);
        for (int i = 0; i < c.items; ++i) {
            splitter.AddItem(600, true);
        }
        std::int32_t count = -7;
        EXPECT_EQ(splitter.ChooseCategory(count, 0b1111), c.group) << c.items;
        EXPECT_EQ(count, c.count) << c.items;
    }
}

// The capacities of the Blu-ray layers are asked below their hints; the project's filter
// takes disc types out; unusable categories and types without a category say so.
TEST(SplitterPlan, CategoriesOfDiscTypesAndTheirDiscCounts) {
    CTestSplitterHost host;
    host.SetCdDvd(kReserve + 1000, kReserve + 3000);
    for (const std::int32_t type : {14, 15, 16}) {
        host.capacities[{type, 0}] = kReserve + 40000;
        host.capacities[{type, CDataDiscSplitterBase::kBlurayHint1}] = kReserve + 10000;
        host.capacities[{type, CDataDiscSplitterBase::kBlurayHint2}] = kReserve + 20000;
        host.capacities[{type, CDataDiscSplitterBase::kBlurayHint3}] = kReserve + 30000;
    }
    const splittertest::CTypeListFilter noDvd({1, 2, 14, 15, 16});
    host.filter = &noDvd;
    Splitter splitter(host);
    for (int i = 0; i < 12; ++i) {
        splitter.AddItem(2500, true);
    }
    EXPECT_EQ(splitter.GetCategory(3).capacity, kReserve + 10000);
    EXPECT_EQ(splitter.GetCategory(6).capacity, kReserve + 40000);
    struct SCase {
        std::int32_t type;
        std::int64_t capacity;
        std::int32_t category;
        std::int32_t discs;
    };
    const SCase cases[] = {
        {-1, -1, 0, CDataDiscSplitterBase::kCategoryExhausted},
        {0, -1, 0, CDataDiscSplitterBase::kCategoryExhausted},
        {2, -1, 0, CDataDiscSplitterBase::kCategoryExhausted},
        {3, -1, -1, CDataDiscSplitterBase::kNoCategory},
        {4, -1, 1, CDataDiscSplitterBase::kCategoryNotUsable},
        {10, -1, 1, CDataDiscSplitterBase::kCategoryNotUsable},
        {9, -1, 2, CDataDiscSplitterBase::kCategoryNotUsable},
        {12, -1, 2, CDataDiscSplitterBase::kCategoryNotUsable},
        {14, -1, 3, 4},
        {13, CDataDiscSplitterBase::kBlurayHint1, 3, 4},
        {15, CDataDiscSplitterBase::kBlurayHint1 + 1, 4, 2},
        {16, CDataDiscSplitterBase::kBlurayHint3, 5, 2},
        {16, CDataDiscSplitterBase::kBlurayHint3 + 1, 6, 1},
        {17, -1, 7, CDataDiscSplitterBase::kCategoryNotUsable},
        {19, -1, 7, CDataDiscSplitterBase::kCategoryNotUsable},
        {20, -1, -1, CDataDiscSplitterBase::kNoCategory},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CDataDiscSplitterBase::CategoryOf(c.type, c.capacity), c.category) << c.type;
        EXPECT_EQ(splitter.DiscsNeeded(c.type, c.capacity), c.discs) << c.type;
    }
    const std::int32_t groups[] = {0, 1, 3, 4, 5, 6, 7, 8};
    for (std::int32_t id = 0; id < 8; ++id) {
        EXPECT_EQ(CDataDiscSplitterBase::GroupOfCategory(id), groups[id]);
    }
    EXPECT_EQ(CDataDiscSplitterBase::GroupOfCategory(8), -1);
    EXPECT_EQ(CDataDiscSplitterBase::GroupOfCategory(-1), -1);
    std::int32_t count = 0;
    // Blu-ray single layer needs 4 discs: proposed before the larger layers.
    EXPECT_EQ(splitter.ChooseCategory(count, 0b0100), 4);
    EXPECT_EQ(count, 4);
}

TEST(SplitterPlan, PartLabels) {
    EXPECT_EQ(CDataDiscSplitterBase::PartLabel(u"Backup", 3), u"Backup (#3)");
    EXPECT_EQ(CDataDiscSplitterBase::PartLabel(u"Data", 12), u"Data (#12)");
}

}  // namespace
