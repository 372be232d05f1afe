/*
 * Collects the medium information of a disc from a drive that may answer only some of the commands
 * a writer does. gatherReaderLocked runs the steps over one shared MediumInfoRecord: the disc
 * information comes first because naming the medium reads its status bits, then the TOC, session
 * information and full TOC, from which rebuildTracks makes the track records. Rebuilding also
 * writes the sessions it settled on back into the disc information, session information and full
 * TOC. readerModeOf turns the context's driver into the mode bits that steer naming and data-mode
 * checks.
 */
#include "legacy/writer/ReaderMediumInfo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/EngineObjects.h"
#include "legacy/writer/MediumInfoSteps.h"
#include "legacy/writer/MediumType.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/ReadMediumInfo.h"
#include "legacy/writer/SectorReading.h"

namespace {

using namespace medium_info;

constexpr int kMmcReaderMode = readerChecksXa | readerDetectsDataMode;
constexpr int kScsiReaderMode = readerChecksXa | readerNamesCdRom;

// The smallest gaps between a pressed CD's sessions as the TOC shows them (the drive's
// session gap and the two run-out blocks of the track before it).
constexpr int32_t kFirstSessionMinimumGap = 11252;
constexpr int32_t kLaterSessionMinimumGap = 6752;
// A track whose session would leave the previous track shorter than this belongs to the
// previous track's session.
constexpr int32_t kShortestSessionTrack = 600;
// Run-out blocks at the end of a CD track that the TOC counts to the track.
constexpr int32_t kRunOutBlocks = 2;
// The full TOC entry with this POINT value carries the disc type in its byte 9.
constexpr uint8_t kFirstSessionPoint = 0xA0;
constexpr uint8_t kDataControl = 0x14;  // ADR 1, CTL 4

enum MediumIndex : int32_t { cdRom = 0, cdR = 1 };
// Disc types as byte 8 of the disc information holds them. On a CD either one makes dataModeOf
// report mode 2 for the data tracks without reading a sector.
enum DiscType : uint8_t { discTypeCdI = 0x10, discTypeXa = 0x20 };

// The count kept includes the lead-out entry, so the disc has tocCount - 1 tracks. The later steps
// rely on that when they limit session numbers and size the track list.
bool readOwnToc(DriverContext& ctx, MediumInfoRecord& record) {
    uint32_t count = 0;
    if (!readToc(ctx, record.toc, count)) {
        return false;
    }
    record.tocCount = static_cast<int32_t>(count);
    return true;
}

// Reads into a local block first, so a failed read leaves the record's session information as it
// was. gatherReaderLocked tests for empty to decide whether a default block is needed.
bool readOwnSessions(DriverContext& ctx, MediumInfoRecord& record) {
    std::array<uint8_t, kSessionInformationSize> sessions{};
    if (!readSessionInformation(ctx, sessions)) {
        return false;
    }
    record.sessionInformation.assign(sessions.begin(), sessions.end());
    return true;
}

// The drive's disc information when it names sessions, a last track and a disc status;
// otherwise one made up from the TOC and the session information. False when neither the
// drive's is usable nor a TOC can be read.
bool usableDiscInformation(DriverContext& ctx, MediumInfoRecord& record, bool& madeUp) {
    std::array<uint8_t, kDiscInformationSize> info{};
    madeUp = false;
    // Byte 4 is the session count, byte 6 the last track and the low bits of byte 2 the disc
    // status. A zero in one of them rejects the reply, so a drive that answers with status 0 also
    // takes the made-up path below.
    if (readDiscInformation(ctx, info, true, false) && info[4] != 0 && info[6] != 0 &&
        (info[2] & 0x03) != 0) {
        record.discInformation.assign(info.begin(), info.end());
        return true;
    }
    madeUp = true;
    record.discInformation = CDInfoRecord::defaultDiscInformation();
    // Both are read before the TOC result is judged, so session information that could be read
    // stays in the record even when the function then fails.
    const bool toc = readOwnToc(ctx, record);
    const bool sessions = readOwnSessions(ctx, record);
    if (!toc || record.toc.size() < kTocHeader) {
        return false;
    }
    auto& disc = record.discInformation;
    disc[2] = static_cast<uint8_t>((disc[2] & ~0x03) | 0x02);  // complete
    // Bytes 2 and 3 of the TOC header are the first and last track numbers.
    disc[3] = record.toc[2];
    disc[6] = record.toc[3];
    if (sessions) {
        // Byte 3 of the session information is the last session and byte 6 the first track of that
        // session. Without them the disc is taken as one session that starts at track 1.
        disc[4] = record.sessionInformation[3];
        disc[5] = record.sessionInformation[6];
    } else {
        disc[4] = 1;
        disc[5] = 1;
    }
    return true;
}

// Settles the name, class and index of the medium. The mode bit for plain readers ends it at once
// with "CD-ROM"; otherwise detection decides, and only when that fails or gives a negative index
// does the disc status choose between CD-ROM and CD-R.
void nameMedium(DriverContext& ctx, int mode, MediumInfoRecord& record) {
    record.mediumClassName = "CD";
    record.mediumClass = cdClass;
    if ((mode & readerNamesCdRom) != 0) {
        record.mediumName = "CD-ROM";
        record.mediumIndex = cdRom;
        return;
    }
    if (detectMediumType(ctx, record) && record.mediumIndex >= 0) {
        return;
    }
    // The class is set again here because detection worked on the same record. A made-up disc
    // information has status 2, so it ends as "CD-ROM" on this path.
    const bool complete = (record.discInformation[2] & 0x03) == 0x02;
    record.mediumName = complete ? "CD-ROM" : "CD-R";
    record.mediumIndex = complete ? cdRom : cdR;
    record.mediumClassName = "CD";
    record.mediumClass = cdClass;
    record.rewritable = false;
}

// Descriptors follow the header back to back. The caller keeps the index below fullTocCount.
uint8_t* fullTocEntry(MediumInfoRecord& record, size_t index) {
    return record.fullToc.data() + kTocHeader + index * kFullTocDescriptorSize;
}

// The full TOC entry of a track, or null.
uint8_t* fullTocEntryOfTrack(MediumInfoRecord& record, uint8_t track) {
    for (int32_t i = 0; i < record.fullTocCount; ++i) {
        uint8_t* entry = fullTocEntry(record, static_cast<size_t>(i));
        // Byte 3 is POINT, which equals the track number in a track's own entry. Entries such as
        // A0h lie above the track numbers 1 to 99 and so do not match one.
        if (entry[3] == track) {
            return entry;
        }
    }
    return nullptr;
}

// The full TOC of a CD with its sessions counted from 1 and limited to the TOC's tracks; a
// made-up disc information takes its disc type from the first session's A0h entry.
void readReaderFullToc(DriverContext& ctx, bool madeUp, MediumInfoRecord& record) {
    // A full TOC that is already in the record is used again rather than read twice.
    if (record.fullToc.empty()) {
        uint32_t count = 0;
        if (!readFullToc(ctx, record.fullToc, count)) {
            return;
        }
        record.fullTocCount = static_cast<int32_t>(count);
    }
    if (record.fullToc.size() < kTocHeader) {
        return;
    }
    record.fullToc[2] = 1;
    // Each session holds at least one track, so the last session number cannot exceed the track
    // count. With a tocCount of 4, three tracks and the lead-out, a 5 here becomes 3.
    record.fullToc[3] =
        static_cast<uint8_t>(std::min<int32_t>(record.fullToc[3], record.tocCount - 1));
    if (!madeUp) {
        return;
    }
    for (int32_t i = 0; i < record.fullTocCount; ++i) {
        const uint8_t* entry = fullTocEntry(record, static_cast<size_t>(i));
        // Only a lead-in entry (track number 0) with data control counts. Its byte 9 is the disc
        // type, which dataModeOf later reads from byte 8 of the disc information.
        if (entry[3] == kFirstSessionPoint && entry[1] == kDataControl && entry[2] == 0) {
            record.discInformation[8] = entry[9];
            break;
        }
    }
}

// One block of the track read with its sub-header: an XA sector carries it twice.
bool hasXaSubheader(DeviceContext& ctx, int32_t lba) {
    SectorReadRequest request;
    request.startBlock = lba;
    request.blockCount = 1;
    request.sectorType = 11;
    request.readFlags = 0x10;
    std::array<uint8_t, 2056> block{};
    uint64_t bytesRead = 0;
    uint32_t sectorSize = 0;
    if (!readSectors(ctx.media[0], block.data(), block.size(), request, bytesRead, sectorSize) ||
        bytesRead < 8) {
        return false;
    }
    // The sub-header is four bytes stored twice, so 00 00 08 00 00 00 08 00 matches. A failed or
    // too short read counts as not XA.
    return std::equal(block.begin(), block.begin() + 4, block.begin() + 4);
}

// Finds the data mode from the cheapest evidence first: control bits, then the known disc type,
// then a sector read. The order matters because a successful XA check on track 1 stores the disc
// type, and on a CD the later data tracks then return 2 without touching the disc.
uint8_t dataModeOf(DeviceContext& ctx, int mode, const uint8_t* entry, MediumInfoRecord& record) {
    // Of the control bits only 4 and 8 are looked at: control 4 or 5 is data, 0 or 2 is audio.
    if ((entry[1] & 0x0C) != 0x04) {
        return 0x0F;  // audio
    }
    const uint8_t discType = record.discInformation[8];
    if (record.mediumClass == cdClass && (discType == discTypeCdI || discType == discTypeXa)) {
        return 2;
    }
    const int32_t start = tocEntryAddress(entry);
    if ((mode & readerChecksXa) != 0 && entry[2] == 1 && hasXaSubheader(ctx, start)) {
        record.discInformation[8] = discTypeXa;
        return 2;
    }
    if ((mode & readerDetectsDataMode) != 0) {
        return static_cast<uint8_t>(detectDataMode(ctx, start, record.discInformation.data()));
    }
    return 1;
}

// Bytes 24 to 27 of a track record hold its size in blocks, as rebuildTracks wrote it.
int32_t sizeOf(const uint8_t* track) {
    return static_cast<int32_t>(readBigEndian32(track + 24));
}

// The track list from the TOC alone: starts, modes and sizes, and the sessions from the full
// TOC or from where the CTL changes, with the blocks between a CD's sessions taken off.
void rebuildTracks(DeviceContext& ctx, int mode, MediumInfoRecord& record) {
    const bool cd = record.mediumClass == cdClass;
    // The lead-out is an entry but not a track. It gives the last track its end, which is why the
    // loop can read entry k + 1.
    record.trackCount = std::max(record.tocCount - 1, 0);
    record.tracks.assign(static_cast<size_t>(record.trackCount) * kTrackInformationSize, 0);
    // Without full session information the disc counts as one session, and no gap is taken off in
    // the first size estimate.
    const int lastSession = record.sessionInformation.size() == kSessionInformationSize
                                ? record.sessionInformation[3]
                                : 1;
    int current = 1;
    int highest = 1;
    for (int32_t k = 0; k < record.trackCount; ++k) {
        uint8_t* entry = tocEntry(record, static_cast<size_t>(k));
        const uint8_t* next = tocEntry(record, static_cast<size_t>(k) + 1);
        uint8_t* track = record.tracks.data() + static_cast<size_t>(k) * kTrackInformationSize;
        const int32_t start = tocEntryAddress(entry);
        writeBigEndian16(track, 32);
        track[2] = entry[2];
        writeBigEndian32(track + 8, static_cast<uint32_t>(start));
        track[5] = static_cast<uint8_t>(entry[1] & 0x0F);
        track[6] = dataModeOf(ctx, mode, entry, record);

        // The session the track was found in; the size to the next entry, less what lies
        // between this session and the next.
        const int found = current;
        // The distance to the next entry, less the run-out on a CD. A track at 0 followed by one
        // at 20000 gets 19998 on a CD and 20000 on other media.
        int32_t size = tocEntryAddress(next) - start - (cd ? kRunOutBlocks : 0);
        const uint8_t* nextInFull =
            next[2] == kLeadOut ? nullptr : fullTocEntryOfTrack(record, next[2]);
        // A change of control bits also counts as a session change, which covers a disc without a
        // full TOC: audio tracks followed by a data track, for example. It counts only when the
        // session information reports more than one session.
        const bool ctlChanges = next[2] != kLeadOut && (next[1] & 0x0F) != (entry[1] & 0x0F);
        const bool fullTocChanges = nextInFull != nullptr && nextInFull[0] != current;
        if ((ctlChanges || fullTocChanges) && lastSession > 1) {
            if (cd) {
                // Taken off the track before the change, since the gap lies behind it. The first
                // session's gap has its own size.
                size -= current == 1 ? kFirstSessionGap : kLaterSessionGap;
            }
            current = std::min(current + 1, lastSession);
        }
        // A gap larger than the distance to the next entry would make the size negative, so it
        // stops at 0.
        writeBigEndian32(track + 24, static_cast<uint32_t>(std::max(size, 0)));

        int session = found;
        if (const uint8_t* full = fullTocEntryOfTrack(record, entry[2]); full != nullptr) {
            // The full TOC outranks the session counted along the way. A session number above the
            // track number is impossible, as each earlier session needs a track of its own.
            session = std::min<int>(full[0], entry[2]);
        }
        if (k == 0) {
            session = 1;
        } else {
            uint8_t* previous = track - kTrackInformationSize;
            const int previousSession = previous[3];
            // From one track to the next the session may stay or rise by one; another number is
            // replaced by the previous track's session.
            if (session != previousSession && session != previousSession + 1) {
                session = previousSession;
            }
            if (cd && session != previousSession) {
                const int32_t previousStart = static_cast<int32_t>(readBigEndian32(previous + 8));
                // Makes sure at least the minimum gap lies before a new session. If the previous
                // track starts at 0 with size 19998 and this one starts at 20000, the gap rises
                // from 2 to 11252 and the previous size becomes 8748. With this start at 11800
                // only 548 blocks would remain, so the track stays in the previous session.
                const int32_t gap = std::max(
                    start - previousStart - sizeOf(previous),
                    previousSession == 1 ? kFirstSessionMinimumGap : kLaterSessionMinimumGap);
                const int32_t previousSize = start - previousStart - gap;
                if (previousSize >= kShortestSessionTrack) {
                    writeBigEndian32(previous + 24, static_cast<uint32_t>(previousSize));
                } else {
                    session = previousSession;
                }
            }
        }
        track[3] = static_cast<uint8_t>(session);
        highest = std::max(highest, session);
    }

    // The disc and session information and the full TOC follow the sessions found.
    auto& disc = record.discInformation;
    disc[4] = static_cast<uint8_t>(highest);
    // Bytes 9, 10 and 11 are the high bytes of the session count and of the first and last track
    // in the last session. The values written here fit in one byte, so they are cleared.
    disc[9] = 0;
    for (int32_t k = 0; k < record.trackCount; ++k) {
        const uint8_t* track =
            record.tracks.data() + static_cast<size_t>(k) * kTrackInformationSize;
        // The first track in the highest session is the first track of the last session.
        if (track[3] == highest) {
            disc[5] = track[2];
            break;
        }
    }
    if (record.trackCount > 0) {
        disc[6] =
            record.tracks[static_cast<size_t>(record.trackCount - 1) * kTrackInformationSize + 2];
    }
    disc[10] = 0;
    disc[11] = 0;
    if (record.sessionInformation.size() == kSessionInformationSize) {
        record.sessionInformation[2] = 1;
        record.sessionInformation[3] = static_cast<uint8_t>(highest);
    }
    for (int32_t k = 0; k < record.trackCount; ++k) {
        const uint8_t* track =
            record.tracks.data() + static_cast<size_t>(k) * kTrackInformationSize;
        if (uint8_t* full = fullTocEntryOfTrack(record, track[2]); full != nullptr) {
            full[0] = track[3];
        }
    }
}

}  // namespace

// Zero means the context has no descriptor or its driver does not use a reader form.
int readerModeOf(const DriverContext& ctx) {
    if (ctx.descriptor == nullptr) {
        return 0;
    }
    switch (ctx.descriptor->driverSlots[static_cast<size_t>(DriverSlot::readMediumInfo)]) {
        case SlotVariant::reader:
            return kMmcReaderMode;
        case SlotVariant::scsi2:
            return kScsiReaderMode;
        default:
            return 0;
    }
}

// Fails at once without usable disc information or a needed TOC. A PMA, session information or
// full TOC that cannot be read does not fail the call.
bool gatherReaderLocked(DeviceContext& ctx, int mode, uint32_t flags, MediumInfoRecord& record) {
    bool madeUp = false;
    if (!usableDiscInformation(ctx, record, madeUp)) {
        return false;
    }
    if ((flags & requestPma) != 0) {
        uint32_t count = 0;
        if (readPma(ctx, record.pma, count)) {
            record.pmaCount = static_cast<int32_t>(count);
        }
    }
    nameMedium(ctx, mode, record);

    const bool blank = (record.discInformation[2] & 0x03) == 0;
    bool ok = true;
    if (!blank) {
        if ((flags & (requestToc | requestTracks)) != 0 && record.toc.empty() &&
            !readOwnToc(ctx, record)) {
            return false;
        }
        if ((flags & (requestSessions | requestTracks)) != 0 && record.sessionInformation.empty()) {
            readOwnSessions(ctx, record);
        }
        if (record.sessionInformation.empty()) {
            // The steps below index this block, so it must not stay empty.
            record.sessionInformation = CDInfoRecord::defaultSessionBlock();
        }
        record.sessionInformation[3] = static_cast<uint8_t>(
            std::clamp<int32_t>(record.sessionInformation[3], 0, std::max(record.tocCount - 1, 0)));
        // The TOC must be in the record by now, since its track count limits the full TOC. A
        // made-up disc information needs the full TOC even when it was not asked for, as its disc
        // type comes from there.
        if (record.mediumClass == cdClass &&
            ((flags & (requestTracks | requestFullToc)) != 0 || madeUp)) {
            readReaderFullToc(ctx, madeUp, record);
        }
        if ((flags & requestCdText) != 0) {
            ok = readCdText(ctx, record);
        }
        // A failed CD-Text read skips the track list and makes the result false, but the sizes are
        // still read.
        if (ok && (flags & requestTracks) != 0 && record.tocCount > 0) {
            rebuildTracks(ctx, mode, record);
        }
    }
    readSizes(ctx, flags, blank, record);
    return ok;
}
