#pragma once
// The tracks of a disc image in disc order, and the pulling of their blocks for the image
// file writers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileJob.h"

namespace vorx::engine {

struct ImageTrack {
    Ref<IDiscImageTrack> track;
    DiscTrackInfo info;
    // Track number on the disc (1 on), its session's index, and the address of its first
    // block. The first track of a disc that starts at 0 has its pregap (up to 150 blocks)
    // before address 0, as on a pressed disc.
    int32_t number = 0;
    int32_t session = 0;
    int64_t firstAddress = 0;
};

struct ImageSession {
    int64_t startBlock = 0;
    bool recorded = false;
    std::vector<ImageTrack> tracks;
};

struct ImageTracks {
    int32_t discType = -1;
    bool closed = true;
    std::vector<ImageSession> sessions;
    int64_t totalBlocks() const;
    size_t trackCount() const;
};

// Reads the layout of image. Reports and answers false for an image without sessions or
// tracks, or with a track of an unknown kind or a negative length.
bool collectImageTracks(ISessionedDiscImage* image, CImageFileJob& job, ImageTracks& out);

// Receives one run of a track's blocks (count blocks of the track's user-data size, the
// first being block `first` of the track); false stops the pull.
using BlockRunConsumer =
    std::function<bool(const unsigned char* data, uint64_t count, uint64_t first)>;

// Pulls all blocks of track in runs, advancing job and asking its stop question before
// each run. False when the user stopped, the stream failed or gave fewer blocks than the
// track has (each reported, `path` naming the file being written), or consume refused.
bool pullTrackBlocks(const ImageTrack& track, CImageFileJob& job, const std::string& path,
                     const BlockRunConsumer& consume);

}  // namespace vorx::engine
