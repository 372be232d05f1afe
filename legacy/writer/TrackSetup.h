#pragma once
// Readying the drive for one track written track at once or incrementally (slot M4): the
// write speed, and the write parameters page or the writer device's configuration; and the
// write parameters of track-at-once writing on CD that it shares with the other set-ups.

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/WriteJob.h"

// Sets the speed (the drive's page speeds, streaming, the writer device, in that order as
// chosen) and page 05h for track at once; resetPage starts from a cleared page, checkUnderrun
// sets underrun protection as asked when the drive has it. False without options, when no
// speed could be set (message -53) or the page was refused.
bool setupWriteParameters(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                          bool checkUnderrun, bool resetPage, bool tryPageSpeed,
                          bool tryStreamingSpeed);

// Whether the medium's write capabilities (slot M1, with the medium's own overrides) offer
// buffer-underrun protection.
bool mediumOffersUnderrunProtection(MediumDriver& medium);

// Slot M4.
bool prepareTrackWrite(MediumDriver& medium, const WriteJob& job, const WriteOptions* options);

// The writer device's speed code of a factor: 1, 2, 4 give 0, 1, 2; even factors from 6 to
// 80 stay; anything else is 99 (the fastest).
int writerSpeedCode(int32_t speedX);
