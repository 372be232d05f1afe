#pragma once

#include <string_view>

// The burger menu's animation and closing rules, without a window. Opening first fades the
// backdrop in over the main window's picture, then slides the panel in from the left; closing
// fades the backdrop out, then slides the panel out. The window runs Tick on its 20 ms timer
// until a tick reports that the animation stopped.

// The panel's resting rectangle in the main window's client coordinates.
struct SBurgerPanel {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SBurgerPanel&) const = default;
};

// A quarter of the client width, below the title strip (48 pixels at 96 DPI); its height is the
// menu view's preferred height for that width.
SBurgerPanel BurgerPanelFor(int clientLeft, int clientTop, int clientWidth, int dpi);

inline constexpr int kBurgerTickMilliseconds = 20;

// What a tick asks of the window.
struct SBurgerTick {
    // Drop the composed picture and repaint the frame (the backdrop's opacity changed).
    bool repaintFrame = false;
    // Move the panel to (GetX(), panel top) and redraw it.
    bool placePanel = false;
    // Stop the timer: the animation has finished.
    bool stopped = false;
};

class CBurgerMenuAnimation {
public:
    explicit CBurgerMenuAnimation(const SBurgerPanel& panel);

    // The start states of the two animations.
    void BeginOpen();
    void BeginClose();
    SBurgerTick Tick();

    const SBurgerPanel& GetPanel() const { return m_panel; }
    double GetAlpha() const { return m_alpha; }
    int GetX() const { return m_x; }
    int GetXStep() const { return m_xStep; }
    bool IsFading() const { return m_fading; }

private:
    SBurgerPanel m_panel;
    int m_x = 0;
    int m_target = 0;
    int m_xStep = 1;
    double m_alpha = 0.0;
    double m_alphaStep = 0.0;
    bool m_fading = true;
};

// Closing rules of the open menu.
// A key trigger closes when its name begins with "CloseBurgerMenu".
bool IsBurgerCloseTrigger(std::string_view name);
// Backspace, Enter or Escape released while no animation runs.
bool ClosesBurgerOnKeyUp(int key, bool animating);
// After a focus change: neither the menu's frame nor the main window holds the focus.
bool ClosesBurgerOnFocus(bool frameHasFocus, bool mainWindowHasFocus);
