/*
 * Works out the geometry and click logic of in-place cell editing from plain numbers, without
 * touching a window. Placement takes a row's bounds and the column widths and returns the editor's
 * rectangle together with the scroll it assumes, so the caller has to scroll by that amount for
 * the rectangle to fit. The click tracker keeps the last clicked cell between calls, and its
 * answer to a click depends on the one before.
 */
#include "kelvad/editlist/CellEditGeometry.h"

#include <algorithm>
#include <numeric>

namespace {

// Columns this narrow are not edited.
constexpr std::int32_t kNarrowestEditable = 4;
// Room after the text, so that the caret fits behind it.
constexpr std::int32_t kTextMargin = 5;

}  // namespace

std::optional<SCellEditorPlacement> placeCellEditor(const SCellRect& itemBounds,
                                                    std::span<const std::int32_t> columnWidths,
                                                    std::int32_t column, const SCellRect& client) {
    if (column < 0 || static_cast<std::size_t>(column) >= columnWidths.size() ||
        columnWidths[static_cast<std::size_t>(column)] <= kNarrowestEditable) {
        return std::nullopt;
    }
    const std::int32_t width = columnWidths[static_cast<std::size_t>(column)];
    const std::int32_t offset =
        std::accumulate(columnWidths.begin(), columnWidths.begin() + column, std::int32_t{0});
    SCellEditorPlacement placement;
    SCellRect rect = itemBounds;
    const std::int32_t x = rect.left + offset;
    if (x < 0 || x > client.right) {
        placement.scrollBy = x;
        // Moves the row as the scroll will, so that adding the offset below lands on 0: a row at
        // -200 with offset 0 gives x = -200, and -200 + 200 + 0 = 0.
        rect.left -= x;
    }
    rect.left += offset;
    rect.right = std::min(rect.left + width, client.right);
    placement.rect = rect;
    return placement;
}

std::int32_t growCellEditor(std::int32_t left, std::int32_t right, std::int32_t textWidth,
                            std::int32_t clientRight) {
    // With edges 120 and 320, a 196 pixel text needs 201, one more than the 200 there are, so the
    // right edge moves to 321.
    const std::int32_t needed = textWidth + kTextMargin;
    if (needed > right - left) {
        return std::min(left + needed, clientRight);
    }
    return right;
}

CCellClickTracker::EAction CCellClickTracker::OnCellClick(std::int32_t item, std::int32_t column,
                                                          bool rowFocused) {
    // Compared before the new cell is stored; the other way round every click would count as a
    // repeat.
    const bool again = item == m_lastItem && column == m_lastColumn;
    m_lastItem = item;
    m_lastColumn = column;
    return again ? EditOrSelect(rowFocused) : EAction::kRemember;
}

CCellClickTracker::EAction CCellClickTracker::EditOrSelect(bool rowFocused) {
    return rowFocused ? EAction::kEdit : EAction::kSelect;
}
