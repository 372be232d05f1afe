/*
 * Turns a disc image into plain session and track records, then streams a track's blocks to a file
 * writer. collectImageTracks has to run first: it numbers the tracks, works out their addresses
 * and refuses unknown kinds and negative lengths, and pullTrackBlocks relies on that when it
 * divides by the block size and casts the length to unsigned. pullTrackBlocks hands run after run
 * to the caller's consumer, while the shared job supplies the stop question, the progress count
 * and the failure reports.
 */
#include "vorx/engine/ImageFileTracks.h"

#include <algorithm>
#include <vector>

#include "vorx/engine/ImageFileDiscImage.h"

namespace vorx::engine {
namespace {

// Bytes pulled per run: large enough that the file system sees long writes, small enough
// that a stop is honoured quickly.
constexpr uint64_t kRunBytes = 512u << 10;
// Pregap of a disc's first track that lies before address 0.
constexpr int32_t kLeadInPregap = 150;

}  // namespace

int64_t ImageTracks::totalBlocks() const {
    int64_t total = 0;
    for (const ImageSession& s : sessions) {
        for (const ImageTrack& t : s.tracks) {
            total += t.info.blocks;
        }
    }
    return total;
}

size_t ImageTracks::trackCount() const {
    size_t count = 0;
    for (const ImageSession& s : sessions) {
        count += s.tracks.size();
    }
    return count;
}

bool collectImageTracks(ISessionedDiscImage* image, CImageFileJob& job, ImageTracks& out) {
    out = ImageTracks{};
    if (!image) {
        return job.fail(kMessageUnknownTrackType, std::string(), "no disc image");
    }
    out.discType = image->GetDiscType();
    out.closed = image->IsClosed();
    // Counts across all sessions, so numbering goes on from one session to the next; a track the
    // image does not hand out takes no number.
    int32_t number = 0;
    for (int32_t s = 0; s < image->GetSessionCount(); ++s) {
        const auto session = Ref<IDiscImageSession>::adopt(image->GetSession(s));
        if (!session) {
            continue;
        }
        ImageSession entry;
        entry.startBlock = session->GetStartBlock();
        entry.recorded = session->IsRecorded();
        int64_t address = entry.startBlock;
        for (int32_t t = 0; t < session->GetTrackCount(); ++t) {
            ImageTrack track;
            track.track = Ref<IDiscImageTrack>::adopt(session->GetTrack(t));
            if (!track.track) {
                continue;
            }
            track.info = track.track->GetInfo();
            if (userBlockSize(track.info.kind) == 0 || track.info.blocks < 0 ||
                track.info.pregap < 0) {
                // The message uses number + 1 because this track has not been counted yet. The
                // sessions collected before it stay in out, so out is only meaningful after a true
                // result.
                return job.fail(kMessageUnknownTrackType, std::string(),
                                "track " + std::to_string(number + 1) + " has kind " +
                                    std::to_string(track.info.kind));
            }
            // For the disc's first track only the pregap beyond 150 blocks moves the address: a
            // pregap of 150 gives address 0, one of 182 gives 32. Any other track adds its whole
            // pregap, so one with 150 that follows a track ending at 1000 starts at 1150.
            const bool discStart = number == 0 && entry.startBlock == 0;
            address +=
                discStart ? std::max(0, track.info.pregap - kLeadInPregap) : track.info.pregap;
            track.number = ++number;
            // This is the image's own index; skipped sessions count in it, so it can differ from
            // the position in out.sessions.
            track.session = s;
            track.firstAddress = address;
            address += track.info.blocks;
            entry.tracks.push_back(std::move(track));
        }
        out.sessions.push_back(std::move(entry));
    }
    if (number == 0) {
        return job.fail(kMessageUnknownTrackType, std::string(), "the disc image has no tracks");
    }
    return true;
}

bool pullTrackBlocks(const ImageTrack& track, CImageFileJob& job, const std::string& path,
                     const BlockRunConsumer& consume) {
    const uint64_t blocks = static_cast<uint64_t>(track.info.blocks);
    if (blocks == 0) {
        return true;
    }
    const auto stream = Ref<IBlockReadStream>::adopt(track.track->CreateStream());
    const uint32_t size = userBlockSize(track.info.kind);
    if (!stream) {
        return job.fail(kMessageTrackLengthMismatch, path,
                        "track " + std::to_string(track.number) + " gives no data");
    }
    // The buffer and the count of blocks got are both computed from size, so a stream with other
    // blocks must be refused before the first read.
    if (stream->GetBlockSize() != size) {
        return job.fail(kMessageIllegalDataType, path,
                        "track " + std::to_string(track.number) + " has blocks of " +
                            std::to_string(stream->GetBlockSize()) + " bytes");
    }
    // With 2048-byte blocks a run is 524288 / 2048 = 256 blocks; the lower bound of 1 keeps the
    // loop moving for blocks larger than a run.
    const uint64_t perRun = std::max<uint64_t>(1, kRunBytes / size);
    std::vector<unsigned char> buffer(std::min(perRun, blocks) * size);
    uint64_t done = 0;
    while (done < blocks) {
        if (job.stopRequested()) {
            return false;
        }
        const uint64_t want = std::min(perRun, blocks - done);
        const uint64_t bytes = stream->Read(buffer.data(), want);
        const uint64_t got = bytes / size;
        // Read takes a count of blocks but answers in bytes. A short run of whole blocks is
        // accepted and the loop asks for the rest; nothing at all, or a broken block, ends the
        // pull as a failure.
        if (got == 0 || bytes % size != 0) {
            return job.fail(kMessageTrackLengthMismatch, path,
                            "track " + std::to_string(track.number) + " ended after " +
                                std::to_string(done + got) + " of " + std::to_string(blocks) +
                                " blocks");
        }
        // No report is made here, so a consumer that refuses has to report its own reason.
        // Progress advances only for blocks it accepted.
        if (!consume(buffer.data(), got, done)) {
            return false;
        }
        done += got;
        job.advance(static_cast<int64_t>(got));
    }
    return true;
}

}  // namespace vorx::engine
