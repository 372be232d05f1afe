#pragma once
// Reading blocks of the inserted medium into a caller's buffer: data sectors in any CD form,
// audio, with or without headers and sub-channel. Plain 2048-byte data goes through READ(10),
// everything else through READ CD, in chunks as large as the drive allows; a failed chunk is
// read again at the exact sector size and then block by block with retries.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

struct SectorReadRequest;

// Called after a failed attempt on one block (attempts 1-3) with the request, the block, the
// sector size and the transfer buffer; answering 1 accepts the attempt as successful.
using SectorRetryCallback = int (*)(SectorReadRequest* request, int attempt, int64_t block,
                                    uint32_t sectorSize, int reserved, uint8_t* transferBuffer);

// What to read. Owned by the caller.
struct SectorReadRequest {
    int64_t startBlock = 0;
    int64_t blockCount = 0;
    // The sector type (8 mode 1 data, 9 mode 2 formless, 10 mode 2 form 1, 12 mode 2 form 2,
    // -3 audio, 0-3, 11, 13 and 14 raw and sub-channel forms); with readFlags it gives the
    // sector size.
    int32_t sectorType = 8;
    // The low byte is added to READ CD byte 9, the next byte to byte 10.
    int32_t readFlags = 0x10;
    // Ask the drive to check the sector type; also reads one block without a buffer.
    uint8_t checkType = 0;
    SectorRetryCallback retryCallback = nullptr;
    void* callerData = nullptr;
};

// Medium slot M19: reads the first chunk of the request (as many blocks as one command of the
// drive carries, cut to the buffer) into buffer (may be null). bytesRead receives the bytes
// delivered, sectorSize the bytes per sector. A failure posts the SCSI error report of the last
// command. Tables without the slot answer false.
bool readSectors(MediumDriver& medium, uint8_t* buffer, uint64_t bufferSize,
                 SectorReadRequest& request, uint64_t& bytesRead, uint32_t& sectorSize);
