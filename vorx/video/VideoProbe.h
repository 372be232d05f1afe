#pragma once
// Measures a video file: its container, its first video and first audio stream, as FFmpeg's
// demuxer sees them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorx::video {

// What a file holds. Codec and container names are FFmpeg's ("mpeg1video", "mp2", "mpeg");
// an empty codec name means the file has no such stream. Rates in bit/s.
struct SVideoFacts {
    std::string container;
    int64_t fileSize = 0;
    double duration = 0;
    std::string videoCodec;
    int32_t width = 0;
    int32_t height = 0;
    double frameRate = 0;
    // Display width over height (the pixels' own aspect taken into account); 0 when unknown.
    double aspectRatio = 0;
    // The stream's bit rate, else its maximum from the coded picture buffer's properties.
    int64_t videoBitRate = 0;
    std::string audioCodec;
    int64_t audioBitRate = 0;
    int32_t audioSampleRate = 0;
    int32_t audioChannels = 0;
};

// Reads path's headers and enough of its streams to know their properties. stop is asked while
// the file is read; a yes ends the run. None when the file cannot be opened or read as a media
// file, or when the run was stopped.
std::optional<SVideoFacts> probeVideoFile(const std::string& path,
                                          const std::function<bool()>& stop = {});

}  // namespace vorx::video
