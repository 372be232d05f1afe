/*
 * Computes the split-size list and the target paths without touching a control. A size passes
 * through three forms: bytes in the table, KiB in the settings and a label in MB, and
 * splitSizeIndex leads from a stored KiB value back to the list entry. The path functions all rest
 * on splitTargetText, which cuts at the last separator of either kind.
 */
#include "kelvad/backup/pages/BackupOptionsModel.h"

#include <array>
#include <cstdio>

#include "vanto/core/StringLocalizer.h"

namespace backupoptions {

namespace {

constexpr double kBytesPerMiB = 1048576.0;
constexpr std::int64_t kBytesPerKiB = 1024;

// The sizes in bytes; the first two are floppy-sized and shown with two decimals.
constexpr std::array<std::int64_t, 13> kSizes = {
    1474560,   2949120,    16777216,   33554432,    67108864,    125829120,  680525824,
    732954624, 4508876800, 8493465600, 12582912000, 25165824000, 50331648000};
// 1474560 bytes are 1.40625 MiB and show as "1.41"; 16777216 bytes are exactly 16 and show as
// "16".
constexpr std::size_t kDecimalEntries = 2;

std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string widened(const char* ascii) {
    std::u16string out;
    for (const char* c = ascii; *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

std::size_t lastSeparator(const std::u16string& path) {
    return path.find_last_of(u"/\\");
}

}  // namespace

std::vector<SSplitSize> splitSizes() {
    std::vector<SSplitSize> sizes;
    sizes.push_back(SSplitSize{-1, kAutomaticSplitSize,
                               text(u"CBackupOptionsPage.SplitSize.Automatic", u"Automatic")});
    const std::u16string unit = text(u"Global.Unit.MB", u"MB");
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        char number[32];
        const double mib = static_cast<double>(kSizes[i]) / kBytesPerMiB;
        std::snprintf(number, sizeof number, i < kDecimalEntries ? "%3.2f" : "%g", mib);
        // Every table size is a multiple of 1024, so the division loses nothing and splitSizeIndex
        // can match the stored value exactly. The largest gives 49152000 KiB, which fits 32 bits.
        sizes.push_back(SSplitSize{kSizes[i], static_cast<std::int32_t>(kSizes[i] / kBytesPerKiB),
                                   widened(number) + u" " + unit});
    }
    return sizes;
}

std::size_t splitSizeIndex(std::int32_t storedKib) {
    if (storedKib <= 0) {
        return 0;
    }
    const std::int64_t bytes = splitSizeBytes(storedKib);
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] == bytes) {
            // Entry 0 is "Automatic", so table position i is list entry i + 1. A stored 1440
            // becomes 1474560 bytes and selects entry 1; 1441 matches nothing and falls back to 0.
            return i + 1;
        }
    }
    return 0;
}

std::int64_t splitSizeBytes(std::int32_t kib) {
    return kib > 0 ? static_cast<std::int64_t>(kib) * kBytesPerKiB : kib;
}

STargetText splitTargetText(const std::u16string& text) {
    const std::size_t separator = lastSeparator(text);
    if (separator == std::u16string::npos) {
        return STargetText{std::u16string(), text};
    }
    // A path that ends in a separator gives an empty name, since a substring starting at the
    // text's end is allowed and empty.
    return STargetText{text.substr(0, separator + 1), text.substr(separator + 1)};
}

std::u16string fileNameOf(const std::u16string& path) {
    return splitTargetText(path).name;
}

std::u16string defaultLocation(const std::optional<std::u16string>& documents,
                               const std::u16string& firstPartPath) {
    std::u16string location = documents.value_or(std::u16string());
    // The test also holds when the folder has no separator at all. "D:/docs" becomes "D:/docs/",
    // while "D:/docs/" stays as it is.
    if (!location.empty() && lastSeparator(location) != location.size() - 1) {
        location.push_back(u'/');
    }
    return location + fileNameOf(firstPartPath);
}

std::u16string shownTargetPath(const std::u16string& remembered, const std::u16string& fallback,
                               const std::u16string& firstPartPath) {
    // With "D:/old/a.zubbak" remembered and "b.zubbak" as the first part, the page shows
    // "D:/old/b.zubbak".
    std::u16string folder = splitTargetText(remembered).folder;
    if (folder.empty()) {
        folder = splitTargetText(fallback).folder;
    }
    if (folder.empty()) {
        return fallback;
    }
    return folder + fileNameOf(firstPartPath);
}

}  // namespace backupoptions
