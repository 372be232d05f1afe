#pragma once
// The audio project: tracks of engine sound streams with their pauses, written disc at once or
// track at once; with files in its data component it becomes a mixed-mode disc (the data
// track first, the audio tracks after it).

#include <atomic>
#include <cstdint>
#include <vector>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectImageFacts.h"

namespace vorx::engine {

// One object behind the project's views: the project (53), its tracks (20326, component
// "Audio"), its data component (59, component "Data", from its inner data project), its disc
// images (20302) and its finalize setting and policy. One thread at a time changes it.
class CAudioProject_Impl final : public IProject,
                                 public IAudioComponent,
                                 public IDiscImageSource,
                                 public IFinalizeSetting,
                                 public IFinalizePolicy,
                                 public CProjectImageFacts {
public:
    // One reference for the caller; none without a manager.
    static CAudioProject_Impl* create(IManager* manager);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // IProject
    IInterface* GetComponent(const char* name) override;
    IFinalizePolicy* GetFinalizePolicy() override;
    IFinalizeSetting* GetFinalizeSetting() override;
    int32_t GetProjectKind() override { return kProjectAudio; }

    // IAudioComponent
    int32_t AddTrack(IReadStream* source, int32_t pregapBlocks) override;
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    IReadStream* GetTrackSource(int32_t index) override;
    bool RemoveTrack(int32_t index) override;
    void SetWriteMode(int32_t mode) override { writeMode_ = mode == 1 ? 1 : 0; }
    int32_t GetWriteMode() override { return writeMode_; }

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // IFinalizeSetting / IFinalizePolicy: a disc written at once is always finalized.
    int32_t GetValue() override { return IsRequiredByProgram() ? 1 : finalize_; }
    void SetValue(int32_t value) override { finalize_ = value != 0 ? 1 : 0; }
    bool IsRequiredByProgram() override { return writeMode_ == 0; }
    bool IsFinalizeRequired() override { return writeMode_ == 0; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override { return 2352; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }
    IDiscImageSource* imageSource() override { return this; }

private:
    explicit CAudioProject_Impl(IManager* manager);
    virtual ~CAudioProject_Impl() = default;

    struct Track {
        Ref<IReadStream> source;
        int32_t pregap = 0;
    };

    std::atomic<int32_t> count_{1};
    Ref<IManager> manager_;
    Ref<CDataProject_Impl> data_;
    std::vector<Track> tracks_;
    int32_t writeMode_ = 0;
    int32_t finalize_ = 1;
};

}  // namespace vorx::engine
