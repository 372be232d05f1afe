#pragma once
// The texts of the content list's cells and of the list export's fields, from the values of a
// row (SContentEntry). Numbers follow the number format given (the user's locale on the page,
// a fixed one in tests); units and the playing-time pattern come from the localizer with
// their English defaults. Stateless; any thread, as far as the localizer is.

#include <cstdint>
#include <string>

#include "kelvad/app/NumberFormat.h"
#include "kelvad/datadisc/ContentListColumns.h"
#include "kelvad/datadisc/ContentListEntry.h"
#include "vorx/FileSystem.h"

// What decides the texts besides the row.
struct SContentTextOptions {
    SNumberFormat numbers;
    // The second page variant writes sizes with one decimal in the fitting unit.
    bool extendedSizes = false;
    // Above this many bytes the extended size is written one unit higher.
    std::uint64_t unitSwitchBytes = UINT64_MAX;
};

// The whole KB of the size (rounded down, at least 1) with grouping, directly followed by the
// localised "KB": 0 and 2,047 bytes give "1KB", 1,048,576 bytes "1,024KB".
std::u16string plainSizeText(std::uint64_t bytes, const SNumberFormat& numbers);
// KB up to 1,048,576 bytes, MB above, one unit more above unitSwitchBytes; the divisor is
// 1024 per unit below 2^30 bytes and 1000 from there on; one decimal, directly followed by
// the unit: 512 bytes "0.5KB", 1,048,577 bytes "1.0MB", 2^30 bytes "1,073.7MB".
std::u16string extendedSizeText(std::uint64_t bytes, std::uint64_t unitSwitchBytes,
                                const SNumberFormat& numbers);
// The value divided level times by divisor, one decimal, and the unit of the level (1 "KB",
// 2 "MB", 3 "GB", 4 "TB").
std::u16string formatSizeInUnit(std::uint64_t bytes, int level, std::uint64_t divisor,
                                const SNumberFormat& numbers);
// The node's time in its own zone (UTC plus the node's zone offset) as the locale's short
// date, a blank and the time without seconds.
std::u16string nodeDateText(const vorx::SNodeTime& time);
// "mm:ss" of the seconds rounded up; empty for a negative value.
std::u16string playingTimeText(double seconds);
// The source as a local path when it is one ("file:///a/b" gives "/a/b"); empty otherwise.
std::u16string originalFileText(const std::u16string& sourcePath);

// The text of a cell of the list.
std::u16string contentCellText(const SContentEntry& entry, EContentColumn column,
                               const SContentTextOptions& options);
