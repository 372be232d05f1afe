#pragma once
// The capacity display of the data-disc compilation page, without windows: the capacity marks
// (one per distinct disc capacity) and the size up to which sizes are written in MB, the bars
// of the time-on-disc gauge with their disc-family bands, zones and ticks, the estimated size
// and free space texts, the "fits on" rows and where their labels go, and the four bar
// pictures of the skin. It asks the application through its ICapacityHost and fills the gauge
// through ITimeOnCDBar; the page applies the results to its windows. Both references must
// outlive the object. GUI thread.
//
// Sizes are bytes in signed 64 bits. The bar works in bar units (MB): a capacity below 1 GiB
// is divided by 1,048,576, one of 1 GiB or more by 1,000,000.
//
// How the page uses it (`m_capacity` a CCapacityDisplay, `m_sizeBar` the CTimeOnCDCtrl,
// `m_sizeText` the free-space text 1126, groups 1007 and 1152, `m_fitsOnLabels` the nine labels
// in the order 1402, 1403, 1405, 1404, 1406, 1407, 1411, 1412, 1408):
//
//   LoadSkinImages:      ReleaseCachedImages(); m_capacity.LoadSkinImages();
//                        if the window exists: UpdateCapacityBar().
//   GetDiscCapacities:   m_capacity.GetDiscCapacities(types, allSupported);
//   EstimateSizeOnDisc:  return m_capacity.EstimateSizeOnDisc(n);
//   GetCompilationSize:  return m_capacity.GetCompilationSize();
//   FitsOnAnyDiscType:   GetDiscCapacities(types, allSupported);
//                        return m_capacity.FitsOnAnyDiscType(bytes, types);
//   UpdateCapacityBar:   GetDiscCapacities(types, false);
//                        const auto r = m_capacity.UpdateCapacityBar(types, *m_sizeBar);
//                        group 1152 label = r.groupText; m_sizeText shown = r.hasDrive,
//                        transparent, centred; labels 0-5, 6 and 8 shown = !r.hasDrive,
//                        label 7 (1412) hidden.
//   UpdateSizeDisplay:   const auto r = m_capacity.UpdateSizeDisplay(GetCompilationSize());
//                        m_sizeBar->SetValue(r.barValue) (repaints without erasing);
//                        group 1007 label = r.groupText; m_sizeText colour = r.sizeTextColour,
//                        text = r.sizeText; LayoutFitsOnLabels().
//   LayoutFitsOnLabels:  LayoutTreeAndList(); unless window and group 1152 exist: done;
//                        const auto places = m_capacity.LayoutFitsOnLabels(dpi, secondVariant);
//                        for each label i: Show(places[i].shown); when shown, move it (size
//                        kept) to group 1152's top-left + (places[i].x, places[i].y) and, when
//                        places[i].text is set, give it that text.
//   OnInitDialog:        label i gets m_capacity.FitsOnDisc().GetCategoryName(kFitsOnLabelRows[i]).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/datadisc/CapacityHost.h"
#include "kelvad/datadisc/FitsOnDisc.h"

class ITimeOnCDBar;
class wxBitmap;

// One distinct disc capacity.
struct SCapacityMark {
    std::int32_t discType = -1;
    // Capacity in bar units.
    std::int64_t units = 0;
    std::int64_t capacityBytes = 0;
    // Right end of the mark's bar in units.
    std::int64_t scaleMax = 0;
    // The recorders write the disc type (when the mark was made).
    bool recorderWritable = false;
    bool operator==(const SCapacityMark&) const = default;
};

// Units of the size texts (FormatSize, GetUnitText); -1 chooses one.
inline constexpr std::int32_t kUnitAutomatic = -1;
inline constexpr std::int32_t kUnitBytes = 0;
inline constexpr std::int32_t kUnitKB = 1;
inline constexpr std::int32_t kUnitMB = 2;
inline constexpr std::int32_t kUnitGB = 3;
inline constexpr std::int32_t kUnitTB = 4;

// The feature bit that offers an image file when the recorders cannot take the compilation.
inline constexpr std::uint32_t kFeatureImageFileOffer = 47;

// The bar pictures, in the order they load.
enum class EBarImage { Free = 0, Limit = 1, Used = 2, TooMuch = 3 };
inline constexpr std::array<const char16_t*, 4> kBarImageNames = {u"bar_free", u"bar_limit",
                                                                  u"bar_used", u"bar_toomuch"};

// The fits-on row each of the nine labels names at first (1402 ... 1408).
inline constexpr std::array<std::int32_t, 9> kFitsOnLabelRows = {0, 1, 2, 3, 4, 5, 6, 8, 10};
inline constexpr std::size_t kFitsOnLabelCount = 9;

// Bar units of a byte count: below 1 GiB by 1,048,576, else by 1,000,000.
std::int64_t barUnitsOfBytes(std::int64_t bytes);
// The right end of a bar for a capacity of units: x 1.1 truncated up to 20,000 units, else
// units + 1,000.
std::int64_t scaleMaxOfUnits(std::int64_t units);
// The label spacing (major) and tick spacing (minor) in units for a scale.
void getTickSteps(std::int64_t scaleUnits, std::int32_t& major, std::int32_t& minor);

// What the page shows after UpdateCapacityBar.
struct SCapacityBarResult {
    // A drive is chosen: free-space mode (m_sizeText shown, fits-on labels hidden).
    bool hasDrive = false;
    // The caption of group 1152 ("Free space:" or "Fits on:").
    std::u16string groupText;
};

// What the page shows after UpdateSizeDisplay.
struct SSizeDisplayResult {
    // The gauge's value in bar units.
    double barValue = 0.0;
    // The caption of group 1007.
    std::u16string groupText;
    // The free-space text 1126 and its colour (red when the medium is too small).
    std::u16string sizeText;
    std::uint32_t sizeTextColour = 0;
    // The disc type the free space is counted on (-1 none) and that free space (-1 none).
    std::int32_t targetDiscType = -1;
    std::int64_t freeBytes = -1;
};

// Where one fits-on label goes, relative to the top-left corner of group 1152.
struct SFitsOnLabelPlace {
    bool shown = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // A new text for the label (1411 and 1412 name different rows by the size).
    std::optional<std::u16string> text;
    bool operator==(const SFitsOnLabelPlace&) const = default;
};

class CCapacityDisplay {
public:
    explicit CCapacityDisplay(ICapacityHost& host);
    ~CCapacityDisplay();
    CCapacityDisplay(const CCapacityDisplay&) = delete;
    CCapacityDisplay& operator=(const CCapacityDisplay&) = delete;

    // Loads bar_free, bar_limit, bar_used and bar_toomuch anew; the old ones live on until the
    // next UpdateCapacityBar has cleared the gauge that still draws them.
    void LoadSkinImages();
    // The picture, null when not loaded or missing from the skin.
    const wxBitmap* GetBarImage(EBarImage image) const;

    // The disc types to offer: with allSupported (which, when false, becomes "feature 47 is
    // off") and no image file as target, those the recorders write; otherwise every type the
    // engine writes.
    void GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported);
    // n x 1.1 truncated, or what the estimate given by the page says.
    std::int64_t EstimateSizeOnDisc(std::int64_t n) const;
    // The page's own estimate of the size a compilation of n units takes (the right end of
    // the largest bar); none restores the tenth added.
    using SizeEstimate = std::function<std::int64_t(std::int64_t)>;
    void SetSizeEstimate(SizeEstimate estimate) { m_sizeEstimate = std::move(estimate); }
    std::int64_t GetCompilationSize() const;
    // True when bytes fit the largest default capacity among types (0 for none).
    bool FitsOnAnyDiscType(std::int64_t bytes, const std::vector<std::int32_t>& types) const;

    // Adds the mark of a disc type's capacity (hint -1: the default one) unless a mark within
    // a tenth of it exists; then the larger of the two stays.
    void AddCapacityMark(std::int32_t discType, std::int64_t hintBytes);
    const std::vector<SCapacityMark>& GetCapacityMarks() const { return m_marks; }
    // Sizes up to it are written in MB, larger ones in GB.
    std::uint64_t GetUnitSwitchBytes() const { return m_unitSwitchBytes; }

    // Rebuilds the marks of the types and fills the gauge: one bar in free-space mode (a drive
    // is chosen), else one bar per mark with its disc-family bands; zones and ticks on each.
    // Refreshes the fits-on rows.
    SCapacityBarResult UpdateCapacityBar(const std::vector<std::int32_t>& types, ITimeOnCDBar& bar);
    // The texts of a compilation of size bytes (the previous sessions are added); the fits-on
    // rows take the total.
    SSizeDisplayResult UpdateSizeDisplay(std::int64_t compilationSize);
    // Visibility and place of the nine fits-on labels at the dpi; the second page variant
    // steps 14 instead of 16 pixels per line at 96 dpi.
    std::array<SFitsOnLabelPlace, kFitsOnLabelCount> LayoutFitsOnLabels(std::int32_t dpi,
                                                                        bool secondVariant) const;

    // The size as text: the value divided by base unit times (kUnitAutomatic: while it is
    // 950 or more, at most 5 times), one decimal and the unit.
    std::u16string FormatSize(std::int64_t bytes, std::int32_t unit, std::int32_t base) const;
    static std::u16string GetUnitText(std::int32_t unit);
    // The category's name, or "<name> image" when the recorders do not write discType and
    // feature 47 is on.
    std::u16string GetCategoryLabel(std::int32_t category, std::int32_t discType) const;
    std::u16string GetGroupLabel(std::int32_t group, bool writeable) const;

    CFitsOnDisc& FitsOnDisc() { return m_fitsOnDisc; }
    const CFitsOnDisc& FitsOnDisc() const { return m_fitsOnDisc; }

private:
    struct SBarPlan;
    void AddFreeSpaceBar(ITimeOnCDBar& bar, std::int64_t extraUnits);
    void AddFitsOnBars(ITimeOnCDBar& bar, std::int64_t extraUnits);
    void AddDiscFamilyBands(ITimeOnCDBar& bar, std::size_t index, std::int64_t units);
    void AddZonesAndTicks(ITimeOnCDBar& bar, const SBarPlan& plan, std::int64_t& extraUnits);
    std::u16string TickText(std::int64_t position, std::int64_t barUnits) const;

    ICapacityHost& m_host;
    SizeEstimate m_sizeEstimate;
    CFitsOnDisc m_fitsOnDisc;
    std::vector<SCapacityMark> m_marks;
    // The largest scale of at most 950 units seen in this rebuild, -1 for none.
    std::int64_t m_smallScale = -1;
    std::uint64_t m_unitSwitchBytes = 0;
    std::int64_t m_rangeMax = 800;
    std::array<std::unique_ptr<wxBitmap>, 4> m_barImages;
    // Pictures replaced by a reload, kept until the gauge no longer shows them.
    std::vector<std::unique_ptr<wxBitmap>> m_retiredImages;
};
