#pragma once
// The files of a video CD's info area, as the Video CD and Super Video CD standards lay them
// out: the disc's info (album, volume, PAL flags), its entry points, the empty list of play
// sequence offsets and, on a super video CD, the table of the movie tracks.

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/Video.h"
#include "vorx/engine/VideoCDLayout.h"

namespace vorx::engine {

struct VideoCDTrackFacts {
    double seconds = 0;
    // The movie follows the 25 Hz (PAL) norm.
    bool pal = false;
};

// The album description as the info file carries it: at most 16 printable ASCII characters
// (others become '_'), padded with blanks.
std::string albumDescriptionOf(const std::u16string& title);

// INFO.VCD / INFO.SVD: one 2048-byte sector.
std::vector<uint8_t> makeVideoCDInfo(VideoCDStandard standard, const std::u16string& title,
                                     const std::vector<VideoCDTrackFacts>& tracks);
// ENTRIES.VCD / ENTRIES.SVD: one sector, an entry at every movie's first pack.
std::vector<uint8_t> makeVideoCDEntries(VideoCDStandard standard, const VideoCDLayout& layout);
// LOT.VCD / LOT.SVD: 32 sectors of unused list offsets (the disc has no play sequences).
std::vector<uint8_t> makeVideoCDListOffsets();
// TRACKS.SVD: one sector, every movie track's playing time and content.
std::vector<uint8_t> makeSuperVideoCDTracks(const std::vector<VideoCDTrackFacts>& tracks);

}  // namespace vorx::engine
