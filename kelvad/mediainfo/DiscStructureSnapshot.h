#pragma once
// A plain copy of the engine's description of a medium (its disc information, interface id 9):
// layers, sessions and tracks as vectors, so that a listing walks values instead of asking the
// engine item by item. Owns no engine objects. Any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/Interface.h"

// One track. The six time values are read only for a track that is not blank.
struct STrackSnapshot {
    bool valid = false;
    bool blank = false;
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::int64_t blockSize = 0;
    std::int32_t type = 0;
    bool audio = false;
    bool data = false;
    bool writeProtected = false;
    // A further flag of the engine's track; the suite's engine sets none.
    bool flag = false;
    std::int32_t startMinutes = 0, startSeconds = 0, startFrames = 0;
    std::int32_t lengthMinutes = 0, lengthSeconds = 0, lengthFrames = 0;
};

struct SSessionSnapshot {
    bool valid = false;
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::vector<STrackSnapshot> tracks;
};

// The record. The disc values are the engine's own: A its disc type, B and C whether the
// disc's whole capacity and whether the disc type's capacity count for it (1 or 0), D its
// hidden-track state (1 when the first audio track has a long pregap).
class CDiscStructureSnapshot {
public:
    // Sets valid, clears blank, erasable, the sessions and the tracks; with a disc-information
    // object (null allowed) the rest is read from it. Without one the record holds no layers,
    // sessions or tracks afterwards: nothing of an earlier medium is left for a listing.
    void Fill(vorx::IInterface* discInfo);

    bool valid = false;
    bool blank = false;
    bool erasable = false;
    std::u16string text;
    std::int32_t layerCount = 0;
    std::vector<std::int64_t> layerValues;
    std::vector<SSessionSnapshot> sessions;
    std::vector<STrackSnapshot> tracks;
    std::int32_t discValueA = 0;
    std::int32_t discValueB = 0;
    std::int64_t blockCount = 0;
    std::int32_t sessionCount = 0;
    std::int32_t trackCount = 0;
    std::int32_t discValueC = 0;
    std::int32_t discValueD = 0;
    bool multisession = false;
    bool finalized = false;
};
