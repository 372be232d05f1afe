/*
 * Turns a folder into a line of text about its free space. The steps are separate: one function
 * queries the volume, one scales and formats a count, and one puts the value into the localized
 * sentence. A count of -1 carries "unknown" from the first step to the last, which turns it into
 * an empty text.
 */
#include "kelvad/dialogs/FreeSpace.h"

#include <array>
#include <cstdio>

#include "kelvad/dialogs/DialogTexts.h"
#include "vanto/core/Exception.h"
#include "vanto/win32/VolumeManager.h"

std::int64_t freeBytesOfFolder(const std::u16string& folder) {
    if (folder.empty()) {
        return -1;
    }
    try {
        std::int64_t available = -1;
        vanto::newObject<vanto::win32::CVolumeManager>()->getDiskFreeSpace(
            vanto::String(folder.data(), static_cast<std::int32_t>(folder.size())), &available,
            nullptr);
        return available;
    } catch (const std::exception&) {
        return -1;
    }
}

std::u16string formatFreeSpaceValue(std::int64_t bytes) {
    // The threshold is 950, not 1024: 950 bytes already show as 0.928 KB.
    double value = static_cast<double>(bytes);
    int unit = 0;
    // For example, 1000000 becomes 976.5625 after one division, still at least 950, so a second
    // gives 0.954 with the unit MB.
    while (value >= 950.0 && unit < 5) {
        ++unit;
        value = value * (1.0 / 1024.0);
    }
    // Ample room: even the largest 64-bit count is down to about 8192 after five divisions.
    std::array<char, 64> number{};
    std::snprintf(number.data(), number.size(), "%.*f ", 3, value);
    std::u16string text;
    for (const char* c = number.data(); *c != '\0'; ++c) {
        text += static_cast<char16_t>(*c);
    }
    static constexpr std::array<std::pair<const char16_t*, const char16_t*>, 5> kUnits{{
        {u"Global.Unit.B", u"bytes"},
        {u"Global.Unit.KB", u"KB"},
        {u"Global.Unit.MB", u"MB"},
        {u"Global.Unit.GB", u"GB"},
        {u"Global.Unit.TB", u"TB"},
    }};
    text += u' ';
    // After five divisions unit is 5, one past the end of kUnits, so the table must not be read.
    if (unit < 5) {
        text += dialogs::localized(kUnits[unit].first, kUnits[unit].second);
    }
    return text;
}

std::u16string freeSpaceTextOfBytes(std::int64_t bytes) {
    if (bytes < 0) {
        return {};
    }
    return dialogs::replaceAll(
        dialogs::localized(u"CCachingOptionsDlg.FreeSpace", u"Free space in folder: %FREESPACE%"),
        u"%FREESPACE%", formatFreeSpaceValue(bytes));
}
