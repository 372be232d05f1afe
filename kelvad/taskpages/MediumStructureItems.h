#pragma once
// The medium branch's facts of the disc's structure: layer count, blank, erasable (finalized
// and multisession for a disc that is not blank), block count and data size, then each session
// with its tracks. Byte counts use the block size the caller found (the first track's, else
// 2048). GUI thread, as DriveInfoTexts.h.

#include <cstdint>

#include "kelvad/mediainfo/DiscStructureSnapshot.h"
#include "kelvad/taskpages/DriveInfoItems.h"

namespace kelvat {

// Appends the facts to root's children.
void addMediumStructure(const CDiscStructureSnapshot& details, std::int64_t blockSize,
                        SInfoItem& root);

}  // namespace kelvat
