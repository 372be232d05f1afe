#pragma once
// Readying the drive to write a whole session in one pass (slot M5): CD session at once from
// a cue sheet, DVD and BD disc at once with reserved tracks, the layer-0 size of double-layer
// media, and the format of a DVD+RW. Leaves the context in the write state the block writers
// expect (writeBlockMode, writePrepared, blocksToDrop, the cue sheet sent).

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/WriteJob.h"

// Layer 0 of a double-layer medium holds at least this many blocks when it may be enlarged.
constexpr int64_t kMinimumLayer0Blocks = 524288;

// Slot M5. False (with the reports posted) when the options are missing or the drive refused
// a step; writePrepared then stays clear.
bool prepareDiscAtOnce(MediumDriver& medium, const WriteJob& job, const WriteOptions* options);

// The layer-0 size a DVD-R DL session of jobBlocks gets on a medium whose layer boundary is
// boundary and that has freeBlocks left (rounded up to 16 blocks, enlarged when asked).
int64_t dvdMinusLayer0Size(int64_t boundary, int64_t freeBlocks, int64_t jobBlocks,
                           int64_t requested, bool enlarge);
