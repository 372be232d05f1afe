// The equalizer dialog's presets and row texts, without windows.
#include <gtest/gtest.h>

#include <set>

#include "kelvad/audio/EqualizerPresets.h"

namespace {

// Calls the equalizer functions directly and compares their results with fixed values: the preset
// list and its names, the texts for track lengths and numbers, and the one preset that stands for
// a selection of rows. The tests share no state, so they run in any order.
TEST(EqualizerPresets, NoneFirstThenOneToEighteen) {
    const auto presets = equalizer::presets();
    // Fatal on a wrong size, because front() and the fixed indices up to 18 below rely on it.
    ASSERT_EQ(presets.size(), 19u);
    EXPECT_EQ(presets.front().number, equalizer::kNoPreset);
    EXPECT_EQ(equalizer::presetName(presets.front()).toStdString(), "-");
    for (std::size_t i = 1; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].number, static_cast<int>(i));
    }
    EXPECT_EQ(equalizer::presetName(presets[5]).toStdString(), "Loudness");
    EXPECT_EQ(equalizer::presetName(presets[18]).toStdString(), "Voice");
}

TEST(EqualizerPresets, RowTexts) {
    struct SLength {
        std::uint32_t ms;
        const char16_t* text;
    };
    // Lengths round to the nearest second, so 59500 ms carries into 01:00. Minutes never roll over
    // into hours, and the largest 32-bit value must not wrap while rounding: 4294967 s is 71582
    // min 47 s.
    const SLength lengths[] = {
        {0, u"00:00"},     {499, u"00:00"},     {500, u"00:01"},           {125400, u"02:05"},
        {59500, u"01:00"}, {3600000, u"60:00"}, {4294967295u, u"71582:47"}};
    for (const SLength& c : lengths) {
        EXPECT_EQ(equalizer::trackLengthText(c.ms), c.text) << c.ms;
    }
    EXPECT_EQ(equalizer::trackNumberText(1), u"01");
    EXPECT_EQ(equalizer::trackNumberText(42), u"42");
    EXPECT_EQ(equalizer::trackNumberText(100), u"100");
}

TEST(EqualizerPresets, CommonPresetOfASelection) {
    struct SCase {
        std::vector<std::int32_t> selected;
        std::int32_t common;
    };
    const SCase cases[] = {
        {{}, equalizer::kNoPreset},
        {{3}, 3},
        {{-1, -1}, -1},
        {{5, 5, 5}, 5},
        {{5, 5, 7}, equalizer::kMixedPresets},
        {{-1, 2}, equalizer::kMixedPresets},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(equalizer::commonPreset(c.selected), c.common)
            << testing::PrintToString(c.selected);
    }
}

}  // namespace
