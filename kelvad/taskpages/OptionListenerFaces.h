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

// Hears an options object (interface id 153; also answers 54).
class COptionsListenerFace final : public vorx::CInterface_Impl<vorx::IOptionsListener, 153> {
public:
    using Callback = std::function<void(std::int32_t option, std::int64_t value)>;

    // One reference for the caller.
    static vorx::Ref<COptionsListenerFace> Create(Callback callback);

    bool QueryInterface(std::int32_t id, void** out) override;
    void OnAttach(vorx::IInterface*) override {}
    void OnDetach(vorx::IInterface*) override {}
    void OnOptionChanged(vorx::IOptions* options, std::int32_t option, std::int64_t value) override;
    void Detach() { m_callback = nullptr; }

private:
    explicit COptionsListenerFace(Callback callback) : m_callback(std::move(callback)) {}
    ~COptionsListenerFace() override = default;

    Callback m_callback;
};

// Hears a filter provider (interface id 155; also answers 54).
class CFilterProviderListenerFace final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProviderListener, 155> {
public:
    using Callback = std::function<void(vorx::IOptionsFilterProvider* provider)>;

    // One reference for the caller.
    static vorx::Ref<CFilterProviderListenerFace> Create(Callback callback);

    bool QueryInterface(std::int32_t id, void** out) override;
    void OnAttach(vorx::IInterface*) override {}
    void OnDetach(vorx::IInterface*) override {}
    void OnFilterChanged(vorx::IOptionsFilterProvider* provider) override;
    void Detach() { m_callback = nullptr; }

private:
    explicit CFilterProviderListenerFace(Callback callback) : m_callback(std::move(callback)) {}
    ~CFilterProviderListenerFace() override = default;

    Callback m_callback;
};
