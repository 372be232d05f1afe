#pragma once
// The rules of in-place cell editing that need no window: where the editor of a cell goes
// (and how far the list scrolls first), which clicks open it, how it grows with its text and
// which keys it keeps from the dialog.

#include <cstdint>
#include <optional>
#include <span>

// A rectangle in the list's client coordinates; right and bottom exclusive.
struct SCellRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const SCellRect&) const = default;
};

enum class ECellAlign { kLeft, kCenter, kRight };

struct SCellEditorPlacement {
    // How far the list scrolls horizontally before the editor opens (0: not at all).
    std::int32_t scrollBy = 0;
    // The editor's rectangle after that scroll.
    SCellRect rect;
    bool operator==(const SCellEditorPlacement&) const = default;
};

// The editor of the column over the row whose bounds are given: none for a column beyond the
// header or one 4 pixels wide or less. A column whose left edge lies left of the client area
// or beyond its right edge is scrolled to the client's left edge; the editor ends at the
// column's right edge or the client's, whichever comes first.
std::optional<SCellEditorPlacement> placeCellEditor(const SCellRect& itemBounds,
                                                    std::span<const std::int32_t> columnWidths,
                                                    std::int32_t column, const SCellRect& client);

// The editor's right edge for a text that needs textWidth pixels: it grows (never shrinks) to
// hold the text and 5 pixels more, up to the client's right edge.
std::int32_t growCellEditor(std::int32_t left, std::int32_t right, std::int32_t textWidth,
                            std::int32_t clientRight);

// What a click on a cell does: the first click on a cell only remembers it; a second click on
// the same cell edits it when its row has the focus, else selects and focuses the row.
class CCellClickTracker {
public:
    enum class EAction { kRemember, kEdit, kSelect };

    EAction OnCellClick(std::int32_t item, std::int32_t column, bool rowFocused);
    // The edit-or-select step of an explicit edit command, whatever was clicked before.
    static EAction EditOrSelect(bool rowFocused);

    std::int32_t GetLastItem() const { return m_lastItem; }
    std::int32_t GetLastColumn() const { return m_lastColumn; }

private:
    std::int32_t m_lastItem = -1;
    std::int32_t m_lastColumn = -1;
};
