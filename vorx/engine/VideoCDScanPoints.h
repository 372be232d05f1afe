#pragma once
// The search file of a super video CD: scan points every half second of each movie, each the
// sector of the last pack at or before that time that starts a sequence or a group of
// pictures, so that a player can jump into the movie there. Times are the pictures'
// presentation times from the movie's first picture (the packs' clock where a packet has
// none).

#include <cstdint>
#include <string>
#include <vector>

namespace vorx::engine {

struct MovieScan {
    // The MPEG program stream (local path, UTF-8) and the disc sector of its first pack.
    std::string path;
    int64_t firstPack = 0;
    // The movie's playing time in seconds: the points stop before it; 0 or below: at the last
    // pack's clock.
    double seconds = 0;
};

// The time between two scan points, in half seconds.
inline constexpr int kScanIntervalHalfSeconds = 1;
// Where the search file lies and the bytes of its header and of each point.
inline constexpr int64_t kSuperVideoCDSearchSector = 185;
inline constexpr int64_t kSearchHeaderBytes = 13;
inline constexpr int64_t kSearchPointBytes = 3;

// The scan points of movies in disc order; false with error when a movie cannot be read.
bool scanPointsOf(const std::vector<MovieScan>& movies, std::vector<int64_t>& points,
                  std::string& error);

// SEARCH.DAT of the points.
std::vector<uint8_t> makeSuperVideoCDSearch(const std::vector<int64_t>& points);

}  // namespace vorx::engine
