/*
 * Paints tab controls and status bars from plain descriptions of their geometry, texts and
 * colours, keeping no state between calls. For tabs, the strip background and page frame go down
 * first and the tabs are painted over them in order, so the current tab can cover the edge between
 * itself and the page. For status bars, one outlined band is filled and each text is then drawn
 * clipped to its own pane. Both set the DC's pen, brush, font and text colours and leave them
 * changed.
 */
#include "common/skin/SkinPageDrawing.h"

#include <wx/dc.h>

namespace common::skin {

namespace {

// Distance of status texts from the pane's left edge.
constexpr int kStatusTextInset = 4;

// The pen draws the outline and the brush the inside, so passing one colour twice gives a solid
// block and two colours a framed one. The pen stays selected, so callers set their line pen again
// afterwards.
void fillRect(wxDC& dc, const wxColour& pen, const wxColour& brush, const wxRect& rect) {
    dc.SetPen(wxPen(pen));
    dc.SetBrush(wxBrush(brush));
    dc.DrawRectangle(rect);
}

// The end point is not part of a wx line: from x 10 to 20 the last pixel drawn is 19. The
// coordinates below count on this.
void line(wxDC& dc, int x1, int y1, int x2, int y2) {
    dc.DrawLine(x1, y1, x2, y2);
}

}  // namespace

void drawTabStrip(wxDC& dc, const wxSize& size, const STabStrip& strip, const STabColours& colours,
                  const wxFont& font) {
    const int w = size.x;
    const int h = size.y;
    const wxPen borderPen(colours.border);
    if (!strip.tabs.empty()) {
        // The last tab stands for the whole row: its edge gives the gap to the page, and its right
        // end is where the remaining page edge starts.
        const wxRect& last = strip.tabs.back().rect;
        const wxRect& page = strip.page;
        fillRect(dc, colours.headerBackground, colours.headerBackground, wxRect(0, 0, w, h));
        const int pageRight = page.x + page.width;
        const int pageBottom = page.y + page.height;
        int c = 0;
        if (strip.top) {
            // The page fill starts right at the tabs' lower edge. With the last tab at y 2, 20
            // high, and the page at y 26, the gap is 4 and the fill begins at 22, the row where
            // tabs that are not current draw their bottom line.
            const int gap = page.y - (last.y + last.height);
            fillRect(dc, colours.pageBackground, colours.pageBackground,
                     wxRect(page.x - 2, page.y - gap, page.width + 4, page.height + gap));
            dc.SetPen(borderPen);
            line(dc, page.x - 2, page.y - gap, page.x - 2, pageBottom);
            line(dc, pageRight + 2, page.y - gap, pageRight + 2, pageBottom);
            line(dc, page.x - 2, pageBottom, pageRight + 2, pageBottom);
            c = page.y - gap;
        } else {
            const int gap = last.y - pageBottom;
            fillRect(dc, colours.pageBackground, colours.pageBackground,
                     wxRect(page.x - 2, page.y, page.width + 4, page.height - gap));
            dc.SetPen(borderPen);
            line(dc, page.x - 2, page.y - 1, pageRight + 2, page.y - 1);
            line(dc, page.x - 2, page.y - 1, page.x - 2, pageBottom - gap + 1);
            line(dc, pageRight + 2, page.y - 1, pageRight + 2, pageBottom - gap + 1);
            c = pageBottom - gap + 2;
        }
        // The page edge beyond the last tab.
        line(dc, last.x + last.width - 2, c, pageRight + 2, c);
    } else {
        fillRect(dc, colours.border, colours.pageBackground, wxRect(0, 0, w, h));
    }
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (std::size_t i = 0; i < strip.tabs.size(); ++i) {
        const wxRect& r = strip.tabs[i].rect;
        const int right = r.x + r.width;
        const int bottom = r.y + r.height;
        // Compared as int so that a current of -1 matches no tab; as an unsigned value it would
        // become a huge index.
        if (static_cast<int>(i) == strip.current) {
            dc.SetTextForeground(colours.textActive);
            dc.SetPen(wxPen(colours.headerBackgroundActive));
            dc.SetBrush(wxBrush(colours.headerBackgroundActive));
            if (strip.top) {
                // Only the left, top and right edges are drawn. The side facing the page stays
                // open, so the current tab runs into it.
                dc.DrawRectangle(r);
                dc.SetPen(borderPen);
                line(dc, r.x, r.y, right, r.y);
                line(dc, r.x, r.y, r.x, bottom);
                line(dc, right - 1, r.y, right - 1, bottom);
            } else {
                // Reaches two pixels beyond the tab at both ends. A tab at y 100, 20 high, fills
                // rows 98 to 121: row 98 is where the other tabs draw their page-side line, and
                // row 121 takes this tab's outer edge.
                dc.DrawRectangle(r.x, r.y - 2, r.width, r.height + 4);
                dc.SetPen(borderPen);
                line(dc, r.x, bottom + 1, right, bottom + 1);
                line(dc, r.x, r.y - 2, r.x, bottom + 1);
                line(dc, right - 1, r.y - 2, right - 1, bottom + 1);
            }
        } else {
            dc.SetTextForeground(colours.text);
            fillRect(dc, colours.headerBackground, colours.headerBackground, r);
            dc.SetPen(borderPen);
            if (strip.top) {
                line(dc, r.x, bottom, right, bottom);
            } else {
                line(dc, r.x, r.y - 2, right, r.y - 2);
            }
        }
        const wxSize extent = dc.GetTextExtent(strip.tabs[i].text);
        dc.DrawText(strip.tabs[i].text, r.x + (r.width - extent.x) / 2,
                    r.y + (r.height - extent.y) / 2);
    }
}

void drawStatusBar(wxDC& dc, const wxSize& size, const std::vector<int>& rightEdges,
                   const std::vector<wxString>& texts, const SStatusColours& colours,
                   const wxFont& font) {
    fillRect(dc, colours.foreground, colours.background, wxRect(0, 0, size.x, size.y));
    dc.SetFont(font);
    dc.SetTextForeground(colours.foreground);
    dc.SetTextBackground(colours.background);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Stops at the shorter of the two lists, so a text without an edge is not drawn.
    for (std::size_t i = 0; i < texts.size() && i < rightEdges.size(); ++i) {
        // With right edges 100 and 250 the second text starts at 104 and may use 146 pixels.
        const int x = (i == 0 ? 0 : rightEdges[i - 1]) + kStatusTextInset;
        // An empty text is measured by a sample with a tall letter and a descender, so the height
        // is that of a normal line.
        const int height = dc.GetTextExtent(texts[i].empty() ? wxString("Ag") : texts[i]).y;
        const int right = rightEdges[i];
        // Keeps a long text out of the next pane. A pane narrower than the inset gets width 0, not
        // a negative one.
        dc.SetClippingRegion(x, 0, std::max(0, right - x), size.y);
        dc.DrawText(texts[i], x, (size.y - height) / 2);
        // Needed before the next pane: wx intersects a new clipping region with the current one,
        // which would leave later panes nothing to draw in.
        dc.DestroyClippingRegion();
    }
}

}  // namespace common::skin
