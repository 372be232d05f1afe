/*
 * Converts between minute-second-frame times and frame counts, and keeps the track records of a
 * disc layout. The constructors of a record derive its name and control value from its number and
 * mode, and SetDiscType changes mode and control together so that they stay in step. The length
 * and consistency checks turn times into frames before adding, and look only at tracks within the
 * current count.
 */
#include "legacy/scsi/DiscLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "legacy/writer/DriverTrace.h"

int32_t MsfToFrames(const Msf& msf) {
    return msf.m * 4500 + msf.s * 75 + msf.f;
}

int32_t MsfToAddress(const Msf& msf) {
    return MsfToFrames(msf) - 150;
}

// Negative counts become 00:00:00. 4653 frames give 01:02:03; from 1152000 frames on, the minute
// no longer fits its byte.
Msf FramesToMsf(int32_t frames) {
    frames = std::max(frames, 0);
    return Msf{static_cast<uint8_t>(frames / 4500), static_cast<uint8_t>(frames / 75 % 60),
               static_cast<uint8_t>(frames % 75)};
}

Msf AddressToMsf(int32_t address) {
    return FramesToMsf(address + 150);
}

void SetMsf(Msf& msf, uint8_t m, uint8_t s, uint8_t f) {
    msf = Msf{m, s, f};
}

namespace {

// Runs after number and mode are set, since both are read here; number 3 gives "Track03".
void nameTrack(TrackRecord& record) {
    std::snprintf(record.name, sizeof record.name, "Track%02d", record.number);
    record.title[0] = 0;
    record.session = 1;
    record.control = TrackRecord::controlOf(record.mode);
}

}  // namespace

uint16_t TrackRecord::controlOf(uint16_t mode) {
    return mode == kTrackMode1 || mode == kTrackMode2 || mode == kTrackModeXa ? 4 : 0;
}

TrackRecord::TrackRecord() {
    nameTrack(*this);
}

TrackRecord::TrackRecord(uint16_t number_, uint16_t mode_, const Msf& start_, int32_t lengthBlocks,
                         int32_t pregapBlocks)
    : number(number_),
      mode(mode_),
      start(start_),
      length(FramesToMsf(lengthBlocks)),
      extent(FramesToMsf(lengthBlocks + 150)),
      pregap(FramesToMsf(pregapBlocks)) {
    nameTrack(*this);
}

TrackRecord::TrackRecord(uint16_t number_, uint16_t mode_, const Msf& start_, const Msf& length_,
                         const Msf& pregap_, const Msf& postgap_, const Msf& extent_)
    : number(number_),
      mode(mode_),
      start(start_),
      length(length_),
      extent(extent_),
      pregap(pregap_),
      postgap(postgap_) {
    nameTrack(*this);
}

// Writing through the reference for a bad index changes slot 99, which is a real track once the
// count is 100.
TrackRecord& DiscLayout::GetTrack(int index) {
    return index < 0 || index >= trackCount_ ? tracks_[kMaxTracks - 1] : tracks_[index];
}

const TrackRecord& DiscLayout::GetTrack(int index) const {
    return index < 0 || index >= trackCount_ ? tracks_[kMaxTracks - 1] : tracks_[index];
}

// Records are not cleared, so lowering the count and raising it again brings the old ones back.
void DiscLayout::setTrackCount(int count) {
    trackCount_ = static_cast<uint16_t>(std::clamp(count, 0, kMaxTracks));
}

// Call it once the tracks are filled in: later ones are not converted, and a change back to
// another type does not restore mode 1.
uint16_t DiscLayout::SetDiscType(uint16_t type) {
    discType_ = type;
    if (type == kDiscXa || type == kDiscCdi) {
        for (int i = 0; i < trackCount_; ++i) {
            if (tracks_[i].mode == kTrackMode1) {
                tracks_[i].mode = kTrackMode2;
                tracks_[i].control = 4;
            }
        }
    }
    return type;
}

void DiscLayout::SetDiscTitle(const char* text) {
    if (text == nullptr) {
        title_[0] = 0;
        return;
    }
    std::snprintf(title_, sizeof title_, "%s", text);
}

// Lengths 1000 and 2000 with pregaps of 150 each give 3150 frames, 00:42:00.
Msf DiscLayout::GetTotalLength() const {
    int32_t frames = 0;
    for (int i = 0; i < trackCount_; ++i) {
        frames += MsfToFrames(tracks_[i].length);
        if (i > 0) {
            frames += MsfToFrames(tracks_[i].pregap);
        }
    }
    return FramesToMsf(frames);
}

// Gaps and overlaps both fail, and the first mismatch ends the loop. Start 0, length 1000 and a
// next start of 1150 with pregap 150 give 850 on both sides. The 150 subtracted cancels out and
// only shifts the traced values. Fewer than two tracks pass.
bool DiscLayout::CheckConsistency() const {
    for (int i = 0; i + 1 < trackCount_; ++i) {
        const long long end = MsfToFrames(tracks_[i].start) + MsfToFrames(tracks_[i].length) - 150;
        const long long next =
            MsfToFrames(tracks_[i + 1].start) - MsfToFrames(tracks_[i + 1].pregap) - 150;
        traceMessage("TestKonsistenz; ende Track(%d): %lld, start Track(%d): %lld", i, end, i + 1,
                     next);
        if (end != next) {
            return false;
        }
    }
    return true;
}
