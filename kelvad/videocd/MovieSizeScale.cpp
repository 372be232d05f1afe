/*
 * Lays out the size bar's scale as plain data and then hands it to the bar. buildSizeScale walks
 * the megabytes from 0 to 950 and picks colours, pictures, length and caption for the ticks;
 * applySizeScale clears the bar and passes the result on. A tick carries two looks, empty and
 * filled, so the data depends on what the disc already holds and not on the movies chosen.
 */
#include "kelvad/videocd/MovieSizeScale.h"

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace movielist {

namespace {

constexpr std::uint32_t kOnDisc = rgb(0, 24, 128);
constexpr std::uint32_t kFree = rgb(56, 77, 115);
constexpr std::uint32_t kUsed = rgb(0, 101, 215);
constexpr std::uint32_t kLimit = rgb(128, 0, 0);
constexpr std::uint32_t kTooMuch = rgb(255, 0, 0);
constexpr std::int64_t kStep = 25;
constexpr std::int64_t kCaptionStep = 200;

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

// Both looks are the same, so this band does not change with the fill.
SScaleTick onDiscTick(double value) {
    return {value, 0, kOnDisc, kOnDisc, EBarPicture::onDisc, EBarPicture::onDisc, {}};
}

}  // namespace

// With 30 MB used, p runs from 0 to 29 in steps of 1 as on-disc ticks. At 30 the band is closed
// with a tick at 29, step becomes 25 - 5 = 20, and the next ticks are 50 and 75. With 0 used, the
// steps are 25 from the start.
SSizeScale buildSizeScale(std::int64_t usedMegabytes, const std::u16string& mediumName,
                          const NumberFormat& format) {
    SSizeScale scale;
    scale.markerCaption = mediumName;
    const std::u16string unit =
        vanto::lookupText(vanto::String(u"Global.Unit.MB"), vanto::String(u"MB")).toStdU16String();
    std::int64_t used = usedMegabytes;
    std::int64_t step = 1;
    bool beyondLimit = false;
    for (std::int64_t p = 0; p <= static_cast<std::int64_t>(kScaleMaximum); p += step) {
        SScaleTick tick = onDiscTick(static_cast<double>(p));
        if (p >= used) {
            if (used <= 0) {
                step = kStep;
            } else {
                // The last megabyte on the disc closes the on-disc band; the steps go on from
                // the next multiple of 25.
                scale.ticks.push_back(onDiscTick(static_cast<double>(used - 1)));
                // Zero marks the band as closed, so later rounds take the branch above with its
                // fixed step.
                used = 0;
                step = kStep - p % kStep;
            }
            if (p <= static_cast<std::int64_t>(kDiscLimit)) {
                tick.emptyColour = kFree;
                tick.emptyPicture = EBarPicture::free;
                tick.filledColour = kUsed;
                tick.filledPicture = EBarPicture::used;
            } else {
                // On a new disc the limit of 836 falls between the steps 825 and 850, so the first
                // tick beyond it brings two extra ones, 836 and 837, to mark the limit itself.
                if (!beyondLimit) {
                    scale.ticks.push_back(onDiscTick(kDiscLimit));
                    scale.ticks.push_back({kDiscLimit + 1,
                                           0,
                                           kLimit,
                                           kTooMuch,
                                           EBarPicture::limit,
                                           EBarPicture::tooMuch,
                                           {}});
                    beyondLimit = true;
                }
                tick.emptyColour = kLimit;
                tick.emptyPicture = EBarPicture::limit;
                tick.filledColour = kTooMuch;
                tick.filledPicture = EBarPicture::tooMuch;
            }
        }
        // Tested first because each multiple of 200 is also a multiple of 25.
        if (p % kCaptionStep == 0) {
            tick.caption =
                (format ? format(p) : vanto::String::fromInt64(p).toStdU16String()) + unit;
            tick.length = 0.5;
        } else if (p % kStep == 0) {
            tick.length = 0.3;
        }
        scale.ticks.push_back(std::move(tick));
    }
    return scale;
}

// ClearScales comes before AddScale so that the new scale is number 0, the index the marker,
// label, colour and tick calls use; calling this again replaces the earlier scale.
void applySizeScale(const SSizeScale& scale, ITimeOnCDBar& bar,
                    const wxBitmap* const (&pictures)[5]) {
    const auto picture = [&](EBarPicture which) { return pictures[static_cast<int>(which)]; };
    bar.SetRange(scale.minimum, scale.maximum);
    bar.SetOutline(scale.outlineBackground, scale.outlineLine);
    bar.ClearScales();
    bar.AddScale(scale.scaleMaximum);
    bar.AddMarker(0, scale.markerEnd, toWx(scale.markerCaption), scale.markerColour);
    bar.SetScaleLabelHeight(0, scale.labelHeight);
    bar.SetScaleTextColor(0, scale.textColour);
    for (const SScaleTick& tick : scale.ticks) {
        bar.AddTick(0, tick.value, tick.length, tick.emptyColour, tick.filledColour,
                    picture(tick.emptyPicture), picture(tick.filledPicture), toWx(tick.caption),
                    scale.textColour);
    }
}

}  // namespace movielist
