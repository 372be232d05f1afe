#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "common/skin/SkinScrollBar.h"

class wxDC;

namespace common::skin {

// A bitmap of the size whose every pixel is fully transparent (with an alpha channel).
wxBitmap makeTransparentBitmap(int width, int height);

// The progress bar's skin pictures: background and done bar as nine-patches, the overlay
// repeated over the done bar (its margins are not used).
struct SProgressLook {
    SMarginBitmap background;
    SMarginBitmap done;
    wxBitmap overlay;
};

// How much of a w-pixel bar the value fills: (position - minimum) / (maximum - minimum) of w,
// truncated; nothing for an empty or reversed range.
int progressFillWidth(int width, int minimum, int maximum, int position);

// The progress bar's picture at size, with alpha: the background, and over the left fill
// pixels the done bar (drawn at least as wide as its two side margins, then cut back to the
// fill) with the overlay repeated on it where the done bar is opaque. The overlay is scaled to
// the bar's height first.
wxBitmap composeProgress(const wxSize& size, int minimum, int maximum, int position,
                         const SProgressLook& look);

// The same picture at half its opacity, for disabled controls; the bitmap itself when it has no
// alpha channel to fade.
wxBitmap fadedBitmap(const wxBitmap& bitmap, double factor);

// Where the parts of a skinned slider lie in a w x h control: the track band of thickness t
// (24 at 96 DPI, at most h) across the middle, the thumb a square of side min(t, w) centred on
// thumbCentre.
struct STrackBarLayout {
    wxRect complete;  // the whole track, inset by half a thumb at each end
    wxRect left;      // the part left of the thumb; empty when the thumb is at the start
    wxRect thumb;
};

STrackBarLayout trackBarLayout(const wxSize& size, int thumbCentre);

// The centre of the thumb for a value: the thumb travels between half a thumb from each end.
int trackBarThumbCentre(const wxSize& size, int minimum, int maximum, int value);

struct STrackBarLook {
    SMarginBitmap trackComplete;
    SMarginBitmap trackLeft;
    SMarginBitmap thumb;
};

// The slider's picture (alpha) at size for a thumb centred at thumbCentre.
wxBitmap composeTrackBar(const wxSize& size, int thumbCentre, const STrackBarLook& look);

// The two buttons of an up-down control: 1 the first (up or left), 2 the second (down or
// right), 0 none.
enum class EUpDownPart : int { None = 0, First = 1, Second = 2 };

// The buttons' rectangles in a w x h control, stacked (vertical) or side by side.
std::array<wxRect, 2> upDownButtonRects(const wxSize& size, bool horizontal);

// The button under a position along the control's long axis.
EUpDownPart upDownPartAt(int position, int extent);

// The arrow picture size for the control size and button margin m.
wxSize upDownArrowSize(const wxSize& size, bool horizontal, int margin);

// An arrow picture of the natural size fitted into the box with its proportions kept, at
// most twice its natural size.
wxSize fitArrow(const wxSize& natural, const wxSize& box);

// The four states' pictures; the backgrounds are nine-patches, the arrows point up and are
// already rendered at upDownArrowSize.
struct SUpDownLook {
    std::array<SMarginBitmap, 4> backgrounds;  // normal, hover, pressed, disabled
    std::array<wxBitmap, 4> arrows;            // normal, hover, pressed, disabled
};

struct SUpDownState {
    bool horizontal = false;
    bool enabled = true;
    EUpDownPart hot = EUpDownPart::None;
    EUpDownPart pressed = EUpDownPart::None;
};

// Draws both buttons with their arrows into (0, 0, w, h).
void drawUpDown(wxDC& dc, const wxSize& size, const SUpDownState& state, int margin,
                const SUpDownLook& look);

}  // namespace common::skin
