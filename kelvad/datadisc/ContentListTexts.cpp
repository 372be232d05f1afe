/*
 * Turns the values of one content-list row into display text. contentCellText picks the formatter
 * for the column. Sizes go through plainSizeText or extendedSizeText, which both end in unitText
 * for the localised unit, while dates and paths are converted first and then handed to the shared
 * helpers. Nothing is kept between calls, so the same row and options can be asked for in any
 * order.
 */
#include "kelvad/datadisc/ContentListTexts.h"

#include <algorithm>
#include <array>

#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/util/FormatHelpers.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Sizes of 2^30 bytes and more are divided by 1000 per unit, smaller ones by 1024.
constexpr std::uint64_t kDecimalUnitsFrom = std::uint64_t{1} << 30;
constexpr std::uint64_t kMegabyteFrom = std::uint64_t{1} << 20;
// Nanoseconds per FILETIME unit.
constexpr std::uint64_t kNanosecondsPerTick = 100;

std::u16string fromUtf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(std::string_view(text)).toStdU16String();
}

std::u16string unitText(int level) {
    static constexpr std::array<std::pair<const char*, const char16_t*>, 4> kUnits{{
        {"Global.Unit.KB", u"KB"},
        {"Global.Unit.MB", u"MB"},
        {"Global.Unit.GB", u"GB"},
        {"Global.Unit.TB", u"TB"},
    }};
    // The clamp keeps the index inside the four entries: level 1 reads entry 0 and level 4 entry
    // 3. The callers here pass 1 to 3.
    const auto& unit = kUnits[static_cast<std::size_t>(std::clamp(level, 1, 4) - 1)];
    return vanto::lookupText(vanto::String(unit.first), vanto::String(unit.second))
        .toStdU16String();
}

}  // namespace

std::u16string plainSizeText(std::uint64_t bytes, const SNumberFormat& numbers) {
    const std::uint64_t kilobytes = std::max<std::uint64_t>(1, bytes / 1024);
    // After the division by 1024 the number is below 2^54, so the cast to a signed integer cannot
    // overflow.
    return fromUtf8(formatInteger(static_cast<std::int64_t>(kilobytes), numbers)) + unitText(1);
}

std::u16string formatSizeInUnit(std::uint64_t bytes, int level, std::uint64_t divisor,
                                const SNumberFormat& numbers) {
    double value = static_cast<double>(bytes);
    // One division per level: 1,572,864 bytes at level 2 with divisor 1024 go to 1536 and then to
    // 1.5.
    for (int step = 0; step < level; ++step) {
        value /= static_cast<double>(divisor);
    }
    return fromUtf8(formatDecimal(value, 1, numbers)) + unitText(level);
}

std::u16string extendedSizeText(std::uint64_t bytes, std::uint64_t unitSwitchBytes,
                                const SNumberFormat& numbers) {
    // The comparison is strict, so exactly 2^20 bytes stay in KB and read 1024.0 before grouping.
    int level = bytes > kMegabyteFrom ? 2 : 1;
    // With the default switch of UINT64_MAX this is never true. With a switch of 1,000,000,000, a
    // size of 2,000,000,000 bytes moves from level 2 to 3 and is divided three times by 1000,
    // giving 2.0 GB.
    if (bytes > unitSwitchBytes) {
        ++level;
    }
    const std::uint64_t divisor = bytes < kDecimalUnitsFrom ? 1024 : 1000;
    return formatSizeInUnit(bytes, level, divisor, numbers);
}

std::u16string nodeDateText(const vorx::SNodeTime& time) {
    // Nanoseconds since 1601 pass the signed range in 1893: the offset is added modulo 2^64,
    // which moves the unsigned time back for a zone west of UTC.
    const std::uint64_t local = time.utcTime + static_cast<std::uint64_t>(time.zoneOffset);
    // The division drops anything below 100 ns and leaves at most about 1.8e17, which fits a
    // signed 64-bit value.
    return formatFileTime(static_cast<FileTimeValue>(local / kNanosecondsPerTick));
}

std::u16string playingTimeText(double seconds) {
    return formatPlayTime(seconds);
}

std::u16string originalFileText(const std::u16string& sourcePath) {
    // Sources that are not local files leave the cell blank instead of showing a URL.
    if (sourcePath.empty() || !isLocalFilePath(sourcePath)) {
        return {};
    }
    return fileUrlToPath(engineUrlText(sourcePath));
}

std::u16string contentCellText(const SContentEntry& entry, EContentColumn column,
                               const SContentTextOptions& options) {
    // There is no default label, so a compiler can warn when a new column is not handled; the
    // return after the switch covers values outside the enumeration.
    switch (column) {
        case EContentColumn::name:
            return entry.displayName;
        case EContentColumn::size:
            return options.extendedSizes
                       ? extendedSizeText(entry.size, options.unitSwitchBytes, options.numbers)
                       : plainSizeText(entry.size, options.numbers);
        case EContentColumn::date:
            return nodeDateText(entry.date);
        case EContentColumn::type:
            return entry.typeName;
        case EContentColumn::originalFile:
            return entry.folder ? std::u16string() : originalFileText(entry.sourcePath);
        case EContentColumn::playingTime:
            return playingTimeText(entry.playingTime);
    }
    return {};
}
