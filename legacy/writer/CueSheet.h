#pragma once
// Translations between the engine's track and sector descriptions and the drive's codes:
// transfer sizes of sector reads, and the data forms and the cue sheet of a session written
// at once (the drive layer's write codes are in SectorCodes.h).

#include <cstdint>

#include "legacy/writer/DriverContext.h"
#include "legacy/writer/SectorCodes.h"
#include "legacy/writer/WriteJob.h"

// Bits of a read request's flag word (the fields READ CD selects).
enum ReadFieldFlags : uint32_t {
    readSync = 0x80,
    readSubheader = 0x40,
    readHeader = 0x20,
    readUserData = 0x10,
    readEdcEcc = 0x08,
    readC2Block = 0x04,
    readC2 = 0x02,
};

// Bytes per sector a read of the sector type with the fields of readFlags delivers.
uint32_t sectorTransferSize(int32_t sectorType, uint32_t readFlags);

// The cue sheet data form of a mode 2 track of the sector type (dataMode) written with the
// block type; the bits of type above its low byte pass through. A low byte of FFh: no form.
int32_t cueDataForm(int32_t type, int32_t dataMode);
constexpr bool isCueFormSupported(int32_t form) {
    return (form & 0xFF) != 0xFF;
}

// A cue sheet holds at most 100 entries of 8 bytes.
constexpr uint32_t kCueEntryBytes = 8;
constexpr uint32_t kMaxCueEntries = 100;
constexpr uint32_t kCueSheetBytes = kCueEntryBytes * kMaxCueEntries;
// A data form of 255 takes the lead-in or lead-out form from the first or last track's kind.
constexpr int kCueFormFromTrack = 255;

// Builds the session-at-once cue sheet of the job into out (kCueSheetBytes, zeroed first)
// for the block type (writeBlockMode): lead-in, an index 0 entry for each pregap, index 1 of
// every track, lead-out. Posts the sheet as a hex dump and answers its length in bytes; 0
// when a track cannot be described or the sheet would need more than 100 entries (that is
// reported as a message, nothing is sent).
uint32_t buildCueSheet(DriverContext& ctx, int32_t type, const WriteJob& job, uint8_t* out,
                       bool noLeadInControl, int leadInForm, int leadOutForm);
