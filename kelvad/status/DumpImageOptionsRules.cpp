/*
 * Works out paths, labels and capacities for saving a disc image from the arguments alone, with no
 * window and no stored state. The path functions share one search for the extension's dot, so
 * splitting off, replacing and comparing extensions agree on where a name ends. The capacity part
 * walks the disc types, filters them through the caller's callbacks and keeps the largest answer
 * per group, with -1 standing for a group that got none.
 */
#include "kelvad/status/DumpImageOptionsRules.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace dumpimage {

namespace {

// Bounds the loop in computeGroupCapacities, which asks about types 0 to 19; a type beyond that is
// not looked at.
constexpr std::int32_t kDiscTypeCount = 20;
// The Blu-ray groups asked with a size hint, and the hint in bytes.
struct SHintedGroup {
    int group;
    std::int64_t hintBytes;
};
constexpr std::array<SHintedGroup, 3> kBluRayHints = {{
    {6, 122'880'000'000},
    {5, 86'016'000'000},
    {4, 43'008'000'000},
}};
constexpr int kBluRayUnhintedGroup = 7;

// The group fed by a disc type's plain capacity; -1 for the types that feed none.
int plainGroupOf(std::int32_t discType) {
    // Types 14 to 16 feed only group 7 here; groups 4 to 6 are filled from kBluRayHints. Types
    // such as 0, 3 and 13 fall to -1 and are skipped.
    switch (discType) {
        case 1:
        case 2:
            return 0;
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
            return 1;
        case 4:
            return 2;
        case 9:
        case 11:
        case 12:
            return 3;
        case 14:
        case 15:
        case 16:
            return kBluRayUnhintedGroup;
        default:
            return -1;
    }
}

bool isBluRay(std::int32_t discType) {
    return discType >= 14 && discType <= 16;
}

std::size_t lastSlash(const std::u16string& path) {
    return path.rfind(u'/');
}

// The position of the extension's dot, npos when the name has none.
std::size_t extensionDot(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    const std::size_t slash = lastSlash(path);
    // A dot inside a folder name does not count: in "/a.b/c" the dot is at 2 and the last slash at
    // 4, so the name has no extension.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
        return std::u16string::npos;
    }
    return dot;
}

// Changes A to Z only, so the result does not depend on the locale; other letters must match
// exactly.
std::u16string lowerAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

}  // namespace

std::u16string defaultImagePath(const std::u16string& documentsFolder) {
    std::u16string folder = documentsFolder;
    // "/home/me//" becomes "/home/me", and "/" becomes empty, so the result has exactly one slash
    // before the file name.
    while (!folder.empty() && folder.back() == u'/') {
        folder.pop_back();
    }
    return folder + u"/mydiscimage";
}

SPathParts splitImagePath(const std::u16string& path) {
    const std::size_t slash = lastSlash(path);
    if (slash == std::u16string::npos) {
        return {std::u16string(), path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::u16string imageExtension(const std::u16string& path) {
    const std::size_t dot = extensionDot(path);
    return dot == std::u16string::npos ? std::u16string() : path.substr(dot);
}

std::u16string withExtension(const std::u16string& path, const std::u16string& extension) {
    const std::size_t dot = extensionDot(path);
    // Only the last extension goes: "disc.tar.iso" with ".bin" gives "disc.tar.bin".
    return (dot == std::u16string::npos ? path : path.substr(0, dot)) + extension;
}

bool isValidImageName(const std::u16string& name) {
    return !name.empty() && imageExtension(name) != name;
}

std::vector<std::u16string> companionPaths(const std::u16string& path,
                                           const std::vector<std::u16string>& extensions) {
    const std::u16string own = lowerAscii(imageExtension(path));
    const auto matches = [&own](const std::u16string& extension) {
        return lowerAscii(extension) == own;
    };
    // The list must contain the path's own extension, otherwise the format would not write that
    // name. With ".cue" and ".bin", "disc.CUE" yields "disc.bin", while "disc.iso" yields nothing.
    if (own.empty() || std::none_of(extensions.begin(), extensions.end(), matches)) {
        return {};
    }
    std::vector<std::u16string> companions;
    for (const std::u16string& extension : extensions) {
        if (!matches(extension)) {
            companions.push_back(withExtension(path, extension));
        }
    }
    return companions;
}

std::optional<SFormatLabel> ownFormatLabel(const std::u16string& identifier) {
    if (identifier == u"fileformat.discimage.vorx") {
        return SFormatLabel{u"Global.Ext.discimage.vorx", u"Quilmont Disc-Image File Format"};
    }
    if (identifier == u"fileformat.discimage.cuebin") {
        return SFormatLabel{u"Global.Ext.discimage.cuebin", u"CUE/BIN File Format"};
    }
    if (identifier == u"fileformat.discimage.iso") {
        return SFormatLabel{u"Global.Ext.discimage.iso", u"ISO File Format"};
    }
    return std::nullopt;
}

const char* helpTopicFor(std::int32_t projectType) {
    if (projectType == kDumpImageProject) {
        return "#30650";
    }
    if (projectType == kVideoDiscProject) {
        return "#120800";
    }
    return "#80650";
}

void keepLargerCapacity(GroupCapacities& capacities, int group, std::int64_t bytes) {
    if (group < 0 || group >= kGroupCount) {
        return;
    }
    std::int64_t& held = capacities[static_cast<std::size_t>(group)];
    if (held < 0 || bytes > held) {
        held = bytes;
    }
}

GroupCapacities computeGroupCapacities(bool restrictionEnabled, const SCapacitySources& sources) {
    GroupCapacities capacities;
    capacities.fill(-1);
    // An empty capacity callback is treated like a disabled restriction, since calling an empty
    // std::function throws.
    if (!restrictionEnabled || !sources.capacity) {
        return capacities;
    }
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        // fits is asked only after accepts has agreed; without accepts, every type passes and fits
        // is not consulted.
        if (sources.accepts && (!sources.accepts(type) || (sources.fits && !sources.fits(type)))) {
            continue;
        }
        const int group = plainGroupOf(type);
        if (group < 0) {
            continue;
        }
        const std::int64_t plain = sources.capacity(type, 0);
        // A type without a plain capacity is dropped before its hinted queries, so it adds to no
        // group.
        if (plain <= 0) {
            continue;
        }
        keepLargerCapacity(capacities, group, plain);
        if (isBluRay(type)) {
            // One Blu-ray type can feed four groups: 7 with its plain capacity and 6, 5 and 4 with
            // the hinted ones.
            for (const SHintedGroup& hinted : kBluRayHints) {
                keepLargerCapacity(capacities, hinted.group,
                                   sources.capacity(type, hinted.hintBytes));
            }
        }
    }
    return capacities;
}

}  // namespace dumpimage
