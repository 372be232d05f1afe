/*
 * Orders the rows of the content list by up to three column keys. clickContentColumn changes the
 * SContentOrder, and sortContentEntries applies it in successive passes, from the least
 * significant key to the folder grouping. Comparators are plain functions, so a key's column can
 * be recognised by comparing function pointers.
 */
#include "kelvad/datadisc/ContentListSort.h"

#include <algorithm>

namespace {

// a before b on the key in the direction: descending swaps the rows, so that the order stays
// strict both ways.
template <class Key>
bool inDirection(const SContentEntry& a, const SContentEntry& b, bool descending, Key key) {
    return descending ? key(b) < key(a) : key(a) < key(b);
}

}  // namespace

bool compareByName(const SContentEntry& a, const SContentEntry& b, bool descending) {
    // The explicit reference return type keeps the key string from being copied at every
    // comparison.
    return inDirection(a, b, descending,
                       [](const SContentEntry& e) -> const std::u16string& { return e.nameKey; });
}

bool compareBySize(const SContentEntry& a, const SContentEntry& b, bool descending) {
    return inDirection(a, b, descending, [](const SContentEntry& e) { return e.size; });
}

bool compareByDate(const SContentEntry& a, const SContentEntry& b, bool descending) {
    return inDirection(a, b, descending, [](const SContentEntry& e) { return e.date.utcTime; });
}

bool compareByTypeName(const SContentEntry& a, const SContentEntry& b, bool descending) {
    return inDirection(a, b, descending,
                       [](const SContentEntry& e) -> const std::u16string& { return e.typeName; });
}

bool compareByOriginalFile(const SContentEntry& a, const SContentEntry& b, bool descending) {
    if (a.folder != b.folder) {
        // Files lead in either direction.
        return !a.folder;
    }
    // Two folders count as equal here, so they keep the order that the earlier passes gave them.
    if (a.folder) {
        return false;
    }
    return inDirection(a, b, descending, [](const SContentEntry& e) -> const std::u16string& {
        return e.sourcePath;
    });
}

bool compareByPlayingTime(const SContentEntry& a, const SContentEntry& b, bool descending) {
    return inDirection(a, b, descending, [](const SContentEntry& e) { return e.playingTime; });
}

bool directoriesFirst(const SContentEntry& a, const SContentEntry& b) {
    return a.folder && !b.folder;
}

ContentComparator comparatorOfColumn(EContentColumn column) {
    switch (column) {
        case EContentColumn::name:
            return compareByName;
        case EContentColumn::size:
            return compareBySize;
        case EContentColumn::date:
            return compareByDate;
        case EContentColumn::type:
            return compareByTypeName;
        case EContentColumn::originalFile:
            return compareByOriginalFile;
        case EContentColumn::playingTime:
            return compareByPlayingTime;
    }
    // Reached only by a value outside the enumeration, which then sorts by name.
    return compareByName;
}

void clickContentColumn(SContentOrder& order, EContentColumn column) {
    const ContentComparator compare = comparatorOfColumn(column);
    // Sizes mix folders among the files.
    order.foldersFirst = column != EContentColumn::size;
    // A repeated click changes the direction alone; the secondary and tertiary keys stay.
    if (order.keys[0].compare == compare) {
        order.keys[0].descending = !order.keys[0].descending;
        return;
    }
    // Shifts from the back so that no key is overwritten before it is copied. From name, type,
    // date a click on Size gives size, name, type, and date drops out. A click on Type gives type,
    // name, type, where the last key no longer decides anything.
    order.keys[2] = order.keys[1];
    order.keys[1] = order.keys[0];
    order.keys[0] = {false, compare};
}

void sortContentEntries(std::vector<SContentEntry>& entries, const SContentOrder& order) {
    // The passes move pointers; the rows move once, at the end.
    std::vector<SContentEntry*> rows;
    rows.reserve(entries.size());
    for (SContentEntry& entry : entries) {
        rows.push_back(&entry);
    }
    const auto byKey = [](const SContentSortKey& key) {
        return [key](const SContentEntry* a, const SContentEntry* b) {
            return key.compare(*a, *b, key.descending);
        };
    };
    // No earlier order needs keeping here, so this pass need not be stable; rows equal in all
    // three keys end up in no particular order.
    std::sort(rows.begin(), rows.end(), byKey(order.keys[2]));
    // The later passes must be stable to keep the order of the less significant keys. With size
    // over name, the rows b/5, a/5, c/1 become a, b, c by name and then c, a, b by size.
    std::stable_sort(rows.begin(), rows.end(), byKey(order.keys[1]));
    std::stable_sort(rows.begin(), rows.end(), byKey(order.keys[0]));
    if (order.foldersFirst) {
        // Runs last and therefore outranks all three keys, while each group keeps its sorted
        // order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SContentEntry* a, const SContentEntry* b) {
                             return directoriesFirst(*a, *b);
                         });
    }
    std::vector<SContentEntry> sorted;
    sorted.reserve(entries.size());
    for (SContentEntry* row : rows) {
        // Leaves the old rows moved from, so nothing may read them before the vector is replaced
        // below. Pointers to rows taken before the sort are invalid afterwards.
        sorted.push_back(std::move(*row));
    }
    entries = std::move(sorted);
}
