/*
 * Keeps the records of one folder's items and fills, sorts and formats them. ShowFolder and
 * Refresh both go through Fill, which enumerates the folder, builds a record per child and ends in
 * Sort; ShowFolder starts from an empty list, while Refresh matches the children against the
 * records already held. A row index is a position in m_items, so one taken before a fill or a sort
 * may name another item afterwards.
 */
#include "kelvad/shellviews/ShellFileListModel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "kelvad/shellviews/ShellItemStateProvider.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/core/Exception.h"

namespace {

// Reduces a comparison to -1, 0 or 1, so that Sort can multiply it by the direction without
// overflow.
int sign(std::int64_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

template <class T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::u16string ShellSizeText(const SShellListItem& item) {
    if (item.folder && item.size == 0) {
        return {};
    }
    if (item.driveRoot) {
        return {};
    }
    // 64-bit throughout: sizes of 2 TB and more must not wrap.
    std::uint64_t kilobytes = item.size / 1024 + (item.size % 1024 >= 512 ? 1 : 0);
    // 300 bytes round to 0 and are raised to 1 here; 1535 bytes give 1 and 1536 give 2.
    if (item.size > 0 && kilobytes == 0) {
        kilobytes = 1;
    }
    // A 64-bit number has at most 20 digits; with the unit and the terminator that makes 24
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64 " KB", kilobytes);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string ShellCreatedText(const SShellListItem& item) {
    if (item.created == 0) {
        return {};
    }
    return formatTimestamp(STimeValue{0, item.created * 100});
}

int CompareShellListItems(const SShellListItem& a, const SShellListItem& b, int column) {
    switch (column) {
        case kShellColumnName:
            if (a.folder != b.folder) {
                return a.folder ? -1 : 1;
            }
            if (a.folder && a.driveRoot != b.driveRoot) {
                return a.driveRoot ? -1 : 1;
            }
            return compareTextLocale(a.parsingName, b.parsingName, false);
        case kShellColumnType:
            return compareTextLocale(a.typeName, b.typeName, false);
        case kShellColumnSize:
            // Compares bytes, not the rounded text: 300 and 900 bytes both show "1 KB", yet 300
            // comes first when ascending.
            return compareValues(a.size, b.size);
        case kShellColumnCreated:
            return compareValues(a.created, b.created);
        default:
            // An unknown column makes all rows equal, and the stable sort then leaves their order
            // alone.
            return 0;
    }
}

CShellFileListModel::CShellFileListModel(CShellItemStateProvider* provider)
    : m_provider(provider) {}

void CShellFileListModel::ShowFolder(const vanto::win32::CItemIDList& folder) {
    m_folder = vanto::newObject<vanto::win32::CItemIDList>(folder);
    m_items.clear();
    Fill(false);
}

void CShellFileListModel::Clear() {
    m_folder = nullptr;
    m_items.clear();
}

void CShellFileListModel::Refresh() {
    if (m_folder) {
        Fill(true);
    }
}

// Expects m_folder to be set. With refresh, a record survives only if its item is enumerated again
// and can be rebuilt.
void CShellFileListModel::Fill(bool refresh) {
    std::unique_ptr<vanto::win32::CShellFolder> folder;
    try {
        folder = std::make_unique<vanto::win32::CShellFolder>(m_folder.get());
    } catch (const vanto::CException&) {
        // Without a folder the children stay empty, so a refresh finds no record seen and removes
        // them all.
        folder.reset();
    }
    for (const auto& item : m_items) {
        item->seen = false;
    }
    std::vector<vanto::P<vanto::win32::CItemIDList>> children;
    if (folder) {
        EnumerateShellChildren(*folder, children);
    }
    int position = 0;
    for (const auto& child : children) {
        auto record = std::make_unique<SShellListItem>();
        const bool built = BuildShellListItem(*folder, *child, m_provider, *record);
        // The position counts children that could not be built too, so the stored indexes may have
        // gaps.
        record->index = position++;
        record->seen = true;
        const int found = refresh ? FindItem(*folder->absoluteOf(*child)) : -1;
        if (found >= 0) {
            if (built) {
                // The new record takes the old one's slot, which keeps its place among equal rows
                // in the sort. The old record is deleted here, so pointers from GetItem to it end.
                m_items[static_cast<std::size_t>(found)] = std::move(record);
            } else {
                m_items.erase(m_items.begin() + found);
            }
        } else if (built) {
            m_items.push_back(std::move(record));
        }
    }
    if (refresh) {
        // Runs from the back, so that an erase moves only records already checked.
        for (std::size_t i = m_items.size(); i-- > 0;) {
            if (!m_items[i]->seen) {
                m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    Sort();
}

// The state is no sort key, so the rows keep their order and the returned indexes fit until the
// next sort or fill.
std::vector<int> CShellFileListModel::RefreshStates() {
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        SShellListItem& item = *m_items[i];
        const int state = m_provider != nullptr ? m_provider->GetState(item.path) : 0;
        if (state != item.state) {
            item.state = state;
            changed.push_back(static_cast<int>(i));
        }
    }
    return changed;
}

void CShellFileListModel::ClickColumn(int column) {
    if (column == m_sortColumn) {
        m_sortDirection = -m_sortDirection;
    } else {
        m_sortColumn = column;
        m_sortDirection = 1;
    }
    Sort();
}

// The direction turns each comparison instead of reversing the result, so equal rows keep their
// order both ways. Descending, sizes 10 and 20 compare as -1 * -1 = 1, so 10 does not go before
// 20.
void CShellFileListModel::Sort() {
    std::stable_sort(m_items.begin(), m_items.end(), [this](const auto& a, const auto& b) {
        return sign(CompareShellListItems(*a, *b, m_sortColumn)) * m_sortDirection < 0;
    });
}

std::u16string CShellFileListModel::GetFolderPath() const {
    return m_folder ? ShellItemPath(*m_folder) : std::u16string();
}

const SShellListItem* CShellFileListModel::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

SShellListItem* CShellFileListModel::GetItem(int index) {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

// Compares absolute id lists, which is why Fill converts each child first. A record without an id
// list never matches.
int CShellFileListModel::FindItem(const vanto::win32::CItemIDList& idList) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->idList && *m_items[i]->idList == idList) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
