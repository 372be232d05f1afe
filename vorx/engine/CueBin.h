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

// Writes image as the cue sheet at cuePath and its BIN file: data sectors with header, EDC and
// parity, audio as it is. Both files appear under their names only when both are complete.
bool writeCueBin(ISessionedDiscImage* image, const std::string& cuePath, CImageFileJob& job);

// The image of the cue sheet at cuePath (its files named relative to the sheet's folder),
// one reference; none with a report for a sheet that cannot be read, a track mode that is
// not read, or BIN files that end before their tracks.
ISessionedDiscImage* loadCueBin(const std::string& cuePath, CImageFileJob& job, IMessageSink* sink);

}  // namespace vorx::engine
