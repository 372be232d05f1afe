#pragma once
// Media of the fake drive that several task-page tests put in.

#include "platform/scsi/fake/FakeMmcDrive.h"

namespace taskpagestest {

// Two data tracks of a CD-R, each in a session of its own, the disc open for a third.
inline platform::scsi::fake::FakeDisc twoSessionCdR() {
    using platform::scsi::fake::FakeDisc;
    FakeDisc disc = FakeDisc::recorded(platform::scsi::fake::Profile::cdR, 2000);
    disc.status = platform::scsi::fake::DiscStatus::appendable;
    disc.sessions = 2;
    disc.tracks.push_back({2000 + 11400, 1500, 2, false});
    disc.nextTrackStart = 2000 + 11400 + 1500 + 6900;
    return disc;
}

}  // namespace taskpagestest
