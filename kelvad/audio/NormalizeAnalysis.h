#pragma once
// The loudness normalisation of the cached converters: the analysis pass that finds the gain
// for a target level, and applying that gain to CD audio.

#include <cstddef>
#include <cstdint>

#include "vorx/MultiFormatSettings.h"
#include "vorx/Streams.h"

// Target levels the analysis accepts, in dB on the normaliser's scale.
inline constexpr double kMinNormalizeLevel = 75.0;
inline constexpr double kMaxNormalizeLevel = 92.0;
// Gain that leaves the samples as they are (16.16 fixed point).
inline constexpr std::int32_t kUnityGain = 65536;

struct SNormalizeAnalysis {
    bool succeeded = false;
    bool cancelled = false;
    // Multiplier in units of 1/65536.
    std::int32_t gain = 0;
};

// Reads the whole source (rewound before and after, blocks of 4608 bytes) through the linked
// loudness library's analyser and answers the gain that brings it to level. Progress runs to
// 0.5 (every 50th block, then 0.5); a true answer cancels. Fails for a level outside 75 ... 92,
// a missing library entry, an analyser that refuses CD audio or a block, a source that fails
// or keeps delivering nothing before its end. A track without a measurable level (silence)
// gets the unity gain.
SNormalizeAnalysis analyseNormalizeGain(vorx::IReadStream& source, double level,
                                        vorx::IProgressHandler* progress);

// Multiplies every 16-bit sample by gain / 65536 (arithmetic shift), saturating at the 16-bit
// limits instead of wrapping.
void applyNormalizeGain(std::int16_t* samples, std::size_t count, std::int32_t gain);
