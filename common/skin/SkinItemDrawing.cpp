#include "common/skin/SkinItemDrawing.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>

#include "wxutil/DCHelper.h"

namespace common::skin {

namespace {

// Space between the check box, the icon and the text.
constexpr int kImageGap = 4;
// Text inset of header sections.
constexpr int kHeaderTextInset = 4;
// Room between a column's edges and its text, so neighbouring texts never touch.
constexpr int kColumnPadding = 4;
// Room between a tree label's edge and its text.
constexpr int kLabelInset = 2;

void fill(wxDC& dc, const wxColour& pen, const wxColour& brush, const wxRect& rect) {
    dc.SetPen(wxPen(pen));
    dc.SetBrush(wxBrush(brush));
    dc.DrawRectangle(rect);
}

int alignedX(EColumnAlign align, int left, int width, int textWidth) {
    switch (align) {
        case EColumnAlign::Right:
            return left + std::max(0, width - textWidth);
        case EColumnAlign::Centre:
            return left + std::max(0, (width - textWidth) / 2);
        case EColumnAlign::Left:
            break;
    }
    return left;
}

}  // namespace

void drawListItem(wxDC& dc, const wxSize& size, const SListItem& item,
                  const SItemViewColours& colours, const wxFont& font) {
    const int w = size.x;
    const int h = size.y;
    wxColour text = colours.foreground;
    if (item.selected) {
        fill(dc, colours.selectionBackground, colours.selectionBackground, wxRect(0, 0, w, h));
        text = colours.selectionForeground;
    } else if (item.focused) {
        // The focus outline in the selection colour, the text as on any other row: the
        // selection's text colour is meant for the selection's background and may be the
        // list's own background colour (white on white).
        fill(dc, colours.selectionBackground, colours.background, wxRect(0, 0, w, h));
    } else {
        fill(dc, colours.background, colours.background, wxRect(0, 0, w, h));
    }
    int p = 0;
    if (item.checkBox != nullptr && item.checkBox->IsOk()) {
        dc.DrawBitmap(*item.checkBox, p, (h - item.checkBox->GetHeight()) / 2, true);
        p += item.checkBox->GetWidth() + kImageGap;
    }
    const int firstWidth = item.columns.empty() ? w : item.columns.front().width;
    if (item.icon != nullptr && item.icon->IsOk() && item.icon->GetWidth() < firstWidth) {
        dc.DrawBitmap(*item.icon, p, (h - item.icon->GetHeight()) / 2, true);
        p += kImageGap + item.icon->GetWidth();
    }
    dc.SetFont(font);
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (item.editing) {
        return;
    }
    wxutil::CDCHelper& helper = wxutil::getDCHelper();
    for (std::size_t i = 0; i < item.columns.size(); ++i) {
        const SItemColumn& column = item.columns[i];
        const int inset = (i == 0 ? p : 0) + kColumnPadding;
        const int room = column.width - inset - kColumnPadding;
        if (room <= 0 || column.text.empty()) {
            continue;
        }
        const wxString shown = helper.ellipsize(column.text, room, font);
        const wxSize extent = dc.GetTextExtent(shown);
        const int x = alignedX(column.align, column.left + inset, room, extent.x);
        dc.SetClippingRegion(column.left + inset, 0, room, h);
        dc.DrawText(shown, x, (h - extent.y) / 2);
        dc.DestroyClippingRegion();
    }
}

int treeButtonSide(const wxRect& button) {
    return std::max(1, std::min(button.width, button.height));
}

void drawTreeItem(wxDC& dc, const STreeItem& item, const STreeButtons& buttons,
                  const SItemViewColours& colours, const wxFont& font) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colours.background));
    dc.DrawRectangle(item.row);
    if (!item.button.IsEmpty()) {
        const wxBitmap& picture = item.expanded ? buttons.expanded : buttons.closed;
        if (picture.IsOk()) {
            dc.DrawBitmap(picture, item.button.x + (item.button.width - picture.GetWidth()) / 2,
                          item.button.y + (item.button.height - picture.GetHeight()) / 2, true);
        }
    }
    dc.DrawRectangle(item.label);
    int edge = item.label.x;
    for (const wxBitmap* icon : {item.icon, item.stateIcon}) {
        if (icon != nullptr && icon->IsOk()) {
            edge -= icon->GetWidth();
            dc.DrawBitmap(*icon, edge, item.label.y + (item.label.height - icon->GetHeight()) / 2,
                          true);
        }
    }
    const bool selected = item.selected && !item.editing;
    const wxColour& back = selected ? colours.selectionBackground : colours.background;
    fill(dc, back, back, item.label);
    if (item.editing) {
        return;
    }
    dc.SetFont(font);
    dc.SetTextForeground(selected ? colours.selectionForeground : colours.foreground);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize extent = dc.GetTextExtent(item.text);
    dc.DrawText(item.text, item.label.x + kLabelInset,
                item.label.y + (item.label.height - extent.y) / 2);
}

void drawListHeader(wxDC& dc, const wxSize& size, const std::vector<SHeaderSection>& sections,
                    const SItemViewColours& colours, const wxFont& font) {
    fill(dc, colours.headerBackground, colours.headerBackground, wxRect(0, 0, size.x, size.y));
    dc.SetFont(font);
    dc.SetTextForeground(colours.foreground);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxutil::CDCHelper& helper = wxutil::getDCHelper();
    for (const SHeaderSection& section : sections) {
        const wxRect& r = section.rect;
        const wxString shown = helper.ellipsize(section.text, r.width, font);
        const wxSize extent = dc.GetTextExtent(shown);
        dc.SetClippingRegion(r);
        dc.DrawText(shown, r.x + kHeaderTextInset, r.y + (r.height - extent.y) / 2);
        dc.DestroyClippingRegion();
        dc.SetPen(wxPen(colours.headerGripper));
        dc.DrawLine(r.GetRight(), r.y, r.GetRight(), r.GetBottom() + 1);
    }
}

void drawViewBorder(wxDC& dc, const wxSize& size, const wxColour& border) {
    const int w = size.x;
    const int h = size.y;
    // Filled without an outline, so the corners where two strips meet are not drawn twice.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(border));
    dc.DrawRectangle(0, 0, w, 1);
    dc.DrawRectangle(0, h - 1, w, 1);
    dc.DrawRectangle(0, 0, 1, h);
    dc.DrawRectangle(w - 1, 0, 1, h);
}

}  // namespace common::skin
