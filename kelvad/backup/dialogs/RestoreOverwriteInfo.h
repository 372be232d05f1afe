#pragma once
// What the restore's overwrite question says without a display: the entry found at the target
// (read from the file system) and the archive item about to replace it, their information
// lines ("size: ... bytes", "modified: ..." in local time), the window title and the two
// captions, and the conversion of archive times to file times. Plain functions; any thread
// where the localizer and the application's number formatting allow (the GUI thread).

#include <cstdint>
#include <optional>
#include <string>

namespace zubarc {
class IArchiveItemInfo;
}

namespace restoredialogs {

// Archive times count nanoseconds since 1900-01-01 UTC, file times 100 ns since 1601-01-01.
inline constexpr std::uint64_t kFileTimeOf1900 = 94354848000000000ULL;
// The file time of an archive time, cut to 100 ns.
std::uint64_t fileTimeOfArchiveTime(std::uint64_t archiveTime);

// The entry found at a target path: its own name (the last part of the path), whether it is a
// folder, its size (0 for a folder) and its last write time as a file time (UTC).
struct SExistingEntry {
    std::u16string name;
    bool folder = false;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
};

// Reads the entry at the path (a link is read as the file it leads to; a dangling one as
// itself); none when nothing stands there.
std::optional<SExistingEntry> readExistingEntry(const std::u16string& path);

// One information text: "size: N bytes" (the user's digit grouping), a line break, and
// "modified: " with the local date and time of the file time.
std::u16string entryInfoText(std::uint64_t size, std::uint64_t modifiedFileTime);
// The archive item's information text: its size and modification time.
std::u16string itemInfoText(const zubarc::IArchiveItemInfo& item);
// Whether the archive item stands for a folder: every kind but a file.
bool isFolderItem(const zubarc::IArchiveItemInfo& item);

// The texts of one question.
struct SOverwriteTexts {
    // "Overwrite file?" or "Overwrite folder?" by the existing entry, placeholders expanded.
    std::u16string title;
    // "Replace the file '<name>':" or "Replace the folder '<name>':".
    std::u16string replaceCaption;
    // "With this file from the backup:" or "With this folder from the backup:" by the item.
    std::u16string withCaption;
};
SOverwriteTexts overwriteTexts(const std::u16string& existingName, bool existingFolder,
                               bool itemFolder);

}  // namespace restoredialogs
