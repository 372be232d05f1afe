#pragma once
// The disc image of a video CD or super video CD: track 1 an ISO 9660 file system in CD-XA
// form 1 sectors with the standard's info, entries and track files and the movie files
// pointing into the movie tracks; then every movie as one mode 2 form 2 track of its MPEG
// packs.

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Manager.h"
#include "vorx/Video.h"

namespace vorx::engine {

struct VideoCDMovie {
    // The MPEG program stream's local path (UTF-8) and its playing time in seconds.
    std::string path;
    double seconds = 0;
    // The picture follows the 25 Hz (PAL) norm.
    bool pal = false;
};

// The bytes of the info area's files of a disc of standard whose movies play seconds (what
// the file-system track carries besides its directories).
int64_t videoCDInfoFileBytes(VideoCDStandard standard, double seconds);

// The image of movies on a disc of standard titled title (the album name, cut to 16
// characters); one reference for the caller. None, reported to manager's message sink, for
// no movies, more than 98, a file that is not a run of 2324-byte MPEG packs, or a target
// too small.
ISessionedDiscImage* buildVideoCDImage(IManager* manager, VideoCDStandard standard,
                                       const std::u16string& title,
                                       const std::vector<VideoCDMovie>& movies,
                                       const DiscImageTarget& target);

}  // namespace vorx::engine
