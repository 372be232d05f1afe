/*
 * Does the address arithmetic that places the movie tracks and turns blocks into BCD disc times.
 */
#include "vorx/engine/VideoCDLayout.h"

namespace vorx::engine {

// A started pack counts whole: 2325 bytes make 2 blocks.
int64_t movieBlocksOf(int64_t fileBytes) {
    return fileBytes <= 0 ? 0 : (fileBytes + kVideoCDPackBytes - 1) / kVideoCDPackBytes;
}

int64_t VideoCDLayout::totalBlocks() const {
    if (movies.empty()) {
        return kVideoCDLeadInPregap + isoBlocks;
    }
    const VideoCDTrackPlace& last = movies.back();
    return kVideoCDLeadInPregap + last.start + last.blocks;
}

// One movie of 1000 packs behind 300 blocks gets start 450, firstPack 465 and 1030 blocks; the
// next pregap begins at 1480.
VideoCDLayout layoutVideoCD(const std::vector<int64_t>& packBlocks, int64_t isoBlocks) {
    VideoCDLayout layout;
    layout.isoBlocks = isoBlocks;
    int64_t next = isoBlocks;
    for (const int64_t packs : packBlocks) {
        VideoCDTrackPlace place;
        place.start = next + kVideoCDMoviePregap;
        place.firstPack = place.start + kVideoCDFrontMargin;
        place.blocks = kVideoCDFrontMargin + packs + kVideoCDRearMargin;
        next = place.start + place.blocks;
        layout.movies.push_back(place);
    }
    return layout;
}

uint8_t bcd(int value) {
    return static_cast<uint8_t>(((value / 10) << 4) | (value % 10));
}

// Block 465 becomes 615 frames, written as the bytes 00 08 15.
void writeBcdTime(uint8_t* out, int64_t block) {
    const int64_t frames = block + kVideoCDLeadInPregap;
    out[0] = bcd(static_cast<int>(frames / (60 * 75)));
    out[1] = bcd(static_cast<int>(frames / 75 % 60));
    out[2] = bcd(static_cast<int>(frames % 75));
}

}  // namespace vorx::engine
