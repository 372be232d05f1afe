#pragma once
// Translations between the engine's track and sector descriptions and the drive's codes:
// transfer sizes of sector reads, the drive layer's write codes, the data forms and the cue
// sheet of a session written at once, and the widening of user blocks into raw CD sectors.

#include <cstdint>

#include "legacy/writer/DriverContext.h"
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

// The drive layer's write code of a track (1 mode 1, 2 mode 2, 3 XA, 4 XA form 2, 15 audio,
// -1 none), its track mode code (0 data, 4 XA, -1 none) and the write type code of a write
// mode (0-3 stay, anything else 5).
int driveWriteCode(int32_t trackMode, int32_t sectorType);
int trackModeCode(int32_t trackMode);
int writeTypeCode(int32_t writeType);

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

// Widens the 2048-byte blocks at the start of the transfer buffer into 2352-byte raw sectors
// (user data at offset 16, zeros around it) when the context writes cooked data at once
// through a raw set-up (currentWriteMode 4, writeBlockMode 0); answers the block size from
// then on. 0 when the widened blocks would not fit the transfer buffer (nothing is touched).
uint32_t expandToRawSectors(DriverContext& ctx, uint32_t blocks, uint32_t blockSize);
