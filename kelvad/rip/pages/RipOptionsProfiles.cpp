/*
 * Answers fixed tables by format code and converts between a stored quality and a slider position.
 * The functions keep no state, so they can be called in any order. An unknown format falls through
 * to a default: one profile, no hidden rows.
 */
#include "kelvad/rip/pages/RipOptionsProfiles.h"

#include <algorithm>
#include <cmath>

#include "kelvad/rip/RipAudioContext.h"

namespace ripprofiles {

namespace {

// Gives no numbers, so all four values keep their -1.
constexpr SProfile kUserDefined{u"CRipOptionsDialog.profile.user_defined", u"User defined"};

// The three helpers fix the name and two channels; the caller supplies bitrate, sample rate and
// quality, with -1 for a value the format does not use.
SProfile cd(std::int32_t bitrate, std::int32_t rate, std::int32_t quality) {
    return {u"CRipOptionsDialog.profile.cd", u"CD Quality", bitrate, rate, 2, quality};
}
SProfile good(std::int32_t bitrate, std::int32_t rate, std::int32_t quality) {
    return {u"CRipOptionsDialog.profile.good", u"Good Quality", bitrate, rate, 2, quality};
}
SProfile medium(std::int32_t bitrate, std::int32_t rate, std::int32_t quality) {
    return {u"CRipOptionsDialog.profile.medium", u"Medium Quality", bitrate, rate, 2, quality};
}

}  // namespace

std::vector<SProfile> profilesFor(std::int32_t format) {
    switch (format) {
        case kRipFormatWav:
        case kRipFormatFlac:
        case kRipFormatApe:
            return {kUserDefined, cd(-1, 44100, -1), good(-1, 32000, -1), medium(-1, 22050, -1)};
        case kRipFormatWma:
            return {kUserDefined, cd(-1, 44100, 10), good(-1, 44100, 7), medium(-1, 44100, 5)};
        case kRipFormatMp3:
        case kRipFormatOgg:
            return {kUserDefined, cd(320000, 44100, -1), good(192000, 44100, -1),
                    medium(128000, 44100, -1)};
        case kRipFormatOpus:
            return {kUserDefined, cd(320000, 44100, -1), good(160000, 44100, -1),
                    medium(128000, 44100, -1)};
        default:
            return {kUserDefined};
    }
}

// The flags stand in the order bitrate, channels, quality: {false, true, true} for MP3 leaves the
// bitrate row visible.
SHiddenRows hiddenRowsFor(std::int32_t format) {
    switch (format) {
        case kRipFormatWav:
        case kRipFormatFlac:
        case kRipFormatApe:
            return {true, false, true};
        case kRipFormatWma:
            return {true, false, false};
        case kRipFormatMp3:
            return {false, true, true};
        case kRipFormatOgg:
        case kRipFormatOpus:
            return {false, false, true};
        default:
            return {};
    }
}

int sliderPosition(double quality) {
    // The small margin keeps fractions such as 0.7, whose binary form lies just below, on
    // their own position.
    const double scaled = quality * 10.0 + 1e-6;
    // Written as a negation so that NaN, which fails every comparison, also ends at the lowest
    // position.
    if (!(scaled >= kSliderMin)) {
        return kSliderMin;
    }
    if (scaled > kSliderMax) {
        return kSliderMax;
    }
    // 0.75 scales to just over 7.5 and gives 7.
    return static_cast<int>(std::trunc(scaled));
}

double qualityOfPosition(int position) {
    // Position 7 gives 0.7, which sliderPosition turns back into 7; position 0 is raised to 1 and
    // gives 0.1.
    return std::clamp(position, kSliderMin, kSliderMax) / 10.0;
}

}  // namespace ripprofiles
