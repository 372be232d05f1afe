#include "vorx/engine/OptionsFilterRelay.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vorx::engine {
namespace {

// Both faces share one interlocked count. Listeners are told outside the lock from a snapshot,
// so a listener may add or remove listeners while it is told.
class COptionsFilterRelay final : public IOptionsFilterRelay,
                                  public IOptionsFilterProviderListener {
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
        if (id == kIdInterface || id == kIdOptionsFilterRelay) {
            *out = static_cast<IOptionsFilterRelay*>(this);
        } else if (id == kIdOptionsFilterProviderListener || id == kIdBaseListener) {
            *out = static_cast<IOptionsFilterProviderListener*>(this);
        } else {
            *out = nullptr;
            return false;
        }
        AddRef();
        return true;
    }

    bool AddListener(IOptionsFilterProviderListener* listener) override {
        if (!listener || listener == this) {
            return false;
        }
        std::lock_guard guard(lock_);
        if (find(listener) != listeners_.end()) {
            return false;
        }
        listeners_.push_back(Ref<IOptionsFilterProviderListener>::share(listener));
        return true;
    }
    bool RemoveListener(IOptionsFilterProviderListener* listener) override {
        Ref<IOptionsFilterProviderListener> removed;
        std::lock_guard guard(lock_);
        const auto it = find(listener);
        if (!listener || it == listeners_.end()) {
            return false;
        }
        // Released after the lock, in case this was the listener's last reference.
        removed = std::move(*it);
        listeners_.erase(it);
        return true;
    }
    void NotifyListeners(IOptionsFilterProvider* source, int32_t event) override {
        for (const auto& listener : snapshot()) {
            switch (event) {
                case kProviderAttached:
                    listener->OnAttach(source);
                    break;
                case kProviderDetached:
                    listener->OnDetach(source);
                    break;
                case kFilterChanged:
                    listener->OnFilterChanged(source);
                    break;
                default:
                    return;
            }
        }
    }
    void FireFilterChanged(IOptionsFilterProvider* source) override {
        NotifyListeners(source, kFilterChanged);
    }
    int32_t GetListenerCount() override {
        std::lock_guard guard(lock_);
        return static_cast<int32_t>(listeners_.size());
    }

    // As a listener of another provider: its filter changes go on to this relay's listeners;
    // its attach and detach concern only the relay itself.
    void OnAttach(IInterface*) override {}
    void OnDetach(IInterface*) override {}
    void OnFilterChanged(IOptionsFilterProvider* provider) override { FireFilterChanged(provider); }

private:
    using Listeners = std::vector<Ref<IOptionsFilterProviderListener>>;
    ~COptionsFilterRelay() override = default;

    Listeners::iterator find(const IOptionsFilterProviderListener* listener) {
        return std::find_if(listeners_.begin(), listeners_.end(),
                            [listener](const auto& known) { return known.get() == listener; });
    }
    Listeners snapshot() {
        std::lock_guard guard(lock_);
        return listeners_;
    }

    std::atomic<int32_t> count_{1};
    std::mutex lock_;
    Listeners listeners_;
};

}  // namespace

IOptionsFilterRelay* MakeOptionsFilterRelay() {
    return new COptionsFilterRelay;
}

}  // namespace vorx::engine
