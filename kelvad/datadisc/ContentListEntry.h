#pragma once
// One row of the compilation page's content list: an engine node of the current folder with
// the values that the list shows and sorts by, read from the engine once when the list is
// filled (the page fills it again after every change of the compilation). Holds one reference
// to the node. GUI thread.

#include <cstdint>
#include <string>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"

struct SContentEntry {
    vorx::Ref<vorx::INode> node;
    bool folder = false;
    // The node's own name, and the name that is shown (in converting mode the source's).
    std::u16string name;
    std::u16string displayName;
    // The name in lower case: the key of the name order.
    std::u16string nameKey;
    std::uint64_t size = 0;
    // The date of the last change.
    vorx::SNodeTime date;
    std::u16string typeName;
    // The icon in the list's small image list; -1 none.
    std::int32_t icon = -1;
    // Files only: the source as the engine names it ("file:///..."); empty without one.
    std::u16string sourcePath;
    // Seconds; -1 when unknown or not asked for.
    double playingTime = -1.0;
    // The node's mark kind (0 none, 1 changed, 2 new, 3 without source, 4 contains marks).
    std::int32_t markKind = 0;
};
