#pragma once
// What the write-options dialog offers in its speed list and how it reads its copies field:
// plain functions over the drive's write speeds and the options filter, kept apart from the
// dialog's windows. Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorx {
class IEnum;
class IOptionsFilter;
}  // namespace vorx

namespace optionsdlg {

// The write speed that stands for the drive's maximum.
inline constexpr std::int32_t kMaximumSpeed = 0;

// One entry of the speed list: its text and the speed (KB/s, truncated) it stands for.
struct SSpeedEntry {
    std::u16string text;
    std::int32_t speed = kMaximumSpeed;

    bool operator==(const SSpeedEntry&) const = default;
};

// The speeds of the list (write-speed descriptors) that the filter allows for the write
// speed, in the list's order, each with its x-factor text ("%.2gx" below 10, else "%.3gx").
// None without a list or a filter. The list is rewound before and after.
std::vector<SSpeedEntry> listAllowedSpeeds(vorx::IEnum* speeds, vorx::IOptionsFilter* filter);

// The entries the dialog shows and the one selected (-1: none).
struct SSpeedList {
    std::vector<SSpeedEntry> entries;
    int selection = -1;
};

// The dialog's list for the allowed speeds of a list that holds listCount descriptors and the
// current write speed: without descriptors only maximumText (speed 0), selected; otherwise
// the allowed speeds with the last one selected unless one equals current (the last equal one
// then). A current maximum that the list does not name gets an entry maximumText of its own
// at the end, selected, so that the maximum stays the maximum.
SSpeedList makeSpeedList(const std::vector<SSpeedEntry>& allowed, std::int32_t listCount,
                         std::int32_t current, const std::u16string& maximumText);

// The number of copies typed into the copies field, brought into lowest..highest; none for a
// text that is not a number.
std::optional<std::int32_t> readCopies(std::string_view text, std::int32_t lowest,
                                       std::int32_t highest);

}  // namespace optionsdlg
