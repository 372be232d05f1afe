#pragma once
// Where the write status page puts its controls for a client size and a screen DPI: the
// animation square on the left (doubled once the page is tall enough), the progress, buffer
// and phase rows right of it, the status line under the animation and, below all, the status
// log beside the next-step box. Pure functions over the sizes measured from the template.

#include <wx/gdicmn.h>

namespace writestatus {

// A bar's distance from each edge of its frame.
struct SInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the page measured from its template once its controls were made.
struct SMeasuredLayout {
    int progressFrameHeight = 0;
    int bufferFrameHeight = 0;
    int phaseFrameHeight = 0;
    SInsets progressInsets;
    SInsets bufferInsets;
    SInsets phaseInsets;
    // Insets of the status log in its frame (also of the menus in the next-step group).
    SInsets logInsets;
    // The time text: its distance from the progress frame's right edge to its own left edge,
    // its offset below the frame's top and its size.
    int timeTextFromRight = 0;
    int timeTextTop = 0;
    wxSize timeTextSize;
    int statusLineHeight = 0;
    // The height of the row of the minimize button at the top right (its own height).
    int topButtonHeight = 0;
};

// One row: the frame, the bar inside it and, for the progress row, the time text.
struct SRowPlace {
    wxRect frame;
    wxRect bar;
    wxRect side;
};

struct SLayoutPlaces {
    wxRect animation;
    SRowPlace progress;
    SRowPlace buffer;
    SRowPlace phase;
    wxRect statusLine;
    wxRect logFrame;
    wxRect log;
    wxRect nextStepGroup;
    wxRect nextStepFrame;
    wxRect nextStepMenus;
};

// value × dpi / 96 in integer arithmetic.
int scaleForDpi(int value, int dpi);

// The side of the animation square for the client height.
int animationSide(int clientHeight, int dpi, const SMeasuredLayout& measured);

// A row at (x, y) of the width: the frame with the measured height, the bar by its insets, the
// side control at its measured distance from the frame's right edge. A factor other than 1
// shrinks the row symmetrically. The result's frame bottom + 1 is the y below the row.
SRowPlace placeRow(int x, int y, int width, int frameHeight, const SInsets& insets,
                   double widthFactor = 1.0, const wxSize& sideSize = {}, int sideFromRight = 0,
                   int sideTop = 0);

SLayoutPlaces computeLayout(const wxSize& client, int dpi, const SMeasuredLayout& measured,
                            bool nextStepsVisible);

}  // namespace writestatus
