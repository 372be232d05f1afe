// The display-free rules of the video-CD page: its cell texts, the size scale, the buttons a
// selection enables, moves and the leave check.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/videocd/MovieListRules.h"
#include "kelvad/videocd/MovieListTexts.h"
#include "kelvad/videocd/MovieSizeScale.h"
#include "vanto/core/String.h"

namespace {

using namespace movielist;

// The page rules return UTF-16 text. Turning it into UTF-8 lets a case hold plain literals, and a
// failed comparison prints readable text.
std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

// Stands in for the application's number format, so the expected texts do not depend on any
// locale. Working from the right keeps the positions still to be visited valid after each
// insertion: 1234567 becomes 1234,567 at position 4 and 1,234,567 at position 1. The loop stops
// before position 0, so 716800 gets no leading comma.
std::u16string grouped(std::int64_t value) {
    std::u16string digits = vanto::String::fromInt64(value).toStdU16String();
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), u",");
    }
    return digits;
}

// Rounding comes before the split into minutes and seconds, so 59.5 becomes 60 seconds and shows
// as 01:00, never as 00:60. There is no hours field: 3600 seconds stay 60:00, and 5999.9 rounds to
// 6000, which widens the minutes to three digits. A negative time shows as zero.
TEST(MovieListTexts, PlayingTimeRoundsTheSecondsAndCarriesIntoTheMinutes) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{179.6, "03:00"}, {59.4, "00:59"}, {59.5, "01:00"}, {0, "00:00"},
                 {61.0, "01:01"},  {3600, "60:00"}, {-3, "00:00"},   {5999.9, "100:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(playingTimeText(c.seconds)), c.text) << c.seconds;
    }
}

// Kilobytes are cut off, not rounded: 2047 bytes are still 1KB and 2048 are 2KB. Anything below
// one kilobyte, an empty file included, shows as 1KB.
TEST(MovieListTexts, SizeIsWholeKilobytesAtLeastOne) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "1KB"},    {1, "1KB"},           {1023, "1KB"},           {2047, "1KB"},
                 {2048, "2KB"}, {1048576, "1,024KB"}, {734003200, "716,800KB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(sizeText(c.bytes, grouped)), c.text) << c.bytes;
    }
}

// Unlike the row sizes, the project total rounds up, so a single byte past 1048576 counts as a
// second megabyte. A negative total gives 0.
TEST(MovieListTexts, ProjectMegabytesRoundUp) {
    const struct {
        std::int64_t bytes;
        std::int64_t megabytes;
    } cases[] = {{0, 0}, {1, 1}, {1048576, 1}, {1048577, 2}, {-5, 0}, {836LL * 1048576, 836}};
    for (const auto& c : cases) {
        EXPECT_EQ(projectMegabytes(c.bytes), c.megabytes) << c.bytes;
    }
}

TEST(MovieListTexts, CaptionAndRowCells) {
    // The caption drops the fraction of a second where the row cell rounds it: 179.6 seconds are
    // 02:59 here but 03:00 in a row.
    EXPECT_EQ(utf8(totalsCaption(1, 179.6)), "Estimated size: 1 MB  Duration: (02:59)");
    EXPECT_EQ(utf8(totalsCaption(0, 0)), "Estimated size: 0 MB  Duration: (00:00)");
    // The row index counts from zero, so row 8 is track 09. 125.2 seconds round to 125, which is
    // 02:05, and 5 MB are 5120 KB. Only the last extension leaves the title, which keeps the 2024.
    const SMovieRowTexts row =
        movieRowTexts(8, u"/films/holiday.2024.mpg", 125.2, 5 * 1048576, grouped);
    EXPECT_EQ(utf8(row.track), "09");
    EXPECT_EQ(utf8(row.title), "holiday.2024");
    EXPECT_EQ(utf8(row.playingTime), "02:05");
    EXPECT_EQ(utf8(row.size), "5,120KB");
    EXPECT_EQ(utf8(row.path), "/films/holiday.2024.mpg");
    EXPECT_EQ(utf8(movieTitleOf(u"no-extension")), "no-extension");
    // A leading dot belongs to the name and does not start an extension, so the title does not end
    // up empty.
    EXPECT_EQ(utf8(movieTitleOf(u"/a/.hidden")), ".hidden");
    // A translated format that does not take the fields falls back to the English one.
    EXPECT_EQ(utf8(formatIntegers(u"%s", u"%02d:%02d", {3, 7})), "03:07");
}

// Reduces a scale to its tick positions, so one comparison covers their number, order and values
// together.
std::vector<double> tickValues(const SSizeScale& scale) {
    std::vector<double> values;
    for (const SScaleTick& tick : scale.ticks) {
        values.push_back(tick.value);
    }
    return values;
}

TEST(MovieSizeScale, NewDiscHasStepsOf25CaptionedEvery200AndTheLimitTicks) {
    const SSizeScale scale = buildSizeScale(0, u"CD", grouped);
    EXPECT_EQ(scale.maximum, 950);
    EXPECT_EQ(scale.markerEnd, 836);
    EXPECT_EQ(utf8(scale.markerCaption), "CD");
    std::vector<double> expected;
    // 825 is the last multiple of 25 below the limit at 836, and 850 is the first one above it.
    // The two limit ticks stand between them, outside the regular step.
    for (int p = 0; p <= 825; p += 25) {
        expected.push_back(p);
    }
    expected.insert(expected.end(), {836, 837});
    for (int p = 850; p <= 950; p += 25) {
        expected.push_back(p);
    }
    EXPECT_EQ(tickValues(scale), expected);
    std::vector<std::string> captions;
    for (const SScaleTick& tick : scale.ticks) {
        if (!tick.caption.empty()) {
            captions.push_back(utf8(tick.caption));
            EXPECT_EQ(tick.length, 0.5);
        }
    }
    // The next caption would be due at 1000, beyond the maximum of 950. Captioned ticks are
    // longer, 0.5 against 0.3 for a plain step.
    EXPECT_EQ(captions, (std::vector<std::string>{"0MB", "200MB", "400MB", "600MB", "800MB"}));
    const SScaleTick& at25 = scale.ticks[1];
    EXPECT_EQ(at25, (SScaleTick{25,
                                0.3,
                                rgb(56, 77, 115),
                                rgb(0, 101, 215),
                                EBarPicture::free,
                                EBarPicture::used,
                                {}}));
    // The steps from 0 to 825 take 34 entries, so index 34 is the tick at 836, followed by 837 and
    // 850. From 837 on, the pictures and colours change to those of an overfull disc.
    const auto limit = scale.ticks.begin() + 34;
    EXPECT_EQ(limit[0], (SScaleTick{836,
                                    0,
                                    rgb(0, 24, 128),
                                    rgb(0, 24, 128),
                                    EBarPicture::onDisc,
                                    EBarPicture::onDisc,
                                    {}}));
    EXPECT_EQ(
        limit[1],
        (SScaleTick{
            837, 0, rgb(128, 0, 0), rgb(255, 0, 0), EBarPicture::limit, EBarPicture::tooMuch, {}}));
    EXPECT_EQ(limit[2], (SScaleTick{850,
                                    0.3,
                                    rgb(128, 0, 0),
                                    rgb(255, 0, 0),
                                    EBarPicture::limit,
                                    EBarPicture::tooMuch,
                                    {}}));
}

// With 300 MB already on the disc, the first 300 ticks lie one megabyte apart, so index and value
// agree. The tick that closes the band repeats the value 299 and shifts every later index by one.
TEST(MovieSizeScale, ContinuedDiscShowsEveryMegabyteOnTheDiscThenSteps) {
    const SSizeScale scale = buildSizeScale(300, u"CD", grouped);
    // The checks below read up to index 302, and a shorter vector would make that undefined, so
    // the test has to stop here.
    ASSERT_GT(scale.ticks.size(), 302u);
    for (int p = 0; p < 300; ++p) {
        const SScaleTick& tick = scale.ticks[static_cast<std::size_t>(p)];
        EXPECT_EQ(tick.value, p);
        EXPECT_EQ(tick.emptyPicture, EBarPicture::onDisc) << p;
        EXPECT_EQ(tick.filledColour, rgb(0, 24, 128)) << p;
    }
    // The band closes at 299, then the steps start at 300.
    EXPECT_EQ(scale.ticks[300], (SScaleTick{299,
                                            0,
                                            rgb(0, 24, 128),
                                            rgb(0, 24, 128),
                                            EBarPicture::onDisc,
                                            EBarPicture::onDisc,
                                            {}}));
    EXPECT_EQ(scale.ticks[301].value, 300);
    EXPECT_EQ(scale.ticks[301].emptyPicture, EBarPicture::free);
    EXPECT_EQ(scale.ticks[302].value, 325);
    EXPECT_EQ(utf8(scale.ticks[200].caption), "200MB");
    // A disc holding 310 MB goes on at the next multiple of 25.
    const SSizeScale odd = buildSizeScale(310, u"CD", grouped);
    // The index is again one ahead of the value after the band. The next tick is 325, not 335,
    // because the steps keep to multiples of 25 wherever the band ends.
    EXPECT_EQ(odd.ticks[311].value, 310);
    EXPECT_EQ(odd.ticks[312].value, 325);
}

// The four flags stand for remove, move up, move down and play. Any selection can be removed, but
// play needs exactly one row. Moving up is off once the first row is selected and moving down once
// the last one is, so rows 0 and 4 of five allow neither.
TEST(MovieListRules, ButtonsFollowTheSelection) {
    const struct {
        std::vector<int> selected;
        SButtonStates states;
    } cases[] = {
        {{}, {false, false, false, false}},  {{0}, {true, false, true, true}},
        {{4}, {true, true, false, true}},    {{2}, {true, true, true, true}},
        {{1, 3}, {true, true, true, false}}, {{0, 4}, {true, false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buttonStates(c.selected, 5), c.states) << ::testing::PrintToString(c.selected);
    }
    // In a list of one movie the row is first and last at once, so it can be removed and played
    // but not moved.
    EXPECT_EQ(buttonStates({0}, 1), (SButtonStates{true, false, false, true}));
}

// A plan holds the distance that is possible and the rows in the order to move them. The row in
// front goes first: moving rows 1 and 2 down starts with 2, since moving 1 first would push the
// other movie into its old place. Row 3 can rise by 3 at most, so -5 becomes -3. If one selected
// row has no room, the plan is empty and the whole selection stays.
TEST(MovieListRules, MovesAreClampedAtTheEnds) {
    const struct {
        std::vector<int> selected;
        int distance;
        SMovePlan plan;
    } cases[] = {
        {{0, 1}, -1, {0, {}}},      {{2, 4}, 1, {0, {}}}, {{1, 2}, 1, {1, {2, 1}}},
        {{2, 3}, -1, {-1, {2, 3}}}, {{3}, -5, {-3, {3}}}, {{1}, 9, {3, {1}}},
        {{}, 1, {0, {}}},           {{1, 3}, 0, {0, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(planMove(c.selected, 5, c.distance), c.plan)
            << ::testing::PrintToString(c.selected) << " by " << c.distance;
    }
}

// The facts are the title's length, the number of movies, the needed sectors and the capacity. All
// three limits are inclusive: 16 characters, 98 movies and exactly the capacity pass without a
// message. A long title gives a notice but does not refuse. Of the refusals only the first is
// reported, in the order empty, too many, too much.
TEST(MovieListRules, LeaveCheckSaysTheFirstRefusalAfterTheTitleNotice) {
    constexpr std::int64_t kCapacity = 360000;
    const std::string longTitle =
        "The title is longer than 16 characters. It will be shortened to 16 characters.";
    const std::string empty = "Please add at least one movie to the playlist";
    const std::string tooMany = "%CONTENTTYPE%s cannot contain more than 98 tracks.";
    const std::string tooMuch = "Please remove some movies. There is not enough space.";
    const struct {
        SLeaveFacts facts;
        bool mayLeave;
        std::vector<std::string> messages;
    } cases[] = {
        {{16, 98, kCapacity, kCapacity}, true, {}},
        {{17, 1, 1, kCapacity}, true, {longTitle}},
        {{17, 0, 0, kCapacity}, false, {longTitle, empty}},
        {{0, 0, kCapacity + 1, kCapacity}, false, {empty}},
        {{0, 99, 1, kCapacity}, false, {tooMany}},
        {{0, 99, kCapacity + 1, kCapacity}, false, {tooMany}},
        {{0, 3, kCapacity + 1, kCapacity}, false, {tooMuch}},
        {{0, 1, 1, 0}, false, {tooMuch}},
    };
    for (const auto& c : cases) {
        const SLeaveVerdict verdict = checkLeaveForward(c.facts);
        EXPECT_EQ(verdict.mayLeave, c.mayLeave) << c.facts.movies;
        std::vector<std::string> texts;
        for (const SLeaveMessage& message : verdict.messages) {
            texts.push_back(utf8(message.text));
            // Only the title notice carries the information icon; messages that refuse the leave
            // carry the exclamation mark.
            EXPECT_EQ(message.style,
                      texts.back() == longTitle ? kIconInformation : kIconExclamation);
        }
        EXPECT_EQ(texts, c.messages) << c.facts.movies;
    }
    // The last character lies outside the basic plane and takes two UTF-16 units, so the string
    // has five units but four characters.
    EXPECT_EQ(characterCount(u"abc\U0001F3AC"), 4u);
}

}  // namespace
