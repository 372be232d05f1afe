#pragma once
// Block writers that prepare the blocks before the drive class's writer sends them: the
// session-at-once writer that cuts raw sectors down to what each cue sheet entry asks the
// host to send, a writer that completes raw sectors itself, and a writer that waits for room
// in the drive's buffer. Blocks lie one after the other at the start of the transfer buffer.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

// The host's share of a sector of the cue sheet data form: bytes skipped at its start and
// dropped at its end, for the write mode (1 and 3 carry 96 bytes of sub-channel per block).
struct SectorShare {
    uint32_t skip = 0;
    uint32_t drop = 0;
};
SectorShare hostShareOf(uint8_t dataForm, int32_t writeMode);

// Slot M15 of the drive's CD table: raw session-at-once blocks are trimmed entry by entry
// and sent in runs of equal size; runs the drive makes itself are not sent. Without a sent
// cue sheet in raw block mode the blocks go to the drive class's writer unchanged.
bool writeBlocksFromCueSheet(MediumDriver& medium, uint32_t first, int32_t count,
                             uint32_t blockSize, int trackParameter);
// Completes each 2352-byte sector (header, error codes, scrambling) by the data form of the
// cue sheet entry covering it before sending, when the set-up asked for host-built sectors.
bool writeRawSectors(MediumDriver& medium, uint32_t first, int32_t count, uint32_t blockSize,
                     int trackParameter);
// Waits (at most 10 minutes) until the drive's buffer has room for the blocks, sending what
// fits after 250 ms; mode is that of getFreeBufferBlocks. A write right after a set-up does
// not wait.
bool writeBlocksWhenBufferFree(MediumDriver& medium, uint32_t first, int32_t count,
                               uint32_t blockSize, int trackParameter, int mode);
