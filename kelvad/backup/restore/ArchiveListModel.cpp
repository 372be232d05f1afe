/*
 * Holds the rows of the shown folder and their sort order, independent of any window. Showing a
 * folder rebuilds the rows, a column click reorders them, and a state refresh changes them in
 * place. Row indices and row pointers are good only until the next rebuild or sort.
 */
#include "kelvad/backup/restore/ArchiveListModel.h"

#include <algorithm>

#include "kelvad/backup/ArchiveItemTree.h"

// Sort column and direction are kept, so the next folder appears in the order last chosen.
void CArchiveListModel::ShowFolder(const CArchiveItem* folder) {
    m_folder = folder;
    m_rows.clear();
    if (folder == nullptr) {
        return;
    }
    m_rows.reserve(folder->GetChildCount());
    for (const auto& child : folder->GetChildren()) {
        m_rows.push_back(MakeArchiveListRow(*child));
    }
    Sort();
}

std::vector<int> CArchiveListModel::RefreshStates() {
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        SArchiveListRow& row = m_rows[i];
        const int state = row.item->GetCheckState();
        // Only rows that differ are reported, by index; an empty result tells the caller that no
        // repaint is needed.
        if (state != row.checkState) {
            row.checkState = state;
            changed.push_back(static_cast<int>(i));
        }
    }
    return changed;
}

void CArchiveListModel::ClickColumn(int column) {
    // Clicking column 2 twice gives direction 1, then -1; a click on column 0 after that starts at
    // 1 again.
    if (column == m_sortColumn) {
        m_sortDirection = -m_sortDirection;
    } else {
        m_sortColumn = column;
        m_sortDirection = 1;
    }
    Sort();
}

void CArchiveListModel::Sort() {
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const auto& a, const auto& b) {
        // Equal rows compare as 0 in both directions and the sort is stable, so sorting by name
        // and then by type leaves the names in order within each type.
        return CompareArchiveListRows(a, b, m_sortColumn) * m_sortDirection < 0;
    });
}

const SArchiveListRow* CArchiveListModel::GetRow(int index) const {
    return index >= 0 && index < GetCount() ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
}

SArchiveListRow* CArchiveListModel::GetRow(int index) {
    return index >= 0 && index < GetCount() ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
}

int CArchiveListModel::FindRow(const CArchiveItem* item) const {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(),
                     [item](const SArchiveListRow& row) { return row.item == item; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}
