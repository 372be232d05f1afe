#pragma once
// Small helpers around the editor modules' wx windows: menus and tool bars with accelerator
// labels and icons, the keyboard state, the pending events, two-colour background fills,
// tag labels, text in a rectangle and lengths converted for the device. No state; GUI thread.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include "graphics/BackgroundFill.h"
#include "graphics/RealRect.h"

class wxDC;
class wxMenu;
class wxMenuItem;
class wxToolBar;
class wxToolBarToolBase;

namespace graphics {

// The label of an item: the text, a tab and the accelerator, or the text alone.
wxString menuLabelWithAccel(const wxString& text, const wxString& accelerator);

// A normal item with the label; the bitmap when valid and of positive size. Appended.
wxMenuItem* appendMenuItemWithAccel(wxMenu& menu, int id, const wxString& text,
                                    const wxString& accelerator, const wxBitmap& bitmap);
wxMenuItem* appendCheckMenuItemWithAccel(wxMenu& menu, int id, const wxString& text,
                                         const wxString& accelerator, const wxBitmap& bitmap);
wxMenuItem* appendMenuItem(wxMenu& menu, int id, const wxString& text, const wxBitmap& bitmap);
// With a transparent bitmap of 16 pixels at 96 DPI (scaled to the screen), so that the label
// lines up with the items that carry icons.
wxMenuItem* appendMenuItemBlankBitmap(wxMenu& menu, int id, const wxString& text);
wxMenuItem* appendSubMenu(wxMenu& menu, wxMenu* submenu, const wxString& text,
                          const wxBitmap& bitmap);
// A separator unless the menu's last item is one already.
void appendSeparatorOnce(wxMenu& menu);
wxToolBarToolBase* addToolBarToolWithAccel(wxToolBar& toolBar, int id, const wxString& text,
                                           const wxString& accelerator, const wxBitmap& bitmap);
wxToolBarToolBase* addToolBarTool(wxToolBar& toolBar, int id, const wxString& text,
                                  const wxBitmap& bitmap);

bool isAltDown();
bool isControlDown();
bool isShiftDown();
// Dispatches the application's pending events until none is left.
void dispatchPendingWxEvents();

// Kind 0: a gradient from the start colour at the top to the end colour at the bottom; kind 2
// the gloss of two halves; other kinds paint nothing.
void paintBackgroundFill(const CBackgroundFill& fill, wxDC& dc, const CRealRect& rect);
// A small framed label; marked ones bold red with a star.
void drawTagLabel(wxDC& dc, const wxString& text, bool marked, int x, int y);
// The text centred vertically, left, right (wxALIGN_RIGHT) or centred (wxALIGN_CENTRE); only
// when it fits.
void drawTextInRect(wxDC& dc, const wxString& text, const CRealRect& rect, int alignment);
// The pen as wide as the millimetres cover at the DC's resolution, or the pen itself for 0.
wxPen scalePenToDevice(const wxDC& dc, const wxPen& pen, double millimetres);
// A point of 96-DPI pixels on the screen's DPI.
wxPoint scalePointForDpi(const wxPoint& point);
wxPoint scalePointForDpi(const wxPoint& point, int dpi);

}  // namespace graphics
