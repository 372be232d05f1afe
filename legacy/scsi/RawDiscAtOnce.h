#pragma once
// Raw disc at once with sub-channel built by the host: the drive takes 2368-byte blocks (a
// 2352-byte sector and 16 bytes of P/Q sub-channel, write parameters page with write type raw
// and data block type 1) and records them as they come, from the start of the lead-in to the
// end of the lead-out. The host builds the lead-in's table of contents, the first pregap, the
// Q sub-channel of every program block and the postgap and lead-out. The recorder classes of
// this method keep a RawDao and call these functions from their PrepareDAO, Write_1 and
// EndDAO.

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/scsi/ScsiDevice.h"

// Where the classes of the method differ.
struct RawDaoMethod {
    const char* name = "";
    // A failed lead-in or pregap write flushes the cache; otherwise it closes the track.
    bool flushOnFailure = false;
    // The P flag is set in the postgap before the lead-out.
    bool pauseInPostgap = false;
    // Postgap and lead-out go through the retrying executor.
    bool retryLeadOut = true;
};

// What a recorder of the method keeps between its calls. A plain value.
struct RawDao {
    // Blocks of the lead-in and first pregap per write, of the postgap and lead-out, and the
    // blocks one raw Write_1 command carries (the staging area held 65544 bytes).
    static constexpr int kLeadInChunk = 15;
    static constexpr int kPregapChunk = 5;
    static constexpr int kLeadOutChunk = 10;
    static constexpr int kMaxRawBlocks = 27;
    static constexpr int kPregapBlocks = 150;
    static constexpr int kPostgapBlocks = 150;
    static constexpr int kLeadOutBlocks = 6750;
    // A lead-in shorter than one write is no lead-in a drive reports.
    static constexpr int32_t kMinLeadIn = kLeadInChunk;
    static constexpr uint32_t kBlock = 2368;

    using QEntry = std::array<uint8_t, 16>;

    // While set, Write_1 adds the sub-channel to the caller's 2352-byte blocks.
    bool raw = false;
    DiscLayout layout;
    // The last configuration SetConfig took; all zero before.
    WriteConfig config = zeroConfig();
    // The lead-in's Q entries: one per track, then A0h, A1h and A2h.
    std::vector<QEntry> toc;

    static WriteConfig zeroConfig();
};

// Blocks from the lead-in start (minute, second, frame as READ DISC INFORMATION reports them in
// bytes 17-19) to 100:00:00.
int32_t rawLeadInLength(const uint8_t* msf);
// The lead-in table of the layout (traced entry by entry between "TOC Beginn" and "TOC
// Ende"); sized by the layout, so every track count a layout holds fits.
std::vector<RawDao::QEntry> buildLeadInToc(const DiscLayout& layout);
// Refuses a lead-in shorter than kMinLeadIn with a text naming the length; true when usable.
bool checkRawLeadIn(ScsiDevice& device, int32_t leadIn);
// The write parameters list for raw writing (test and underrun bits from the configuration)
// sent with a 10-byte MODE SELECT(10); the status.
int selectRawWriting(ScsiDevice& device, const WriteConfig& config, bool nextSession);
// Lead-in table, lead-in and first pregap through the device's Write_1 (raw flag cleared while
// they go out, set again at the end); a failed write keeps its error text across the cleanup
// the method names.
bool writeRawLeadIn(ScsiDevice& device, const RawDaoMethod& method, RawDao& state, int32_t leadIn);
// Write_1 of a raw recorder: plain WRITE(10) while the raw flag is clear; else each 2352-byte
// block gets the sub-channel of its own address from the layout copy, in commands of at most
// kMaxRawBlocks blocks. Returns the status of the first failure, or 0.
int writeRawBlocks(ScsiDevice& device, RawDao& state, int32_t lba, int count, int blockSize);
// Postgap of the last track and the lead-out, then SYNCHRONIZE CACHE; the raw flag is
// cleared first.
bool writeRawLeadOut(ScsiDevice& device, const RawDaoMethod& method, RawDao& state,
                     const DiscLayout& layout);
// The 16 sub-channel bytes of a program block at the address (pregap blocks index 0 with the
// time counting down to the track start, others index 1).
RawDao::QEntry programSubchannel(const DiscLayout& layout, int32_t address);
