/*
 * Copies a disc by describing its recorded tracks as a disc image whose data are read from the
 * source drive on demand. The project keeps the source disc; building the image turns the disc's
 * track facts into sessions and tracks, each with a function that opens a stream over its blocks.
 * That stream reads runs of blocks into a cache under the drive's guard and reports the sector
 * where reading failed. No sector is read while the image is being built, so the source must stay
 * readable until the tracks have been consumed.
 */
#include "vorx/engine/CopyProject.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/SectorReading.h"
#include "vorx/DiscTypes.h"
#include "vorx/Drive.h"
#include "vorx/StreamBase.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/Drive.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"

namespace vorx::engine {
namespace {

constexpr int32_t kSectorTypeMode1 = 8;
constexpr int32_t kSectorTypeAudio = -3;
// Blocks read with one command at most.
constexpr int64_t kBlocksPerRead = 32;
constexpr int32_t kMessageReadError = -59;

// The blocks of one track of a disc in a drive, read when the stream is read.
class CDiscTrackStream final : public CStreamBase {
public:
    // Takes the same disc twice: disc holds the reference that keeps it alive, object is the plain
    // pointer used for access. The start is an address on the disc, whereas the cache counts
    // blocks from the start of the track.
    CDiscTrackStream(Ref<IInterface> disc, CEngineDisc* object, int64_t start, int64_t blocks,
                     uint32_t blockSize, int32_t sectorType, Ref<IManager> manager)
        : CStreamBase(static_cast<uint64_t>(blocks) * blockSize),
          disc_(std::move(disc)),
          object_(object),
          start_(start),
          blocks_(blocks),
          blockSize_(blockSize),
          sectorType_(sectorType),
          manager_(std::move(manager)) {}

private:
    // Copies from the cache piece by piece and fills it whenever the next byte lies outside. With
    // blocks of 2048, position 5000 is in block 2; if the cache starts there, the offset is 5000 -
    // 4096 = 904. A failed fill ends the read with the bytes copied so far.
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        uint32_t done = 0;
        while (done < length) {
            const uint64_t at = position() + done;
            const int64_t block = static_cast<int64_t>(at / blockSize_);
            if (block < cacheFirst_ || block >= cacheFirst_ + cacheCount_) {
                if (!fill(block)) {
                    return done;
                }
            }
            const uint64_t offset = at - static_cast<uint64_t>(cacheFirst_) * blockSize_;
            const auto n =
                static_cast<uint32_t>(std::min<uint64_t>(length - done, cache_.size() - offset));
            std::memcpy(out + done, cache_.data() + offset, n);
            done += n;
        }
        return done;
    }

    // Loads a run of at most 32 blocks beginning at block, which must lie inside the track so that
    // the count is at least 1. In a track of 100 blocks, block 96 loads only 4.
    bool fill(int64_t block) {
        const int64_t count = std::min(kBlocksPerRead, blocks_ - block);
        cache_.assign(static_cast<size_t>(count) * blockSize_, 0);
        CEngineDrive* drive = object_->drive();
        const int32_t type = object_->GetDiscType();
        // The type is used as an index into the context's media below, so a negative one has to be
        // ruled out first.
        bool ok = drive && type >= 0;
        // The block a failed read could not get past (the run's first until known).
        int64_t failed = start_ + block;
        if (ok) {
            // Held for the whole run, including the search for the damaged block, and released
            // before the message is reported.
            auto guard = drive->lock();
            DeviceContext* context = drive->context();
            ok = context != nullptr;
            // Reads blocks [first, first + blocks) into the cache at the offset.
            const auto read = [&](int64_t first, int64_t blocks, uint64_t offset, uint64_t& bytes) {
                SectorReadRequest request;
                request.startBlock = first;
                request.blockCount = blocks;
                request.sectorType = sectorType_;
                uint32_t sectorSize = 0;
                bytes = 0;
                // A read that delivers nothing counts as failed, or the loop below would never
                // end. Another sector size fails too, since every offset here is computed with
                // blockSize_.
                return readSectors(context->media[static_cast<size_t>(type)],
                                   cache_.data() + offset,
                                   static_cast<uint64_t>(blocks) * blockSize_, request, bytes,
                                   sectorSize) &&
                       bytes > 0 && sectorSize == blockSize_;
            };
            uint64_t done = 0;
            // One command may deliver less than was asked, so the loop goes on behind the blocks
            // already there. If the first of 32 blocks of 2048 bytes returns 20480 bytes, the next
            // read starts at block 10 and asks for 22.
            while (ok && done < cache_.size()) {
                const int64_t at = static_cast<int64_t>(done / blockSize_);
                uint64_t bytes = 0;
                ok = read(start_ + block + at, count - at, done, bytes);
                done += bytes;
            }
            if (!ok && context != nullptr) {
                // The run failed somewhere: block by block it shows which block is damaged.
                const int64_t end = start_ + block + count;
                // Starts at the first block not yet delivered. This pass serves only to name a
                // sector in the message; ok stays false and the run counts as failed.
                failed = start_ + block + static_cast<int64_t>(done / blockSize_);
                uint64_t bytes = 0;
                while (failed < end &&
                       read(failed, 1, static_cast<uint64_t>(failed - start_ - block) * blockSize_,
                            bytes)) {
                    ++failed;
                }
            }
        }
        if (!ok) {
            // The old contents were overwritten above, so the previous range must no longer match;
            // a count of 0 makes the next read fill again.
            cacheCount_ = 0;
            reportMessage(
                manager_.get(), kMessageReadError,
                u"Could not read from disc (sector " + utf16Of(std::to_string(failed)) + u").", {},
                failed);
            return false;
        }
        // Set only after the whole run has arrived, so the range always describes complete data.
        cacheFirst_ = block;
        cacheCount_ = count;
        return true;
    }

    Ref<IInterface> disc_;
    CEngineDisc* object_;
    int64_t start_;
    int64_t blocks_;
    uint32_t blockSize_;
    int32_t sectorType_;
    Ref<IManager> manager_;
    std::vector<uint8_t> cache_;
    int64_t cacheFirst_ = 0;
    int64_t cacheCount_ = 0;
};

}  // namespace

// Gives a stream with one reference, or none for an object that is not the engine's own disc or
// for a negative range. Audio is read in blocks of 2352 bytes, everything else in blocks of 2048,
// and nothing is read from the drive yet.
IReadStream* makeDiscReadStream(IInterface* disc, int64_t start, int64_t blocks, bool audio,
                                IManager* manager) {
    auto* object = dynamic_cast<CEngineDisc*>(disc);
    if (!object || start < 0 || blocks < 0) {
        return nullptr;
    }
    return new CDiscTrackStream(Ref<IInterface>::share(disc), object, start, blocks,
                                audio ? 2352 : 2048, audio ? kSectorTypeAudio : kSectorTypeMode1,
                                Ref<IManager>::share(manager));
}

CCopyProject_Impl::CCopyProject_Impl(IManager* manager, int32_t kind)
    : CEngineProject(manager, 1), kind_(kind) {}

CCopyProject_Impl* CCopyProject_Impl::create(IManager* manager, int32_t kind) {
    return manager ? new CCopyProject_Impl(manager, kind) : nullptr;
}

void* CCopyProject_Impl::ownView(int32_t id) {
    switch (id) {
        case kIdSourceDisc:
            return static_cast<ISourceDisc*>(this);
        case kIdCopySource:
            return static_cast<ICopySource*>(this);
        default:
            return nullptr;
    }
}

IInterface* CCopyProject_Impl::GetComponent(const char* name) {
    if (!name || std::strcmp(name, "Copy") != 0) {
        return nullptr;
    }
    AddRef();
    return static_cast<ISourceDisc*>(this);
}

// The medium must be the engine's own disc object, still have a drive, and hold at least one
// session without being empty.
bool CCopyProject_Impl::CanUseMedium(IInterface* medium) {
    auto* disc = dynamic_cast<CEngineDisc*>(medium);
    return disc && disc->drive() && disc->GetSessionCount() > 0 && !disc->IsEmpty();
}

IMediumRequirements* CCopyProject_Impl::GetRequirements() {
    return makeSourceDiscRequirements();
}

IInterface* CCopyProject_Impl::GetSourceMedium() {
    return Ref<IInterface>(source_).detach();
}

// The owning reference and the plain pointer must change together, as disc_ is valid only while
// source_ holds the disc. Null clears both; a refused medium leaves the earlier source in place.
bool CCopyProject_Impl::SetSourceMedium(IInterface* medium) {
    if (!medium) {
        source_.reset();
        disc_ = nullptr;
        return true;
    }
    if (!CanUseMedium(medium)) {
        reportMessage(manager_.get(), kMessageFailure, u"The disc holds nothing to copy.");
        return false;
    }
    source_ = Ref<IInterface>::share(medium);
    disc_ = dynamic_cast<CEngineDisc*>(medium);
    return true;
}

bool CCopyProject_Impl::hasAudio() {
    if (!disc_) {
        return false;
    }
    for (const auto& session : disc_->facts().tracks) {
        for (const DiscTrackFacts& track : session) {
            if (track.audio) {
                return true;
            }
        }
    }
    return false;
}

// True for a source with an audio track or with more than one session. The disc image receives the
// answer as its third constructor argument.
bool CCopyProject_Impl::IsModeA() {
    return disc_ && (hasAudio() || disc_->GetSessionCount() > 1);
}

// Each track counts with its own block size: 1000 audio and 1000 data blocks give 2352000 +
// 2048000 = 4400000 bytes.
int64_t CCopyProject_Impl::estimatedBytes() {
    if (!disc_) {
        return 0;
    }
    int64_t bytes = 0;
    for (const auto& session : disc_->facts().tracks) {
        for (const DiscTrackFacts& track : session) {
            bytes += track.length * (track.audio ? 2352 : 2048);
        }
    }
    return bytes;
}

// One audio track is enough to make the answer 2352 for the whole disc.
int32_t CCopyProject_Impl::blockBytes() {
    return hasAudio() ? 2352 : 2048;
}

bool CCopyProject_Impl::suitsDiscType(int32_t discType, bool) {
    if (!disc_) {
        return isDiscTypeWriteable(discType);
    }
    // A copy goes onto a medium of the source's family.
    return isDiscTypeWriteable(discType) &&
           discTypeCategory(discType) == discTypeCategory(disc_->GetDiscType());
}

ISessionedDiscImage* CCopyProject_Impl::CreateDiscImage(const DiscImageTarget& target) {
    if (!disc_) {
        reportMessage(manager_.get(), kMessageFailure, u"The project has no source disc.");
        return nullptr;
    }
    const DiscFacts& facts = disc_->facts();
    // A negative type in the target means that none was chosen, so the image takes the source's
    // type.
    const int32_t type = target.discType >= 0 ? target.discType : disc_->GetDiscType();
    auto image = Ref<CSessionedDiscImage_Impl>::adopt(
        new CSessionedDiscImage_Impl(type, true, IsModeA() ? 1 : 0));
    // The highest block address reached by a copied track, not a sum of lengths, so gaps between
    // tracks and sessions count as well.
    int64_t end = 0;
    for (size_t s = 0; s < facts.sessions.size() && s < facts.tracks.size(); ++s) {
        auto session = Ref<CDiscImageSession_Impl>::adopt(
            new CDiscImageSession_Impl(facts.sessions[s].start, false));
        // The end of the session's last track so far: the blocks between it and the next
        // track's start are that track's pregap, so every track keeps its place on the disc.
        int64_t previousEnd = -1;
        for (const DiscTrackFacts& track : facts.tracks[s]) {
            // A skipped track does not move previousEnd, so its blocks fall into the next track's
            // pregap. If one track ends at 10000 and a blank one fills the space up to 12000, the
            // following track gets a pregap of 2000.
            if (!track.valid || track.blank || track.length <= 0) {
                continue;
            }
            DiscTrackInfo info;
            info.kind = track.audio ? kTrackAudio : kTrackMode1;
            info.control = track.audio ? 0 : 4;
            info.blocks = track.length;
            // The first copied track of a session has no predecessor to measure from: audio at
            // block 0 gets the two-second pause of 150 frames, any other start gets 0. Overlapping
            // positions are held at 0 rather than going negative.
            info.pregap =
                previousEnd < 0
                    ? ((track.audio && track.start == 0) ? 150 : 0)
                    : static_cast<int32_t>(std::max<int64_t>(0, track.start - previousEnd));
            previousEnd = track.start + track.length;
            // Copied into locals because the function below captures by value; naming the members
            // there would capture the project's pointer instead. The references keep disc and
            // manager alive even if the project is released or gets another source.
            Ref<IInterface> disc = source_;
            Ref<IManager> manager = manager_;
            const int64_t start = track.start;
            const int64_t blocks = track.length;
            const bool audio = track.audio;
            session->addTrack(
                Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(info, [=]() -> IReadStream* {
                    // Every opening makes a new stream with its own position and cache.
                    return makeDiscReadStream(disc.get(), start, blocks, audio, manager.get());
                })));
            end = std::max(end, track.start + track.length);
        }
        // A session whose tracks were all skipped is left out, and an image without any session is
        // refused below.
        if (session->GetTrackCount() > 0) {
            image->addSession(session);
        }
    }
    if (image->GetSessionCount() == 0) {
        reportMessage(manager_.get(), kMessageFailure, u"The disc holds no recorded track.");
        return nullptr;
    }
    if (target.capacityBlocks > 0 && end > target.capacityBlocks) {
        reportMessage(manager_.get(), kMessageCapacityExceeded,
                      u"The copy needs " + utf16Of(std::to_string(end)) +
                          u" blocks, the target holds " +
                          utf16Of(std::to_string(target.capacityBlocks)) + u".");
        return nullptr;
    }
    return image.detach();
}

}  // namespace vorx::engine
