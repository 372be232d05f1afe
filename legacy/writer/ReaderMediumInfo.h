#pragma once
// The medium information of the reader drivers. Readers often cannot answer READ TRACK
// INFORMATION, and some not READ DISC INFORMATION either: the disc information is made up
// from the TOC and session information when the drive's is not usable, and the track list is
// rebuilt from the TOC with the gaps between a CD's sessions.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MediumInfo.h"

// The reader form's mode bits: the XA check of track 1, data-mode detection of data tracks,
// and every medium named "CD-ROM" without type detection.
enum ReaderMode : int {
    readerChecksXa = 0x01,
    readerDetectsDataMode = 0x02,
    readerNamesCdRom = 0x04,
};

// 2 for the MMC reader driver, 5 for the SCSI-2 reader driver, 0 for the writers' form.
int readerModeOf(const DriverContext& ctx);

// Everything after the tray is locked, in the reader's form (the caller locks and unlocks,
// posts the messages and decides whether the disc was recognised).
bool gatherReaderLocked(DeviceContext& ctx, int mode, uint32_t flags, MediumInfoRecord& record);
