#pragma once

#include "common/skin/SkinScrollBar.h"

typedef struct _GtkWidget GtkWidget;

namespace common::skin {

// The skinned item views' own scroll bars: hooks on the GTK scroll bars of a view's scrolled
// window draw every part from the skin (arrow buttons, page areas, thumb) and drive scrolling
// themselves (arrow and page clicks, thumb drags) through the bars' adjustments, which the view
// follows as it follows GTK's own bars. The bars are as thick as the skin says and take their
// own room beside the view (no overlay). Per-bar state lives on the bar's widget and goes with
// it. A hook never lets an exception reach GTK: it logs it and leaves the bar to GTK. GUI
// thread only.
class CSkinScrollBars {
public:
    // Attaches to both bars of the scrolled window; attaching again takes the new look and
    // thickness. Nothing for a widget that is not a scrolled window.
    static void attach(GtkWidget* scrolledWindow, const SScrollBarLook& look, int thickness);
    // The same with the arrows inset by arrowMargin pixels in their buttons.
    static void attachWithMargin(GtkWidget* scrolledWindow, const SScrollBarLook& look,
                                 int thickness, int arrowMargin);
    // Gives the bars back to GTK.
    static void detach(GtkWidget* scrolledWindow);
    static bool isAttached(GtkWidget* scrolledWindow);
    // Range, page and position of a bar; all 0 when the window has no such bar.
    static SScrollInfo info(GtkWidget* scrolledWindow, bool vertical);
    // Scrolls a bar by a request (lines as the bar's step); false when there is no such bar.
    static bool scroll(GtkWidget* scrolledWindow, bool vertical, EScrollRequest request,
                       int trackPosition = 0);
    // Redraws both bars from their current range, page and position.
    static void refresh(GtkWidget* scrolledWindow);
    // The bar's part under a point in the bar's own coordinates; None without a bar.
    static EScrollPart partAt(GtkWidget* scrolledWindow, bool vertical, const wxPoint& point);
    // The bar widget itself (for tests and hit positions); null when there is none.
    static GtkWidget* bar(GtkWidget* scrolledWindow, bool vertical);
};

}  // namespace common::skin
