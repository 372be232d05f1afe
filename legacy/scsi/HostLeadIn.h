#pragma once
// Disc at once without a cue sheet: the drive reports the lead-in and lead-out lengths (EEh),
// the host sends a table of the tracks (EDh) and writes every block of the lead-in, the first
// pregap and the lead-out itself. The drive classes of this method describe themselves with a
// HostLeadIn and call these functions from PrepareDAO and EndDAO.

#include <cstdint>

#include "legacy/scsi/ScsiDevice.h"

struct HostLeadIn {
    // Raw blocks per lead-in and lead-out write, and per first-pregap write.
    int chunkBlocks = 20;
    int pregapBlocks = 15;
    // Lead-in writes go to LBA 0 (the drive places them) instead of their own address.
    bool leadInAtZero = false;
    // The track table's start address is S - 150 instead of S.
    bool startBefore = false;
    // The disc type goes into EDh as it stands instead of coded (00h, 11h, 12h, 23h, 24h).
    bool plainDiscType = false;
    // The table's kind byte of an audio track.
    uint8_t audioKind = 0x00;
    // 12-byte packets (ATAPI) for EEh and EDh.
    bool packets = false;
};

// Blocks of the lead-in and lead-out as the drive reported them.
struct LeadLengths {
    int32_t leadIn = 0;
    int32_t leadOut = 0;
};

// EEh: the lead lengths; both 0 and false on failure.
bool readLeadLengths(ScsiDevice& device, bool packet, LeadLengths& lengths);
// The BCD time bytes of an address (address + 150 frames); addresses below -150 give the
// drive the low bytes of the negative parts, as the drives were always sent them.
void putHeaderTime(uint8_t* bytes, int32_t address);
// Steps after the lead lengths: block size 2352 (unless the drive is an ATAPI one), EDh with
// the track table, the lead-in and the first pregap. A failing block write ends write mode
// with CloseTrack and keeps the first error text.
bool writeHostLeadIn(ScsiDevice& device, const HostLeadIn& method, const DiscLayout& layout,
                     int32_t leadInBlocks, bool selectBlockSize);
// The lead-out of the given blocks after the last track, then SYNCHRONIZE CACHE.
bool writeHostLeadOut(ScsiDevice& device, const HostLeadIn& method, const DiscLayout& layout,
                      int32_t leadOutBlocks);
