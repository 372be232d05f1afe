#pragma once
// The size scale of the video-CD compilation page as data: the range, the outline, the one
// scale with its disc marker and every tick in the order the size bar takes them. Values are
// megabytes: the bar runs to 950 MB, a CD holds 836 MB of video tracks; what the disc already
// holds (a continued disc) is shown tick by tick in the on-disc colour, the rest in steps of
// 25 MB, captioned every 200 MB. No display; the page hands the data to its bar.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/videocd/MovieListTexts.h"

class ITimeOnCDBar;
class wxBitmap;

namespace movielist {

inline constexpr double kScaleMaximum = 950;
inline constexpr double kDiscLimit = 836;

// The skin pictures of the bar's bands, in the order of kBarPictureNames.
enum class EBarPicture { onDisc, used, free, limit, tooMuch };
inline constexpr const char16_t* kBarPictureNames[] = {u"bar_ondisc", u"bar_used", u"bar_free",
                                                       u"bar_limit", u"bar_toomuch"};

// A colour as the bar takes it (0x00BBGGRR).
constexpr std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}

struct SScaleTick {
    double value = 0;
    double length = 0;
    std::uint32_t emptyColour = 0;
    std::uint32_t filledColour = 0;
    EBarPicture emptyPicture = EBarPicture::free;
    EBarPicture filledPicture = EBarPicture::used;
    std::u16string caption;

    bool operator==(const SScaleTick&) const = default;
};

struct SSizeScale {
    double minimum = 0;
    double maximum = kScaleMaximum;
    std::uint32_t outlineBackground = rgb(255, 255, 255);
    std::uint32_t outlineLine = rgb(0, 0, 0);
    double scaleMaximum = kScaleMaximum;
    double markerEnd = kDiscLimit;
    std::u16string markerCaption;
    std::uint32_t markerColour = rgb(255, 255, 255);
    std::int32_t labelHeight = 13;
    std::uint32_t textColour = rgb(0, 0, 0);
    std::vector<SScaleTick> ticks;
};

// The scale with usedMegabytes already on the disc (0 for a new disc) and the marker's caption
// (the medium's name, "CD").
SSizeScale buildSizeScale(std::int64_t usedMegabytes, const std::u16string& mediumName,
                          const NumberFormat& format);

// Hands the scale to the bar: range, outline, the scale with its marker, label height, text
// colour and the ticks with their pictures (pictures[i] for EBarPicture i; null entries draw
// the colours alone). The pictures stay the caller's and must outlive the bar's use.
void applySizeScale(const SSizeScale& scale, ITimeOnCDBar& bar,
                    const wxBitmap* const (&pictures)[5]);

}  // namespace movielist
