/*
 * Picks the maker of the menus' native windows, an empty factory meaning wx, and passes a cursor
 * choice to the innermost scope open on the calling thread.
 */
#include "kelvad/startmenu/WindowPort.h"

#include <utility>

#include "kelvad/startmenu/WxWindowPort.h"

namespace diraredezu4 {

namespace {

WindowPortFactory& installedFactory() {
    // Built on first use, so a factory can be installed even during static initialisation.
    static WindowPortFactory factory;
    return factory;
}

thread_local CCursorRequestScope* t_cursorScope = nullptr;

}  // namespace

std::unique_ptr<IWindowPort> createWindowPort(const SWindowParams& params,
                                              IWindowMessageSink& sink) {
    const WindowPortFactory& factory = installedFactory();
    if (factory) {
        return factory(params, sink);
    }
    return createWxWindowPort(params, sink);
}

WindowPortFactory setWindowPortFactory(WindowPortFactory factory) {
    return std::exchange(installedFactory(), std::move(factory));
}

void setCursor(ECursor cursor) {
    if (t_cursorScope != nullptr) {
        t_cursorScope->m_requested = true;
        t_cursorScope->m_cursor = cursor;
    }
}

CCursorRequestScope::CCursorRequestScope() : m_outer(t_cursorScope) {
    t_cursorScope = this;
}

CCursorRequestScope::~CCursorRequestScope() {
    // Scopes form a stack, so they must end in reverse order of their making.
    t_cursorScope = m_outer;
}

}  // namespace diraredezu4
