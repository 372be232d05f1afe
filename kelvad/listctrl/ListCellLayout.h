#pragma once
// The geometry of the owner-drawn report list, without a window: the rectangles of rows and
// cells in the list area's client coordinates, where each cell's text and icon go, the
// translucent selection around an icon, the place of the label editor and the hit test.
// Rectangles are edges (right and bottom exclusive). Pure functions; any thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "kelvad/controls/SmallControlsModel.h"

// What places the rows and columns: widths by column index, the display order, the row
// height and where the first column's left edge and the first row's top lie (scrolling moves
// them up and left). With group header rows between the items, itemRows holds the row of each
// item (rising); without it item n stands in row n.
struct SListGeometry {
    std::vector<std::int32_t> widths;
    std::vector<std::int32_t> order;
    std::int32_t rowHeight = 1;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::shared_ptr<const std::vector<std::int32_t>> itemRows;
};

// The row an item stands in.
std::int32_t rowOfItem(const SListGeometry& geometry, std::int32_t item);
// The item of a row; -1 for a header row or a row beyond the count items.
std::int32_t itemOfRow(const SListGeometry& geometry, std::int32_t row, std::int32_t count);
// The first item whose row is row or below it (count when none).
std::int32_t firstItemFromRow(const SListGeometry& geometry, std::int32_t row, std::int32_t count);

struct STextSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

SEdges intersectEdges(const SEdges& a, const SEdges& b);
bool isEmptyEdges(const SEdges& r);

// The bounds of a sub-item as the report list reports them: column 0 stands for the whole
// row, every other column for its own place in the display order.
SEdges subItemBounds(const SListGeometry& geometry, std::int32_t item, std::int32_t subItem);
// The whole row: the bounds of sub-item 0.
inline SEdges rowBounds(const SListGeometry& geometry, std::int32_t item) {
    return subItemBounds(geometry, item, 0);
}
// The cell of the column, clipped exactly between its neighbours in display order: its right
// edge no further than the next column's left edge (unless that is column 0), its left edge no
// nearer than the previous column's cell's right edge.
SEdges cellRect(const SListGeometry& geometry, std::int32_t item, std::int32_t column);

// Where a text of the size goes in a cell: the cell's left edge moved right by the indent,
// the text left, right (alignment 1) or centred (2) and centred vertically, clipped to the
// row and to the indented cell.
SEdges layoutCellText(const SEdges& cell, std::int32_t indent, const SEdges& row, STextSize text,
                      std::int32_t alignment);
// Where an icon of the size goes: at the cell's top-left with its left edge moved right by the
// indent, centred horizontally (alignment 2) or against the right edge (1), clipped to the cell.
SEdges layoutCellIcon(const SEdges& cell, std::int32_t indent, STextSize icon,
                      std::int32_t alignment);
// The parts of area (the cell within its row) that the selection covers around the icon: the
// band above and the band below it (icon's width), then the full-height bands left and right
// of it; empty bands are left out.
std::vector<SEdges> selectionAroundIcon(const SEdges& area, const SEdges& icon);
// The label editor over a text rectangle: one pixel higher and two pixels taller.
SEdges editorRect(const SEdges& text);

// The item at y (-1 above the first row or below the last of count).
std::int32_t itemAtY(const SListGeometry& geometry, std::int32_t y, std::int32_t count);
// The column whose cell holds x (-1 left or right of every column).
std::int32_t columnAtX(const SListGeometry& geometry, std::int32_t x);
// The first row to show so that item is fully visible, when topRow is shown first now and
// rows rows fit (at least one); the list scrolls as little as it can.
std::int32_t topRowToShow(std::int32_t topRow, std::int32_t rows, std::int32_t item);
