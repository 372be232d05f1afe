#pragma once
// Listener objects that the option controls register with the engine's options objects and
// filter providers. The engine keeps its own reference to a registered listener, so the
// control does not register itself: it owns a face that passes each notice on to a callback
// and is cut off (Detach) before the control goes, after which notices that still arrive are
// dropped. Counted like every engine object of one thread (not locked); GUI thread.

#include <cstdint>
#include <functional>

#include "vorx/Interface.h"
#include "vorx/Listener.h"
#include "vorx/Writer.h"

// A listener of interface I (id N) that also answers the listener root (54) and ignores
// being added and removed.
template <class I, std::int32_t N>
class CListenerFaceBase : public vorx::CInterface_Impl<I, N> {
public:
    bool QueryInterface(std::int32_t id, void** out) override {
        if (id == vorx::kIdBaseListener) {
            *out = static_cast<I*>(this);
            this->AddRef();
            return true;
        }
        return vorx::CInterface_Impl<I, N>::QueryInterface(id, out);
    }
    void OnAttach(vorx::IInterface*) override {}
    void OnDetach(vorx::IInterface*) override {}
};

// Hears an options object (interface id 153).
class COptionsListenerFace final : public CListenerFaceBase<vorx::IOptionsListener, 153> {
public:
    using Callback = std::function<void(std::int32_t option, std::int64_t value)>;

    // One reference for the caller.
    static vorx::Ref<COptionsListenerFace> Create(Callback callback);

    void OnOptionChanged(vorx::IOptions* options, std::int32_t option, std::int64_t value) override;
    void Detach() { m_callback = nullptr; }

private:
    explicit COptionsListenerFace(Callback callback) : m_callback(std::move(callback)) {}
    ~COptionsListenerFace() override = default;

    Callback m_callback;
};

// Hears a filter provider (interface id 155).
class CFilterProviderListenerFace final
    : public CListenerFaceBase<vorx::IOptionsFilterProviderListener, 155> {
public:
    using Callback = std::function<void(vorx::IOptionsFilterProvider* provider)>;

    // One reference for the caller.
    static vorx::Ref<CFilterProviderListenerFace> Create(Callback callback);

    void OnFilterChanged(vorx::IOptionsFilterProvider* provider) override;
    void Detach() { m_callback = nullptr; }

private:
    explicit CFilterProviderListenerFace(Callback callback) : m_callback(std::move(callback)) {}
    ~CFilterProviderListenerFace() override = default;

    Callback m_callback;
};
