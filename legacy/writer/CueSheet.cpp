/*
 * Turns a job's tracks into the 8-byte entries of a session-at-once cue sheet, and sector types
 * and read flags into bytes per sector. buildCueSheet makes two passes over the tracks: one counts
 * the entries and refuses a sheet that is too long, the other writes them. Both passes ask
 * pregapStart about index 0, so the count matches what is written. In the second pass trackForm
 * picks the data form and putEntry encodes the address. No state is kept between calls; the caller
 * supplies the output buffer, and a length of 0 means there is no usable sheet.
 */
#include "legacy/writer/CueSheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcCommand.h"

namespace {

// Cue sheet addresses count from the start of the first pregap, 150 blocks before block 0.
constexpr int32_t kCueAddressOffset = 150;
constexpr uint8_t kLeadOutTrack = 0xAA;
// The same low byte that isCueFormSupported tests for, so a missing form looks alike in trackForm
// and cueDataForm.
constexpr int32_t kUnsupported = 0xFF;

// Lead-in and lead-out data forms when they follow the track: mode 1 or mode 2 data made
// by the drive, else audio made by the drive.
uint8_t generatedForm(int32_t kind) {
    return kind == trackKindMode1 ? 0x14 : kind == trackKindMode2 ? 0x24 : 0x01;
}

// The track's data form for the block type, or kUnsupported.
int32_t trackForm(int32_t type, const WriteTrack& track) {
    switch (track.kind) {
        case trackKindMode1:
            if (type > 5) {
                return kUnsupported;
            }
            // Types 1 and 3 take the form of types 0 and 2 with 0x0C added: 0x11 becomes 0x1D
            // here, and audio's 0x00 becomes 0x0C below.
            return type == 1 || type == 3 ? 0x1D : type == 4 || type == 5 ? 0x10 : 0x11;
        case trackKindMode2: {
            const int32_t form = cueDataForm(type, track.dataMode);
            // cueDataForm passes the high bits of type through, so the form is cut back to the one
            // byte a cue sheet entry has room for.
            return isCueFormSupported(form) ? form & 0xFF : kUnsupported;
        }
        case trackKindAudio:
            if (type > 4) {
                return kUnsupported;
            }
            return type == 1 || type == 3 ? 0x0C : 0x00;
        default:
            return kUnsupported;
    }
}

void putEntry(uint8_t* entry, uint8_t control, uint8_t track, uint8_t index, uint8_t form,
              int32_t address) {
    // Control goes in the high nibble above a fixed 1: control 4 gives 0x41. Callers mask control
    // to four bits first, or the shift would lose its upper part.
    entry[0] = static_cast<uint8_t>(control << 4 | 0x01);
    entry[1] = track;
    entry[2] = index;
    entry[3] = form;
    entry[4] = 0;
    // The fields are plain binary minutes, seconds and frames at 75 frames a second. Block 0
    // becomes 150 frames, or 0:02:00; block 20000 becomes 20150, or 4:28:50. An address before
    // -150 is held at 0:00:00.
    const int32_t frames = std::max(0, address + kCueAddressOffset);
    entry[5] = static_cast<uint8_t>(frames / (60 * 75));
    entry[6] = static_cast<uint8_t>(frames / 75 % 60);
    entry[7] = static_cast<uint8_t>(frames % 75);
}

// Start of the track's index 0, when the sheet gives it one.
bool pregapStart(const WriteJob& job, size_t index, int32_t& start) {
    const WriteTrack& track = job.tracks[index];
    // For a job of kind 1 the first track's index 0 is put at -150 whatever its pregap field says;
    // other tracks need a pregap above zero.
    if (index == 0 && job.kind == 1) {
        start = -kCueAddressOffset;
    } else if (track.pregap > 0) {
        start = track.start - track.pregap;
    } else {
        return false;
    }
    // Index 0 must come before index 1; a start that does not leaves the track without an index 0
    // entry.
    return start < track.start;
}

}  // namespace

uint32_t sectorTransferSize(int32_t sectorType, uint32_t readFlags) {
    // Each requested field adds its own bytes: for the default type, user data, header, EDC/ECC
    // and sync give 2048 + 4 + 288 + 12 = 2352. Types 0 and -3 have a fixed size whatever those
    // flags say, and types 1 to 3 look at the user data flag alone.
    const bool user = (readFlags & readUserData) != 0;
    const bool sync = (readFlags & readSync) != 0;
    const bool header = (readFlags & readHeader) != 0;
    const bool subheader = (readFlags & readSubheader) != 0;
    const bool edc = (readFlags & readEdcEcc) != 0;
    uint32_t size = 0;
    switch (sectorType) {
        case 0:
        case -3:
            size = 2352;
            break;
        case 1:
            size = user ? 2368 : 0;
            break;
        case 2:
        case 3:
            size = user ? 2448 : 0;
            break;
        case 9:
        case 13:
        case 14:
            size = (user ? 2336 : 0) + (header ? 4 : 0) + (sync ? 12 : 0);
            break;
        case 10:
            size = (user ? 2048 : 0) + (edc ? 288 : 0) + (header ? 4 : 0) + (subheader ? 8 : 0) +
                   (sync ? 12 : 0);
            break;
        case 11:
            size = (user ? 2056 : 0) + (edc ? 288 : 0) + (header ? 4 : 0) + (sync ? 12 : 0);
            break;
        case 12:
            size = (user ? 2328 : 0) + (header ? 4 : 0) + (subheader ? 8 : 0) + (sync ? 12 : 0);
            break;
        default:
            size = (user ? 2048 : 0) + (header ? 4 : 0) + (edc ? 288 : 0) + (sync ? 12 : 0);
            break;
    }
    // The C2 bytes come on top for every sector type. 294 is 2352 / 8, one error bit for each byte
    // of a full sector.
    if ((readFlags & readC2) != 0) {
        size += 294;
    }
    if ((readFlags & readC2Block) != 0) {
        size += 296;
    }
    return size;
}

int32_t cueDataForm(int32_t type, int32_t dataMode) {
    // Only the low byte selects the form. Type 0x101 with dataMode 9 splits into 0x100 and 1, and
    // gives 0x13D. A low byte above 4, or another dataMode, ends with FFh.
    const int32_t high = type & ~0xFF;
    const int32_t low = type & 0xFF;
    int32_t form = kUnsupported;
    if (dataMode == 9) {
        form = low == 0 || low == 2 ? 0x31 : low == 1 || low == 3 ? 0x3D : low == 4 ? 0x30 : form;
    } else if (dataMode == 11 || dataMode == 13 || dataMode == 14) {
        form = low == 0 || low == 2 ? 0x21 : low == 1 || low == 3 ? 0x2D : low == 4 ? 0x20 : form;
    }
    return high | form;
}

uint32_t buildCueSheet(DriverContext& ctx, int32_t type, const WriteJob& job, uint8_t* out,
                       bool noLeadInControl, int leadInForm, int leadOutForm) {
    std::memset(out, 0, kCueSheetBytes);
    if (job.tracks.empty()) {
        return 0;
    }
    // Lead-in, lead-out, index 1 of each track and index 0 of each pregap.
    size_t needed = 2 + job.tracks.size();
    // Three tracks of which two have an index 0 need 2 + 3 + 2 = 7 entries, 56 bytes. The count
    // has to come before the first putEntry, because out has room for 100 entries and the writing
    // pass does not check again.
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        int32_t start = 0;
        needed += pregapStart(job, i, start) ? 1 : 0;
    }
    if (needed > kMaxCueEntries) {
        reportDriverText(ctx.sink, "The session needs " + std::to_string(needed) +
                                       " cue sheet entries; a cue sheet holds at most " +
                                       std::to_string(kMaxCueEntries) +
                                       ". Nothing was sent to the drive.\n");
        return 0;
    }
    const WriteTrack& first = job.tracks.front();
    const WriteTrack& last = job.tracks.back();
    // One control value serves both lead-in and lead-out; noLeadInControl zeroes it in both.
    const uint8_t leadControl = noLeadInControl ? 0 : first.control & 0x0F;
    uint8_t* entry = out;
    putEntry(entry, leadControl, 0, 0,
             static_cast<uint8_t>(leadInForm == kCueFormFromTrack ? generatedForm(first.kind)
                                                                  : leadInForm),
             -kCueAddressOffset);
    entry += kCueEntryBytes;
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        const WriteTrack& track = job.tracks[i];
        const int32_t form = trackForm(type, track);
        if (form == kUnsupported) {
            // Wipes the entries already written, so a refused job leaves no partial sheet in the
            // buffer.
            std::memset(out, 0, kCueSheetBytes);
            return 0;
        }
        const uint8_t control = track.control & 0x0F;
        const auto number = static_cast<uint8_t>(track.number);
        int32_t start = 0;
        if (pregapStart(job, i, start)) {
            putEntry(entry, control, number, 0, static_cast<uint8_t>(form), start);
            entry += kCueEntryBytes;
        }
        putEntry(entry, control, number, 1, static_cast<uint8_t>(form), track.start);
        entry += kCueEntryBytes;
    }
    // The lead-out begins at the block after the last track: start 0 and length 1000 give 1150
    // frames, or 0:15:25.
    putEntry(entry, leadControl, kLeadOutTrack, 1,
             static_cast<uint8_t>(leadOutForm == kCueFormFromTrack ? generatedForm(last.kind)
                                                                   : leadOutForm),
             last.start + last.length);
    entry += kCueEntryBytes;
    const auto length = static_cast<uint32_t>(entry - out);
    reportDriverText(ctx.sink, hexDump(out, length, kCueEntryBytes));
    return length;
}
