#pragma once
// Disc-image files for tests of the image readers: CUE/BIN pairs made from an ISO image's
// blocks and audio tracks of silence.

#include <filesystem>
#include <string>

namespace pelk2::testsupport {

// Writes the cue sheet at cue and its BIN file beside it (".bin"): the blocks of iso (2048
// bytes each, may be empty for none) as one raw mode 1 track, then audioTracks audio tracks of
// 300 frames of silence each.
void writeCueBin(const std::filesystem::path& cue, const std::string& iso, int audioTracks);

}  // namespace pelk2::testsupport
