#pragma once
// One pack of an MPEG program stream (ISO 11172-1 or 13818-1), as a video CD's form 2 sector
// carries it: what the pack holds, read from its headers.

#include <cstddef>
#include <cstdint>

namespace vorx::video {

enum class MpegPackContent {
    // A packet of a video stream (ids E0h-EFh).
    kVideo,
    // A packet of an MPEG audio stream (ids C0h-DFh).
    kAudio,
    // Padding, a private stream, or a pack with its system header only.
    kOther,
    // No pack header at the start: the data is no pack.
    kNoPack,
};

// What the pack of size bytes at pack holds.
MpegPackContent classifyMpegPack(const uint8_t* pack, size_t size);

// The pack's system clock reference in 90 kHz units; -1 for no pack.
int64_t mpegPackClock(const uint8_t* pack, size_t size);

// The presentation time stamp (90 kHz) of the pack's video packet; -1 when the pack has no
// video packet or the packet carries none.
int64_t mpegPackVideoTime(const uint8_t* pack, size_t size);

// Whether a video pack holds the start of a sequence or of a group of pictures: a point a
// player can start decoding at.
bool mpegPackStartsGroup(const uint8_t* pack, size_t size);

}  // namespace vorx::video
