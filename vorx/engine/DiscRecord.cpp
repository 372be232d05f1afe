#include "vorx/engine/DiscRecord.h"

#include <algorithm>
#include <map>

#include "vorx/DiscTypes.h"

namespace vorx::engine {
namespace {

// READ DISC INFORMATION byte 2: the disc status (bits 0-1) and the erasable bit.
constexpr uint8_t kStatusMask = 0x03;
constexpr uint8_t kStatusBlank = 0;
constexpr uint8_t kStatusAppendable = 1;
constexpr uint8_t kStatusComplete = 2;
constexpr uint8_t kErasableBit = 0x10;
// READ TRACK INFORMATION: 34 bytes per track.
constexpr size_t kTrackInfoSize = 34;
// Frames before block 0 of a CD (00:02:00).
constexpr int64_t kLeadInFrames = 150;

uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void toMsf(int64_t frames, int32_t (&msf)[3]) {
    msf[0] = static_cast<int32_t>(frames / (60 * 75));
    msf[1] = static_cast<int32_t>(frames / 75 % 60);
    msf[2] = static_cast<int32_t>(frames % 75);
}

// Overwritable media: a write starts at block 0 whatever the disc holds.
bool overwritable(int32_t discType) {
    switch (discType) {
        case 4:   // DVD-RAM
        case 8:   // DVD+RW
        case 10:  // DVD-RW restricted overwrite
        case 16:  // BD-RE
        case 19:  // HDDVD-RW
            return true;
        default:
            return false;
    }
}

DiscTrackFacts trackFacts(const uint8_t* info, bool cd) {
    DiscTrackFacts track;
    const uint8_t trackMode = info[5] & 0x0F;
    const uint8_t dataMode = info[6] & 0x0F;
    track.valid = true;
    track.blank = (info[6] & 0x40) != 0;
    track.start = be32(info + 8);
    track.length = be32(info + 24);
    track.data = (trackMode & 0x04) != 0;
    track.audio = cd && !track.data;
    track.blockSize = track.audio ? 2352 : 2048;
    track.type = track.audio ? 3 : dataMode == 2 ? 2 : 1;
    // A closed track of a finished disc is not written again.
    track.readOnly = (info[6] & 0x20) == 0 && (info[6] & 0x10) == 0 && !track.blank;
    toMsf(track.start + (cd ? kLeadInFrames : 0), track.startMsf);
    toMsf(track.length, track.lengthMsf);
    return track;
}

}  // namespace

DiscFacts discFactsOf(const MediumInfoRecord& record) {
    DiscFacts facts;
    facts.discType = record.mediumIndex;
    if (facts.discType < 0) {
        return facts;
    }
    const bool cd = discTypeCategory(facts.discType) == 0;
    if (record.discInformation.size() > 2) {
        const uint8_t status = record.discInformation[2] & kStatusMask;
        facts.blank = status == kStatusBlank;
        facts.appendable = status == kStatusAppendable;
        facts.complete = status == kStatusComplete;
        facts.erasable = (record.discInformation[2] & kErasableBit) != 0;
    } else {
        // Pressed discs and drives without disc information: a finished disc.
        facts.complete = true;
    }
    facts.rewritable = record.rewritable || isDiscTypeRewriteable(facts.discType);
    facts.erasable = facts.erasable || (facts.rewritable && isDiscTypeEraseable(facts.discType));
    facts.layers = std::max(record.layerCount, 1);
    facts.freeBlocks = std::max<int64_t>(record.freeBlocks, 0);

    // Tracks by session; blank tracks (the next writable one) count toward no session.
    std::map<int32_t, std::vector<DiscTrackFacts>> bySession;
    const size_t count = std::min(static_cast<size_t>(std::max(record.trackCount, 0)),
                                  record.tracks.size() / kTrackInfoSize);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* info = record.tracks.data() + i * kTrackInfoSize;
        const DiscTrackFacts track = trackFacts(info, cd);
        if (track.blank || track.length <= 0) {
            continue;
        }
        const int32_t session = info[3] | info[33] << 8;
        bySession[session].push_back(track);
        facts.recordedBlocks = std::max(facts.recordedBlocks, track.start + track.length);
    }
    for (auto& [number, tracks] : bySession) {
        DiscSessionFacts session;
        session.valid = true;
        session.start = tracks.front().start;
        session.length = tracks.back().start + tracks.back().length - session.start;
        session.trackCount = static_cast<int32_t>(tracks.size());
        facts.sessions.push_back(session);
        facts.tracks.push_back(std::move(tracks));
    }
    if (!facts.tracks.empty()) {
        const DiscTrackFacts& first = facts.tracks.front().front();
        facts.hiddenTrack = first.audio && first.start > 0;
    }
    if (!record.discInformation.empty() && facts.recordedBlocks == 0 && !facts.blank) {
        // Only a finished disc without a track list: its readable end stands for the data.
        facts.recordedBlocks = record.lastBlock > 0 ? record.lastBlock + 1 : 0;
    }

    // A finished rewritable disc takes no further session: a write erases it and starts at
    // block 0. The drive tells no size for it before the erase, so its type's capacity counts.
    const bool erasedFirst =
        facts.complete && facts.rewritable && facts.erasable && !overwritable(facts.discType);
    facts.wholeCapacity = facts.blank || overwritable(facts.discType) || erasedFirst;
    if (overwritable(facts.discType)) {
        facts.capacityBlocks = std::max(facts.freeBlocks, facts.recordedBlocks);
    } else if (facts.blank) {
        facts.capacityBlocks = facts.freeBlocks;
    } else if (erasedFirst) {
        facts.capacityBlocks = 0;
    } else {
        facts.capacityBlocks = facts.recordedBlocks + facts.freeBlocks;
    }
    facts.typeCapacity = facts.wholeCapacity && facts.capacityBlocks == 0;
    facts.totalBlocks = std::max(facts.capacityBlocks, facts.recordedBlocks + facts.freeBlocks);
    return facts;
}

}  // namespace vorx::engine
