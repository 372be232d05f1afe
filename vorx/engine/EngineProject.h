#pragma once
// The base of the engine's projects: one object behind the project's views, counted with an
// interlocked count; the project (53) with its disc images (20302), finalize setting (20320)
// and policy (20321), and the facts a disc-image creator asks for. P is the project interface
// the class offers (IProject, or IDataProject for a data project).

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectImageFacts.h"

namespace vorx::engine {

template <class P>
class CEngineProject : public P,
                       public IDiscImageSource,
                       public IFinalizeSetting,
                       public IFinalizePolicy,
                       public CProjectImageFacts {
public:
    int32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t Release() override {
        const int32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    bool QueryInterface(int32_t id, void** out) override {
        void* view = nullptr;
        switch (id) {
            case kIdInterface:
            case kIdProject:
                view = static_cast<P*>(this);
                break;
            case kIdDiscImageSource:
                view = static_cast<IDiscImageSource*>(this);
                break;
            case kIdFinalizeSetting:
                view = static_cast<IFinalizeSetting*>(this);
                break;
            case kIdFinalizePolicy:
                view = static_cast<IFinalizePolicy*>(this);
                break;
            default:
                view = id < 0 ? static_cast<P*>(this) : ownView(id);
        }
        *out = view;
        if (view) {
            AddRef();
        }
        return view != nullptr;
    }

    IFinalizePolicy* GetFinalizePolicy() override {
        AddRef();
        return this;
    }
    IFinalizeSetting* GetFinalizeSetting() override {
        AddRef();
        return this;
    }

    // IFinalizeSetting / IFinalizePolicy: a project that requires finalizing always has 1.
    int32_t GetValue() override { return IsRequiredByProgram() ? 1 : finalize_; }
    void SetValue(int32_t value) override { finalize_ = value != 0 ? 1 : 0; }
    bool IsRequiredByProgram() override { return false; }
    bool IsFinalizeRequired() override { return IsRequiredByProgram(); }

    bool GetResource(IString* name, std::vector<uint8_t>& bytes) override {
        if (name == nullptr || name->GetWideText() == nullptr) {
            return false;
        }
        const std::lock_guard<std::mutex> lock(resourcesLock_);
        const auto found = resources_.find(name->GetWideText());
        if (found == resources_.end()) {
            return false;
        }
        bytes = found->second;
        return true;
    }
    bool SetResource(IString* name, const uint8_t* bytes, uint64_t size, int32_t) override {
        if (name == nullptr || name->GetWideText() == nullptr || name->GetLength() == 0 ||
            (bytes == nullptr && size > 0)) {
            return false;
        }
        const std::lock_guard<std::mutex> lock(resourcesLock_);
        resources_[name->GetWideText()] = std::vector<uint8_t>(bytes, bytes + size);
        return true;
    }
    // Every resource by name (the project file keeps them).
    std::map<std::u16string, std::vector<uint8_t>> resources() const {
        const std::lock_guard<std::mutex> lock(resourcesLock_);
        return resources_;
    }

    IDiscImageSource* imageSource() override { return this; }
    IManager* projectManager() override { return manager_.get(); }

protected:
    CEngineProject(IManager* manager, int32_t finalize)
        : manager_(Ref<IManager>::share(manager)), finalize_(finalize) {}
    virtual ~CEngineProject() = default;
    CEngineProject(const CEngineProject&) = delete;
    CEngineProject& operator=(const CEngineProject&) = delete;

    // The view of an id the base does not answer, none when the project has no such view.
    virtual void* ownView(int32_t id) { return nullptr; }

    Ref<IManager> manager_;
    int32_t finalize_;

private:
    std::atomic<int32_t> count_{1};
    mutable std::mutex resourcesLock_;
    std::map<std::u16string, std::vector<uint8_t>> resources_;
};

}  // namespace vorx::engine
