#pragma once
// Where the controls of a one-step status page stand for a client size: the window-free
// arithmetic of the page's relayout. The animation is a square that grows with the client
// height between two limits; the left column holds it above the status line (down to the
// bottom margin), the progress frame spans the rest of the width and the next-step box is
// centred below it.

#include <wx/gdicmn.h>

namespace simplestatus {

// Distances of the progress bar from the edges of its frame.
struct SInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the layout starts from: the client size, the minimize button's size, the rectangles of
// the progress frame, the progress bar and the status line as the page measured them when it
// was made, and whether the next-step box is shown.
struct SLayoutInput {
    wxSize client;
    wxSize minimizeButton;
    wxRect progressFrame;
    wxRect progressBar;
    wxRect statusLine;
    bool nextStepsShown = false;
};

struct SLayout {
    wxRect minimizeButton;
    wxRect animation;
    wxRect progressFrame;
    wxRect progressBar;
    wxRect statusLine;
    // The next-step group box and the frame and menu bar inside it (meaningful only while the
    // box is shown).
    wxRect nextStepGroup;
    wxRect nextStepInside;
};

// The client heights between which the animation grows.
inline constexpr int kMinGrowHeight = 470;
inline constexpr int kMaxGrowHeight = 916;

SInsets insetsOf(const wxRect& frame, const wxRect& bar);
// The side of the animation square for a client height and a progress-bar height.
int animationSide(int clientHeight, int barHeight);
SLayout computeLayout(const SLayoutInput& input);

}  // namespace simplestatus
