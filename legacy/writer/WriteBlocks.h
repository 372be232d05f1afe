#pragma once
// Where the next track starts and how blocks reach the disc: the data of a run of blocks
// waits in the context's transfer buffer and goes out in one write command, repeated while
// the drive answers that it is busy or becoming ready.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

// How a run of blocks is sent.
enum class BlockSender {
    driveClass,   // the drive class's own write
    write10,      // WRITE(10)
    writeVerify,  // WRITE AND VERIFY(10)
};

// The next writable address of a track of the mode and sector type: from the drive class on
// CD, from the track information of the track numbered `value` on DVD and BD (0 when the
// drive marks the address invalid). False on DVD-RAM and BD-RE, which have no such address,
// and when the drive cannot tell.
bool getNextWritableAddress(MediumDriver& medium, int trackMode, int sectorType, int value,
                            int32_t& address);

// Writes the run of blocks held in the transfer buffer from block `first`. Blocks still to be
// dropped (after the disc-at-once set-up) are taken from the front of the buffer and not
// sent. A raw track set-up widens 2048-byte blocks to 2352-byte sectors first. Tries again,
// after a pause growing from 50 ms to 1 s, while the drive answers with a busy or
// becoming-ready sense: for at most 360 s, and at most eight tries for a request the drive
// refuses (sense key 5); a posted write still running after its command time-out is given up.
// Each end names the drive and the sense. A write taking more than 3 s is reported (message
// 45). True when the drive took the run.
bool writeBlockRun(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize,
                   int trackParameter, BlockSender sender);
// The medium's block writer: the drive class's write in the CD table of the drive-class
// driver, WRITE(10) everywhere else.
bool writeBlocks(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize,
                 int trackParameter);
bool writeVerifyBlocks(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize);
// Blocks per write unit: 1 on CD, 16 on DVD, 32 on BD and HD DVD.
uint32_t getWriteUnit(const MediumDriver& medium);
// Writes 2048-byte blocks of zeros from first up to (not including) end, one write unit at a
// time; false at the first refused write.
bool writeZeroBlocks(MediumDriver& medium, int64_t first, int64_t end);
