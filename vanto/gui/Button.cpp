/*
 * Passes listener changes to the native peer while one exists and records them in the button's own
 * list.
 */
#include "vanto/gui/Button.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CButton::CButton(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {}

CButton::~CButton() {
    // Runs here, while this class's members and overrides still exist; in a base destructor
    // virtual calls would no longer reach them.
    dispose();
    m_callbacks.clear();
}

void CButton::addButtonListener(IButtonListener* listener) {
    if (m_peer) {
        m_peer->addButtonListenerStrong(listener);
    }
    m_listeners.add(listener, true);
}

void CButton::addButtonListenerFrail(IButtonListener* listener) {
    if (m_peer) {
        // The peer's plain name is the frail form, the reverse of the button's own naming.
        m_peer->addButtonListener(listener);
    }
    m_listeners.add(listener, false);
}

bool CButton::removeButtonListener(IButtonListener* listener) {
    if (m_peer) {
        m_peer->removeButtonListener(listener);
    }
    return m_listeners.remove(listener);
}

void CButton::createCoreWindow() {
    m_peer = makeControlPeer<ICoreButtonFactory>(
        *this, corefactory::kButton,
        [this](ICoreButtonFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreButton(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CButton::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    // The base class and m_peer both refer to the peer, so both must let go.
    m_peer = nullptr;
}

}  // namespace vanto::gui
