/*
 * Turns a list of movie files into a disc image of one session. buildVideoCDImage first checks the
 * count, the target and each file, then computes the layout from the pack counts, and after it the
 * scan points and the file-system volume, since these depend on where the movies lie. Last come
 * the tracks, the volume's first and then the movies in list order. Movie data is not held here:
 * each track gets a function that opens its stream when called.
 */
#include "vorx/engine/VideoCDImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "vorx/engine/MovieTrackStream.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "vorx/engine/VideoCDInfoFiles.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/engine/VideoCDScanPoints.h"
#include "vorx/engine/VideoCDVolume.h"

namespace vorx::engine {
namespace {

constexpr int32_t kXaSectors = 13;
constexpr int32_t kMessageTooManyTracks = -28;

std::u16string number(int64_t value) {
    return utf16Of(std::to_string(value));
}

// Whether the file at path is a run of whole 2324-byte packs starting with a pack header;
// its size into bytes. The packs inside are checked as the track is read.
bool isPackedMovie(const std::string& path, int64_t& bytes) {
    // bytes is already set when the size or header test fails, so callers may use it only after
    // true. A size of 6972 passes as three packs, 7000 does not.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    bytes = st.st_size;
    if (bytes <= 0 || bytes % kVideoCDPackBytes != 0) {
        return false;
    }
    // A failed fopen leaves the pointer null, for which unique_ptr does not call fclose.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    unsigned char start[4] = {};
    return file && std::fread(start, 1, 4, file.get()) == 4 && start[0] == 0 && start[1] == 0 &&
           start[2] == 1 && start[3] == 0xBA;
}

DiscTrackInfo mode2Track(int32_t pregap, int64_t blocks) {
    DiscTrackInfo info;
    info.kind = kTrackMode2;
    info.dataMode = kXaSectors;
    info.control = 4;
    info.pregap = pregap;
    info.blocks = blocks;
    return info;
}

}  // namespace

int64_t videoCDInfoFileBytes(VideoCDStandard standard, double seconds) {
    // INFO, ENTRIES and the list of offsets; a super video CD's track table and search file
    // (a point every half second) besides.
    const int64_t bytes = (2 + kVideoCDLotBlocks) * 2048;
    if (standard != VideoCDStandard::kSuperVideoCD) {
        return bytes;
    }
    // Ten seconds give 21 points; a negative length counts as zero and still leaves one.
    const auto points = static_cast<int64_t>(std::max(0.0, seconds) * 2) + 1;
    return bytes + 2048 + kSearchHeaderBytes + kSearchPointBytes * points;
}

ISessionedDiscImage* buildVideoCDImage(IManager* manager, VideoCDStandard standard,
                                       const std::u16string& title,
                                       const std::vector<VideoCDMovie>& movies,
                                       const DiscImageTarget& target) {
    if (movies.empty()) {
        reportMessage(manager, kMessageFailure, u"The video CD has no movies.");
        return nullptr;
    }
    if (movies.size() > static_cast<size_t>(kVideoCDMaximumMovies)) {
        reportMessage(manager, kMessageTooManyTracks,
                      u"A video CD holds at most 98 movies; the project has " +
                          number(static_cast<int64_t>(movies.size())) + u".");
        return nullptr;
    }
    // The layout counts from block 0 and the scan points and entries are absolute addresses, so
    // the image cannot simply be moved behind existing data.
    if (target.startBlock > 0) {
        reportMessage(manager, kMessageFailure,
                      u"A video CD is written onto an empty disc from its start.");
        return nullptr;
    }
    // Both lists run parallel to movies: index i means the same movie here and later in
    // layout.movies.
    std::vector<int64_t> packs;
    std::vector<VideoCDTrackFacts> facts;
    for (const VideoCDMovie& movie : movies) {
        int64_t bytes = 0;
        if (!isPackedMovie(movie.path, bytes)) {
            reportMessage(manager, kMessageFileError,
                          u"The movie is no MPEG program stream of 2324-byte packs, as a video CD "
                          u"needs; encode it for the video CD or super video CD standard.",
                          utf16Of(movie.path));
            return nullptr;
        }
        packs.push_back(bytes / kVideoCDPackBytes);
        facts.push_back({movie.seconds, movie.pal});
    }
    const VideoCDLayout layout = layoutVideoCD(packs);
    // A capacity of zero or less skips this test. The total includes the 150 blocks of the lead-in
    // pregap.
    if (target.capacityBlocks > 0 && layout.totalBlocks() > target.capacityBlocks) {
        reportMessage(manager, kMessageCapacityExceeded,
                      u"The video CD needs " + number(layout.totalBlocks()) +
                          u" sectors, the target holds " + number(target.capacityBlocks) + u".");
        return nullptr;
    }
    std::string error;
    std::vector<int64_t> scanPoints;
    // Only a super video CD gets scan points; otherwise the volume is built with an empty list.
    if (standard == VideoCDStandard::kSuperVideoCD) {
        std::vector<MovieScan> scans;
        for (size_t i = 0; i < movies.size(); ++i) {
            scans.push_back({movies[i].path, layout.movies[i].firstPack, movies[i].seconds});
        }
        if (!scanPointsOf(scans, scanPoints, error)) {
            reportMessage(manager, kMessageFileError, utf16Of(error));
            return nullptr;
        }
    }
    auto volume = Ref<IReadStream>::adopt(
        buildVideoCDVolume(manager, standard, title, layout, facts, scanPoints, error));
    if (!volume) {
        reportMessage(manager, kMessageFailure, u"The video CD's file system: " + utf16Of(error));
        return nullptr;
    }
    auto image = Ref<CSessionedDiscImage_Impl>::adopt(
        new CSessionedDiscImage_Impl(target.discType, true, 1));
    auto session = Ref<CDiscImageSession_Impl>::adopt(new CDiscImageSession_Impl(0, false));
    session->addTrack(Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(
        mode2Track(static_cast<int32_t>(kVideoCDLeadInPregap), layout.isoBlocks),
        [volume]() -> IReadStream* {
            // The one volume is shared by all calls, so each starts it from the beginning again,
            // which also moves a stream handed out earlier. detach gives the caller a reference of
            // its own.
            return volume->Rewind() ? Ref<IReadStream>(volume).detach() : nullptr;
        })));
    for (size_t i = 0; i < movies.size(); ++i) {
        // The function outlives this loop and may outlive the caller's movies, so it holds copies
        // of the path and count and its own reference to the manager.
        const std::string path = movies[i].path;
        const int64_t count = packs[i];
        const Ref<IManager> owner = Ref<IManager>::share(manager);
        // The track is 30 blocks longer than count, because the layout adds margins that are not
        // in the file.
        session->addTrack(Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(
            mode2Track(kVideoCDMoviePregap, layout.movies[i].blocks),
            [owner, path, count]() -> IReadStream* {
                auto movie = Ref<IReadStream>::adopt(
                    openSourceStream(owner.get(), fileLocatorOf(path),
                                     static_cast<uint64_t>(count) * kVideoCDPackBytes));
                return movie ? new CMovieTrackStream(owner.get(), movie.get(), count, path)
                             : nullptr;
            })));
    }
    image->addSession(session);
    return image.detach();
}

}  // namespace vorx::engine
