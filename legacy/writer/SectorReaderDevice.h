#pragma once
// Sector reading of the SCSI-2 reader driver: through the context's reader device, with its
// block sizes, the form detection of mode 2 tracks and the choice of the drive's audio read.

#include <cstdint>

#include "legacy/writer/SectorReading.h"

class ScsiCDRom;

// Medium slot M19 of the reader driver's CD table (as readSectors).
bool readSectorsThroughReader(MediumDriver& medium, uint8_t* buffer, uint64_t bufferSize,
                              SectorReadRequest& request, uint64_t& bytesRead,
                              uint32_t& sectorSize);

// Answers of detectMode2Form: the blocks are Form 1 without the data bit (0), mixed Form 1
// and Form 2 (1), Form 1 data whose check data matches (2), Form 2 (3), nothing to detect
// (FFh).
constexpr int kFormNone = 0;
constexpr int kFormMixed = 1;
constexpr int kFormOne = 2;
constexpr int kFormTwo = 3;
constexpr int kFormNoBlocks = 0xFF;
int detectMode2Form(ScsiCDRom& reader, int64_t firstBlock, int64_t blockCount);
