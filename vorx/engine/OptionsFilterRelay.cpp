#include "vorx/engine/OptionsFilterRelay.h"

#include "vorx/engine/SharedInterface.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vorx::engine {
namespace {

// Both faces share one interlocked count. Listeners are told outside the lock from a snapshot,
// so a listener may add or remove listeners while it is told.
class COptionsFilterRelay final
    : public CDualInterface_Impl<IOptionsFilterRelay, kIdOptionsFilterRelay,
                                 IOptionsFilterProviderListener, kIdOptionsFilterProviderListener> {
public:
    // The listener face also answers the listener root.
    bool QueryInterface(int32_t id, void** out) override {
        return CDualInterface_Impl::QueryInterface(
            id == kIdBaseListener ? kIdOptionsFilterProviderListener : id, out);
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

    std::mutex lock_;
    Listeners listeners_;
};

}  // namespace

IOptionsFilterRelay* MakeOptionsFilterRelay() {
    return new COptionsFilterRelay;
}

}  // namespace vorx::engine
