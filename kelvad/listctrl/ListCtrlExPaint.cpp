// Painting of the owner-drawn report list: the background with its picture, then every cell
// of the visible rows, each clipped to its own rectangle.
#include <algorithm>

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "kelvad/listctrl/ListCtrlEx.h"
#include "kelvad/listctrl/ListCtrlExParts.h"

namespace {

// Opacity of the selection overlay (of 255).
constexpr unsigned char kSelectionAlpha = 80;

// The right and bottom edges are exclusive, so width and height pass over unchanged: edges
// 0,20,100,40 become a rectangle at 0,20 of size 100 by 20.
wxRect toRect(const SEdges& edges) {
    return {edges.left, edges.top, edges.width(), edges.height()};
}

// Clips the DC to a rectangle for as long as it lives.
class CClip {
public:
    // Two of these must not be alive on one DC at the same time: DestroyClippingRegion removes the
    // whole clipping, so the inner one's end would also lift the outer one's limit.
    CClip(wxDC& dc, const SEdges& rect) : m_dc(dc) { m_dc.SetClippingRegion(toRect(rect)); }
    ~CClip() { m_dc.DestroyClippingRegion(); }
    CClip(const CClip&) = delete;
    CClip& operator=(const CClip&) = delete;

private:
    wxDC& m_dc;
};

}  // namespace

wxColour CListCtrlEx::QueryHighlightColour() const {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
}

// Computes the overlay colour on first use and keeps it. While m_selectionReady stays set, a
// changed system highlight is not picked up.
void CListCtrlEx::BuildSelectionColour() {
    if (m_selectionReady) {
        return;
    }
    const wxColour highlight = QueryHighlightColour();
    // At alpha 80 roughly 31% of the highlight shows: a highlight channel of 0 over a white
    // background gives about 255 * 175 / 255 = 175.
    m_selectionColour =
        wxColour(highlight.Red(), highlight.Green(), highlight.Blue(), kSelectionAlpha);
    m_selectionReady = true;
}

wxColour CListCtrlEx::GetSelectionColour() {
    BuildSelectionColour();
    return m_selectionColour;
}

// An invalid colour brings back the system's window colour through GetBkColor. Refresh(false)
// skips the erase, since PaintArea fills the background itself.
void CListCtrlEx::SetBkColor(const wxColour& colour) {
    m_bkColour = colour;
    m_area->Refresh(false);
}

wxColour CListCtrlEx::GetBkColor() const {
    return m_bkColour.IsOk() ? m_bkColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

void CListCtrlEx::SetTextColor(const wxColour& colour) {
    m_textColour = colour;
    m_area->Refresh(false);
}

wxColour CListCtrlEx::GetTextColor() const {
    return m_textColour.IsOk() ? m_textColour
                               : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

// The percentages share out the free space around the picture: 0 puts it at the left or top, 100
// at the right or bottom. Values outside are clamped, and an invalid bitmap removes the picture.
void CListCtrlEx::SetBkImage(const wxBitmap& picture, std::int32_t xPercent,
                             std::int32_t yPercent) {
    m_bkImage = picture;
    m_bkImageX = std::clamp(xPercent, 0, 100);
    m_bkImageY = std::clamp(yPercent, 0, 100);
    m_area->Refresh(false);
}

// The conditional chain picks the member to assign, and a kind that is neither small nor state
// lands in the normal list. The pointer is stored without copying the images, so they must stay
// alive while cells are painted.
void CListCtrlEx::SetImageList(wxImageList* images, std::int32_t kind) {
    (kind == LVSIL_SMALL   ? m_smallImages
     : kind == LVSIL_STATE ? m_stateImages
                           : m_normalImages) = images;
    Changed();
}

wxImageList* CListCtrlEx::GetImageList(std::int32_t kind) const {
    return kind == LVSIL_SMALL   ? m_smallImages
           : kind == LVSIL_STATE ? m_stateImages
                                 : m_normalImages;
}

// Measures with the font now selected into the DC, so the caller must set the font it will draw
// with first. Line breaks in the text count towards the height.
STextSize CListCtrlEx::MeasureText(wxDC& dc, const wxString& text) const {
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    return {width, height};
}

// Paints back to front: background colour, picture, group headers, then the cells. Each layer is
// drawn over the one before, so the order matters. The update rectangle is in the area's client
// coordinates, and scrolling enters through the geometry's origin.
void CListCtrlEx::PaintArea(wxDC& dc, const wxRect& update) {
    SyncHeaderScroll();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBkColor()));
    dc.DrawRectangle(update);
    const wxSize client = m_area->GetClientSize();
    if (m_bkImage.IsOk()) {
        // With a client width of 400 and a picture of 100, 50 percent gives x = 150 and 100
        // percent gives 300. A picture larger than the client gets a negative position, which
        // keeps its right edge aligned at 100 percent. No scroll offset is added, so the picture
        // stays put while the rows move.
        dc.DrawBitmap(m_bkImage, (client.x - m_bkImage.GetWidth()) * m_bkImageX / 100,
                      (client.y - m_bkImage.GetHeight()) * m_bkImageY / 100, true);
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetTextColor());
    const SListGeometry geometry = Geometry();
    const std::int32_t count = m_data.GetItemCount();
    // Rows wholly above the update rectangle are skipped: with originY -45, rows of 20 and
    // update.y 50, painting starts at row 95 / 20 = 4. The row height must not be zero.
    const std::int32_t firstRow = std::max(0, (update.y - geometry.originY) / geometry.rowHeight);
    if (m_data.IsGroupViewEnabled()) {
        for (const auto& [row, id] : GroupRows().headerRows) {
            const std::int32_t top = geometry.originY + row * geometry.rowHeight;
            const SListGroup* const group = m_data.GetGroup(id);
            // GetBottom() is the last pixel inside the rectangle, so adding 1 gives the exclusive
            // edge that row tops are compared with.
            if (group != nullptr && row >= firstRow && top < update.GetBottom() + 1) {
                DrawGroupHeader(dc, {geometry.originX, top, client.x, top + geometry.rowHeight},
                                group->header);
            }
        }
    }
    dc.SetTextForeground(GetTextColor());
    // Rows and items are numbered separately because group headers take rows too. Stopping at the
    // first item below the update rectangle relies on rows rising with the item index.
    for (std::int32_t item = firstItemFromRow(geometry, firstRow, count); item < count; ++item) {
        if (geometry.originY + rowOfItem(geometry, item) * geometry.rowHeight >=
            update.GetBottom() + 1) {
            break;
        }
        // The DC keeps its text colour from item to item, so it is set afresh for each one,
        // falling back to the list's colour.
        const wxColour own = m_data.GetItemTextColour(item);
        dc.SetTextForeground(own.IsOk() ? own : GetTextColor());
        for (std::int32_t subItem = 0; subItem < m_data.GetColumnCount(); ++subItem) {
            DrawCell(dc, item, subItem);
        }
    }
}

// Draws one cell in layers: state image, selection, then icon or text. The translucent selection
// is put down in pieces that do not overlap, because a spot filled twice would come out darker.
void CListCtrlEx::DrawCell(wxDC& dc, std::int32_t item, std::int32_t subItem) {
    const SListGeometry geometry = Geometry();
    const SEdges cell = cellRect(geometry, item, subItem);
    // A column collapsed to zero width has an empty cell, and nothing of it is drawn.
    if (isEmptyEdges(cell)) {
        return;
    }
    const SEdges row = rowBounds(geometry, item);
    const SListColumn* const column = m_data.GetColumn(subItem);
    // The mask strips the other format bits. A missing column falls back to 0, which is left
    // alignment.
    const std::int32_t alignment = column != nullptr ? column->format & LVCFMT_JUSTIFYMASK : 0;
    const std::int32_t image = m_data.GetItemImage(item, subItem);
    const bool selected = m_data.GetItemState(item, LVIS_SELECTED) != 0;
    if (subItem == 0 && m_stateImages != nullptr) {
        DrawStateImage(dc, cell, row, item);
    }
    const bool hasIcon = image != -1 && m_smallImages != nullptr;
    const SEdges iconCell = IconCell(cell, item, subItem);
    const std::int32_t indent = m_data.GetItemIndent(item);
    // This strip ends where the icon cell begins. The icon cell's own selection is filled further
    // down, so the two meet without overlapping.
    if (selected && iconCell.left > cell.left) {
        FillSelection(dc, intersectEdges({cell.left, cell.top, iconCell.left, cell.bottom}, row));
    }
    if (hasIcon && m_iconsBesideText) {
        // The icon's selection covers its cell around it, the text's place included.
        DrawCellIcon(dc, iconCell, row, indent, image, LVCFMT_LEFT, selected);
        // The text comes after the selection so that it is not tinted, and false keeps
        // DrawCellText from filling the same pixels again.
        DrawCellText(dc, TextCell(cell, item, subItem), row, 0, m_data.GetItemText(item, subItem),
                     LVCFMT_LEFT, false);
    } else if (hasIcon) {
        // Without m_iconsBesideText the icon takes the place of the text, which is not drawn, and
        // follows the column's alignment.
        DrawCellIcon(dc, iconCell, row, indent, image, alignment, selected);
    } else {
        if (selected) {
            FillSelection(dc, intersectEdges(iconCell, row));
        }
        DrawCellText(dc, TextCell(cell, item, subItem), row, indent,
                     m_data.GetItemText(item, subItem), alignment, false);
    }
}

// The caller must have checked that m_stateImages is set. The stored index counts from one: state
// 0x2000 gives index 2 and draws image 1, while 0 means no image. An index past the end of the
// list draws nothing.
void CListCtrlEx::DrawStateImage(wxDC& dc, const SEdges& cell, const SEdges& row,
                                 std::int32_t item) {
    const std::uint32_t index = stateImageIndexOf(m_data.GetItemState(item, LVIS_STATEIMAGEMASK));
    int width = 0;
    int height = 0;
    if (index == 0 || static_cast<int>(index) > m_stateImages->GetImageCount() ||
        !m_stateImages->GetSize(static_cast<int>(index) - 1, width, height)) {
        return;
    }
    const std::int32_t left = cell.left + m_data.GetItemIndent(item);
    // Centres the image in the row: 16 pixels high in a row of 20 leaves 2 above it.
    const std::int32_t top = row.top + (row.height() - height) / 2;
    const SEdges place = intersectEdges({left, top, left + width, top + height}, cell);
    if (isEmptyEdges(place)) {
        return;
    }
    const CClip clip(dc, place);
    // Drawn at the uncut position, so the clip trims an image that does not fit instead of
    // shifting it.
    m_stateImages->Draw(static_cast<int>(index) - 1, dc, left, top, wxIMAGELIST_DRAW_TRANSPARENT);
}

void CListCtrlEx::DrawCellText(wxDC& dc, const SEdges& cell, const SEdges& row, std::int32_t indent,
                               const wxString& text, std::int32_t alignment, bool selected) {
    const SEdges placed = layoutCellText(cell, indent, row, MeasureText(dc, text), alignment);
    // The fill comes before the test for empty text, so that a selected cell without text would
    // still show its selection.
    if (selected) {
        FillSelection(dc, intersectEdges(cell, row));
    }
    if (isEmptyEdges(placed) || text.empty()) {
        return;
    }
    const CClip clip(dc, placed);
    // A transparent text background lets the picture and the selection show between the letters.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The placed rectangle is already cut to the cell, so text too wide for it starts at the
    // cell's left edge and loses its end, even when right-aligned.
    dc.DrawText(text, placed.left, placed.top);
}

// Needs m_smallImages to be set, which DrawCell checks. The icon itself stays free of the
// selection colour, which goes into the bands around it.
void CListCtrlEx::DrawCellIcon(wxDC& dc, const SEdges& cell, const SEdges& row, std::int32_t indent,
                               std::int32_t image, std::int32_t alignment, bool selected) {
    int width = 0;
    int height = 0;
    if (!m_smallImages->GetSize(image, width, height)) {
        return;
    }
    const SEdges icon = layoutCellIcon(cell, indent, {width, height}, alignment);
    if (!isEmptyEdges(icon)) {
        const CClip clip(dc, icon);
        m_smallImages->Draw(image, dc, icon.left, icon.top, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    if (!selected) {
        return;
    }
    const SEdges area = intersectEdges(cell, row);
    // With no visible part of the icon to leave out, the whole area is filled.
    if (isEmptyEdges(icon)) {
        FillSelection(dc, area);
        return;
    }
    for (const SEdges& band : selectionAroundIcon(area, icon)) {
        FillSelection(dc, band);
    }
}

// Leaves the DC with a transparent pen and the selection brush. The transparent pen keeps an
// outline from being drawn around each piece.
void CListCtrlEx::FillSelection(wxDC& dc, const SEdges& rect) {
    if (isEmptyEdges(rect)) {
        return;
    }
    BuildSelectionColour();
    // The DCs of this toolkit compose translucent colour over what is drawn, as the blend
    // of a single-coloured picture at a constant alpha would.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_selectionColour));
    dc.DrawRectangle(toRect(rect));
}

// The header is measured after the bold font is selected, since the line's start depends on its
// width. The previous font is put back at the end, because the cells drawn next are measured and
// drawn with it.
void CListCtrlEx::DrawGroupHeader(wxDC& dc, const SEdges& row, const wxString& header) {
    // The header in bold in the list's text colour, a thin line after it to the row's end.
    const wxFont plain = dc.GetFont();
    wxFont bold = plain;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(bold);
    const std::int32_t margin = FromDIP(6);
    const wxSize extent = dc.GetTextExtent(header);
    const std::int32_t textTop = row.top + (row.height() - extent.y) / 2;
    dc.DrawText(header, row.left + margin, textTop);
    // With a margin of 6, a row starting at 0 and a header 60 wide, the line starts at 72. A
    // header that leaves no room gets no line.
    const std::int32_t lineLeft = row.left + margin + extent.x + margin;
    const std::int32_t lineY = row.top + row.height() / 2;
    if (lineLeft < row.right - margin) {
        const wxColour text = GetTextColor();
        const wxColour back = GetBkColor();
        // Mixes 35% of the text colour with 65% of the background: black on white gives 255 * 65 /
        // 100 = 165 per channel, a light grey.
        const auto mix = [](unsigned char a, unsigned char b) {
            return static_cast<unsigned char>((a * 35 + b * 65) / 100);
        };
        dc.SetPen(wxPen(wxColour(mix(text.Red(), back.Red()), mix(text.Green(), back.Green()),
                                 mix(text.Blue(), back.Blue())),
                        1));
        dc.DrawLine(lineLeft, lineY, row.right - margin, lineY);
        // PaintArea set a transparent pen before calling, so it is restored here.
        dc.SetPen(*wxTRANSPARENT_PEN);
    }
    dc.SetFont(plain);
}
