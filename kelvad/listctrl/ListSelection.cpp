/*
 * Changes the selection in the shared list data and reports what changed by comparing snapshots.
 * Click takes a snapshot, alters the item states and returns the differences. Key turns a key into
 * a target item with Target, then either moves the focus alone or passes the target to Click, so
 * the anchor and single-selection rules are applied in one place.
 */
#include "kelvad/listctrl/ListSelection.h"

#include <algorithm>

std::vector<bool> CListSelection::Selected() const {
    std::vector<bool> selected(static_cast<std::size_t>(m_data.GetItemCount()));
    for (std::int32_t item = 0; item < m_data.GetItemCount(); ++item) {
        selected[item] = m_data.GetItemState(item, LVIS_SELECTED) != 0;
    }
    return selected;
}

// Moving the selection from item 2 to item 5 gives {2, false}, then {5, true}. Indexes found in
// just one of the snapshots are left out.
std::vector<SSelectionChange> CListSelection::ChangesSince(const std::vector<bool>& before) const {
    std::vector<SSelectionChange> changes;
    const std::vector<bool> after = Selected();
    // Deselections first, so an owner following one selected item never sees two.
    for (const bool selected : {false, true}) {
        for (std::size_t item = 0; item < after.size() && item < before.size(); ++item) {
            if (after[item] != before[item] && after[item] == selected) {
                changes.push_back({static_cast<std::int32_t>(item), selected});
            }
        }
    }
    return changes;
}

// Item -1 addresses all items, so the old selection is cleared before the new item is set.
void CListSelection::SelectOnly(std::int32_t item) {
    m_data.SetItemState(-1, 0, LVIS_SELECTED);
    m_data.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The ends may come in either order and both are included: 7 and 3 select items 3 to 7.
void CListSelection::SelectRange(std::int32_t from, std::int32_t to, bool keepOthers) {
    if (!keepOthers) {
        m_data.SetItemState(-1, 0, LVIS_SELECTED);
    }
    for (std::int32_t item = std::min(from, to); item <= std::max(from, to); ++item) {
        m_data.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    }
}

std::vector<SSelectionChange> CListSelection::Click(std::int32_t item, bool control, bool shift) {
    const std::vector<bool> before = Selected();
    if (item < 0 || item >= m_data.GetItemCount()) {
        if (!control) {
            m_data.SetItemState(-1, 0, LVIS_SELECTED);
        }
        return ChangesSince(before);
    }
    // Control and Shift are ignored here, so Control cannot toggle the selected item off.
    if (m_single) {
        SelectOnly(item);
        m_anchor = item;
    } else if (shift && m_anchor >= 0 && m_anchor < m_data.GetItemCount()) {
        // The anchor stays where it is: with anchor 3, Shift-clicking 6 selects 3 to 6, and
        // Shift-clicking 1 next selects 1 to 3. An anchor past the end of a shortened list falls
        // through to the other cases.
        SelectRange(m_anchor, item, control);
        m_data.SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (control) {
        const bool selected = m_data.GetItemState(item, LVIS_SELECTED) != 0;
        m_data.SetItemState(item, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
        m_anchor = item;
    } else {
        SelectOnly(item);
        m_anchor = item;
    }
    return ChangesSince(before);
}

std::int32_t CListSelection::Target(EListKey key, std::int32_t rowsPerPage) const {
    const std::int32_t count = m_data.GetItemCount();
    if (count == 0) {
        return -1;
    }
    const std::int32_t focus = m_data.GetNextItem(-1, LVNI_FOCUSED);
    // One row of the old page stays in view: 10 rows move the focus by 9. The minimum of 1 keeps
    // the key working in a very low window.
    const std::int32_t page = std::max(1, rowsPerPage - 1);
    std::int32_t target = focus;
    switch (key) {
        case EListKey::up:
            target = focus < 0 ? 0 : focus - 1;
            break;
        case EListKey::down:
            target = focus < 0 ? 0 : focus + 1;
            break;
        case EListKey::pageUp:
            target = focus < 0 ? 0 : focus - page;
            break;
        case EListKey::pageDown:
            target = focus < 0 ? 0 : focus + page;
            break;
        case EListKey::home:
            target = 0;
            break;
        case EListKey::end:
            target = count - 1;
            break;
        case EListKey::space:
            target = focus < 0 ? 0 : focus;
            break;
    }
    // Steps past either end stop there: page up by 9 from item 3 gives -6, which becomes 0.
    return std::clamp(target, 0, count - 1);
}

std::vector<SSelectionChange> CListSelection::Key(EListKey key, bool control, bool shift,
                                                  std::int32_t rowsPerPage) {
    const std::int32_t target = Target(key, rowsPerPage);
    if (target < 0) {
        return {};
    }
    if (key == EListKey::space) {
        // Space alone selects an unselected item and leaves a selected one as it is.
        return control || m_data.GetItemState(target, LVIS_SELECTED) == 0
                   ? Click(target, control, false)
                   : std::vector<SSelectionChange>{};
    }
    // No selection changes here, so the answer is empty, and the anchor stays for a later Shift.
    if (control && !shift) {
        m_data.SetItemState(target, LVIS_FOCUSED, LVIS_FOCUSED);
        return {};
    }
    return Click(target, false, shift);
}
