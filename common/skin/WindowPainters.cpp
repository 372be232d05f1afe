/*
 * Handles the messages of edits, menu items, dialogs and other windows, drawing into the device
 * context that the message carries; the paint methods of these painters are empty. Each
 * processMessage sets handled once it has answered, and leaving it false passes the message on to
 * the window's previous procedure. Colours and fonts are asked of the skin for each message. Menu
 * items need two messages, a measuring and a drawing one, whose geometry has to agree.
 */
#include "common/skin/WindowPainters.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/menuitem.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/WidgetQueries.h"

namespace common::skin {

using vanto::gui::EColor;

namespace {
// The ring around an edit's client area.
constexpr int kEditBorder = 2;
// Menu item geometry: gaps around a bitmap, room for an accelerator, padding of the text.
constexpr int kMenuBitmapGap = 4;
constexpr int kMenuTabExtra = 8;
constexpr int kMenuPadding = 8;
constexpr int kMenuAcceleratorInset = 4;
}  // namespace

MessageResult CSkinnedEditPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                  bool& handled) {
    if (message.kind == EMessage::NonClientSize) {
        // The same constant gives the inset and the ring's thickness below; if they differed, the
        // ring would overlap the client area or leave a gap.
        message.clientInset = kEditBorder;
        handled = true;
        return 0;
    }
    if (message.kind == EMessage::NonClientPaint && message.dc != nullptr) {
        // An unrealised widget has no size to draw to, so the message stays unhandled.
        const std::optional<wxRect> rect = windowRect(window);
        if (!rect) {
            return 0;
        }
        const int w = rect->width;
        const int h = rect->height;
        const wxColour border = getColour(EColor::EditBorder);
        wxDC& dc = *message.dc;
        // Without a pen the rectangles fill exactly their given size. In a 100 by 24 widget the
        // strips cover rows 0-1 and 22-23 and columns 0-1 and 98-99.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(border));
        dc.DrawRectangle(0, 0, w, kEditBorder);
        dc.DrawRectangle(0, h - kEditBorder, w, kEditBorder);
        dc.DrawRectangle(0, 0, kEditBorder, h);
        dc.DrawRectangle(w - kEditBorder, 0, kEditBorder, h);
        handled = true;
        return 0;
    }
    return 0;
}

wxFont CSkinnedMenuPainter::getFont() {
    return makeSkinFont(provider(), vanto::gui::EFont::MenuDefault);
}

wxString CSkinnedMenuPainter::itemText(const SSkinMessage& message) const {
    wxString text;
    // itemData is untyped, so it must be null or point to a wxMenuItem. The item's own label wins
    // over the message's text.
    if (const auto* item = static_cast<const wxMenuItem*>(message.itemData)) {
        text = item->GetItemLabel();
    } else {
        text = message.text;
    }
    // "&Open\tCtrl+O" becomes "Open\tCtrl+O"; the tab stays because processMessage splits label
    // and accelerator there.
    text.Replace("&", "");
    return text;
}

const wxBitmap* CSkinnedMenuPainter::itemBitmap(const SSkinMessage& message) const {
    const auto* item = static_cast<const wxMenuItem*>(message.itemData);
    if (item == nullptr) {
        return nullptr;
    }
    const wxBitmap& bitmap = item->GetBitmap();
    // A bitmap narrower than 2 pixels counts as none, so measuring reserves no room for it and
    // drawing leaves the label centred.
    return bitmap.IsOk() && bitmap.GetWidth() >= 2 ? &bitmap : nullptr;
}

MessageResult CSkinnedMenuPainter::processMessage(WindowHandle, SSkinMessage& message,
                                                  bool& handled) {
    if (message.kind != EMessage::MeasureItem && message.kind != EMessage::DrawItem) {
        return 0;
    }
    const wxString text = itemText(message);
    const wxBitmap* bitmap = itemBitmap(message);
    // Measuring and drawing share this font, so the measured width fits the drawn text.
    const wxFont font = getFont();
    if (message.kind == EMessage::MeasureItem) {
        int extra = 0;
        int minimumHeight = 0;
        if (bitmap != nullptr) {
            extra = bitmap->GetWidth() + kMenuBitmapGap;
            minimumHeight = bitmap->GetHeight() + kMenuPadding;
        }
        if (text.Find('\t') != wxNOT_FOUND) {
            extra += kMenuTabExtra;
        }
        wxCoord tw = 0;
        wxCoord th = 0;
        if (message.dc != nullptr) {
            message.dc->SetFont(font);
            message.dc->GetTextExtent(text, &tw, &th);
        }
        // Text of 60 by 16 with a tab and a 16 by 16 bitmap gives width 60 + (16 + 4 + 8) + 8 = 96
        // and height max(16 + 8, 16 + 8) = 24. Without a device context the text counts as 0 by 0.
        message.itemSize =
            wxSize(tw + extra + kMenuPadding, std::max(th + kMenuPadding, minimumHeight));
        handled = true;
        return 1;
    }
    if (message.dc == nullptr) {
        return 0;
    }
    wxDC& dc = *message.dc;
    dc.SetFont(font);
    const wxRect r = message.itemRect;
    const wxString label = text.BeforeFirst('\t');
    const wxString accelerator =
        text.Find('\t') != wxNOT_FOUND ? text.AfterFirst('\t') : wxString();
    // An item with no text is drawn as a separator even without the state bit. The line lies at
    // half height: y 40 and height 9 put it at 44.
    if (text.empty() || (message.itemState & kItemSeparator) != 0) {
        const wxColour background = getColour(EColor::MenuBackground);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(background));
        dc.DrawRectangle(r);
        dc.SetPen(wxPen(getColour(EColor::MenuSeperator)));
        dc.DrawLine(r.x, r.y + r.height / 2, r.x + r.width, r.y + r.height / 2);
        handled = true;
        return 1;
    }
    wxColour foreground;
    wxColour background;
    // Disabled is tested before selected, so a disabled item under the pointer gets no highlight.
    if ((message.itemState & kItemDisabled) != 0) {
        foreground = getColour(EColor::MenuDisabled);
        background = getColour(EColor::MenuBackground);
    } else if ((message.itemState & kItemSelected) != 0) {
        foreground = getColour(EColor::MenuForgroundSelected);
        background = getColour(EColor::MenuHover);
    } else {
        foreground = getColour(EColor::MenuForeground);
        background = getColour(EColor::MenuBackground);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(r);
    wxCoord lw = 0;
    wxCoord lh = 0;
    dc.GetTextExtent(label, &lw, &lh);
    // Centred: a 60 pixel label in a 200 pixel item starts 70 pixels in. A bitmap replaces this
    // position below.
    int x = r.x + (r.width - lw) / 2;
    if (bitmap != nullptr) {
        dc.DrawBitmap(*bitmap, r.x + kMenuBitmapGap, r.y + (r.height - bitmap->GetHeight()) / 2,
                      false);
        // The padding covers the gap on both sides of the bitmap: 16 pixels wide, it spans 4 to 20
        // and the label starts at 24.
        x = r.x + bitmap->GetWidth() + kMenuPadding;
    }
    const int y = r.y + (r.height - lh) / 2;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(foreground);
    dc.DrawText(label, x, y);
    if (!accelerator.empty()) {
        wxCoord aw = 0;
        wxCoord ah = 0;
        dc.GetTextExtent(accelerator, &aw, &ah);
        // An accelerator 50 pixels wide in a 200 pixel item starts at 200 - 50 - 4 = 146, on the
        // label's line.
        dc.DrawText(accelerator, r.x + r.width - aw - kMenuAcceleratorInset, y);
    }
    handled = true;
    return 1;
}

MessageResult CSkinnedPanelPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                   bool& handled) {
    // Notifications get the first chance; the switch sees only what reflectNotify left unhandled.
    const MessageResult reflected = reflectNotify(window, message, handled);
    if (handled) {
        return reflected;
    }
    switch (message.kind) {
        case EMessage::EraseBackground:
            // With nothing to draw on, the erase goes to the previous procedure.
            if (message.dc != nullptr) {
                fillBackground(window, *message.dc);
                handled = true;
                return 1;
            }
            return 0;
        case EMessage::CtlColorEdit:
        case EMessage::CtlColorStatic:
            return onCtlColor(message, handled);
        default:
            return 0;
    }
}

MessageResult CSkinnedDummyPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                   bool& handled) {
    // The same order as in the panel painter, but EraseBackground ends in the final return, so the
    // window's previous procedure erases it.
    const MessageResult reflected = reflectNotify(window, message, handled);
    if (handled) {
        return reflected;
    }
    if (message.kind == EMessage::CtlColorEdit || message.kind == EMessage::CtlColorStatic) {
        return onCtlColor(message, handled);
    }
    return 0;
}

}  // namespace common::skin
