#pragma once
// What the engine hands the writer's drivers for one write: the session to write with its
// tracks, and the options of the write (speed, simulation, underrun protection, write mode).

#include <cstdint>
#include <vector>

// Track kinds of a write job.
enum WriteTrackKind : int32_t {
    trackKindMode1 = 1,  // CD-ROM mode 1 data
    trackKindMode2 = 2,  // mode 2 data (formless or CD-ROM XA), its sector type in dataMode
    trackKindAudio = 3,  // CD-DA
};

// One track of the session. Addresses and lengths are in blocks.
struct WriteTrack {
    int32_t kind = trackKindMode1;
    int32_t number = 1;
    // Blocks before the track's first block (index 0), 0 for none.
    int32_t pregap = 0;
    int32_t start = 0;
    int32_t length = 0;
    // Sector type of a mode 2 track (9 formless, 11, 13 or 14 XA).
    int32_t dataMode = 0;
    // Q sub-channel control nibble: 4 data, 0 audio (2 copy permitted, 1 pre-emphasis).
    uint8_t control = 4;
    // The drive layer's track mode (1 mode 1, 2 mode 2, 3 XA, 15 audio) and the engine's
    // sector type (8 mode 1, 10 mode 2 form 1, 12 form 2, -3 audio ...).
    int32_t trackMode = 1;
    int32_t sectorType = 8;
};

// The session to be written: its place among the disc's sessions and its tracks in order.
struct WriteJob {
    // The job's own kind; kind 1 gives the first track a pregap of 150 blocks at -150.
    int32_t kind = 0;
    // Session format of the write parameters page: 00h CD-DA or CD-ROM, 20h CD-ROM XA.
    uint8_t sessionFormat = 0;
    // This session's number and the number of sessions of the disc layout that holds it.
    int32_t sessionNumber = 1;
    int32_t layoutSessions = 1;
    // The layout is to be closed: no session may follow the last one.
    bool closeLayout = true;
    // The first block of the session's data (where its first track's pregap begins).
    int64_t startOffset = 0;
    std::vector<WriteTrack> tracks;

    // The session is the disc's last: its number is the layout's last and the layout closes.
    bool isLastSession() const { return sessionNumber == layoutSessions && closeLayout; }
    // One past the last block of the last track (0 without tracks).
    int64_t endAddress() const {
        return tracks.empty() ? 0 : int64_t{tracks.back().start} + tracks.back().length;
    }
    // Blocks of all tracks together.
    int64_t sizeBlocks() const {
        int64_t sum = 0;
        for (const auto& track : tracks) {
            sum += track.length;
        }
        return sum;
    }
};

// The options of a write.
struct WriteOptions {
    // Requested write speed in X, 0 when not given; a kB/s value replaces it.
    int32_t speedX = 0;
    // Simulate the write (laser off).
    bool testWrite = false;
    // Switch buffer-underrun protection off.
    bool disableBurnProof = false;
    // Write mode: 0, 2 and 4 session at once (raw, raw, cooked), 1 and 3 with sub-channel.
    int32_t writeMode = 0;
    int32_t speedKBs = 0;
    // Requested size of layer 0 on double-layer media, 0 when not given.
    int64_t layer0Blocks = 0;
};
