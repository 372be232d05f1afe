#include "vanto/gui/WindowSequence.h"

#include <algorithm>

#include "vanto/core/Cast.h"

namespace vanto::gui {

void CCycleWindowSequence::addWindows(IEnum& windows) {
    while (windows.hasMore()) {
        const P<IBase> object = windows.next();
        IWindow* const window = strictCast<IWindow>(object.get());
        if (!window) {
            continue;
        }
        m_windows.push_back(window);
        window->addDestructListenerStrong(this);
    }
}

P<IWindow> CCycleWindowSequence::getFirst() const {
    return m_windows.empty() ? nullptr : P<IWindow>(m_windows.front());
}

P<IWindow> CCycleWindowSequence::getNext(IWindow* window) const {
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found == m_windows.end()) {
        return nullptr;
    }
    const auto next = std::next(found);
    return P<IWindow>(next == m_windows.end() ? m_windows.front() : *next);
}

P<IWindow> CCycleWindowSequence::getPrevious(IWindow* window) const {
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found == m_windows.end()) {
        return nullptr;
    }
    return P<IWindow>(found == m_windows.begin() ? m_windows.back() : *std::prev(found));
}

bool CCycleWindowSequence::contains(IWindow* window) const {
    return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

void CCycleWindowSequence::onObjectDestruct(IBase* object) {
    IWindow* const window = strictCast<IWindow>(object);
    const auto found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found == m_windows.end()) {
        return;
    }
    m_windows.erase(found);
    // The window's entry holds this sequence: keep it alive until the call returns.
    const P<CCycleWindowSequence> self(this);
    window->removeDestructListener(this);
}

}  // namespace vanto::gui
