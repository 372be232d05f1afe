// The bars of the capacity gauge: the marks of the offered disc types, one bar per mark (or
// one for the medium in the chosen drive), the disc-family bands of each bar and its zones
// (sessions already on the disc, new data, beyond the capacity) with ticks and captions.
#include <algorithm>

#include <wx/bitmap.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/CapacityTexts.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

// The Blu-ray capacities below one, two and three layers' worth of a BD-R XL.
constexpr std::int64_t kBluRayLayerHints[] = {43'008'000'000, 86'016'000'000, 122'880'000'000};
// The range of the gauge reaches at least this far.
constexpr std::int64_t kMinimumRange = 800;
// Height of the strip of disc-family bands above each bar.
constexpr std::int32_t kBandStripHeight = 13;
// Bars of up to this many units are labelled in MB, larger ones in GB.
constexpr std::int64_t kMegabyteLabelLimit = 1'000;

constexpr std::uint32_t kWhite = rgbColour(255, 255, 255);
constexpr std::uint32_t kLight = rgbColour(206, 220, 236);
constexpr std::uint32_t kBlack = rgbColour(0, 0, 0);

// How a zone of the bar looks: colours of the empty and the filled bar, and its pictures.
struct SZoneLook {
    std::uint32_t freeColour;
    std::uint32_t usedColour;
    EBarImage freeImage;
    EBarImage usedImage;
};
constexpr SZoneLook kPreviousSessionsLook = {rgbColour(0, 186, 215), rgbColour(0, 186, 215),
                                             EBarImage::Free, EBarImage::Used};
constexpr SZoneLook kNewDataLook = {rgbColour(56, 77, 115), rgbColour(0, 101, 215), EBarImage::Free,
                                    EBarImage::Used};
// A disc type the recorders cannot write: the new-data colours with the pictures beyond.
constexpr SZoneLook kNotWritableLook = {rgbColour(56, 77, 115), rgbColour(0, 101, 215),
                                        EBarImage::Limit, EBarImage::TooMuch};
constexpr SZoneLook kBeyondLook = {rgbColour(128, 0, 0), rgbColour(255, 0, 0), EBarImage::Limit,
                                   EBarImage::TooMuch};

wxString wxTextOf(const std::u16string& text) {
    return vanto::gui::win32::toWxString(
        vanto::String(text.data(), static_cast<std::int32_t>(text.size())));
}

// A band of the strip above a bar.
struct SBand {
    std::int64_t width;
    std::u16string text;
    std::uint32_t fill;
};

}  // namespace

// One bar as the zones see it.
struct CCapacityDisplay::SBarPlan {
    std::size_t index = 0;
    // The bar's scale maximum and the capacity it stands for, in units.
    std::int64_t scaleMax = 0;
    std::int64_t units = 0;
    std::int32_t major = 100;
    std::int32_t minor = 25;
    // The bar of the largest capacity: beyond it nothing fits.
    bool last = false;
    // Feature 47: bars of disc types the recorders do not write show the pictures beyond.
    bool recorderRule = false;
    bool writable = true;
    std::int64_t maxRecorderUnits = 0;
    // Captions only below the gauge's range maximum (not in free-space mode).
    bool limitCaptionsToRange = true;
};

SCapacityBarResult CCapacityDisplay::UpdateCapacityBar(const std::vector<std::int32_t>& types,
                                                       ITimeOnCDBar& bar) {
    m_marks.clear();
    m_smallScale = -1;
    for (const std::int32_t type : types) {
        if (type >= 14 && type <= 16) {
            for (const std::int64_t hint : kBluRayLayerHints) {
                AddCapacityMark(type, hint);
            }
        }
        AddCapacityMark(type, -1);
    }
    std::sort(m_marks.begin(), m_marks.end(), [](const SCapacityMark& a, const SCapacityMark& b) {
        return a.units != b.units ? a.units < b.units : a.discType < b.discType;
    });
    if (!m_marks.empty()) {
        m_marks.back().scaleMax = EstimateSizeOnDisc(m_marks.back().units);
    }
    // Without a small scale the shifted -1 keeps every size in MB.
    m_unitSwitchBytes = static_cast<std::uint64_t>(m_smallScale) << 20;
    m_fitsOnDisc.Refresh();

    bar.SetOutline(kWhite, kBlack);
    bar.ClearScales();
    m_retiredImages.clear();
    // The sessions already on the disc, in bar units like every capacity.
    std::int64_t extraUnits = barUnitsOfBytes(m_host.GetPreviousSessionsSize());

    SCapacityBarResult result;
    result.hasDrive = m_host.HasCurrentDrive();
    if (result.hasDrive) {
        result.groupText = dialogs::localized(u"CAddFilesAndDirsDlg.FreeSpaceDesc", u"Free space:");
        AddFreeSpaceBar(bar, extraUnits);
    } else {
        result.groupText = dialogs::localized(u"CAddFilesAndDirsDlg.FitOnDiscDesc", u"Fits on:");
        AddFitsOnBars(bar, extraUnits);
    }
    return result;
}

void CCapacityDisplay::AddFreeSpaceBar(ITimeOnCDBar& bar, std::int64_t extraUnits) {
    SBarPlan plan;
    plan.units = barUnitsOfBytes(m_host.GetMediumCapacity());
    plan.scaleMax = scaleMaxOfUnits(plan.units);
    plan.last = true;
    plan.limitCaptionsToRange = false;
    getTickSteps(plan.units, plan.major, plan.minor);
    m_rangeMax = plan.scaleMax;
    bar.AddScale(static_cast<double>(plan.scaleMax));
    bar.SetScaleLabelHeight(0, kBandStripHeight);
    bar.SetScaleTextColor(0, 0);
    bar.SetRange(0.0, static_cast<double>(plan.scaleMax));
    bar.AddMarker(0, static_cast<double>(plan.units),
                  wxTextOf(m_host.GetDiscTypeName(m_host.GetCurrentMediumType())), kWhite);
    AddZonesAndTicks(bar, plan, extraUnits);
}

void CCapacityDisplay::AddFitsOnBars(ITimeOnCDBar& bar, std::int64_t extraUnits) {
    m_rangeMax = kMinimumRange;
    std::int64_t maxRecorderUnits = 0;
    for (std::size_t index = 0; index < m_marks.size(); ++index) {
        const SCapacityMark& mark = m_marks[index];
        bar.AddScale(static_cast<double>(mark.scaleMax));
        bar.SetScaleLabelHeight(index, kBandStripHeight);
        bar.SetScaleTextColor(index, 0);
        m_rangeMax = std::max(m_rangeMax, mark.scaleMax);
        if (mark.recorderWritable) {
            maxRecorderUnits = std::max(maxRecorderUnits, mark.units);
        }
    }
    bar.SetRange(0.0, static_cast<double>(m_rangeMax));
    const bool recorderRule = m_host.IsFeatureEnabled(kFeatureImageFileOffer);
    for (std::size_t index = 0; index < m_marks.size(); ++index) {
        const SCapacityMark& mark = m_marks[index];
        AddDiscFamilyBands(bar, index, mark.units);
        SBarPlan plan;
        plan.index = index;
        plan.scaleMax = mark.scaleMax;
        plan.units = mark.units;
        plan.last = index + 1 == m_marks.size();
        plan.recorderRule = recorderRule;
        plan.writable = mark.recorderWritable;
        plan.maxRecorderUnits = maxRecorderUnits;
        getTickSteps(mark.units, plan.major, plan.minor);
        AddZonesAndTicks(bar, plan, extraUnits);
    }
}

void CCapacityDisplay::AddDiscFamilyBands(ITimeOnCDBar& bar, std::size_t index, std::int64_t u) {
    std::vector<SBand> bands;
    if (u < 15'000) {
        bands.push_back({703, GetCategoryLabel(0, 1), kWhite});
    }
    if (u > 600 && u < 16'000) {
        bands.push_back({u >= 15'000 ? 4'580 : 3'877, GetCategoryLabel(1, 5), kLight});
    }
    if (u > 5'000 && u < 20'000) {
        std::u16string text = dialogs::localized(u"disctype.group.DVD+-R DL", u"DVD\u00B1R DL");
        if (m_host.IsFeatureEnabled(kFeatureImageFileOffer) &&
            !m_host.CanRecordersWriteDiscType(5)) {
            text = dialogs::replaceAll(dialogs::localized(u"CAddFilesAndDirsDlg.DiscCategory.Image",
                                                          u"%DISCTYPE% disc image"),
                                       u"%DISCTYPE%", text);
        }
        bands.push_back({u < 16'000 ? 3'963 : 8'543, text, kWhite});
    }
    std::int64_t dvdWidth = 0;
    if (u > 15'000 && u < 80'000) {
        dvdWidth = u >= 16'000 ? 8'543 : 3'963;
        bands.push_back({dvdWidth, GetCategoryLabel(1, 11), kLight});
    }
    if (u > 15'000) {
        std::int64_t width = 16'482;
        if (u >= 80'000) {
            width = 25'025;
        } else if (u < 20'000) {
            width = 16'482 - dvdWidth;
        }
        bands.push_back({width, GetCategoryLabel(2, 14), kWhite});
    }
    const bool bluRayWriteable = m_host.CanRecordersWriteDiscType(14);
    if (u > 35'000) {
        bands.push_back({25'025, GetGroupLabel(5, bluRayWriteable), kLight});
    }
    if (u > 80'000) {
        bands.push_back({50'053, GetGroupLabel(6, bluRayWriteable), kWhite});
    }
    if (u > 110'000) {
        bands.push_back({27'898, GetGroupLabel(7, bluRayWriteable), kLight});
    }
    std::int64_t end = 0;
    for (const SBand& band : bands) {
        end += band.width;
        bar.AddMarker(index, static_cast<double>(end), wxTextOf(band.text), band.fill);
    }
}

std::u16string CCapacityDisplay::TickText(std::int64_t position, std::int64_t barUnits) const {
    if (barUnits <= kMegabyteLabelLimit) {
        return m_host.FormatNumber(position) + GetUnitText(kUnitMB);
    }
    return m_host.FormatNumber(position / 1000) + GetUnitText(kUnitGB);
}

void CCapacityDisplay::AddZonesAndTicks(ITimeOnCDBar& bar, const SBarPlan& plan,
                                        std::int64_t& extraUnits) {
    const std::int64_t minor = plan.minor;
    const SZoneLook& ownLook =
        plan.recorderRule && !plan.writable ? kNotWritableLook : kNewDataLook;
    const auto addTick = [&](std::int64_t position, double factor, const SZoneLook& look,
                             const std::u16string& text) {
        bar.AddTick(plan.index, static_cast<double>(position), factor, look.freeColour,
                    look.usedColour, GetBarImage(look.freeImage), GetBarImage(look.usedImage),
                    wxTextOf(text), kBlack);
    };
    bool beyond = false;
    for (std::int64_t p = 0; p <= plan.scaleMax;) {
        std::int64_t step = minor;
        const SZoneLook* look = &ownLook;
        if (extraUnits > 0 && p < extraUnits) {
            // The sessions already written: the step lands exactly on their end.
            look = &kPreviousSessionsLook;
            step = std::min(minor, extraUnits - p);
        } else {
            if (extraUnits > 0) {
                // The first bar to pass the written sessions closes their zone, back onto the
                // grid; the bars after it show none.
                addTick(p - 1, 0.0, kPreviousSessionsLook, {});
                extraUnits = 0;
                step = minor - p % minor;
            }
            const bool boundary =
                (plan.last && p >= plan.units) ||
                (plan.recorderRule && plan.writable && p >= plan.maxRecorderUnits);
            if (!beyond && boundary) {
                beyond = true;
                addTick(plan.units, 0.0, ownLook, {});
                addTick(plan.units + 1, 0.0, kBeyondLook, {});
                step = minor - p % minor;
            }
            if (beyond) {
                look = &kBeyondLook;
            }
        }
        std::u16string text;
        if (p % plan.major == 0 && (!plan.limitCaptionsToRange || p < m_rangeMax)) {
            text = TickText(p, plan.units);
        }
        const double factor = !text.empty() ? 0.5 : (p % minor == 0 ? 0.3 : 0.0);
        addTick(p, factor, *look, text);
        p += step;
    }
}
