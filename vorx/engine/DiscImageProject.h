#pragma once
// The disc-image project: an ISO image file (or a stream of its 2048-byte blocks) written as
// one data track, block for block.

#include <atomic>
#include <cstdint>
#include <string>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectImageFacts.h"

namespace vorx::engine {

// One object behind the project's views: the project (53), its source (20327, component
// "DiscImage"), its disc images (20302), its copy source (20322) and finalize setting and
// policy. One thread at a time changes it.
class CDiscImageProject_Impl final : public IProject,
                                     public IDiscImageComponent,
                                     public IDiscImageSource,
                                     public ICopySource,
                                     public IFinalizeSetting,
                                     public IFinalizePolicy,
                                     public CProjectImageFacts {
public:
    // One reference for the caller; none without a manager.
    static CDiscImageProject_Impl* create(IManager* manager);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // IProject
    IInterface* GetComponent(const char* name) override;
    IFinalizePolicy* GetFinalizePolicy() override;
    IFinalizeSetting* GetFinalizeSetting() override;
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

    // IFinalizeSetting / IFinalizePolicy
    int32_t GetValue() override { return finalize_; }
    void SetValue(int32_t value) override { finalize_ = value != 0 ? 1 : 0; }
    bool IsRequiredByProgram() override { return false; }
    bool IsFinalizeRequired() override { return false; }

    // CProjectImageFacts
    int64_t estimatedBytes() override;
    int32_t blockBytes() override { return 2048; }
    bool suitsDiscType(int32_t discType, bool empty) override;
    int32_t requiredContent() override { return IMediumRequirements::kEmptyOrRewritable; }
    IDiscImageSource* imageSource() override { return this; }

private:
    explicit CDiscImageProject_Impl(IManager* manager);
    virtual ~CDiscImageProject_Impl() = default;
    // Whether stream holds an ISO 9660 or UDF volume of whole blocks; reports why not.
    bool checkImage(IReadStream* stream, const std::u16string& name);

    std::atomic<int32_t> count_{1};
    Ref<IManager> manager_;
    Ref<IReadStream> source_;
    std::u16string sourceText_;
    int32_t finalize_ = 1;
};

}  // namespace vorx::engine
