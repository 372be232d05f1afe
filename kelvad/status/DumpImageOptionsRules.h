#pragma once
// The window-free rules of the disc-image options page: the default image path, how a path
// splits into folder, name and extension (at "/" only), the files written beside it, the label of
// an engine image format, the help topic of a project type and the largest capacity per disc group
// that the size restriction offers.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dumpimage {

// Disc groups of the size restriction: CD, DVD, DVD-RAM, DVD-DL, the four Blu-ray groups and
// HD DVD.
inline constexpr int kGroupCount = 9;
using GroupCapacities = std::array<std::int64_t, kGroupCount>;

// Project types the page behaves differently for.
inline constexpr std::int32_t kDumpImageProject = 5;
inline constexpr std::int32_t kVideoDiscProject = 26;

// The documents folder (no trailing "/"; empty when there is none) and "/mydiscimage".
std::u16string defaultImagePath(const std::u16string& documentsFolder);

// The folder up to and with the last "/", and the name after it; without a "/" the folder is
// empty and the name the whole path.
struct SPathParts {
    std::u16string folder;
    std::u16string name;
};
SPathParts splitImagePath(const std::u16string& path);
// The text from the last "." when that dot comes after the last "/", else empty.
std::u16string imageExtension(const std::u16string& path);
// The path with its extension (as imageExtension finds it) replaced by the given one (which
// carries its dot); a path without one gets it appended.
std::u16string withExtension(const std::u16string& path, const std::u16string& extension);
// False for an empty name and for a name that is its extension alone (".iso").
bool isValidImageName(const std::u16string& name);
// The files that a format of several extensions (a cue sheet and its BIN file) writes beside
// the one at path: path with each other extension of the format, when path ends in one of
// them (letters in any case); none otherwise.
std::vector<std::u16string> companionPaths(const std::u16string& path,
                                           const std::vector<std::u16string>& extensions);

// The program's own label of an engine format identifier: its text key and English default;
// none for the other identifiers (they are labelled with the format's name).
struct SFormatLabel {
    const char16_t* key;
    const char16_t* english;
};
std::optional<SFormatLabel> ownFormatLabel(const std::u16string& identifier);

// The help topic of the page for a project type.
const char* helpTopicFor(std::int32_t projectType);

// What the capacities are computed from. accepts and fits are empty when the project has no
// disc-type filter; capacity answers the bytes a disc type holds with a size hint in bytes
// (0: none), 0 for a type that cannot be written.
struct SCapacitySources {
    std::function<bool(std::int32_t discType)> accepts;
    std::function<bool(std::int32_t discType)> fits;
    std::function<std::int64_t(std::int32_t discType, std::int64_t hintBytes)> capacity;
};
// The group keeps the value when it holds a negative one or the value is larger.
void keepLargerCapacity(GroupCapacities& capacities, int group, std::int64_t bytes);
// Every group -1 when the restriction is disabled; else the largest capacity of the disc
// types of each group that the project accepts and fits on (-1 for a group without one).
GroupCapacities computeGroupCapacities(bool restrictionEnabled, const SCapacitySources& sources);

}  // namespace dumpimage
