#pragma once
// The codes the drive layer takes for a track (its mode and its write code) and the widening
// of 2048-byte user blocks into raw 2352-byte sectors that a raw track set-up asks for.

#include <cstdint>

#include "legacy/writer/DriverContext.h"

// The drive layer's write code of a track: sector type 8 gives 1, 10 gives 2, 13 gives 3, -3
// (audio) 15; other sector types by the track mode: 1 or 2 give 3, 3 gives 4; else -1.
int driveWriteCode(const DriverContext& ctx, int trackMode, int sectorType);
// The drive layer's track mode: 1 or 2 give 0, 3 gives 4; else -1.
int trackModeCode(int trackMode);
// Write types 0-3 stay, any other gives 5.
int writeTypeCode(int writeType);

// When the set-up writes raw (write mode 4, block mode 0) the blocks of 2048 bytes in the
// transfer buffer become 2352-byte sectors with the user data at offset 16 and zeros around
// it; answers the block size now in the buffer (2352, else blockSize unchanged). The blocks
// must fit the buffer as sectors; otherwise the buffer is left as it is.
uint32_t expandToRawSectors(DriverContext& ctx, uint32_t blocks, uint32_t blockSize);
