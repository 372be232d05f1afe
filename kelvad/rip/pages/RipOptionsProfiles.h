#pragma once
// The quality profiles the rip options dialog offers for each output format, the rows it hides
// for the format, and the scale between the stored quality (a fraction of 1) and the dialog's
// quality slider (1 to 10). Window-free.

#include <cstdint>
#include <string>
#include <vector>

namespace ripprofiles {

// -1: the profile leaves the value as it is.
struct SProfile {
    const char16_t* key;
    const char16_t* english;
    std::int32_t bitrate = -1;
    std::int32_t sampleRate = -1;
    std::int32_t channels = -1;
    std::int32_t quality = -1;
};

struct SHiddenRows {
    bool bitrate = false;
    bool channels = false;
    bool quality = false;
};

// "User defined" first, then the format's CD, good and medium profiles (only "User defined"
// for a format without profiles).
std::vector<SProfile> profilesFor(std::int32_t format);
SHiddenRows hiddenRowsFor(std::int32_t format);

inline constexpr int kSliderMin = 1;
inline constexpr int kSliderMax = 10;
// The slider position of a stored quality: the fraction times 10, truncated, within 1 ... 10.
int sliderPosition(double quality);
// The stored quality of a slider position (position / 10).
double qualityOfPosition(int position);

}  // namespace ripprofiles
