/*
 * Finds the first top-level entry that clashes with a name the disc needs, going through the
 * children in order and comparing names unit by unit in lower case.
 */
#include "kelvad/backup/crypted/ReservedRootNames.h"

#include <algorithm>

#include "vanto/core/UnicodeTable.h"

namespace crypted {

namespace {

constexpr const char16_t* kAutostartFile = u"autostart.inf";

char16_t lowered(char16_t unit) {
    const std::int32_t mapped = vanto::unicodeTable.toLower(static_cast<std::int32_t>(unit));
    // A mapping outside the 16-bit range leaves the unit unchanged.
    return mapped >= 0 && mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

}  // namespace

bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) {
    // The sizes must be compared first: std::equal reads as many units from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lowered(x) == lowered(y); });
}

std::optional<SReservedEntry> findReservedEntry(const std::vector<SRootEntry>& children,
                                                const std::vector<std::u16string>& reserved) {
    for (std::size_t index = 0; index < children.size(); ++index) {
        const SRootEntry& child = children[index];
        // Tested before the reserved list, so a file of this name gets the autostart flag even if
        // the list holds the name too.
        if (!child.folder && equalIgnoringCase(child.name, kAutostartFile)) {
            return SReservedEntry{index, false, kAutostartFile, true};
        }
        const auto name = std::find_if(
            reserved.begin(), reserved.end(),
            [&](const std::u16string& taken) { return equalIgnoringCase(child.name, taken); });
        if (name != reserved.end()) {
            return SReservedEntry{index, child.folder, *name, false};
        }
    }
    return std::nullopt;
}

}  // namespace crypted
