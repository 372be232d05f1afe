/*
 * Decides which window system the GUI runs on. A lookup first asks the shared registry for the id
 * "default"; if nothing is entered there, it takes the global window system, which is made by the
 * creator function installed through setWindowSystemCreator. The registry itself is also a global
 * object, built by its own creator here.
 */
#include "vanto/gui/WindowSystemRegistry.h"

#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/SystemErrors.h"

namespace vanto {

void TGlobalObjectCreator<gui::CWindowSystemRegistry>::create(P<gui::CWindowSystemRegistry>& out) {
    out = newObject<gui::CWindowSystemRegistry>();
}

namespace {

// Null until setWindowSystemCreator runs; until then, creating the global window system raises
// CNoSuchObjectError.
gui::WindowSystemCreator g_windowSystemCreator = nullptr;

}  // namespace

void TGlobalObjectCreator<gui::IWindowSystem>::create(P<gui::IWindowSystem>& out) {
    if (!g_windowSystemCreator) {
        throw CNoSuchObjectError(lookupText(String(u"vanto.gui.getWindowSystem.noWindowSystem"),
                                            String(u"No window system is available.")));
    }
    out = g_windowSystemCreator();
}

}  // namespace vanto

namespace vanto::gui {

void setWindowSystemCreator(WindowSystemCreator creator) {
    g_windowSystemCreator = creator;
}

CWindowSystemRegistry::CWindowSystemRegistry() : m_lock(createMutex()) {}

void CWindowSystemRegistry::put(const String& id, const P<IWindowSystem>& windowSystem) {
    CScopedLock lock(m_lock);
    if (windowSystem) {
        m_systems[id.toStdU16String()] = windowSystem;
    } else {
        // Removing an id that was never entered changes nothing.
        m_systems.erase(id.toStdU16String());
    }
}

P<IWindowSystem> CWindowSystemRegistry::get(const String& id) const {
    CScopedLock lock(m_lock);
    // Using find keeps an unknown id from being inserted as an empty entry. The result is built
    // while the lock is still held.
    const auto found = m_systems.find(id.toStdU16String());
    return found == m_systems.end() ? nullptr : found->second;
}

P<CWindowSystemRegistry> getWindowSystemRegistry() {
    return globalObject<CWindowSystemRegistry>();
}

P<IWindowSystem> getWindowSystem() {
    // The registry's lock is already released when the fallback below runs, so a creator may
    // itself use the registry.
    if (P<IWindowSystem> registered = getWindowSystemRegistry()->get(String(u"default"))) {
        return registered;
    }
    return globalObject<IWindowSystem>();
}

}  // namespace vanto::gui
