#pragma once
// The facts of a disc as the drive layer's medium record gives them: its status, capacities,
// sessions and tracks in the form the engine's disc objects answer.

#include <cstdint>
#include <vector>

#include "legacy/writer/MediumInfo.h"
#include "vorx/Drive.h"

namespace vorx::engine {

struct DiscFacts {
    int32_t discType = -1;
    bool blank = false;
    // A session may follow the last one.
    bool appendable = false;
    bool complete = false;
    bool erasable = false;
    bool rewritable = false;
    // Written from its start whatever it holds (blank, an overwritable medium, or a finished
    // rewritable disc, which is erased first).
    bool wholeCapacity = false;
    // The drive gave no size for a disc written from its start: the type's capacity counts.
    bool typeCapacity = false;
    int32_t layers = 0;
    // Blocks recorded (the end of the last recorded track).
    int64_t recordedBlocks = 0;
    int64_t freeBlocks = 0;
    // What a write from the start may use, and the medium's blocks in all.
    int64_t capacityBlocks = 0;
    int64_t totalBlocks = 0;
    std::vector<DiscSessionFacts> sessions;
    // Per session its tracks, numbered from 1 within the session.
    std::vector<std::vector<DiscTrackFacts>> tracks;
    // The first track is audio and begins after block 0.
    bool hiddenTrack = false;
};

// The facts of the record (a record of an unknown disc gives disc type -1 and nothing else).
DiscFacts discFactsOf(const MediumInfoRecord& record);

}  // namespace vorx::engine
