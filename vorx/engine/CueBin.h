#pragma once
// CUE/BIN image files: a cue sheet and one BIN file of raw 2352-byte sectors beside it.

#include <string>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileJob.h"
#include "vorx/engine/ImageFileTracks.h"

namespace vorx::engine {

// Whether a CUE/BIN pair can hold the image: a single session.
bool cueBinCanHold(const ImageTracks& tracks);

// The BIN file's path for a cue sheet path: ".cue" (any case) replaced by ".bin", otherwise
// ".bin" appended.
std::string binPathFor(const std::string& cuePath);

// The cue sheet and BIN paths of a CUE/BIN pair saved at path: a path that names the BIN file
// (".bin", any case) is the BIN file, its cue sheet beside it with ".cue"; any other path is
// the cue sheet, its BIN file named by binPathFor.
struct CueBinPaths {
    std::string cue;
    std::string bin;
};
CueBinPaths cueBinPathsFor(const std::string& path);

// Writes image as the CUE/BIN pair of path (cueBinPathsFor): data sectors with header, EDC
// and parity, audio as it is. Both files appear under their names only when both are complete.
bool writeCueBin(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job);

// The image of the cue sheet at path, or of the sheet of the pair when path names a BIN file
// with a cue sheet beside it (cueBinPathsFor); the sheet's files are named relative to its
// folder. One reference; none with a report for a sheet that cannot be read, a track mode
// that is not read, or BIN files that end before their tracks.
ISessionedDiscImage* loadCueBin(const std::string& path, CImageFileJob& job, IMessageSink* sink);

}  // namespace vorx::engine
