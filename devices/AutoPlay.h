#pragma once

#include <cstdint>
#include <mutex>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace plinkhalt2 {

// The answers of the AutoPlay question: go ahead, or cancel AutoPlay for the medium.
inline constexpr std::int32_t kAutoPlayAllow = 0;   // S_OK
inline constexpr std::int32_t kAutoPlayCancel = 1;  // S_FALSE

// Asked whether the desktop may run its AutoPlay for a medium. The texts may be null.
class IAutoPlayListener : public virtual vanto::IBase {
public:
    // True lets AutoPlay go ahead, false asks to cancel it. Must not throw.
    virtual bool onAutoPlay(const vanto::String& path, std::uint32_t contentType,
                            const vanto::String& label, std::uint32_t serialNumber) = 0;
};

// Puts the AutoPlay question handler in place and takes it away, and keeps its listeners.
class IAutoplayController : public virtual vanto::IBase {
public:
    virtual bool createHandler() = 0;
    // False when already registered (or the handler is missing).
    virtual bool registerHandler() = 0;
    // False when not registered.
    virtual bool deregisterHandler() = 0;
    // The handler holds a reference on an owned listener; a plain one must remove itself
    // before it dies. Both need createHandler first.
    virtual void addOwnedListener(IAutoPlayListener* listener) = 0;
    virtual void addListener(IAutoPlayListener* listener) = 0;
    virtual void removeListener(IAutoPlayListener* listener) = 0;
};

// The handler of the AutoPlay question: asks every listener, the one added last first, and
// cancels AutoPlay when at least one says no. The desktop has no service that asks it (the
// suite announces its media types in its desktop file instead), so registration only marks
// the handler as in place; the question comes through allowAutoPlay.
//
// Owned through P by its controller. The listener list has its own (recursive) lock, held
// while a question is asked: a listener may be added or removed from any thread, and removing
// one from another thread waits until the question in progress has been answered.
class CQueryCancelHandler : public vanto::CObject {
public:
    CQueryCancelHandler() = default;
    ~CQueryCancelHandler() override;

    // Always succeeds; the registration is not carried anywhere.
    std::int32_t registerHandler();
    std::int32_t revoke();
    bool isRegistered();

    // kAutoPlayCancel when a listener answered false, else kAutoPlayAllow.
    std::int32_t allowAutoPlay(const vanto::String& path, std::uint32_t contentType,
                               const vanto::String& label, std::uint32_t serialNumber);

    void addListener(IAutoPlayListener* listener, bool owned);
    void removeListener(IAutoPlayListener* listener);

private:
    std::recursive_mutex m_lock;
    bool m_registered = false;
    vanto::P<vanto::TFrailArray<IAutoPlayListener>> m_listeners =
        vanto::newObject<vanto::TFrailArray<IAutoPlayListener>>();
};

// Creates the AutoPlay question handler, registers and deregisters it, and keeps its
// listeners. Owned through P; destroying a registered controller revokes the handler.
class CAutoplayController : public vanto::CObject, public IAutoplayController {
public:
    CAutoplayController() = default;
    ~CAutoplayController() override;

    bool createHandler() override;
    bool registerHandler() override;
    bool deregisterHandler() override;
    void addOwnedListener(IAutoPlayListener* listener) override;
    void addListener(IAutoPlayListener* listener) override;
    void removeListener(IAutoPlayListener* listener) override;

    bool isRegistered() const { return m_registered; }
    // Null until createHandler succeeded. The desktop's AutoPlay question enters here.
    CQueryCancelHandler* getHandler() const { return m_handler.get(); }

private:
    vanto::P<CQueryCancelHandler> m_handler;
    bool m_registered = false;
};

vanto::P<IAutoplayController> createAutoplayController();

}  // namespace plinkhalt2
