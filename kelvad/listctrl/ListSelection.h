#pragma once
// How clicks and keys change the selection of the report list, without a window: a plain
// click selects one item, Control toggles one, Shift selects from the anchor (the item last
// clicked without Shift); arrow, page and Home/End keys move the focus and select like a
// click, with Control only the focus moves, and Control+Space toggles the focused item. A
// single-selection list never selects more than one. The answer is the list of items whose
// selection changed, so the owner can be told. GUI thread.

#include <cstdint>
#include <vector>

#include "kelvad/listctrl/ListCtrlExData.h"

struct SSelectionChange {
    std::int32_t item = -1;
    bool selected = false;
    bool operator==(const SSelectionChange&) const = default;
};

enum class EListKey { up, down, pageUp, pageDown, home, end, space };

class CListSelection {
public:
    explicit CListSelection(CListCtrlExData& data) : m_data(data) {}

    void SetSingleSelection(bool single) { m_single = single; }
    bool IsSingleSelection() const { return m_single; }
    std::int32_t GetAnchor() const { return m_anchor; }
    void SetAnchor(std::int32_t item) { m_anchor = item; }

    // A click on item (-1: on no item, which clears the selection unless Control is held).
    std::vector<SSelectionChange> Click(std::int32_t item, bool control, bool shift);
    // A navigation key; rowsPerPage rows fit on a page.
    std::vector<SSelectionChange> Key(EListKey key, bool control, bool shift,
                                      std::int32_t rowsPerPage);
    // The item a key moves the focus to (-1 in an empty list).
    std::int32_t Target(EListKey key, std::int32_t rowsPerPage) const;

private:
    std::vector<bool> Selected() const;
    std::vector<SSelectionChange> ChangesSince(const std::vector<bool>& before) const;
    void SelectOnly(std::int32_t item);
    void SelectRange(std::int32_t from, std::int32_t to, bool keepOthers);

    CListCtrlExData& m_data;
    bool m_single = false;
    std::int32_t m_anchor = -1;
};
