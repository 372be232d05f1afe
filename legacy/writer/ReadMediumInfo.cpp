/*
 * Collects what a drive can tell about the disc in it into one record and converts that for the
 * engine. gatherMediumInfo holds the drive and tray locks while gatherLocked, or the reader
 * variant, does the work: disc information and type first, then the tables the flags request, the
 * track list, its corrections, and the sizes. The track list is a flat byte array of fixed-size
 * entries whose last slot stands for the next track. TOC and track entries are matched by
 * position, so both must keep the same order. Later steps depend on earlier ones and cannot be
 * reordered freely.
 */
#include "legacy/writer/ReadMediumInfo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/FreeCapacity.h"
#include "legacy/writer/MediumInfoSteps.h"
#include "legacy/writer/MediumType.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/ReaderMediumInfo.h"
#include "legacy/writer/TrayOperations.h"
#include "legacy/writer/WriteBlocks.h"

namespace {

using namespace medium_info;

constexpr int32_t kDetecting = 6;
constexpr int32_t kDetected = 7;
constexpr int32_t kNotDetected = -91;

// These values also index ctx.media, so they must agree with the order of the drivers there.
enum MediumIndex : int32_t {
    cdRw = 2,
    dvdRom = 3,
    dvdMinusR = 5,
    dvdPlusR = 6,
    dvdMinusRw = 7,
    dvdPlusRDl = 9,
    dvdMinusRwRestricted = 10,
};

using TrackInfo = std::array<uint8_t, kTrackInformationSize>;

// The number is split: the low byte is at 2, the high byte far behind at 32. Bytes of 4 and 1
// there give 260.
uint32_t trackNumberOf(const uint8_t* info) {
    return static_cast<uint32_t>(info[32]) << 8 | info[2];
}
// Signed, so that FFFFFFFFh reads as -1 and lies before every valid start.
int32_t trackStartOf(const uint8_t* info) {
    return static_cast<int32_t>(readBigEndian32(info + 8));
}
int32_t trackSizeOf(const uint8_t* info) {
    return static_cast<int32_t>(readBigEndian32(info + 24));
}

void appendTrack(MediumInfoRecord& record, const TrackInfo& info) {
    record.tracks.insert(record.tracks.end(), info.begin(), info.end());
}

// Tracks read by number from the first track to the last of the last session; the DVD types
// that keep a next writable address get their size from it; blank tracks not reserved are
// left out. One empty entry for the next track follows.
bool tracksByNumber(DriverContext& ctx, MediumInfoRecord& record) {
    record.tracks.clear();
    const auto& disc = record.discInformation;
    const bool nwaSized = record.mediumIndex == dvdMinusR || record.mediumIndex == dvdMinusRw ||
                          record.mediumIndex == dvdMinusRwRestricted;
    bool ok = true;
    int32_t kept = 0;
    for (uint32_t number = disc[3]; number <= lastTrackOf(disc); ++number) {
        TrackInfo info{};
        // The first failure ends the walk. Tracks read so far are kept and still get their
        // next-track slot, but the result is false.
        if (!readTrackInformation(ctx, number, true, info)) {
            ok = false;
            break;
        }
        // Bit 0 of byte 7 says that the next writable address is valid. The size then becomes the
        // distance from the start to it: start 1000 and address 5000 give 4000 blocks.
        if (nwaSized && (info[7] & 0x01) != 0) {
            writeBigEndian32(info.data() + 24,
                             readBigEndian32(info.data() + 12) - readBigEndian32(info.data() + 8));
        }
        // Bit 6 marks a blank track and bit 7 a reserved one: 40h is skipped, C0h is kept.
        if ((info[6] & 0x40) != 0 && (info[6] & 0x80) == 0) {
            continue;
        }
        appendTrack(record, info);
        ++kept;
    }
    // The count includes the empty slot, so three kept tracks give 4. Loops over real tracks must
    // stop one short of it.
    record.trackCount = kept + 1;
    record.tracks.resize(static_cast<size_t>(record.trackCount) * kTrackInformationSize, 0);
    return ok;
}

// Matches every TOC entry with the drive's track information, read by the entry's start and
// by its number; a track the drive places elsewhere corrects the TOC entry. False when the
// drive knows neither.
bool reconcileToc(DriverContext& ctx, MediumInfoRecord& record) {
    record.tracks.clear();
    bool ok = true;
    const size_t entries = static_cast<size_t>(record.tocCount);
    for (size_t i = 0; i < entries; ++i) {
        uint8_t* entry = tocEntry(record, i);
        // The lead-out stays in the TOC but gets no track entry. Positions in the two arrays keep
        // matching as long as it comes last.
        if (entry[2] == kLeadOut) {
            continue;
        }
        const int32_t start = tocEntryAddress(entry);
        TrackInfo byAddress{};
        TrackInfo byNumber{};
        const bool addressRead =
            readTrackInformation(ctx, static_cast<uint32_t>(start), false, byAddress);
        const bool numberRead = readTrackInformation(ctx, entry[2], true, byNumber);
        // Both start and number must agree. An answer for the right address with another number,
        // or the reverse, counts as a mismatch.
        const auto matches = [&](bool read, const TrackInfo& info) {
            return read && trackStartOf(info.data()) == start &&
                   trackNumberOf(info.data()) == entry[2];
        };
        if (matches(numberRead, byNumber)) {
            appendTrack(record, byNumber);
        } else if (matches(addressRead, byAddress)) {
            appendTrack(record, byAddress);
        } else if (numberRead || addressRead) {
            // When neither answer matches, the drive's track information is believed over the TOC,
            // preferring the answer by number. The entry is rewritten in place, so later steps see
            // the corrected start.
            const TrackInfo& taken = numberRead ? byNumber : byAddress;
            appendTrack(record, taken);
            putTocAddress(entry, trackStartOf(taken.data()));
            // The low four bits are the track's control bits, the high ones are set to 1: a
            // control of 4, a data track, gives 14h.
            entry[1] = static_cast<uint8_t>(0x10 | (taken[5] & 0x0F));
            entry[2] = static_cast<uint8_t>(trackNumberOf(taken.data()));
        } else {
            // The entry is blanked but tocCount still includes it. The loop goes on, so later
            // entries are still corrected before false is returned.
            std::memset(entry, 0, kTocDescriptorSize);
            ok = false;
        }
    }
    // The TOC's entries without the lead-out, then the next track.
    record.trackCount = static_cast<int32_t>(record.tracks.size() / kTrackInformationSize) + 1;
    record.tracks.resize(static_cast<size_t>(record.trackCount) * kTrackInformationSize, 0);
    return ok;
}

bool buildTrackList(DriverContext& ctx, MediumInfoRecord& record) {
    const bool byNumber = record.mediumIndex == dvdMinusR || record.mediumIndex == dvdMinusRw ||
                          record.mediumIndex == dvdMinusRwRestricted ||
                          record.mediumClass == bdClass || record.mediumClass == hdDvdClass;
    // If this fails, tracksByNumber discards the tracks collected so far and starts again, while
    // changes already made to the TOC remain.
    if (!byNumber && record.tocCount > 0 && reconcileToc(ctx, record)) {
        return true;
    }
    return tracksByNumber(ctx, record);
}

// The invisible track into the last entry; a recordable medium takes its next writable
// address from the medium's own driver.
void readNextTrack(DeviceContext& ctx, MediumInfoRecord& record) {
    // Needs a trackCount of at least 1. Both list builders and the blank-disc case in gatherLocked
    // provide the spare slot.
    uint8_t* last =
        record.tracks.data() + static_cast<size_t>(record.trackCount - 1) * kTrackInformationSize;
    TrackInfo info{};
    if (!readTrackInformation(ctx, 0xFF, true, info)) {
        info.fill(0);
    }
    for (int32_t i = 0; i + 1 < record.trackCount; ++i) {
        const uint8_t* earlier =
            record.tracks.data() + static_cast<size_t>(i) * kTrackInformationSize;
        // A drive may answer with a track that is already listed. The slot is then left zeroed, so
        // that no track appears twice.
        if (trackNumberOf(earlier) == trackNumberOf(info.data())) {
            info.fill(0);
            break;
        }
    }
    std::memcpy(last, info.data(), info.size());
    if (record.mediumIndex < 0 || !IsDiscTypeWriteable(record.mediumIndex)) {
        return;
    }
    MediumDriver& medium = ctx.media[static_cast<size_t>(record.mediumIndex)];
    int32_t address = -1;
    // For a writable type the address bytes are overwritten in either case; FFFFFFFFh stands for
    // no address.
    if (medium.table == nullptr ||
        !getNextWritableAddress(medium, 1, 8, record.trackCount, address)) {
        address = -1;
    }
    writeBigEndian32(last + 12, static_cast<uint32_t>(address));
}

// A CD track the drive reports up to the next session's start loses the blocks between the
// sessions.
void trimSessionGaps(MediumInfoRecord& record) {
    // Compares each track with its successor, so it stops before the last real track; the slot
    // after that is the next-track entry. A trackCount of 4 gives k = 0 and 1.
    for (int32_t k = 0; k + 3 <= record.trackCount; ++k) {
        uint8_t* track = record.tracks.data() + static_cast<size_t>(k) * kTrackInformationSize;
        const uint8_t* next = track + kTrackInformationSize;
        const uint8_t* nextEntry = tocEntry(record, static_cast<size_t>(k) + 1);
        int32_t gap = 0;
        // A gap applies where the session number changes between neighbours. Its length depends on
        // whether the following session is the second or a later one.
        if (track[3] != next[3] && nextEntry[2] != kLeadOut) {
            gap = next[3] == 2 ? kFirstSessionGap : kLaterSessionGap;
        }
        const int32_t start = tocEntryAddress(tocEntry(record, static_cast<size_t>(k)));
        const int32_t nextStart = tocEntryAddress(nextEntry);
        // Within a session the gap is 0: a track at 0 with 10000 blocks whose successor starts at
        // 9850 is cut to 9850. The floor of 0 keeps a negative difference from being stored as a
        // huge unsigned size.
        if (start + trackSizeOf(track) + gap >= nextStart) {
            writeBigEndian32(track + 24,
                             static_cast<uint32_t>(std::max(nextStart - start - gap, 0)));
        }
    }
}

// Data tracks whose mode the drive did not tell get it from their first block.
void detectDataModes(DeviceContext& ctx, MediumInfoRecord& record) {
    for (int32_t k = 0; k + 1 < record.trackCount && k < record.tocCount; ++k) {
        const uint8_t* entry = tocEntry(record, static_cast<size_t>(k));
        uint8_t* track = record.tracks.data() + static_cast<size_t>(k) * kTrackInformationSize;
        // Modes 1 and 2 are already known and left alone. In the TOC's control bits 04h under the
        // mask 0Ch means data, so 14h is examined and 10h, audio, is skipped.
        const int dataMode = track[6] & 0x0F;
        if (entry[2] == kLeadOut || (entry[1] & 0x0C) != 0x04 || dataMode == 1 || dataMode == 2) {
            continue;
        }
        const int detected =
            detectDataMode(ctx, tocEntryAddress(entry), record.discInformation.data());
        // The upper half holds the reserved and blank bits among others, and must survive the
        // change.
        track[6] = static_cast<uint8_t>((track[6] & 0xF0) | detected);
    }
}

// The disc information and the medium type; the second read of a DVD or BD keeps the high
// track number bytes.
bool readDiscAndType(DriverContext& ctx, MediumInfoRecord& record) {
    std::array<uint8_t, kDiscInformationSize> info{};
    if (!readDiscInformation(ctx, info, true, true)) {
        return false;
    }
    // Cleared after either read, so the record holds zeros in these four bytes whichever answer is
    // kept.
    std::fill(info.begin() + 12, info.begin() + 16, 0);
    record.discInformation.assign(info.begin(), info.end());
    if (!detectMediumType(ctx, record)) {
        return false;
    }
    if (record.mediumClass == cdClass) {
        // For a CD the erasable bit follows the detected type instead of the drive's answer: set
        // for CD-RW, cleared for the others.
        record.discInformation[2] = static_cast<uint8_t>((record.discInformation[2] & ~0x10) |
                                                         (record.mediumIndex == cdRw ? 0x10 : 0));
        return true;
    }
    if (!readDiscInformation(ctx, info, false, true)) {
        return false;
    }
    std::fill(info.begin() + 12, info.begin() + 16, 0);
    // Bits 2 and 3 give the state of the last session. If that is not empty a session must exist,
    // so a count of 0 is raised to 1.
    if (record.mediumIndex == dvdMinusRwRestricted && (info[2] & 0x0C) != 0 && info[4] == 0) {
        info[4] = 1;
    }
    record.discInformation.assign(info.begin(), info.end());
    return true;
}

// The TOC forms and CD-Text of a written disc. A CD without CD-Text answers no packs: that
// is no failure, the record then holds none.
bool readWrittenDisc(DriverContext& ctx, uint32_t flags, MediumInfoRecord& record) {
    bool ok = true;
    uint32_t count = 0;
    // The track list is built from the TOC, so asking for tracks alone reads it too.
    if ((flags & (requestToc | requestTracks)) != 0) {
        ok = readToc(ctx, record.toc, count) && ok;
        record.tocCount = static_cast<int32_t>(count);
    }
    if ((flags & requestSessions) != 0) {
        std::array<uint8_t, kSessionInformationSize> sessions{};
        if (readSessionInformation(ctx, sessions)) {
            record.sessionInformation.assign(sessions.begin(), sessions.end());
        } else {
            ok = false;
        }
    }
    if (record.mediumClass != cdClass) {
        return ok;
    }
    // A failed full TOC does not fail the whole read; its count simply stays 0.
    if ((flags & requestFullToc) != 0 && readFullToc(ctx, record.fullToc, count)) {
        record.fullTocCount = static_cast<int32_t>(count);
    }
    if ((flags & requestCdText) != 0) {
        ok = readCdText(ctx, record) && ok;
    }
    return ok;
}

// The type is unknown while the index is negative, and it must not reach the lookup then.
bool readOnlyMedium(int32_t index) {
    return index >= 0 && IsDiscTypeROM(index);
}

// Everything after the tray is locked; the caller unlocks.
bool gatherLocked(DeviceContext& ctx, uint32_t flags, MediumInfoRecord& record) {
    bool ok = readDiscAndType(ctx, record);
    // Tried even if the disc information could not be read. A failure here does not affect the
    // result.
    if ((flags & requestPma) != 0) {
        uint32_t count = 0;
        if (readPma(ctx, record.pma, count)) {
            record.pmaCount = static_cast<int32_t>(count);
        }
    }
    if (!ok) {
        return false;
    }
    // The two lowest bits are the disc status, 0 being an empty disc. Such a disc has no TOC or
    // sessions to read, so those steps are skipped.
    const bool blank = (record.discInformation[2] & 0x03) == 0;
    if (!blank) {
        ok = readWrittenDisc(ctx, flags, record);
        if ((flags & requestTracks) != 0) {
            ok = buildTrackList(ctx, record) && ok;
        }
    } else if ((flags & requestTracks) != 0) {
        // Provides the single slot that readNextTrack fills.
        record.trackCount = 1;
        record.tracks.assign(kTrackInformationSize, 0);
    }
    if ((flags & requestTracks) != 0) {
        readNextTrack(ctx, record);
        // Both corrections take track starts from the TOC, so they wait until buildTrackList has
        // put it right. They leave out the slot that readNextTrack has just filled.
        if (record.mediumClass == cdClass && record.tocCount > 0) {
            trimSessionGaps(record);
            detectDataModes(ctx, record);
        }
    }
    // Runs even if a table or the track list failed, so the sizes can be present in a record
    // reported as false.
    readSizes(ctx, flags, blank, record);
    return ok;
}

}  // namespace

// Resets the record first, so a caller finds defaults rather than old data if the drive cannot be
// locked. Once the work is done, the locks are released in the reverse of the order they were
// taken.
bool gatherMediumInfo(DeviceContext& ctx, uint32_t flags, MediumInfoRecord& record) {
    record = MediumInfoRecord{};
    if (!lockDrive(ctx, true)) {
        return false;
    }
    reportDriverMessage(ctx.sink, areaDisc, classBegins, kDetecting);
    bool ok = false;
    // The tray is not locked yet at this point, so leaving early has the drive lock alone to
    // release.
    if (!testUnitReady(ctx)) {
        postSenseEvent(ctx);
        lockDrive(ctx, false);
        return false;
    }
    lockTray(ctx, true);
    const int readerMode = readerModeOf(ctx);
    ok = readerMode != 0 ? gatherReaderLocked(ctx, readerMode, flags, record)
                         : gatherLocked(ctx, flags, record);
    lockTray(ctx, false);
    lockDrive(ctx, false);

    // Success needs more than a clean read: a read-only disc must also show at least one track and
    // one session. Recordable types may have none, since they can be blank, and the reader path is
    // exempt from this test.
    const bool recognised =
        ok && record.discInformation.size() == kDiscInformationSize &&
        (readerMode != 0 || !readOnlyMedium(record.mediumIndex) ||
         (lastTrackOf(record.discInformation) != 0 && sessionCountOf(record.discInformation) != 0));
    if (recognised) {
        reportDriverMessage(ctx.sink, areaDisc, classSucceeded, kDetected,
                            {{"%_DT%", record.mediumIndex}});
    } else {
        reportDriverMessage(ctx.sink, areaDisc, classFailed, kNotDetected);
    }
    return recognised;
}

// Takes the record over: the byte arrays and names are moved out, so the source must not be used
// for them afterwards. Each count has to travel with its own array, the PMA's becoming
// trackEntries and trackEntryCount.
CDInfoRecord toCDInfoRecord(MediumInfoRecord&& record) {
    CDInfoRecord out;
    out.discInformation = std::move(record.discInformation);
    out.sessionBlock = std::move(record.sessionInformation);
    out.trackEntryCount = static_cast<uint32_t>(record.pmaCount);
    out.trackEntries = std::move(record.pma);
    out.tocValue = static_cast<uint32_t>(record.tocCount);
    out.toc = std::move(record.toc);
    out.trackInfoCount = static_cast<uint32_t>(record.trackCount);
    out.trackInfos = std::move(record.tracks);
    out.value32 = static_cast<uint32_t>(record.reportedFreeBlocks);
    out.fullTocValue = static_cast<uint32_t>(record.fullTocCount);
    out.fullToc = std::move(record.fullToc);
    out.textPackCount = static_cast<uint32_t>(record.cdTextCount);
    out.textPacks = std::move(record.cdText);
    out.mediumName = std::move(record.mediumName);
    out.mediumClassName = std::move(record.mediumClassName);
    out.values52[2] = static_cast<uint32_t>(record.mediumIndex);
    out.values52[3] = static_cast<uint32_t>(record.mediumClass);
    out.byte68 = record.rewritable ? 1 : 0;
    out.wideEntryCount = static_cast<uint32_t>(record.layerCount);
    out.wideEntries = std::move(record.layers);
    out.value77 = static_cast<uint64_t>(record.compatibilitySize);
    out.value85 = static_cast<uint64_t>(record.freeBlocks);
    out.value93 = static_cast<uint64_t>(record.lastBlock);
    return out;
}

// Null means that the disc was not recognised, whatever was gathered up to then.
CCDInfo_Impl* readMediumInfo(DeviceContext& ctx, uint32_t flags) {
    MediumInfoRecord record;
    if (!gatherMediumInfo(ctx, flags, record)) {
        return nullptr;
    }
    return CCDInfo_Impl::create(toCDInfoRecord(std::move(record)));
}

// With no flags set, neither TOC, PMA nor track list is requested. The result of the gathering is
// ignored on purpose of the return value: an index found before a later step failed is still
// returned, and the record's default if none was.
int32_t currentMediumIndex(DeviceContext& ctx) {
    MediumInfoRecord record;
    gatherMediumInfo(ctx, 0, record);
    return record.mediumIndex;
}
