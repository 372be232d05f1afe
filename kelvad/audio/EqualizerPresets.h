#pragma once
// The presets the equalizer dialog offers and the texts of its track rows, without windows.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vanto/core/String.h"

namespace equalizer {

// No preset on a track.
inline constexpr std::int32_t kNoPreset = -1;
// The selected tracks have different presets; only inside the dialog, never stored.
inline constexpr std::int32_t kMixedPresets = -2;

struct SPreset {
    std::int32_t number;
    const char16_t* key;
    const char16_t* english;
};

// The 19 presets in the order the dialog lists them: none ("-") first, then 1 to 18 (there is
// no preset 0).
std::span<const SPreset> presets();
// The preset's text in the current language.
vanto::String presetName(const SPreset& preset);
// The localized text of "none".
vanto::String noPresetName();

// The row number as the first column shows it: at least two digits ("01", "100").
std::u16string trackNumberText(int row);
// A length in milliseconds rounded to the nearest second (a half second up) as "mm:ss".
std::u16string trackLengthText(std::uint32_t milliseconds);
// The preset the selected tracks share, kMixedPresets when they differ; kNoPreset for none
// selected.
std::int32_t commonPreset(const std::vector<std::int32_t>& selected);

}  // namespace equalizer
