#pragma once
// The simple-video project: the movies of a video CD or super video CD in track order, the
// disc title and the standard the disc follows, written disc at once as a file-system track
// and one mode 2 form 2 track per movie.

#include <cstdint>
#include <vector>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/Video.h"
#include "vorx/engine/EngineProject.h"
#include "vorx/engine/SimpleVideoItem.h"

namespace vorx::engine {

// One object behind the project's views: the project (53) with its disc images, finalize
// setting and policy, its part "SimpleVideo" (121) and its totals (106). One thread at a time
// changes it.
class CSimpleVideoProject_Impl final : public CEngineProject<IProject>,
                                       public ISimpleVideoComponent,
                                       public ISimpleVideoProject {
public:
    // One reference for the caller; none without a manager. A new project follows the video
    // CD standard until its options say otherwise.
    static CSimpleVideoProject_Impl* create(IManager* manager);

    int32_t AddRef() override { return CEngineProject::AddRef(); }
    int32_t Release() override { return CEngineProject::Release(); }
    bool QueryInterface(int32_t id, void** out) override {
        return CEngineProject::QueryInterface(id, out);
    }

    // IProject
    IInterface* GetComponent(const char* name) override;
    int32_t GetProjectKind() override { return kProjectSimpleVideo; }

    // ISimpleVideoComponent
    IVideoCDOptions* GetOptions() override { return Ref<IVideoCDOptions>(options_).detach(); }
    IString* GetTitle() override { return Ref<IString>(title_).detach(); }
    void SetTitle(IString* title) override;
    int32_t GetItemCount() override { return static_cast<int32_t>(items_.size()); }
    ISimpleVideoItem* GetItem(int32_t index) override;
    ISimpleVideoItem* InsertItem(int32_t position, IInterface* url) override;
    bool RemoveItem(ISimpleVideoItem* item) override;
    bool MoveItem(int32_t from, int32_t to) override;

    // ISimpleVideoProject
    int64_t GetNeededSectors() override;
    int64_t GetSizeInBytes() override;
    double GetDuration() override;

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // A video CD is written at once and closed.
    bool IsRequiredByProgram() override { return true; }

    // CProjectImageFacts: the needed sectors in 2048-byte units, so that a creator's sector
    // count is the disc's.
    int64_t estimatedBytes() override { return GetNeededSectors() * 2048; }
    int32_t blockBytes() override { return 2048; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }

    VideoCDStandard standard();

private:
    explicit CSimpleVideoProject_Impl(IManager* manager);
    ~CSimpleVideoProject_Impl() override = default;
    void* ownView(int32_t id) override;

    Ref<IVideoCDOptions> options_;
    Ref<IString> title_;
    std::vector<Ref<CSimpleVideoItem_Impl>> items_;
};

}  // namespace vorx::engine
