/*
 * Answers the AutoPlay question for a medium by asking the listeners, and gives a controller the
 * means to put the handler in place and take it away. The controller has to create the handler
 * first: until then registering fails and listeners passed to it are ignored. A question goes
 * straight to the handler, whose answer depends on the listeners alone and not on the registered
 * flag. One lock in the handler guards both that flag and the listener list.
 */
#include "devices/AutoPlay.h"

#include "vanto/win32/DebugOutput.h"

namespace plinkhalt2 {

CQueryCancelHandler::~CQueryCancelHandler() {
    revoke();
}

std::int32_t CQueryCancelHandler::registerHandler() {
    const std::lock_guard lock(m_lock);
    m_registered = true;
    vanto::win32::outputDebugString(vanto::String("Handler registered.\n"));
    return kAutoPlayAllow;
}

std::int32_t CQueryCancelHandler::revoke() {
    const std::lock_guard lock(m_lock);
    // Revoking twice is allowed, as happens when the controller revokes first and the destructor
    // follows; only the first call writes the message.
    if (m_registered) {
        vanto::win32::outputDebugString(vanto::String("Handler deregistered.\n"));
    }
    m_registered = false;
    return kAutoPlayAllow;
}

bool CQueryCancelHandler::isRegistered() {
    const std::lock_guard lock(m_lock);
    return m_registered;
}

void CQueryCancelHandler::addListener(IAutoPlayListener* listener, bool owned) {
    const std::lock_guard lock(m_lock);
    m_listeners->add(listener, owned);
}

void CQueryCancelHandler::removeListener(IAutoPlayListener* listener) {
    const std::lock_guard lock(m_lock);
    m_listeners->remove(listener);
}

std::int32_t CQueryCancelHandler::allowAutoPlay(const vanto::String& path,
                                                std::uint32_t contentType,
                                                const vanto::String& label,
                                                std::uint32_t serialNumber) {
    vanto::win32::outputDebugString(vanto::String("AllowAutoPlay.\n"));
    // Held across the listener calls. The mutex is recursive, so a listener may call the handler
    // again on the same thread without blocking itself.
    const std::lock_guard lock(m_lock);
    bool cancel = false;
    // Every listener is asked, the one added last first; one "no" cancels.
    m_listeners->notify([&](IAutoPlayListener& listener) {
        // The flag is only ever set, so the answers yes, no, yes give kAutoPlayCancel. With no
        // listeners it stays false and AutoPlay goes ahead.
        if (!listener.onAutoPlay(path, contentType, label, serialNumber)) {
            cancel = true;
        }
    });
    return cancel ? kAutoPlayCancel : kAutoPlayAllow;
}

CAutoplayController::~CAutoplayController() {
    if (m_registered && m_handler) {
        m_handler->revoke();
    }
}

bool CAutoplayController::createHandler() {
    // A second call keeps the existing handler and with it the listeners already added.
    if (!m_handler) {
        m_handler = vanto::newObject<CQueryCancelHandler>();
    }
    return true;
}

bool CAutoplayController::registerHandler() {
    if (m_registered || !m_handler || m_handler->registerHandler() != kAutoPlayAllow) {
        return false;
    }
    m_registered = true;
    return true;
}

bool CAutoplayController::deregisterHandler() {
    if (!m_registered || !m_handler || m_handler->revoke() != kAutoPlayAllow) {
        return false;
    }
    m_registered = false;
    return true;
}

void CAutoplayController::addOwnedListener(IAutoPlayListener* listener) {
    if (m_handler) {
        m_handler->addListener(listener, true);
    }
}

void CAutoplayController::addListener(IAutoPlayListener* listener) {
    if (m_handler) {
        m_handler->addListener(listener, false);
    }
}

void CAutoplayController::removeListener(IAutoPlayListener* listener) {
    if (m_handler) {
        m_handler->removeListener(listener);
    }
}

vanto::P<IAutoplayController> createAutoplayController() {
    return vanto::newObject<CAutoplayController>();
}

}  // namespace plinkhalt2
