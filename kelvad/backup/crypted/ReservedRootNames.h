#pragma once
// Which top-level entry of a compilation keeps it from becoming an encrypted disc: the disc
// puts files and folders of its own at its root ("config.xml", the archive's folder ".data",
// the viewer's files), and a user's entry of the same name, in any letter case, would take
// their place or be replaced by them. The autostart file "autostart.inf" is refused as well.
// Display-free; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace crypted {

// A direct child of the compilation's root.
struct SRootEntry {
    std::u16string name;
    bool folder = false;
};

struct SReservedEntry {
    // The entry's place among the children.
    std::size_t index = 0;
    bool folder = false;
    // The name as the disc spells it.
    std::u16string reservedName;
    // The autostart file, which has a message of its own.
    bool autostartFile = false;
};

// The first child, in order, whose name is reserved (compared without regard to case);
// none when no child is. Entries below the root are not the caller's to pass.
std::optional<SReservedEntry> findReservedEntry(const std::vector<SRootEntry>& children,
                                                const std::vector<std::u16string>& reserved);

// The names equal without regard to case (simple lower-case mapping of each unit).
bool equalIgnoringCase(const std::u16string& a, const std::u16string& b);

}  // namespace crypted
