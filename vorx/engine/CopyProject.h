#pragma once
// Copy and dump projects: a disc in a drive read track by track. A copy goes onto another disc
// (all sessions, audio and data tracks as they are); a dump goes into image files. Nothing is
// read before the image's track streams are.

#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/EngineProject.h"

namespace vorx::engine {

class CEngineDisc;

// A stream over blocks [start, start + blocks) of disc (a disc of the engine's drives): 2048-byte
// user data, or 2352-byte frames for audio. Read when read; a block that cannot be read makes
// the stream fail after reporting message -59 to manager's sink. None for another object.
IReadStream* makeDiscReadStream(IInterface* disc, int64_t start, int64_t blocks, bool audio,
                                IManager* manager);

// One object behind the project's views: the project (53) with its disc images, finalize
// setting and policy (vorx/engine/EngineProject.h; a copy is always finalized), its source disc
// (77) and its copy source (20322). One thread at a time changes it.
class CCopyProject_Impl final : public CEngineProject<IProject>,
                                public ISourceDisc,
                                public ICopySource {
public:
    // kind is kProjectCopy or kProjectDump; one reference for the caller, none without a
    // manager.
    static CCopyProject_Impl* create(IManager* manager, int32_t kind);

    // One count for every view.
    int32_t AddRef() override { return CEngineProject::AddRef(); }
    int32_t Release() override { return CEngineProject::Release(); }
    bool QueryInterface(int32_t id, void** out) override {
        return CEngineProject::QueryInterface(id, out);
    }

    // IProject
    IInterface* GetComponent(const char* name) override;
    int32_t GetProjectKind() override { return kind_; }

    // ISourceDisc
    bool CanUseMedium(IInterface* medium) override;
    IMediumRequirements* GetRequirements() override;
    IInterface* GetSourceMedium() override;
    // The disc to read (a disc of the engine's drives); false for another object or a disc
    // without recorded tracks.
    bool SetSourceMedium(IInterface* medium) override;

    // ICopySource
    bool IsModeA() override;
    int32_t GetModeB() override { return 0; }

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // A copy is always finalized.
    bool IsRequiredByProgram() override { return true; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override;
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }

private:
    CCopyProject_Impl(IManager* manager, int32_t kind);
    ~CCopyProject_Impl() override = default;
    void* ownView(int32_t id) override;
    bool hasAudio();

    int32_t kind_;
    Ref<IInterface> source_;
    CEngineDisc* disc_ = nullptr;  // the object behind source_
};

}  // namespace vorx::engine
