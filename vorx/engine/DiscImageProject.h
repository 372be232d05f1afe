#pragma once
// The disc-image project: an ISO image file (or a stream of its 2048-byte blocks) written as
// one data track, block for block.

#include <cstdint>
#include <string>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/EngineProject.h"

namespace vorx::engine {

// One object behind the project's views: the project (53) with its disc images, finalize
// setting and policy (vorx/engine/EngineProject.h), its source (111, component "DiscImage") and
// its copy source (20322). One thread at a time changes it.
class CDiscImageProject_Impl final : public CEngineProject<IProject>,
                                     public IDiscImageComponent,
                                     public ICopySource {
public:
    // One reference for the caller; none without a manager.
    static CDiscImageProject_Impl* create(IManager* manager);

    // One count for every view.
    int32_t AddRef() override { return CEngineProject::AddRef(); }
    int32_t Release() override { return CEngineProject::Release(); }
    bool QueryInterface(int32_t id, void** out) override {
        return CEngineProject::QueryInterface(id, out);
    }

    // IProject
    IInterface* GetComponent(const char* name) override;
    int32_t GetProjectKind() override { return kProjectDiscImage; }

    // IDiscImageComponent
    bool SetSourceFile(IString* locator) override;
    bool SetSourceStream(IReadStream* stream) override;
    IString* GetSourceText() override;

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // ICopySource: an ISO image is written by its user data, track at once if need be.
    bool IsModeA() override { return false; }
    int32_t GetModeB() override { return 0; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override { return 2048; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }

private:
    explicit CDiscImageProject_Impl(IManager* manager);
    ~CDiscImageProject_Impl() override = default;
    void* ownView(int32_t id) override;
    // Whether stream holds an ISO 9660 or UDF volume of whole blocks; reports why not.
    bool checkImage(IReadStream* stream, const std::u16string& name);

    Ref<IReadStream> source_;
    std::u16string sourceText_;
};

}  // namespace vorx::engine
