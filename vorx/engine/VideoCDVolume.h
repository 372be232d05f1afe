#pragma once
// The file-system track of a video CD: an ISO 9660 volume in CD-XA mode 2 form 1 sectors
// (2336-byte user blocks with their subheaders) labelled "VIDEOCD" or "SUPERVCD", with the
// standard's folders, its info files at their fixed sectors and a movie file in the movie
// folder for every movie track, padded to the track's length.

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/Manager.h"
#include "vorx/Streams.h"
#include "vorx/Video.h"
#include "vorx/engine/VideoCDInfoFiles.h"
#include "vorx/engine/VideoCDLayout.h"

namespace vorx::engine {

// The track's blocks (layout.isoBlocks of them) as one stream, one reference for the caller;
// none with error set when the volume cannot be built or does not fit the track. scanPoints:
// the sectors of a super video CD's search file.
IReadStream* buildVideoCDVolume(IManager* manager, VideoCDStandard standard,
                                const std::u16string& title, const VideoCDLayout& layout,
                                const std::vector<VideoCDTrackFacts>& tracks,
                                const std::vector<int64_t>& scanPoints, std::string& error);

// A stream over a copy of bytes, one reference for the caller.
IReadStream* makeBytesStream(const std::vector<uint8_t>& bytes);

}  // namespace vorx::engine
