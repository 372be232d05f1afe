/*
 * Keeps a progress bar's values in the window object and forwards each change to the peer while
 * there is one. Values set without a peer are just stored, ready for the getters.
 */
#include "vanto/gui/ProgressBar.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CProgressBar::CProgressBar(IValueList* properties, bool noProperties, std::int32_t flags,
                           IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem) {}

CProgressBar::~CProgressBar() {
    // Called here, while this class's overrides can still be reached.
    dispose();
}

void CProgressBar::setBarHeightFactor(double factor) {
    if (m_peer) {
        m_peer->setBarHeightFactor(factor);
    }
    m_barHeightFactor = factor;
}

void CProgressBar::setPos(double position) {
    if (m_peer) {
        m_peer->setPos(position);
    }
    m_position = position;
}

void CProgressBar::setMaxPos(double maximum) {
    if (m_peer) {
        m_peer->setMaxPos(maximum);
    }
    m_maxPosition = maximum;
}

void CProgressBar::createCoreWindow() {
    m_peer = makeControlPeer<ICoreProgressBarFactory>(
        *this, corefactory::kProgressBar,
        [this](ICoreProgressBarFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreProgressBar(this, properties, none);
        });
    // The base class gets the same peer that the setters use.
    setCoreWindow(m_peer);
}

void CProgressBar::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    // Dropped after the base release, so the peer stays referenced throughout it.
    m_peer = nullptr;
}

}  // namespace vanto::gui
