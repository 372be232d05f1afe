/*
 * Computes the capacity marks, the texts and the pictures of the capacity gauge. AddCapacityMark
 * builds the marks, and the refill of the gauge sorts them and sets the threshold between MB and
 * GB; UpdateSizeDisplay relies on both, so the gauge has to be filled first. Sizes are compared in
 * bytes but drawn in bar units, whose meaning changes at 1 GiB. Disc facts, number formatting and
 * pictures come from the host.
 */
#include "kelvad/datadisc/CapacityDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/bitmap.h>

#include "kelvad/datadisc/CapacityTexts.h"
#include "kelvad/dialogs/DialogTexts.h"

namespace {

constexpr std::int64_t kMiB = 1'048'576;
constexpr std::int64_t kGiB = 1'073'741'824;
constexpr std::int64_t kMB = 1'000'000;
// Capacities up to this many units get a tenth more room on their bar, larger ones 1,000.
constexpr std::int64_t kProportionalScaleLimit = 20'000;
// A mark whose scale is at most this is a small one: sizes up to it are written in MB.
constexpr std::int64_t kSmallScaleLimit = 950;

}  // namespace

// Below 1 GiB a unit is 1,048,576 bytes, from there on 1,000,000: 734,003,200 bytes give 700 and
// 4,700,000,000 give 4,700. The value jumps at the switch, from 1,023 to 1,073, but never falls as
// bytes grow.
std::int64_t barUnitsOfBytes(std::int64_t bytes) {
    return bytes < kGiB ? bytes / kMiB : bytes / kMB;
}

std::int64_t scaleMaxOfUnits(std::int64_t units) {
    // The rule changes abruptly: 20,000 units give 22,000, while 20,001 give 21,001.
    if (units <= kProportionalScaleLimit) {
        return static_cast<std::int64_t>(static_cast<double>(units) * 1.1);
    }
    return units + 1'000;
}

void getTickSteps(std::int64_t scaleUnits, std::int32_t& major, std::int32_t& minor) {
    struct SStep {
        std::int64_t upTo;
        std::int32_t major;
        std::int32_t minor;
    };
    // The first row that covers the value wins, so the limits must ascend; 4,700 units take the
    // 5,000 row with steps of 1,000 and 125. Each minor step divides its major step, which puts
    // every captioned position on the minor grid.
    static constexpr SStep kSteps[] = {
        {1'000, 100, 25},     {5'000, 1'000, 125},    {12'000, 2'000, 250},
        {20'000, 5'000, 500}, {50'000, 5'000, 1'000}, {110'000, 10'000, 2'000},
    };
    for (const SStep& step : kSteps) {
        if (scaleUnits <= step.upTo) {
            major = step.major;
            minor = step.minor;
            return;
        }
    }
    major = 16'000;
    minor = 4'000;
}

// The host is shared with m_fitsOnDisc and has to outlive this object.
CCapacityDisplay::CCapacityDisplay(ICapacityHost& host) : m_host(host), m_fitsOnDisc(host) {}

CCapacityDisplay::~CCapacityDisplay() = default;

void CCapacityDisplay::LoadSkinImages() {
    for (std::size_t index = 0; index < m_barImages.size(); ++index) {
        // The gauge may still hold the old picture: it goes when the gauge is refilled.
        if (m_barImages[index]) {
            // Moving the pointer leaves the bitmap at its address, so ticks that were given it
            // stay valid until the refill has cleared the scales.
            m_retiredImages.push_back(std::move(m_barImages[index]));
        }
        m_barImages[index] = m_host.LoadSkinBitmap(kBarImageNames[index]);
    }
}

// The caller only borrows the picture; it is null when none has been loaded.
const wxBitmap* CCapacityDisplay::GetBarImage(EBarImage image) const {
    return m_barImages[static_cast<std::size_t>(image)].get();
}

void CCapacityDisplay::GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported) {
    if (!allSupported) {
        allSupported = !m_host.IsFeatureEnabled(kFeatureImageFileOffer);
    }
    // The recorders' own types are used when all supported ones are asked for or the image-file
    // feature is off, but not while writing to an image. In that case the recorder query is not
    // made at all.
    types = allSupported && !m_host.IsWritingToImage() ? m_host.GetRecorderDiscTypes()
                                                       : m_host.GetWriteableDiscTypes();
}

// Serves as a scale maximum too: the refill passes the largest mark's units, not bytes, and 25,025
// become 27,527 by the default rule. An estimate set in m_sizeEstimate has to cope with both.
std::int64_t CCapacityDisplay::EstimateSizeOnDisc(std::int64_t n) const {
    if (m_sizeEstimate) {
        return m_sizeEstimate(n);
    }
    return static_cast<std::int64_t>(static_cast<double>(n) * 1.1);
}

std::int64_t CCapacityDisplay::GetCompilationSize() const {
    return m_host.GetCompilationSize();
}

bool CCapacityDisplay::FitsOnAnyDiscType(std::int64_t bytes,
                                         const std::vector<std::int32_t>& types) const {
    // With no types the largest capacity stays 0, so nothing above 0 bytes fits.
    std::int64_t largest = 0;
    for (const std::int32_t type : types) {
        largest = std::max(largest, m_host.GetMaximumDiscCapacity(type, -1));
    }
    return bytes <= largest;
}

void CCapacityDisplay::AddCapacityMark(std::int32_t discType, std::int64_t hintBytes) {
    SCapacityMark mark;
    mark.discType = discType;
    mark.capacityBytes = m_host.GetMaximumDiscCapacity(discType, hintBytes);
    mark.units = barUnitsOfBytes(mark.capacityBytes);
    mark.scaleMax = scaleMaxOfUnits(mark.units);
    mark.recorderWritable = m_host.CanRecordersWriteDiscType(discType);
    for (SCapacityMark& existing : m_marks) {
        const double difference = std::fabs(static_cast<double>(mark.units - existing.units));
        // Capacities less than a tenth apart share one mark, and the larger one wins: with 650
        // present, 700 differs by 50, which is under 65, and replaces it. The new mark overwrites
        // the old in place, so the list stays unsorted until the refill sorts it.
        if (difference < static_cast<double>(existing.units) * 0.1) {
            if (mark.units > existing.units) {
                existing = mark;
            }
            return;
        }
    }
    m_marks.push_back(mark);
    if (mark.scaleMax <= kSmallScaleLimit && mark.scaleMax > m_smallScale) {
        m_smallScale = mark.scaleMax;
    }
}

SSizeDisplayResult CCapacityDisplay::UpdateSizeDisplay(std::int64_t compilationSize) {
    SSizeDisplayResult result;
    const std::int64_t size = compilationSize + m_host.GetPreviousSessionsSize();
    // The threshold is unsigned because, with no small scale, it is a shifted -1, which as an
    // unsigned number lies above any real size and keeps everything in MB.
    const std::int32_t unit =
        static_cast<std::uint64_t>(size) <= m_unitSwitchBytes ? kUnitMB : kUnitGB;
    const std::int32_t base = size < kGiB ? 1024 : 1000;
    const std::int64_t baseSquare = std::int64_t{base} * base;
    const std::u16string sizeText = FormatSize(size, unit, base);
    // Dividing by the same base as barUnitsOfBytes puts the value on the scale of the marks.
    result.barValue = static_cast<double>(size / baseSquare);
    std::u16string text =
        dialogs::localized(u"CAddFilesAndDirsDlgDlg.ctrlSpaceOnCDNoUnitContenttype",
                           u"Estimated size on %CONTENTTYPE%: %SIZE%");

    // The free space: on the medium in the drive, else on the smallest capacity that still
    // holds the compilation.
    std::int32_t type = -1;
    std::int64_t free = -1;
    const std::int64_t mediumCapacity = m_host.GetMediumCapacity();
    if (m_host.HasCurrentDrive()) {
        free = mediumCapacity - size;
        type = m_host.GetCurrentMediumType();
    } else {
        // Walks from the largest mark down and keeps the last one that holds the size, which needs
        // m_marks in ascending order. With marks of 734,003,200 and 4,700,000,000 bytes and a size
        // of 1,000,000,000, the larger is taken, the smaller ends the loop, and 3,700,000,000
        // bytes are free. If none fits, type and free stay -1.
        for (auto mark = m_marks.rbegin(); mark != m_marks.rend(); ++mark) {
            if (static_cast<std::uint64_t>(mark->capacityBytes) <
                static_cast<std::uint64_t>(size)) {
                break;
            }
            type = mark->discType;
            free = mark->capacityBytes - size;
        }
    }
    result.targetDiscType = type;
    result.freeBytes = free;
    if (type != -1) {
        // The free space takes the size's unit rule on its magnitude, so that a threshold of
        // "everything in MB" writes it in MB too.
        const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(free));
        const std::int32_t freeUnit = magnitude > m_unitSwitchBytes ? kUnitGB : kUnitMB;
        const std::int32_t group = m_host.GetDiscGroupForSize(type, size);
        const std::u16string groupName = m_host.GetDiscGroupShortName(group, false);
        text = dialogs::localized(
            u"CAddFilesAndDirsDlgDlg.ctrlSpaceAndFreeSpaceOnCDNoUnitContenttype",
            u"Estimated size on data-disc: %SIZE%: - Free Space on %DISCTYPECATEGORY%: "
            u"%FREESPACE%");
        text = dialogs::replaceAll(text, u"%DISCTYPECATEGORY%", groupName);
        text = dialogs::replaceAll(text, u"%FREESPACE%", FormatSize(free, freeUnit, base));
    }
    // Placeholders are expanded while %SIZE% is still in the text, so ExpandString must leave that
    // one alone; the size itself is put in afterwards and is not expanded.
    text = m_host.ExpandString(text);
    result.groupText = dialogs::replaceAll(text, u"%SIZE%", sizeText);
    m_fitsOnDisc.SetSize(size);

    // Red-flags both an overfull medium and the -1 left when no mark holds the size.
    result.sizeTextColour = free < 0 ? kSizeTextTooSmallColour : kSizeTextColour;
    // A medium capacity of 0 would divide by zero, so the percentage is then given as 0.
    const double percent = mediumCapacity == 0 ? 0.0
                                               : static_cast<double>(free) * 100.0 /
                                                     static_cast<double>(mediumCapacity);
    result.sizeText = m_host.FormatDecimal(static_cast<double>(free) / base / base, 1) + u"MB\n " +
                      m_host.FormatDecimal(percent, 1) + u"%";
    return result;
}

std::u16string CCapacityDisplay::FormatSize(std::int64_t bytes, std::int32_t unit,
                                            std::int32_t base) const {
    // Scaling works on the magnitude, since a negative value would never reach the 950 limit
    // below; the sign is put back at the end.
    double value = std::fabs(static_cast<double>(bytes));
    if (unit == kUnitAutomatic) {
        unit = 0;
        // Moves on at 950 rather than at the base, so 960,000 bytes with base 1000 read as 1.0 MB
        // instead of 960 KB.
        while (value >= 950.0 && unit < 5) {
            value /= base;
            ++unit;
        }
    } else {
        // The unit number is also the count of divisions, so the unit constants must rise by one
        // per step from bytes.
        for (std::int32_t step = 0; step < unit; ++step) {
            value /= base;
        }
    }
    if (bytes < 0) {
        value = -value;
    }
    return m_host.FormatDecimal(value, 1) + GetUnitText(std::min(unit, kUnitTB));
}

std::u16string CCapacityDisplay::GetUnitText(std::int32_t unit) {
    switch (unit) {
        case kUnitBytes:
            return dialogs::localized(u"Global.Unit.Bytes", u"Bytes");
        case kUnitKB:
            return dialogs::localized(u"Global.Unit.KB", u"KB");
        case kUnitMB:
            return dialogs::localized(u"Global.Unit.MB", u"MB");
        case kUnitGB:
            return dialogs::localized(u"Global.Unit.GB", u"GB");
        case kUnitTB:
            return dialogs::localized(u"Global.Unit.TB", u"TB");
        default:
            // An unknown unit yields no text, which leaves the bare number.
            return {};
    }
}

std::u16string CCapacityDisplay::GetCategoryLabel(std::int32_t category,
                                                  std::int32_t discType) const {
    const std::u16string name = m_host.GetCategoryName(category, false);
    // The disc type stands in for the whole category: if the recorders cannot write it but image
    // files are offered, the name is worded as a disc image.
    if (!m_host.CanRecordersWriteDiscType(discType) &&
        m_host.IsFeatureEnabled(kFeatureImageFileOffer)) {
        return imageLabel(name);
    }
    return name;
}

// Takes the recorder answer ready-made, so that one query can serve several groups, as it does for
// the Blu-ray bands.
std::u16string CCapacityDisplay::GetGroupLabel(std::int32_t group, bool writeable) const {
    const std::u16string name = m_host.GetDiscGroupShortName(group, false);
    if (!writeable && m_host.IsFeatureEnabled(kFeatureImageFileOffer)) {
        return imageLabel(name);
    }
    return name;
}
