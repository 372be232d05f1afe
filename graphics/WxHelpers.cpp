/*
 * Builds menu and tool bar items, draws fills and labels on a DC the caller supplies, and converts
 * lengths for the device. Normal, check and blank-icon items all pass through appendLabelledItem,
 * which creates the item, gives it its bitmap and then appends it; submenus follow the same order
 * on their own. Sizes given in 96-DPI pixels are scaled by the primary monitor's DPI.
 */
#include "graphics/WxHelpers.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdint>

#include "graphics/EffectColours.h"
#include "vanto/core/SystemInformation.h"

namespace graphics {
namespace {

// IsOk comes first, so that no size is asked of an invalid bitmap such as wxNullBitmap; an item
// without a usable bitmap shows its label alone.
bool isUsableMenuBitmap(const wxBitmap& bitmap) {
    return bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
}

// Falls back to 96, which scales by one, when there is no system information or it reports 0 or
// less, so that scaled sizes do not collapse to nothing.
int screenDpiForHelpers() {
    const vanto::P<vanto::ISystemInformation>& system = vanto::getSystemInformation();
    const int dpi = system != nullptr ? system->getPrimaryMonitorDpi() : 96;
    return dpi > 0 ? dpi : 96;
}

wxMenuItem* appendLabelledItem(wxMenu& menu, int id, const wxString& text,
                               const wxString& accelerator, const wxBitmap& bitmap,
                               wxItemKind kind) {
    auto* const item =
        new wxMenuItem(&menu, id, menuLabelWithAccel(text, accelerator), wxString(), kind);
    // The bitmap is set before Append, because some wxWidgets ports ignore one given to an item
    // already in its menu. The menu owns the item afterwards.
    if (isUsableMenuBitmap(bitmap)) {
        item->SetBitmap(bitmap);
    }
    return menu.Append(item);
}

}  // namespace

// wxWidgets takes what follows the tab as the accelerator: "Save" and "Ctrl+S" give
// "Save\tCtrl+S".
wxString menuLabelWithAccel(const wxString& text, const wxString& accelerator) {
    return accelerator.empty() ? text : text + "\t" + accelerator;
}

wxMenuItem* appendMenuItemWithAccel(wxMenu& menu, int id, const wxString& text,
                                    const wxString& accelerator, const wxBitmap& bitmap) {
    return appendLabelledItem(menu, id, text, accelerator, bitmap, wxITEM_NORMAL);
}

wxMenuItem* appendCheckMenuItemWithAccel(wxMenu& menu, int id, const wxString& text,
                                         const wxString& accelerator, const wxBitmap& bitmap) {
    return appendLabelledItem(menu, id, text, accelerator, bitmap, wxITEM_CHECK);
}

wxMenuItem* appendMenuItem(wxMenu& menu, int id, const wxString& text, const wxBitmap& bitmap) {
    return appendMenuItemWithAccel(menu, id, text, wxString(), bitmap);
}

wxMenuItem* appendMenuItemBlankBitmap(wxMenu& menu, int id, const wxString& text) {
    // Multiplying before dividing keeps the integer result exact where it can be: 120 DPI gives
    // 1920 / 96 = 20 pixels, 144 DPI gives 24.
    const int size = 16 * screenDpiForHelpers() / 96;
    wxImage blank(size, size, true);
    // The cleared image is black and InitAlpha makes it opaque, so the alpha has to be zeroed or a
    // black square would show beside the label.
    blank.InitAlpha();
    std::fill_n(blank.GetAlpha(), size * size, 0);
    return appendMenuItemWithAccel(menu, id, text, wxString(), wxBitmap(blank, 32));
}

wxMenuItem* appendSubMenu(wxMenu& menu, wxMenu* submenu, const wxString& text,
                          const wxBitmap& bitmap) {
    // The submenu passes to the item and so to the menu; the caller must not delete it.
    auto* const item = new wxMenuItem(&menu, wxID_ANY, text, wxString(), wxITEM_NORMAL, submenu);
    if (isUsableMenuBitmap(bitmap)) {
        item->SetBitmap(bitmap);
    }
    return menu.Append(item);
}

void appendSeparatorOnce(wxMenu& menu) {
    // The count is tested first because count - 1 would wrap around for an empty menu, which does
    // get a separator.
    const std::size_t count = menu.GetMenuItemCount();
    if (count > 0 && menu.FindItemByPosition(count - 1)->IsSeparator()) {
        return;
    }
    menu.AppendSeparator();
}

wxToolBarToolBase* addToolBarToolWithAccel(wxToolBar& toolBar, int id, const wxString& text,
                                           const wxString& accelerator, const wxBitmap& bitmap) {
    // The plain text serves as the short help, so the tooltip carries no tab or accelerator.
    return toolBar.AddTool(id, menuLabelWithAccel(text, accelerator), bitmap, wxNullBitmap,
                           wxITEM_NORMAL, text, wxString());
}

wxToolBarToolBase* addToolBarTool(wxToolBar& toolBar, int id, const wxString& text,
                                  const wxBitmap& bitmap) {
    return addToolBarToolWithAccel(toolBar, id, text, wxString(), bitmap);
}

bool isAltDown() {
    return wxGetKeyState(WXK_ALT);
}

bool isControlDown() {
    return wxGetKeyState(WXK_CONTROL);
}

bool isShiftDown() {
    return wxGetKeyState(WXK_SHIFT);
}

void dispatchPendingWxEvents() {
    wxAppConsole* const app = wxAppConsole::GetInstance();
    // Dispatch waits when the queue is empty, so Pending is asked before each call. The handlers
    // run inside this loop, and callers must expect them to change state.
    while (app != nullptr && app->Pending()) {
        app->Dispatch();
    }
}

void paintBackgroundFill(const CBackgroundFill& fill, wxDC& dc, const CRealRect& rect) {
    const wxRect r(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                   static_cast<int>(rect.height));
    if (fill.kind == CBackgroundFill::Gradient) {
        dc.GradientFillLinear(r, fill.colour1, fill.colour2, wxSOUTH);
    } else if (fill.kind == CBackgroundFill::Bands) {
        // The upper half runs from the scaled colour1 to colour1, the lower from colour2 to the
        // scaled colour2. A rectangle at y = 10 with height 40 gets 20 rows from 10 and 20 rows
        // from 30.
        const int upper = static_cast<int>(rect.height / 2);
        dc.GradientFillLinear(wxRect(r.x, r.y, r.width, upper), scaleColour(fill.colour1, 1.2),
                              fill.colour1, wxSOUTH);
        const int lowerTop = static_cast<int>(rect.y + rect.height / 2);
        dc.GradientFillLinear(wxRect(r.x, lowerTop, r.width, upper), fill.colour2,
                              scaleColour(fill.colour2, 0.8), wxSOUTH);
    }
}

void drawTagLabel(wxDC& dc, const wxString& text, bool marked, int x, int y) {
    const wxString label = marked ? text + "*" : text;
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                      marked ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT, false, wxS("Arial")));
    dc.SetTextForeground(marked ? *wxRED : wxColour(128, 128, 128));
    // Measured after the font is set and with the star included, so that the frame fits what is
    // drawn: a 30 by 12 text gets a 34 by 13 box.
    const wxSize size = dc.GetTextExtent(label);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, size.x + 4, size.y + 1);
    dc.DrawText(label, x + 2, y + 1);
}

void drawTextInRect(wxDC& dc, const wxString& text, const CRealRect& rect, int alignment) {
    const wxSize size = dc.GetTextExtent(text);
    // The text must be strictly smaller than the rectangle in the DC's current font; the negated
    // test also turns away NaN sizes.
    if (!(rect.width > size.x && rect.height > size.y)) {
        return;
    }
    const int y = static_cast<int>((rect.height - size.y) / 2 + rect.y);
    // Any alignment but the two tested stays left. For x = 10, width 100 and a text 40 wide, left
    // gives 10, right 70 and centre 40.
    int x = static_cast<int>(rect.x);
    if (alignment == wxALIGN_RIGHT) {
        x = static_cast<int>(rect.x + rect.width - size.x);
    } else if (alignment == wxALIGN_CENTRE) {
        x = static_cast<int>((rect.width - size.x) / 2 + rect.x);
    }
    dc.DrawText(text, x, y);
}

wxPen scalePenToDevice(const wxDC& dc, const wxPen& pen, double millimetres) {
    if (std::fabs(millimetres) < 0.0001) {
        return pen;
    }
    // Converts millimetres to inches, then to pixels, and rounds to the nearest: 0.5 mm at 300 PPI
    // is 5.9, so 6.
    const int width =
        static_cast<int>(std::floor(dc.GetPPI().x * 0.03937007874015748 * millimetres + 0.5));
    return wxPen(pen.GetColour(), width, pen.GetStyle());
}

// The 64-bit product cannot overflow as an int one could. Division truncates towards zero: (10,
// -5) at 144 DPI becomes (15, -7).
wxPoint scalePointForDpi(const wxPoint& point, int dpi) {
    return wxPoint(static_cast<int>(static_cast<std::int64_t>(point.x) * dpi / 96),
                   static_cast<int>(static_cast<std::int64_t>(point.y) * dpi / 96));
}

wxPoint scalePointForDpi(const wxPoint& point) {
    return scalePointForDpi(point, screenDpiForHelpers());
}

}  // namespace graphics
