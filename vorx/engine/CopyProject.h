#pragma once
// Copy and dump projects: a disc in a drive read track by track. A copy goes onto another disc
// (all sessions, audio and data tracks as they are); a dump goes into image files. Nothing is
// read before the image's track streams are.

#include <atomic>
#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectImageFacts.h"

namespace vorx::engine {

class CEngineDisc;

// One object behind the project's views: the project (53), its source disc (77), its copy
// source (20322), its disc images (20302) and its finalize setting and policy (a copy is
// always finalized). One thread at a time changes it.
class CCopyProject_Impl final : public IProject,
                                public ISourceDisc,
                                public ICopySource,
                                public IDiscImageSource,
                                public IFinalizeSetting,
                                public IFinalizePolicy,
                                public CProjectImageFacts {
public:
    // kind is kProjectCopy or kProjectDump; one reference for the caller, none without a
    // manager.
    static CCopyProject_Impl* create(IManager* manager, int32_t kind);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // IProject
    IInterface* GetComponent(const char* name) override;
    IFinalizePolicy* GetFinalizePolicy() override;
    IFinalizeSetting* GetFinalizeSetting() override;
    int32_t GetProjectKind() override { return kind_; }

    // ISourceDisc
    bool CanUseMedium(IInterface* medium) override;
    IMediumRequirements* GetRequirements() override;
    IInterface* GetSourceMedium() override;
    // The disc to read (a disc of the engine's drives); false for another object or a disc
    // without recorded tracks.
    bool SetSourceMedium(IInterface* medium);

    // ICopySource
    bool IsModeA() override;
    int32_t GetModeB() override { return 0; }

    // IDiscImageSource
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override;

    // IFinalizeSetting / IFinalizePolicy
    int32_t GetValue() override { return 1; }
    void SetValue(int32_t) override {}
    bool IsRequiredByProgram() override { return true; }
    bool IsFinalizeRequired() override { return true; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override;
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }
    IDiscImageSource* imageSource() override { return this; }

private:
    CCopyProject_Impl(IManager* manager, int32_t kind);
    virtual ~CCopyProject_Impl() = default;
    bool hasAudio();

    std::atomic<int32_t> count_{1};
    Ref<IManager> manager_;
    int32_t kind_;
    Ref<IInterface> source_;
    CEngineDisc* disc_ = nullptr;  // the object behind source_
};

}  // namespace vorx::engine
