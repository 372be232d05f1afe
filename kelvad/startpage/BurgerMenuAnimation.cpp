/*
 * Computes the menu's motion tick by tick, without touching a window or timer. BeginOpen or
 * BeginClose sets the start and the steps, then Tick fades the backdrop first and slides the panel
 * afterwards until it reports stopped. Small predicates decide what closes the menu.
 */
#include "kelvad/startpage/BurgerMenuAnimation.h"

#include <algorithm>

namespace {

// The title strip the panel stays below, at 96 DPI.
constexpr int kPanelTopOffset = 48;
// Below this opacity the backdrop counts as gone.
constexpr double kAlphaGone = 0.01;

}  // namespace

SBurgerPanel BurgerPanelFor(int clientLeft, int clientTop, int clientWidth, int dpi) {
    return {clientLeft, clientTop + kPanelTopOffset * dpi / 96, clientWidth / 4, 0};
}

CBurgerMenuAnimation::CBurgerMenuAnimation(const SBurgerPanel& panel) : m_panel(panel) {}

void CBurgerMenuAnimation::BeginOpen() {
    m_alpha = 0.0;
    m_alphaStep = 0.2;
    m_x = m_panel.left - m_panel.width;
    m_target = m_panel.left;
    m_xStep = std::max(1, m_panel.width / 10);
}

void CBurgerMenuAnimation::BeginClose() {
    m_alpha = 1.0;
    m_alphaStep = -0.4;
    m_x = m_panel.left;
    m_target = m_panel.left - m_panel.width;
    m_xStep = std::min(-1, -m_panel.width / 5);
}

SBurgerTick CBurgerMenuAnimation::Tick() {
    SBurgerTick tick;
    if (m_fading) {
        m_alpha += m_alphaStep;
        if (m_alpha > 1.0) {
            m_alpha = 1.0;
            m_fading = false;
        } else if (m_alpha < kAlphaGone) {
            m_alpha = 0.0;
            m_fading = false;
        }
        tick.repaintFrame = true;
        tick.placePanel = !m_fading;
        return tick;
    }
    // The panel has to pass its target, not just reach it, before it is set back and stopped. A
    // 200 wide panel opening from -200 in steps of 20 is at 0 after ten ticks; the eleventh gives
    // 20 and returns it to 0. The opacity tells which direction is running.
    m_x += m_xStep;
    const bool passedRight = m_alpha > kAlphaGone && m_x > m_target;
    const bool passedLeft = m_alpha < kAlphaGone && m_x < m_target;
    if (passedRight || passedLeft) {
        tick.stopped = true;
        m_x = m_target;
        // Set again for the next run, which fades before it slides.
        m_fading = true;
    }
    tick.placePanel = true;
    return tick;
}

bool IsBurgerCloseTrigger(std::string_view name) {
    return name.starts_with("CloseBurgerMenu");
}

bool ClosesBurgerOnKeyUp(int key, bool animating) {
    return !animating && (key == 8 || key == 13 || key == 27);
}

bool ClosesBurgerOnFocus(bool frameHasFocus, bool mainWindowHasFocus) {
    return !frameHasFocus && !mainWindowHasFocus;
}
