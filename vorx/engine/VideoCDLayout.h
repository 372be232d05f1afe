#pragma once
// Where the parts of a video CD lie: the file-system track with the info area at its fixed
// sectors, then one movie track per MPEG file, each with its pregap and the empty margin
// sectors before and after the movie's packs. Addresses are disc blocks, 0 being the first
// block after the lead-in's two seconds.

#include <cstdint>
#include <vector>

#include "vorx/Video.h"

namespace vorx::engine {

// The user data of a form 2 sector: one MPEG pack of a movie.
inline constexpr uint32_t kVideoCDPackBytes = 2324;
// Blocks before the first track (the disc's lead-in pregap).
inline constexpr int64_t kVideoCDLeadInPregap = 150;
// The file-system track: at least four seconds, its info files at fixed sectors.
inline constexpr int64_t kVideoCDIsoTrackBlocks = 300;
inline constexpr int64_t kVideoCDInfoSector = 150;
inline constexpr int64_t kVideoCDEntriesSector = 151;
inline constexpr int64_t kVideoCDLotSector = 152;
inline constexpr int64_t kVideoCDLotBlocks = 32;
// The super video CD's track table and its scan-point file follow the entries.
inline constexpr int64_t kSuperVideoCDTracksSector = 184;
// Every movie track starts after two seconds of empty sectors and has empty margins around
// its packs.
inline constexpr int32_t kVideoCDMoviePregap = 150;
inline constexpr int64_t kVideoCDFrontMargin = 15;
inline constexpr int64_t kVideoCDRearMargin = 15;
// A video CD holds at most 98 movies (tracks 2 to 99).
inline constexpr int32_t kVideoCDMaximumMovies = 98;

// The blocks of one movie's packs: its file size in whole packs.
int64_t movieBlocksOf(int64_t fileBytes);

struct VideoCDTrackPlace {
    // The track's first block (its pregap before it), the movie's first pack, the track's
    // blocks (margins included).
    int64_t start = 0;
    int64_t firstPack = 0;
    int64_t blocks = 0;
};

struct VideoCDLayout {
    int64_t isoBlocks = kVideoCDIsoTrackBlocks;
    std::vector<VideoCDTrackPlace> movies;
    // The disc's blocks from the lead-in pregap to the last track's end.
    int64_t totalBlocks() const;
};

// The places of movies of packBlocks packs each behind a file-system track of isoBlocks.
VideoCDLayout layoutVideoCD(const std::vector<int64_t>& packBlocks,
                            int64_t isoBlocks = kVideoCDIsoTrackBlocks);

// Binary-coded decimal of a value below 100.
uint8_t bcd(int value);
// The minute, second and frame of a disc block as three BCD bytes (the block counted after
// the lead-in pregap, as a disc's absolute time).
void writeBcdTime(uint8_t* out, int64_t block);

}  // namespace vorx::engine
