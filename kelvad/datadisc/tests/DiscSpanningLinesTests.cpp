// The disc-spanning page's lines without windows: which families the recorders make available
// (categories compared as categories), and where the shown lines stand in their group.
#include <gtest/gtest.h>

#include "kelvad/datadisc/AddFilesAndDirsDiscSpanningDlg.h"

namespace {

using spanningrows::Rows;

// The engine's categories of the disc types 0-19.
std::int32_t categoryOf(std::int32_t type) {
    if (type <= 2) {
        return 0;
    }
    if (type <= 12) {
        return 1;
    }
    return type <= 16 ? 2 : 3;
}

std::vector<std::size_t> availableOf(const Rows& rows) {
    std::vector<std::size_t> available;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].available) {
            available.push_back(row);
        }
        EXPECT_EQ(rows[row].discCount, -1);
    }
    return available;
}

TEST(DiscSpanningRows, RecordersMakeTheRowsOfTheirCategoriesAvailable) {
    struct SCase {
        std::vector<std::int32_t> recorderTypes;
        std::vector<std::size_t> available;
    };
    const std::vector<SCase> cases = {
        {{}, {}},
        {{1, 2}, {0}},
        // A recorder of DVD-R and DVD+R DL only: the DVD-RAM row needs type 4, the
        // double-layer row type 11.
        {{1, 2, 5, 6, 9}, {0, 2}},
        {{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2, 3}},
        // The Blu-ray rows share one answer, asked with BD-R.
        {{14, 15, 16}, {4, 5, 6, 7, 8}},
        {{16}, {}},
        {{18}, {10}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(availableOf(spanningrows::availableRows(c.recorderTypes, categoryOf)),
                  c.available)
            << ::testing::PrintToString(c.recorderTypes);
    }
}

// The category test asks the engine for the category of each disc type the recorders write
// and compares it with the row's category number; the number itself is never read as a disc
// type. Here the engine files DVD-R under a category no row has, while type 1 (the number of
// the DVD category) is a CD type as always: a recorder that writes DVD-R only makes no row
// available, although it writes the DVD row's disc type and category 1 read as the disc type
// CD-R would pass.
TEST(DiscSpanningRows, CategoryNumbersAreComparedWithCategories) {
    const auto dvdRUnfiled = [](std::int32_t type) { return type == 5 ? 7 : categoryOf(type); };
    EXPECT_TRUE(availableOf(spanningrows::availableRows({5}, dvdRUnfiled)).empty());
    EXPECT_EQ(availableOf(spanningrows::availableRows({5}, categoryOf)),
              std::vector<std::size_t>{2});
}

Rows shownRows(std::initializer_list<std::size_t> rows) {
    Rows all{};
    for (const std::size_t row : rows) {
        all[row] = {true, 2};
    }
    return all;
}

struct SPlace {
    std::size_t label;
    std::int32_t x;
    std::int32_t y;
};

void expectPlaces(const Rows& rows, std::int32_t dpi, const std::vector<SPlace>& expected) {
    const auto places = spanningrows::placeLines(rows, dpi);
    std::vector<std::size_t> shown;
    for (std::size_t label = 0; label < places.size(); ++label) {
        if (places[label].shown) {
            shown.push_back(label);
        }
    }
    ASSERT_EQ(shown.size(), expected.size()) << ::testing::PrintToString(shown);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i], expected[i].label);
        EXPECT_EQ(places[expected[i].label].x, expected[i].x) << "label " << expected[i].label;
        EXPECT_EQ(places[expected[i].label].y, expected[i].y) << "label " << expected[i].label;
    }
}

// Labels in the page's order: 0 CD, 1 DVD-RAM, 2 DVD, 3 DVD DL, 4 BD, 5 BD DL, 6 BD XL TL,
// 7 BD XL QL, 8 HD DVD.
TEST(DiscSpanningLines, ShownLinesStackWithoutHoles) {
    // DVD and BD only: one step each, no gap.
    expectPlaces(shownRows({2, 4}), 96, {{2, 8, 14}, {4, 8, 28}});
    // With the double-layer line the gap of its family follows it.
    expectPlaces(shownRows({2, 3, 4}), 96, {{2, 8, 14}, {3, 8, 28}, {4, 8, 45}});
    // The CD line closes its family with the gap as well.
    expectPlaces(
        shownRows({0, 2, 3, 4, 5, 7, 8}), 96,
        {{0, 8, 14}, {2, 8, 31}, {3, 8, 45}, {4, 8, 62}, {5, 8, 76}, {6, 8, 90}, {7, 8, 104}});
    // At 144 dpi: indent 12, step 21, gap 4.
    expectPlaces(shownRows({0, 2}), 144, {{0, 12, 21}, {2, 12, 46}});
    // At 120 dpi the values are truncated: indent 10, step 17, gap 3.
    expectPlaces(shownRows({0, 2}), 120, {{0, 10, 17}, {2, 10, 37}});
}

TEST(DiscSpanningLines, RowsWithoutADiscCountOrLabelNeverShow) {
    // Rows 1 (DVD-RAM), 6 (BD XL), 9 and 10 (HD DVD), available with a count, stay hidden.
    expectPlaces(shownRows({1, 6, 9, 10}), 96, {});
    // A row that is not available, or whose count is 0 or an error, shows no line.
    Rows rows{};
    rows[0] = {false, 3};
    rows[2] = {true, 0};
    rows[3] = {true, -2};
    rows[4] = {true, -3};
    rows[5] = {true, 1};
    expectPlaces(rows, 96, {{5, 8, 14}});
}

}  // namespace
