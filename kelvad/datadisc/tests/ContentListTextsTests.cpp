/*
 * Pins the exact texts and columns of the content list: sizes, playing times, dates, original file
 * paths and headings. Most tests walk a table of inputs with their expected strings, and they
 * share no state beyond the constant English number format. Texts come back as UTF-16 and go
 * through narrow before they are compared with plain literals.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/datadisc/ContentListColumns.h"
#include "kelvad/datadisc/ContentListTexts.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"

namespace {

// Decimal mark, thousands mark and digits per group, in that order.
const SNumberFormat kEnglish{".", ",", 3};

// Cuts each UTF-16 unit to one char, which keeps ASCII intact but not the rest; the expected texts
// are all ASCII.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

struct SizeCase {
    std::uint64_t bytes;
    // Byte count above which the extended text moves on a unit: 2^30 bytes show as 1.1GB with a
    // switch one byte below that size, and as 1,073.7MB with kNever.
    std::uint64_t unitSwitch;
    const char* plain;
    const char* extended;
};

TEST(ContentListTexts, SizesOfBothPageVariants) {
    constexpr std::uint64_t kNever = UINT64_MAX;
    // Plain sizes divide by 1024, drop the remainder and show at least 1: 2047 gives 1KB, and so
    // does 0. Extended sizes round to one decimal, so 2047 gives 2.0KB; with kNever they stay in
    // KB up to and including 2^20 bytes.
    const SizeCase cases[] = {
        {0, kNever, "1KB", "0.0KB"},
        {512, kNever, "1KB", "0.5KB"},
        {2047, kNever, "1KB", "2.0KB"},
        {2048, kNever, "2KB", "2.0KB"},
        {1048576, kNever, "1,024KB", "1,024.0KB"},
        {1048577, kNever, "1,024KB", "1.0MB"},
        // From 2^30 bytes on a unit is 1000 of the one below.
        {1073741824, kNever, "1,048,576KB", "1,073.7MB"},
        {1073741824, 1073741823, "1,048,576KB", "1.1GB"},
        // Exceeding the unit switch below 1 MiB goes from KB to MB.
        {524288, 500000, "512KB", "0.5MB"},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(narrow(plainSizeText(c.bytes, kEnglish)), c.plain) << c.bytes;
        EXPECT_EQ(narrow(extendedSizeText(c.bytes, c.unitSwitch, kEnglish)), c.extended)
            << c.bytes << " / " << c.unitSwitch;
    }
}

TEST(ContentListTexts, NumbersFollowTheGivenFormat) {
    const SNumberFormat german{",", ".", 3};
    EXPECT_EQ(narrow(plainSizeText(5u << 20, german)), "5.120KB");
    EXPECT_EQ(narrow(extendedSizeText(1536, UINT64_MAX, german)), "1,5KB");
}

TEST(ContentListTexts, PlayingTimesRoundUpToWholeSeconds) {
    // 59.2 rounds up to 60 seconds, which carries into the minutes. Minutes don't carry into
    // hours, and a negative time gives an empty text, unlike 0.0.
    const std::pair<double, const char*> cases[] = {
        {59.2, "01:00"}, {3600.0, "60:00"}, {0.0, "00:00"}, {61.0, "01:01"}, {-1.0, ""}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(narrow(playingTimeText(seconds)), text) << seconds;
    }
}

TEST(ContentListTexts, DatesAreShownInTheNodesOwnZone) {
    // 2021-03-04 05:06:07 UTC in nanoseconds since 1601.
    constexpr std::uint64_t kUtc = 13259307967ULL * 1000000000ULL;
    constexpr std::int64_t kHour = 3600LL * 1000000000LL;
    const std::u16string utc = nodeDateText({0, kUtc});
    const std::u16string plusOne = nodeDateText({kHour, kUtc});
    // The zone offset is added to the UTC time, so one hour of either shows the same text.
    EXPECT_EQ(plusOne, nodeDateText({0, kUtc + kHour}));
    // West of UTC the offset is negative.
    EXPECT_EQ(nodeDateText({-5 * kHour, kUtc}), nodeDateText({0, kUtc - 5 * kHour}));
    EXPECT_NE(narrow(nodeDateText({-5 * kHour, kUtc})).find("00:06"), std::string::npos);
    EXPECT_NE(plusOne, utc);
    EXPECT_NE(narrow(utc).find("05:06"), std::string::npos) << narrow(utc);
    EXPECT_EQ(narrow(utc).find("05:06:07"), std::string::npos) << "no seconds: " << narrow(utc);
    EXPECT_NE(narrow(plusOne).find("06:06"), std::string::npos) << narrow(plusOne);
}

TEST(ContentListTexts, OriginalFileOnlyForLocalSources) {
    EXPECT_EQ(narrow(originalFileText(u"file:///home/ann/a b.txt")), "/home/ann/a b.txt");
    EXPECT_EQ(narrow(originalFileText(u"")), "");
    EXPECT_EQ(narrow(originalFileText(u"embobj:file:///x.iso#fs@0:/joliet/A.TXT")), "");
    EXPECT_EQ(narrow(originalFileText(u"stream:")), "");
}

struct ColumnsCase {
    std::uint32_t flags;
    bool playingTime;
    const char* headings;
    // Column indexes from left to right: {0, 5, 1, 2, 3, 4} shows Playing Time, the last column,
    // right after Name.
    std::vector<std::int32_t> order;
};

TEST(ContentListColumns, HeadingsAlignmentAndOrder) {
    const ColumnsCase cases[] = {
        {0x24, false, "Name< Size> Date Modified< Type< Original File<", {0, 1, 2, 3, 4}},
        {0x01, false, "Name< Estimated Size> Date Modified< Type< Original File<", {0, 1, 2, 3, 4}},
        {0x48,
         true,
         "Name< Estimated Size> Date Modified< Type< Original File< Playing Time>",
         {0, 5, 1, 2, 3, 4}},
        {0x42,
         true,
         "Name< Size> Date Modified< Type< Original File< Playing Time>",
         {0, 5, 1, 2, 3, 4}},
    };
    for (const ColumnsCase& c : cases) {
        std::string headings;
        std::int32_t index = 0;
        for (const SContentColumn& column : contentListColumns(c.flags, c.playingTime)) {
            EXPECT_EQ(static_cast<std::int32_t>(column.column), index++);
            headings += (headings.empty() ? "" : " ") + narrow(column.heading) +
                        (column.format == LVCFMT_RIGHT ? ">" : "<");
        }
        EXPECT_EQ(headings, c.headings) << std::hex << c.flags;
        EXPECT_EQ(contentListColumnOrder(c.playingTime), c.order);
    }
}

}  // namespace
