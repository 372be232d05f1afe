/*
 * Finds the sectors at which each movie can be entered and packs them into the search file.
 * scanMovie reads a movie once, noting the time and disc sector of its group starts, then walks a
 * regular time grid and adds one sector per step. scanPointsOf joins the movies' points in the
 * order given, and makeSuperVideoCDSearch encodes such a list.
 */
#include "vorx/engine/VideoCDScanPoints.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "vorx/engine/VideoCDLayout.h"
#include "vorx/video/MpegPack.h"

namespace vorx::engine {
namespace {

constexpr int64_t kClockHz = 90000;
constexpr int64_t kHalfSecond = kClockHz / 2;

// The scan points of one movie appended to points.
bool scanMovie(const MovieScan& movie, std::vector<int64_t>& points, std::string& error) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(movie.path.c_str(), "rb"),
                                                     &std::fclose);
    if (!file) {
        error = "cannot open " + movie.path;
        return false;
    }
    // The group starts as (time from the first pack, sector), in stream order.
    std::vector<std::pair<int64_t, int64_t>> starts;
    uint8_t pack[kVideoCDPackBytes];
    int64_t index = 0;
    int64_t firstClock = -1;
    int64_t firstShown = -1;
    int64_t span = 0;
    // A short read ends the loop at the end of the file or on an error; ferror below tells them
    // apart, and an incomplete last pack is ignored.
    while (std::fread(pack, 1, sizeof pack, file.get()) == sizeof pack) {
        const int64_t clock = video::mpegPackClock(pack, sizeof pack);
        if (clock >= 0 && firstClock < 0) {
            firstClock = clock;
        }
        // A pack without a clock takes the latest time reached so far.
        const int64_t time = clock >= 0 ? clock - firstClock : span;
        span = std::max(span, time);
        // A start is at the time its picture is shown, from the first picture's; the pack's
        // clock stands in for a packet without a time stamp.
        const int64_t shown = video::mpegPackVideoTime(pack, sizeof pack);
        if (shown >= 0 && firstShown < 0) {
            firstShown = shown;
        }
        if (video::mpegPackStartsGroup(pack, sizeof pack)) {
            starts.emplace_back(shown >= 0 ? shown - firstShown : time, movie.firstPack + index);
        }
        ++index;
    }
    if (std::ferror(file.get())) {
        error = "cannot read " + movie.path;
        return false;
    }
    const int64_t step = kHalfSecond * kScanIntervalHalfSeconds;
    size_t next = 0;
    int64_t sector = movie.firstPack;
    // Without a known length the grid runs up to and including the latest pack time, hence the +
    // 1.
    const int64_t end =
        movie.seconds > 0 ? static_cast<int64_t>(movie.seconds * kClockHz) : span + 1;
    // Each point is the last group start reached by time t, or the movie's first pack while there
    // is none. With a step of 45000 and starts at 0 and 60000, the points at 0 and 45000 name the
    // first start and 90000 the second. The lower bound of 1 yields a point even when the length
    // rounds down to 0.
    for (int64_t t = 0; t < std::max<int64_t>(end, 1); t += step) {
        while (next < starts.size() && starts[next].first <= t) {
            sector = starts[next++].second;
        }
        points.push_back(sector);
    }
    return true;
}

}  // namespace

// After a failure points may cover only some of the movies, so it must not be used.
bool scanPointsOf(const std::vector<MovieScan>& movies, std::vector<int64_t>& points,
                  std::string& error) {
    points.clear();
    for (const MovieScan& movie : movies) {
        if (!scanMovie(movie, points, error)) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> makeSuperVideoCDSearch(const std::vector<int64_t>& points) {
    // The count is stored in two bytes, high byte first, so points past 65535 are dropped.
    const size_t count = std::min<size_t>(points.size(), 0xFFFF);
    std::vector<uint8_t> search(static_cast<size_t>(kSearchHeaderBytes) + 3 * count, 0);
    uint8_t* d = search.data();
    std::memcpy(d, "SEARCHSV", 8);
    d[8] = 1;
    d[10] = static_cast<uint8_t>(count >> 8);
    d[11] = static_cast<uint8_t>(count);
    d[12] = kScanIntervalHalfSeconds;
    for (size_t i = 0; i < count; ++i) {
        writeBcdTime(d + kSearchHeaderBytes + 3 * i, points[i]);
    }
    return search;
}

}  // namespace vorx::engine
