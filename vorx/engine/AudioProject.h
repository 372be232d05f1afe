#pragma once
// The audio project: tracks of engine sound streams with their pauses, written disc at once or
// track at once; with files in its data component it becomes a mixed-mode disc (the data
// track first, the audio tracks after it).

#include <cstdint>
#include <vector>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineProject.h"
#include "vorx/engine/ProjectAudioTrack.h"

namespace vorx::engine {

// One object behind the project's views: the project (53) with its disc images, finalize
// setting and policy (vorx/engine/EngineProject.h), its tracks (66, component "Audio") and its
// data component (59, component "Data", from its inner data project). One thread at a time
// changes it.
class CAudioProject_Impl final : public CEngineProject<IProject>, public IAudioComponent {
public:
    // One reference for the caller; none without a manager.
    static CAudioProject_Impl* create(IManager* manager);

    // One count for every view; the data component is the inner project's.
    int32_t AddRef() override { return CEngineProject::AddRef(); }
    int32_t Release() override { return CEngineProject::Release(); }
    bool QueryInterface(int32_t id, void** out) override;

    // IProject
    IInterface* GetComponent(const char* name) override;
    int32_t GetProjectKind() override { return kProjectAudio; }

    // IAudioComponent
    int32_t AddTrack(IReadStream* source, int32_t pregapBlocks) override;
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    IReadStream* GetTrackSource(int32_t index) override;
    bool RemoveTrack(int32_t index) override;
    void SetWriteMode(int32_t mode) override { writeMode_ = mode == 1 ? 1 : 0; }
    int32_t GetWriteMode() override { return writeMode_; }
    IAudioTrack* InsertTrack(int32_t position, IInterface* url) override;
    IAudioTrack* GetTrack(int32_t index) override;
    IEnum* EnumTracks() override;
    bool MoveTrack(int32_t from, int32_t to) override;

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // A disc written at once is always finalized.
    bool IsRequiredByProgram() override { return writeMode_ == 0; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override { return 2352; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }

private:
    explicit CAudioProject_Impl(IManager* manager);
    ~CAudioProject_Impl() override = default;
    void* ownView(int32_t id) override;

    // A track added as a stream of CD audio, or made from a file (its sound opened when the
    // disc image is made; the pause after it is the next track's pregap).
    struct Track {
        Ref<IReadStream> source;
        int32_t pregap = 0;
        Ref<CAudioTrack_Impl> file;
    };
    // The pregap of track index: the pause of a file track before it, else its own.
    int32_t pregapOf(size_t index) const;
    // The bytes of a track's sound; for a file track its playing time as CD audio.
    uint64_t bytesOf(const Track& track) const;

    Ref<CDataProject_Impl> data_;
    std::vector<Track> tracks_;
    int32_t writeMode_ = 0;
};

}  // namespace vorx::engine
