/*
 * Stores the slider's settings and passes them on to the native peer while there is one. The
 * stored values outlast the peer, so a setting made before a window exists or after it has gone is
 * not lost.
 */
#include "vanto/gui/SliderBar.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CSliderBar::CSliderBar(IValueList* properties, bool noProperties, std::int32_t flags,
                       IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem) {}

CSliderBar::~CSliderBar() {
    dispose();
    m_callbacks.clear();
}

void CSliderBar::setOrientation(std::int32_t orientation) {
    if (m_peer) {
        m_peer->setOrientation(orientation);
    }
    m_orientation = orientation;
}

void CSliderBar::setBarHeightFactor(double factor) {
    if (m_peer) {
        m_peer->setBarHeightFactor(factor);
    }
    m_barHeightFactor = factor;
}

void CSliderBar::setPos(double position) {
    // No callbacks are fired from here; the peer fires them itself after reporting a user's move
    // through this method.
    if (m_peer) {
        m_peer->setPos(position);
    }
    m_position = position;
}

double CSliderBar::getPos() {
    // Without a peer the last value given to setPos answers, such as 0.25 set before the window
    // was created.
    return m_peer ? m_peer->getPos() : m_position;
}

void CSliderBar::setMaxPos(double maximum) {
    if (m_peer) {
        m_peer->setMaxPos(maximum);
    }
    // The stored position is left alone: 0.8 stays in m_position when the maximum drops to 0.5.
    m_maxPosition = maximum;
}

void CSliderBar::setStepSize(double step) {
    if (m_peer) {
        m_peer->setStepSize(step);
    }
    m_stepSize = step;
}

void CSliderBar::setTickMarkDelta(double delta) {
    if (m_peer) {
        m_peer->setTickMarkDelta(delta);
    }
    m_tickMarkDelta = delta;
}

void CSliderBar::createCoreWindow() {
    m_peer = makeControlPeer<ICoreSliderBarFactory>(
        *this, corefactory::kSliderBar,
        [this](ICoreSliderBarFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreSliderBar(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CSliderBar::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
