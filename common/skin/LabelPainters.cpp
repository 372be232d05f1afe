/*
 * Paints static texts, group boxes and static lines in the skin's colours. Labels are drawn in one
 * pass, with the text wrapped and measured before it is placed. A group box paints its edges, then
 * its child widgets, then its frame once more on top; the caption comes from a map keyed by
 * window, filled either by a SetText message or by the first read. Static lines fill two halves,
 * whose direction follows from the height of the widget.
 */
#include "common/skin/LabelPainters.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "common/skin/WidgetQueries.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

using vanto::gui::EColor;

namespace {
// Group box geometry at 96 DPI: the frame's inset from the edges and the caption's gaps.
constexpr int kGroupBorder = 2;
constexpr int kGroupGap = 4;
// Right-aligned label texts end this many pixels before the edge (not DPI-scaled).
constexpr int kRightInset = 4;
// Static lines up to this height are horizontal.
constexpr int kMaxHorizontalLineHeight = 5;

// Takes its arguments in the form of a GTK container callback; data is the pair of container and
// cairo context, which must live through the call.
void propagateDraw(GtkWidget* child, gpointer data) {
    auto* pair = static_cast<std::pair<GtkWidget*, cairo_t*>*>(data);
    gtk_container_propagate_draw(GTK_CONTAINER(pair->first), child, pair->second);
}
}  // namespace

void drawChildren(WindowHandle window, SSkinMessage& message) {
    if (message.cairo == nullptr || !GTK_IS_CONTAINER(window)) {
        return;
    }
    // The caption widget of a frame is the painter's to draw.
    GtkWidget* caption =
        GTK_IS_FRAME(window) ? gtk_frame_get_label_widget(GTK_FRAME(window)) : nullptr;
    std::pair<GtkWidget*, cairo_t*> data{window, message.cairo};
    // GTK hands over the list but not the widgets in it, so only the list itself is freed below.
    GList* children = gtk_container_get_children(GTK_CONTAINER(window));
    for (GList* item = children; item != nullptr; item = item->next) {
        auto* child = static_cast<GtkWidget*>(item->data);
        if (child != caption) {
            propagateDraw(child, &data);
        }
    }
    g_list_free(children);
}

void CSkinnedLabelPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    wxString text = getWindowText(window);
    // The background is filled before the test for an empty text, so a label whose text was
    // cleared loses its old pixels.
    const wxColour background = getBackgroundColour(window, EColor::FormBackground);
    dc.SetBackground(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, w, h);
    if (text.empty()) {
        return;
    }
    const wxFont font = getFont();
    const wxWindow* owner = findWxWindow(window);
    // Without a wx window the style is 0, which gives a left-aligned, wrapped text.
    const long style = owner != nullptr ? owner->GetWindowStyleFlag() : 0;
    // Centring wins when both alignment flags are set.
    const bool centred = (style & wxALIGN_CENTRE_HORIZONTAL) != 0;
    const bool right = !centred && (style & wxALIGN_RIGHT) != 0;
    const bool noWrap =
        (style & (wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END)) != 0;
    wxutil::CDCHelper& helper = wxutil::getDCHelper();
    // Wrapping must come before measuring, because the right-aligned position depends on the
    // extent of the wrapped text.
    if (!noWrap) {
        text = helper.wrapText(text, w, font);
    }
    const wxSize extent = helper.measureText(text, font);
    // With a width of 100 and a text 60 wide, a right-aligned text starts at 100 - 60 - 4 = 36.
    const int x = right ? w - extent.x - kRightInset : 0;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(
        getColour(isEnabled(window) ? EColor::FormForeground : EColor::FormForegroundDisabled));
    if (centred) {
        helper.drawTextCentred(dc, text, x, 0, w - 8, font, false);
    } else {
        helper.drawText(dc, text, x, 0, font, false);
    }
}

std::wstring CSkinnedGroupBoxPainter::caption(WindowHandle window) {
    // An empty text is stored as well, so a box without a caption is read from the control just
    // once. Later changes reach the map through SetText.
    auto found = m_captions.find(window);
    if (found == m_captions.end()) {
        m_busy = true;
        const wxString text = getWindowText(window);
        m_busy = false;
        found = m_captions.emplace(window, text.ToStdWstring()).first;
    }
    return found->second;
}

MessageResult CSkinnedGroupBoxPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                      bool& handled) {
    switch (message.kind) {
        case EMessage::SetText: {
            const auto found = m_captions.find(window);
            const std::wstring before = found != m_captions.end() ? found->second : std::wstring();
            const std::wstring now = message.text.ToStdWstring();
            // Stored before the repaint is requested, so that the repaint finds the new text
            // through caption().
            m_captions[window] = now;
            if (!before.empty() && before != now) {
                invalidateWindow(window);
            }
            handled = true;
            return 1;
        }
        case EMessage::Paint:
            // The frame is measured and drawn again below with the same helpers that paint() uses,
            // so the second frame falls exactly on the first.
            handled = paintDirect(window, message);
            if (handled) {
                drawChildren(window, message);
                // Controls laid out up to the edge must not hide the frame.
                if (const std::optional<wxRect> rect = windowRect(window)) {
                    drawFrame(measureCaption(window, rect->GetSize().x, *message.dc),
                              rect->GetSize(), *message.dc);
                }
            }
            return 0;
        // Reported as done without drawing: paint() covers only the strips at the edges, and the
        // inside belongs to the controls.
        case EMessage::EraseBackground:
            handled = true;
            return 1;
        default:
            return CSkinnedPainterBase::processMessage(window, message, handled);
    }
}

CSkinnedGroupBoxPainter::GroupCaption CSkinnedGroupBoxPainter::measureCaption(WindowHandle window,
                                                                              int width, wxDC& dc) {
    const wxFont font = getFont();
    dc.SetFont(font);
    GroupCaption result{wxString(caption(window)), 0, 0};
    result.text.Replace("&", "");
    const int border = wxutil::dpiScale(kGroupBorder);
    // This height holds for an empty caption only; the extent of a real text replaces it below.
    // The width of the "X" is not used then, because drawFrame leaves no gap without a text.
    const int gap = wxutil::dpiScale(kGroupGap);
    // An empty caption still gives the frame's top line the height of a line of text.
    dc.GetTextExtent("X", &result.width, &result.height);
    if (!result.text.empty()) {
        // At 96 DPI a box 200 pixels wide leaves 200 - 8 - 4 = 188 for the caption.
        result.text =
            wxutil::getDCHelper().ellipsize(result.text, width - 2 * gap - 2 * border, font);
        dc.SetFont(font);
        dc.GetTextExtent(result.text, &result.width, &result.height);
    }
    return result;
}

void CSkinnedGroupBoxPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    const int border = wxutil::dpiScale(kGroupBorder);
    const int gap = wxutil::dpiScale(kGroupGap);
    const GroupCaption label = measureCaption(window, w, dc);
    const wxString& text = label.text;
    const wxCoord th = label.height;
    const wxColour background = getBackgroundColour(window, EColor::FormBackground);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    // Four strips instead of one full rectangle: the area between them is left untouched for the
    // child controls.
    dc.DrawRectangle(0, 0, w, th);
    dc.DrawRectangle(0, 0, border, h);
    dc.DrawRectangle(w - border, 0, border, h);
    dc.DrawRectangle(0, h - border, w, border);

    drawFrame(label, size, dc);
    // The text follows the frame and has a solid background, so it covers whatever lies beneath
    // it.
    if (!text.empty()) {
        dc.SetTextForeground(getColour(EColor::GroupBoxFont));
        dc.SetTextBackground(background);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.DrawText(text, border + 2 * gap, 0);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
}

void CSkinnedGroupBoxPainter::drawFrame(const GroupCaption& label, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    const int border = wxutil::dpiScale(kGroupBorder);
    const int gap = wxutil::dpiScale(kGroupGap);
    const wxString& text = label.text;
    const wxCoord tw = label.width;
    const wxCoord th = label.height;
    dc.SetPen(wxPen(getColour(EColor::GroupBoxBorder), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The top line runs through the middle of the caption's height; a caption 16 high puts it at y
    // = 8.
    const int middle = th / 2;
    // At 96 DPI a caption 50 wide is drawn from x = 10 to 60. The line on its left runs from 2 to
    // 6 and the one on its right begins at 50 + 12 + 2 = 64, which leaves 4 pixels free on both
    // sides. Without a caption the line starts at the left border and is unbroken.
    const wxPoint p0(text.empty() ? border : tw + 3 * gap + border, middle);
    const wxPoint p1(w - border - 1, middle);
    const wxPoint p2(w - border - 1, h - border - 1);
    const wxPoint p3(border, h - border - 1);
    const wxPoint p4(border, middle);
    const wxPoint p5(border + gap, middle);
    // Each line begins at the end point of the one before. DrawLine leaves out its own end point,
    // so this order is what fills the corners.
    dc.DrawLine(p0, p1);
    dc.DrawLine(p1, p2);
    dc.DrawLine(p2, p3);
    dc.DrawLine(p3, p4);
    dc.DrawLine(p4, p5);
}

MessageResult CSkinnedStaticLinePainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                        bool& handled) {
    if (message.kind == EMessage::Paint) {
        handled = paintDirect(window, message);
        return 0;
    }
    if (message.kind == EMessage::NonClientPaint) {
        const std::optional<wxRect> rect = windowRect(window);
        // Without a rectangle or a drawing context, handled keeps the value it came with.
        if (!rect || message.dc == nullptr) {
            return 0;
        }
        const wxColour top = getColour(EColor::StaticLineTop);
        message.dc->SetPen(*wxTRANSPARENT_PEN);
        message.dc->SetBrush(wxBrush(top));
        message.dc->DrawRectangle(0, 0, rect->width, rect->height);
        handled = true;
        return 0;
    }
    return CSkinnedPainterBase::processMessage(window, message, handled);
}

void CSkinnedStaticLinePainter::paint(WindowHandle, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    // Only the height decides, so the width plays no part in choosing the direction.
    const bool horizontal = h <= kMaxHorizontalLineHeight;
    // An odd size gives the extra pixel to the second half: a height of 5 splits into 2 and 3, and
    // a height of 1 shows the bottom colour alone.
    const int half = (horizontal ? h : w) / 2;
    const wxColour top = getColour(EColor::StaticLineTop);
    const wxColour bottom = getColour(EColor::StaticLineBottom);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(top));
    if (horizontal) {
        dc.DrawRectangle(0, 0, w, half);
    } else {
        dc.DrawRectangle(0, 0, half, h);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(bottom));
    if (horizontal) {
        dc.DrawRectangle(0, half, w, h - half);
    } else {
        dc.DrawRectangle(half, 0, w - half, h);
    }
}

}  // namespace common::skin
