/*
 * Keeps the painter and the double-buffering flag on the portable side and passes each change on
 * while a peer exists. createCoreWindow makes that peer and hands it to CWindow as well; after
 * releaseCoreWindow the setters only store. The stored values therefore outlast any one peer.
 */
#include "vanto/gui/CanvasWindow.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CCanvasWindow::CCanvasWindow(IValueList* properties, bool noProperties, std::int32_t flags,
                             IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem) {}

CCanvasWindow::CCanvasWindow(IValueList* properties, bool noProperties, std::int32_t flags,
                             IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                             const P<ILayoutParams>& params)
    : CWindow(properties, noProperties, flags, windowSystem) {
    initWindow(String(), parent, group, params);
}

CCanvasWindow::~CCanvasWindow() {
    // Called here because virtual calls made during the base destructor would no longer reach this
    // class's overrides.
    dispose();
    m_painter = PFrail<ICanvasWindowPainter>();
    m_peer = nullptr;
}

void CCanvasWindow::setDoubleBuffered(bool on) {
    // An unchanged value returns early, so the peer hears only real changes.
    if (on == m_doubleBuffered) {
        return;
    }
    if (m_peer) {
        m_peer->setDoubleBuffered(on);
    }
    m_doubleBuffered = on;
}

void CCanvasWindow::setPainter(ICanvasWindowPainter* painter) {
    if (m_peer) {
        m_peer->setPainter(painter);
    }
    // The new painter is held before the old one goes: setting the same one again is safe.
    PFrail<ICanvasWindowPainter> held(painter, true);
    m_painter = std::move(held);
}

void CCanvasWindow::setPainterFrail(ICanvasWindowPainter* painter) {
    if (m_peer) {
        m_peer->setPainterFrail(painter);
    }
    // The false marks the painter as frail, so the window does not keep it alive.
    m_painter = PFrail<ICanvasWindowPainter>(painter, false);
}

void CCanvasWindow::createCoreWindow() {
    m_peer = makeControlPeer<ICoreCanvasWindowFactory>(
        *this, corefactory::kCanvasWindow,
        [this](ICoreCanvasWindowFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreCanvasWindow(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CCanvasWindow::releaseCoreWindow() {
    // The base lets go first, while m_peer still holds the peer.
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
