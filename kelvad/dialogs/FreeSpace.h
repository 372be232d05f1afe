#pragma once
// Free space of a folder's volume and its localized texts, without a window. The bytes are
// those available to the calling user (statvfs: f_bavail × f_frsize), through the system
// layer's volume manager.

#include <cstdint>
#include <string>

// The bytes available to the caller on the volume that holds the folder; -1 when the system
// cannot tell (a missing folder, an unreadable volume).
std::int64_t freeBytesOfFolder(const std::u16string& folder);

// The value of a count of bytes: "%.3f " of the count divided by 1024 while it is at least 950
// (at most five times), a blank and the unit word ("bytes", "KB", "MB", "GB", "TB"; none
// after five divisions). So two blanks stand between the digits and the unit.
std::u16string formatFreeSpaceValue(std::int64_t bytes);

// "Free space in folder: %FREESPACE%" (key "CCachingOptionsDlg.FreeSpace") with the value of
// the count; empty for a negative count.
std::u16string freeSpaceTextOfBytes(std::int64_t bytes);
