/*
 * Holds the fixed preset table behind the equalizer dialog and turns presets, row numbers and
 * track lengths into display text. The table keeps localization keys, not finished texts, so
 * presetName looks the text up on each call. The functions share no changing state and can be
 * called in any order.
 */
#include "kelvad/audio/EqualizerPresets.h"

#include <array>
#include <cstdio>

#include "vanto/core/StringLocalizer.h"

namespace equalizer {

namespace {

// The none entry must stay first, because noPresetName takes the front of the table. The size is
// written out, so adding a preset means raising the 19 as well.
constexpr std::array<SPreset, 19> kPresets = {{
    {kNoPreset, u"Equalizer.Filters.None", u"-"},
    {1, u"CEqualizerDialog.Equalizer.Filters.IncreaseBass", u"Increase Bass"},
    {2, u"CEqualizerDialog.Equalizer.Filters.DecreaseBass", u"Decrease Bass"},
    {3, u"CEqualizerDialog.Equalizer.Filters.IncreaseHeights", u"Increase Heights"},
    {4, u"CEqualizerDialog.Equalizer.Filters.DecreaseHeights", u"Decrease Heights"},
    {5, u"CEqualizerDialog.Equalizer.Filters.Loudness", u"Loudness"},
    {6, u"CEqualizerDialog.Equalizer.Filters.Acoustic", u"Acoustic"},
    {7, u"CEqualizerDialog.Equalizer.Filters.Dance", u"Dance"},
    {8, u"CEqualizerDialog.Equalizer.Filters.Electronic", u"Electronic"},
    {9, u"CEqualizerDialog.Equalizer.Filters.Singing", u"Singing"},
    {10, u"CEqualizerDialog.Equalizer.Filters.Hall", u"Hall"},
    {11, u"CEqualizerDialog.Equalizer.Filters.HipHop", u"HipHop"},
    {12, u"CEqualizerDialog.Equalizer.Filters.Jazz", u"Jazz"},
    {13, u"CEqualizerDialog.Equalizer.Filters.Classic", u"Classic"},
    {14, u"CEqualizerDialog.Equalizer.Filters.Latin", u"Latin"},
    {15, u"CEqualizerDialog.Equalizer.Filters.Pop", u"Pop"},
    {16, u"CEqualizerDialog.Equalizer.Filters.Rnb", u"Rnb"},
    {17, u"CEqualizerDialog.Equalizer.Filters.Rock", u"Rock"},
    {18, u"CEqualizerDialog.Equalizer.Filters.Voice", u"Voice"},
}};

// Widens char by char, which is enough for the ASCII digits and colon printed here.
std::u16string widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::span<const SPreset> presets() {
    return kPresets;
}

vanto::String presetName(const SPreset& preset) {
    vanto::String text;
    vanto::localizeString(text, vanto::String(preset.key), vanto::String(preset.english));
    return text;
}

vanto::String noPresetName() {
    return presetName(kPresets.front());
}

std::u16string trackNumberText(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", row);
    return widen(text);
}

std::u16string trackLengthText(std::uint32_t milliseconds) {
    // Widened to 64 bits before the 500 is added, so lengths near the 32-bit limit do not wrap.
    // 61499 ms gives 61 seconds, 61500 ms gives 62.
    const unsigned long long seconds = (static_cast<unsigned long long>(milliseconds) + 500) / 1000;
    char text[32];
    // Minutes are not carried into hours: 3600000 ms gives "60:00".
    std::snprintf(text, sizeof text, "%02llu:%02llu", seconds / 60, seconds % 60);
    return widen(text);
}

std::int32_t commonPreset(const std::vector<std::int32_t>& selected) {
    if (selected.empty()) {
        return kNoPreset;
    }
    // Tracks that all have kNoPreset count as agreeing, so they give the same answer as an empty
    // selection.
    for (const std::int32_t number : selected) {
        if (number != selected.front()) {
            return kMixedPresets;
        }
    }
    return selected.front();
}

}  // namespace equalizer
