#pragma once
// ISO image files: the user data of a disc's single data track, 2048 bytes a block.

#include <string>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileJob.h"
#include "vorx/engine/ImageFileTracks.h"

namespace vorx::engine {

// Whether an ISO file can hold the image: one session from address 0 with one mode 1 track,
// or one mode 2 track of XA form 1 sectors (checked while writing).
bool isoFileCanHold(const ImageTracks& tracks);

// Writes the data track of image as an ISO file at path (under a temporary name until it is
// complete). False, with a report, when it cannot hold the image, on a stop or a failure.
bool writeIsoFile(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job);

// The ISO file at path as a disc image of one mode 1 track, one reference; none with a report
// when the file cannot be read or its length is no whole number of blocks.
ISessionedDiscImage* loadIsoFile(const std::string& path, CImageFileJob& job, IMessageSink* sink);

}  // namespace vorx::engine
