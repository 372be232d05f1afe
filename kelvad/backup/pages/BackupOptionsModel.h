#pragma once
// What the backup options page decides without a display: the split sizes it offers and how a
// stored choice selects one, the byte count a choice stands for, where a backup goes by
// default, how the remembered location and the backup's own file name make the path the page
// shows, and how a typed path splits into its folder and file name. Plain functions of their
// arguments; any thread. Raise nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backupoptions {

// The stored split size that stands for "no limit of our own" (the part size the target's
// file system allows).
inline constexpr std::int32_t kAutomaticSplitSize = -1;

// One entry of the split-size list: its size in bytes (-1 for "Automatic"), the value stored
// for it (KiB, -1 for "Automatic") and its label.
struct SSplitSize {
    std::int64_t bytes = -1;
    std::int32_t kib = kAutomaticSplitSize;
    std::u16string label;
};

// "Automatic" (text key "CBackupOptionsPage.SplitSize.Automatic") first, then the thirteen
// sizes from 1.41 MB to 48000 MB, each labelled with the unit of key "Global.Unit.MB".
std::vector<SSplitSize> splitSizes();

// The entry a stored "SplitSize" selects: "Automatic" for a value not above 0 and for one that
// matches no size.
std::size_t splitSizeIndex(std::int32_t storedKib);

// The bytes the manager is given for a stored choice: kib times 1024 computed in 64 bits (the
// largest entries pass 4 GiB), a value not above 0 as it is.
std::int64_t splitSizeBytes(std::int32_t kib);

// A typed target path split after its last "/" or "\": the folder with its separator, and
// the file name behind it (the whole text when there is no separator).
struct STargetText {
    std::u16string folder;
    std::u16string name;
};
STargetText splitTargetText(const std::u16string& text);

// The file-name part of a path: the text behind its last "/" or "\".
std::u16string fileNameOf(const std::u16string& path);

// Where a backup goes when the user has chosen nothing yet: the documents folder (none when it
// cannot be found) with one separator, then the file name of the backup's first part.
std::u16string defaultLocation(const std::optional<std::u16string>& documents,
                               const std::u16string& firstPartPath);

// The path the page shows: the folder of the remembered location (the default location's
// folder when it has none) followed by the file name of the backup's first part, so that the
// folder is remembered and the name follows the current backup. With no folder anywhere the
// default location stands as it is.
std::u16string shownTargetPath(const std::u16string& remembered, const std::u16string& fallback,
                               const std::u16string& firstPartPath);

}  // namespace backupoptions
