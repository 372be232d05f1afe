/*
 * Computes where the rows, cells, texts and icons of a report list lie, and which item or column a
 * point falls on. Horizontal places come from walking the display order and adding up widths,
 * vertical ones from the item's row times the row height, both starting at the origin.
 * subItemBounds is the base, cellRect narrows it to a single cell, and the text and icon layouts
 * place their content in such a cell and clip it. Nothing is stored between calls; results depend
 * on the arguments alone.
 */
#include "kelvad/listctrl/ListCellLayout.h"

#include <algorithm>

#include "kelvad/listctrl/ListCtrlExTypes.h"

SEdges intersectEdges(const SEdges& a, const SEdges& b) {
    const SEdges r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other would give crossed edges and negative sizes; the default
    // rectangle is returned instead.
    return isEmptyEdges(r) ? SEdges{} : r;
}

bool isEmptyEdges(const SEdges& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

namespace {

std::int32_t columnCount(const SListGeometry& geometry) {
    return static_cast<std::int32_t>(geometry.widths.size());
}

std::int32_t widthOf(const SListGeometry& geometry, std::int32_t column) {
    // A column index without a width counts as 0 wide, so a stray index in the display order takes
    // up no space.
    return column >= 0 && column < columnCount(geometry) ? geometry.widths[column] : 0;
}

std::int32_t totalWidth(const SListGeometry& geometry) {
    std::int32_t total = 0;
    for (const std::int32_t width : geometry.widths) {
        total += width;
    }
    return total;
}

// The display position of the column; -1 when it is not shown.
std::int32_t placeOf(const SListGeometry& geometry, std::int32_t column) {
    const auto found = std::find(geometry.order.begin(), geometry.order.end(), column);
    return found == geometry.order.end()
               ? -1
               : static_cast<std::int32_t>(found - geometry.order.begin());
}

// Adds up the widths shown before the column; for a column that is not shown the walk runs to the
// end and gives the right edge of the last one.
std::int32_t columnLeft(const SListGeometry& geometry, std::int32_t column) {
    std::int32_t left = geometry.originX;
    for (const std::int32_t shown : geometry.order) {
        if (shown == column) {
            break;
        }
        left += widthOf(geometry, shown);
    }
    return left;
}

}  // namespace

std::int32_t rowOfItem(const SListGeometry& geometry, std::int32_t item) {
    const std::vector<std::int32_t>* const rows = geometry.itemRows.get();
    if (rows == nullptr || item < 0 || item >= static_cast<std::int32_t>(rows->size())) {
        // Without a row table, or for an item outside it, the item number itself serves as the
        // row.
        return item;
    }
    return (*rows)[static_cast<std::size_t>(item)];
}

std::int32_t itemOfRow(const SListGeometry& geometry, std::int32_t row, std::int32_t count) {
    if (row < 0) {
        return -1;
    }
    const std::vector<std::int32_t>* const rows = geometry.itemRows.get();
    if (rows == nullptr) {
        return row < count ? row : -1;
    }
    // The binary search relies on rising rows. With itemRows {1, 2, 4}, row 4 gives item 2, while
    // row 3 finds 4 instead of itself and is therefore a header.
    const auto found = std::lower_bound(rows->begin(), rows->end(), row);
    if (found == rows->end() || *found != row) {
        return -1;
    }
    const auto item = static_cast<std::int32_t>(found - rows->begin());
    return item < count ? item : -1;
}

std::int32_t firstItemFromRow(const SListGeometry& geometry, std::int32_t row, std::int32_t count) {
    row = std::max(row, 0);
    const std::vector<std::int32_t>* const rows = geometry.itemRows.get();
    if (rows == nullptr) {
        return std::min(row, count);
    }
    // A header row leads to the item below it: with itemRows {1, 2, 4}, row 3 gives item 2, and
    // row 5 runs off the end and gives the count.
    const auto found = std::lower_bound(rows->begin(), rows->end(), row);
    return std::min(static_cast<std::int32_t>(found - rows->begin()), count);
}

SEdges subItemBounds(const SListGeometry& geometry, std::int32_t item, std::int32_t subItem) {
    const std::int32_t top = geometry.originY + rowOfItem(geometry, item) * geometry.rowHeight;
    if (subItem == 0) {
        return {geometry.originX, top, geometry.originX + totalWidth(geometry),
                top + geometry.rowHeight};
    }
    const std::int32_t left = columnLeft(geometry, subItem);
    return {left, top, left + widthOf(geometry, subItem), top + geometry.rowHeight};
}

// Column 0 is what makes this more than subItemBounds, since its bounds span the whole row. With
// widths {100, 60} and order {1, 0} from 0, column 1 gets 0 to 60, and column 0 starts as 0 to 160
// and is cut on the left to 60 to 160.
SEdges cellRect(const SListGeometry& geometry, std::int32_t item, std::int32_t column) {
    SEdges cell = subItemBounds(geometry, item, column);
    const std::int32_t place = placeOf(geometry, column);
    if (place < 0) {
        return cell;
    }
    if (place + 1 < static_cast<std::int32_t>(geometry.order.size())) {
        const std::int32_t next = geometry.order[place + 1];
        // Column 0 reports the row's left edge as its own; taking that as the limit would cut the
        // cell before it down to nothing.
        if (next != 0) {
            cell.right = std::min(cell.right, subItemBounds(geometry, item, next).left);
        }
    }
    if (place > 0) {
        // Uses the neighbour's clipped cell, not its bounds, because column 0 as neighbour would
        // otherwise reach to the row's end. The recursion moves one place left each time and ends
        // at the first column.
        const SEdges previous = cellRect(geometry, item, geometry.order[place - 1]);
        cell.left = std::max(cell.left, previous.right);
    }
    return cell;
}

SEdges layoutCellText(const SEdges& cell, std::int32_t indent, const SEdges& row, STextSize text,
                      std::int32_t alignment) {
    SEdges inner = cell;
    inner.left += indent;
    std::int32_t left = inner.left;
    if (alignment == LVCFMT_CENTER) {
        // With a cell from 0 to 100, indent 20 and a text 30 wide this is 20 + (80 - 30) / 2 = 45.
        // A text wider than the space starts left of it and is clipped on both sides below.
        left = inner.left + (inner.width() - text.width) / 2;
    } else if (alignment == LVCFMT_RIGHT) {
        left = inner.right - text.width;
    }
    const std::int32_t top = inner.top + (inner.height() - text.height) / 2;
    const SEdges placed{left, top, left + text.width, top + text.height};
    return intersectEdges(intersectEdges(placed, row), inner);
}

SEdges layoutCellIcon(const SEdges& cell, std::int32_t indent, STextSize icon,
                      std::int32_t alignment) {
    SEdges placed{cell.left, cell.top, cell.left + icon.width, cell.top + icon.height};
    // Only the left edge moves, so the indent comes off the width: an icon 16 wide with indent 4
    // is placed as 12 wide, and right-aligned in a cell ending at 100 it takes 88 to 100.
    placed.left += indent;
    const std::int32_t width = placed.width();
    if (alignment == LVCFMT_CENTER) {
        placed.left = cell.left + (cell.width() - width) / 2;
        placed.right = placed.left + width;
    } else if (alignment == LVCFMT_RIGHT) {
        placed.left = cell.right - width;
        placed.right = cell.right;
    }
    return intersectEdges(placed, cell);
}

std::vector<SEdges> selectionAroundIcon(const SEdges& area, const SEdges& icon) {
    // The side bands take the full height and the other two only the icon's width, so they do not
    // overlap and a translucent fill covers no pixel twice.
    const std::vector<SEdges> bands = {
        {icon.left, area.top, icon.right, icon.top},
        {icon.left, icon.bottom, icon.right, area.bottom},
        {area.left, area.top, icon.left, area.bottom},
        {icon.right, area.top, area.right, area.bottom},
    };
    std::vector<SEdges> result;
    for (const SEdges& band : bands) {
        // Keeps bands inside the area when the icon reaches its edge; an icon of full height
        // leaves only the side bands.
        const SEdges inside = intersectEdges(band, area);
        if (!isEmptyEdges(inside)) {
            result.push_back(inside);
        }
    }
    return result;
}

SEdges editorRect(const SEdges& text) {
    return {text.left, text.top - 1, text.right, text.bottom + 1};
}

std::int32_t itemAtY(const SListGeometry& geometry, std::int32_t y, std::int32_t count) {
    // Needed before the division, which rounds toward zero: one pixel above the first row would
    // otherwise count as row 0. A row height of 0 would divide by zero.
    if (y < geometry.originY || geometry.rowHeight <= 0) {
        return -1;
    }
    return itemOfRow(geometry, (y - geometry.originY) / geometry.rowHeight, count);
}

std::int32_t columnAtX(const SListGeometry& geometry, std::int32_t x) {
    std::int32_t left = geometry.originX;
    for (const std::int32_t column : geometry.order) {
        const std::int32_t right = left + widthOf(geometry, column);
        // A shared edge belongs to the column on its right, and a column of width 0 is never hit.
        if (x >= left && x < right) {
            return column;
        }
        left = right;
    }
    return -1;
}

// The item is compared with row numbers, so it has to be given as a row when header rows stand
// between the items. With topRow 5 and 10 rows, 15 gives 6, which shows 6 to 15, 3 gives 3, and 8
// leaves 5.
std::int32_t topRowToShow(std::int32_t topRow, std::int32_t rows, std::int32_t item) {
    rows = std::max(1, rows);
    if (item < topRow) {
        return std::max(0, item);
    }
    if (item >= topRow + rows) {
        return item - rows + 1;
    }
    return topRow;
}
