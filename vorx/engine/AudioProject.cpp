/*
 * Keeps an ordered list of audio tracks and turns it into a disc image of one session. A track is
 * either a ready stream of CD audio or a file object whose sound is opened only when it is needed,
 * and most methods branch on which of the two it is. An inner data project holds the files of a
 * mixed-mode disc; once it has any, its track goes before the audio. Sizes are counted in CD
 * frames, both for the estimate and for the capacity check that ends the building of the image.
 */
#include "vorx/engine/AudioProject.h"

#include <string>

#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioTrack.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "vorx/engine/TrackSound.h"

namespace vorx::engine {
namespace {

constexpr int32_t kMessageTrackPadded = 53;
constexpr int32_t kMessageTooManyTracks = -28;
// The data part of a mixed-mode disc goes onto a CD (CD-R).
constexpr int32_t kCdRecordable = 1;

std::u16string number(int64_t value) {
    return utf16Of(std::to_string(value));
}

}  // namespace

CAudioProject_Impl::CAudioProject_Impl(IManager* manager)
    : CEngineProject(manager, 1),
      data_(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager))) {}

CAudioProject_Impl* CAudioProject_Impl::create(IManager* manager) {
    return manager ? new CAudioProject_Impl(manager) : nullptr;
}

// The data component belongs to the inner project, so a reference obtained through this id counts
// on that object and not on this one.
bool CAudioProject_Impl::QueryInterface(int32_t id, void** out) {
    if (id == kIdDataComponent) {
        return data_->QueryInterface(id, out);
    }
    return CEngineProject::QueryInterface(id, out);
}

void* CAudioProject_Impl::ownView(int32_t id) {
    return id == kIdAudioComponent ? static_cast<IAudioComponent*>(this) : nullptr;
}

IInterface* CAudioProject_Impl::GetComponent(const char* name) {
    const std::string key = name ? name : "";
    if (key == "Audio") {
        AddRef();
        return static_cast<IAudioComponent*>(this);
    }
    if (key == "Data") {
        return data_->GetDataComponent();
    }
    return nullptr;
}

// Returns the new track's index, or -1 when it is refused. The project takes its own reference to
// source, and the limit is tested before the list changes, so a hundredth track leaves it as it
// was.
int32_t CAudioProject_Impl::AddTrack(IReadStream* source, int32_t pregapBlocks) {
    if (!source || pregapBlocks < 0) {
        return -1;
    }
    if (GetTrackCount() >= kMaximumTracks) {
        reportMessage(manager_.get(), kMessageTooManyTracks, {});
        return -1;
    }
    tracks_.push_back({Ref<IReadStream>::share(source), pregapBlocks});
    return GetTrackCount() - 1;
}

// A file track gets its sound opened by this call, while a stream track hands out the very stream
// that was added, with one more reference. Callers of the latter therefore share its read position
// with the disc image.
IReadStream* CAudioProject_Impl::GetTrackSource(int32_t index) {
    if (index < 0 || index >= GetTrackCount()) {
        return nullptr;
    }
    Track& track = tracks_[static_cast<size_t>(index)];
    if (track.file) {
        return openTrackSound(manager_.get(), *track.file);
    }
    return Ref<IReadStream>(track.source).detach();
}

IAudioTrack* CAudioProject_Impl::InsertTrack(int32_t position, IInterface* url) {
    // A compilation may hold more tracks for a while than a disc takes (its page refuses to go
    // on with them); the disc image refuses them.
    if (position < -1 || position > GetTrackCount()) {
        return nullptr;
    }
    // The file object is made before the list is touched, so a url that gives no track changes
    // nothing. The list copies the reference, and detach passes the other one to the caller.
    auto file = Ref<CAudioTrack_Impl>::adopt(CAudioTrack_Impl::create(url));
    if (!file) {
        return nullptr;
    }
    const auto at = position < 0 ? tracks_.end() : tracks_.begin() + position;
    tracks_.insert(at, Track{{}, 0, file});
    return file.detach();
}

IAudioTrack* CAudioProject_Impl::GetTrack(int32_t index) {
    if (index < 0 || index >= GetTrackCount() || !tracks_[static_cast<size_t>(index)].file) {
        return nullptr;
    }
    return Ref<CAudioTrack_Impl>(tracks_[static_cast<size_t>(index)].file).detach();
}

// Stream tracks are left out, so a place in the enumeration can differ from the track index: with
// a stream at 0 and a file at 1, the file comes first.
IEnum* CAudioProject_Impl::EnumTracks() {
    std::vector<Ref<IInterface>> items;
    for (const Track& track : tracks_) {
        if (track.file) {
            items.push_back(Ref<IInterface>::share(static_cast<IAudioTrack*>(track.file.get())));
        }
    }
    return makeInterfaceEnum(std::move(items));
}

// A file track stores the pause after it, so the pause is looked up at the predecessor and wins
// over the track's own value. With a file at 0 whose pause is 150, track 1 gets 150 even if it was
// added with pregap 0.
int32_t CAudioProject_Impl::pregapOf(size_t index) const {
    if (index > 0 && tracks_[index - 1].file) {
        return tracks_[index - 1].file->pauseFrames();
    }
    return tracks_[index].pregap;
}

// The playing time is cut to whole samples before the factor 4, the bytes of one stereo sample, so
// the result never splits a sample. For 2.5 seconds that is 110250 samples or 441000 bytes, which
// framesOfBytes rounds up from 187.5 to 188 frames.
uint64_t CAudioProject_Impl::bytesOf(const Track& track) const {
    if (track.file) {
        return static_cast<uint64_t>(std::max(0.0, track.file->GetDuration()) * 44100.0) * 4;
    }
    return track.source->GetSize();
}

bool CAudioProject_Impl::RemoveTrack(int32_t index) {
    if (index < 0 || index >= GetTrackCount()) {
        return false;
    }
    tracks_.erase(tracks_.begin() + index);
    return true;
}

// The target is the index the track has afterwards, because the insertion follows the removal:
// moving 0 to 2 in A, B, C gives B, C, A. Pauses stored in file tracks travel with them and so
// affect new neighbours.
bool CAudioProject_Impl::MoveTrack(int32_t from, int32_t to) {
    if (from < 0 || from >= GetTrackCount() || to < 0 || to >= GetTrackCount()) {
        return false;
    }
    Track moved = std::move(tracks_[static_cast<size_t>(from)]);
    tracks_.erase(tracks_.begin() + from);
    tracks_.insert(tracks_.begin() + to, std::move(moved));
    return true;
}

// Applies the same minimum lengths as the disc image. A single two-second file track without data
// counts 150 frames of pregap and 300 instead of its 150 frames of sound, so 450 frames or 1058400
// bytes. Data bytes are rounded up to blocks of 2048, but each block then counts as a full
// 2352-byte frame.
int64_t CAudioProject_Impl::estimatedBytes() {
    int64_t frames = data_->root()->GetChildCount() > 0
                         ? (data_->estimateSize(kCdRecordable) + 2047) / 2048 + kFirstPregapFrames
                         : 0;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const int32_t pregap = i == 0 ? std::max(pregapOf(i), kFirstPregapFrames) : pregapOf(i);
        frames += pregap + std::max(framesOfBytes(bytesOf(tracks_[i])), kMinimumTrackFrames);
    }
    return frames * kAudioFrameBytes;
}

bool CAudioProject_Impl::suitsDiscType(int32_t discType, bool) {
    return discTypeCategory(discType) == 0 && isDiscTypeWriteable(discType);
}

ISessionedDiscImage* CAudioProject_Impl::CreateDiscImage(const DiscImageTarget& target) {
    if (tracks_.empty()) {
        reportMessage(manager_.get(), kMessageFailure, u"The audio project has no tracks.");
        return nullptr;
    }
    if (GetTrackCount() > kMaximumTracks) {
        reportMessage(manager_.get(), kMessageTooManyTracks, {});
        return nullptr;
    }
    const bool closed = target.closeDisc || GetValue() == 1;
    auto image = Ref<CSessionedDiscImage_Impl>::adopt(
        new CSessionedDiscImage_Impl(target.discType, closed, writeMode_ == 0 ? 1 : 0));
    auto session =
        Ref<CDiscImageSession_Impl>::adopt(new CDiscImageSession_Impl(target.startBlock, false));
    // Frames used so far, pregaps of the audio tracks included. It is compared with the capacity
    // at the end.
    int64_t blocks = 0;

    // A mixed-mode disc: the data track comes first.
    if (data_->root()->GetChildCount() > 0) {
        DiscImageTarget dataTarget = target;
        // Zero means no limit in the check below; data and audio are measured there together,
        // against the real capacity.
        dataTarget.capacityBlocks = 0;
        auto dataImage = Ref<ISessionedDiscImage>::adopt(data_->CreateDiscImage(dataTarget));
        auto dataSession = dataImage ? Ref<IDiscImageSession>::adopt(
                                           dataImage->GetSession(dataImage->GetSessionCount() - 1))
                                     : Ref<IDiscImageSession>();
        auto dataTrack = dataSession ? Ref<IDiscImageTrack>::adopt(dataSession->GetTrack(0))
                                     : Ref<IDiscImageTrack>();
        if (!dataTrack) {
            return nullptr;
        }
        session->addTrack(dataTrack);
        blocks += dataTrack->GetInfo().blocks;
    }
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const Track& track = tracks_[i];
        Ref<IReadStream> source = track.source;
        if (track.file) {
            source = Ref<IReadStream>::adopt(openTrackSound(manager_.get(), *track.file));
            if (!source) {
                return nullptr;
            }
        }
        DiscTrackInfo info;
        info.kind = kTrackAudio;
        info.control = 0;
        // The first track, and an audio track after the data track, start after two seconds.
        info.pregap = (blocks == 0 || (i == 0 && session->GetTrackCount() > 0))
                          ? std::max(pregapOf(i), kFirstPregapFrames)
                          : pregapOf(i);
        // A last partial frame counts as a whole one: 100000 bytes give 43 frames, which the
        // minimum then raises to 300. The message counts tracks from 1.
        info.blocks = framesOfBytes(source->GetSize());
        if (info.blocks < kMinimumTrackFrames) {
            reportMessage(manager_.get(), kMessageTrackPadded,
                          u"Track " + number(static_cast<int64_t>(i) + 1) + u": " +
                              number(info.blocks) + u" frames, extended to " +
                              number(kMinimumTrackFrames) + u".");
            info.blocks = kMinimumTrackFrames;
        }
        blocks += info.pregap + info.blocks;
        // The function holds its own reference to the source, so the sound outlives a later change
        // to the track list. Each call rewinds and returns the same stream, so two readers of one
        // track would move each other's position.
        session->addTrack(
            Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(info, [source]() -> IReadStream* {
                return source->Rewind() ? Ref<IReadStream>(source).detach() : nullptr;
            })));
    }
    // The blocks are added after startBlock: with a start of 1000 and 5000 frames, a capacity of
    // 5999 is refused and 6000 is accepted.
    if (target.capacityBlocks > 0 && target.startBlock + blocks > target.capacityBlocks) {
        reportMessage(manager_.get(), kMessageCapacityExceeded,
                      u"The tracks need " + number(blocks) + u" frames, the target holds " +
                          number(target.capacityBlocks - target.startBlock) + u".");
        return nullptr;
    }
    image->addSession(session);
    return image.detach();
}

}  // namespace vorx::engine
