#pragma once

// Operations shared by the object arrays (CArray, CConstArray) over their storage. Not part
// of the public interface of the framework.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/core/StringTypes.h"

namespace vanto::detail {

// Every element an enumeration yields from where it stands: exactly getCount () calls of
// read when the enumeration knows its count (so one that was already advanced runs out and
// raises CEndOfEnumError), otherwise read while hasMore. Elements are collected before the
// caller changes its array, so an enumeration over that same array sees it unchanged and a
// failing enumeration leaves it untouched.
template <class Elem, class Enum, class Read>
std::vector<Elem> readAll(Enum& items, Read read) {
    std::vector<Elem> result;
    const std::int32_t count = items.getCount();
    if (count >= 0) {
        result.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            result.push_back(read(items));
        }
    } else {
        while (items.hasMore()) {
            result.push_back(read(items));
        }
    }
    return result;
}

// Inserts the elements at index (-1: the end), in order.
template <class Elem>
void insertItems(TCleaningSimpleArray<Elem>& storage, std::int32_t index,
                 std::vector<Elem>&& items) {
    if (index == -1) {
        index = storage.getCount();
    }
    const auto n = static_cast<std::int32_t>(items.size());
    storage.insertGap(index, n);
    std::move(items.begin(), items.end(), storage.data() + index);
}

// Inserts the n elements that get (i) gives, i from 0 to n - 1, at index (-1: the end).
// When the source is the storage itself, the elements it had before are inserted.
template <class Elem, class Get>
void insertFrom(TCleaningSimpleArray<Elem>& storage, std::int32_t index, std::int32_t n,
                bool fromItself, Get get) {
    if (index == -1) {
        index = storage.getCount();
    }
    storage.insertGap(index, n);
    Elem* items = storage.data();
    for (std::int32_t i = 0; i < n; ++i) {
        // The array's own elements now stand before the gap or n slots further up.
        items[index + i] = fromItself ? items[i < index ? i : i + n] : Elem(get(i));
    }
}

// Puts the element at from before the element at to (at the end when to is the count or -1)
// and takes it out of its former place; the others keep their order.
template <class Elem>
void moveItem(TCleaningSimpleArray<Elem>& storage, std::int32_t to, std::int32_t from) {
    if (to == -1) {
        to = storage.getCount();
    }
    Elem* items = storage.data();
    if (from < to) {
        std::rotate(items + from, items + from + 1, items + to);
    } else if (from > to) {
        std::rotate(items + to, items + from, items + from + 1);
    }
}

// Moves the first occurrence of item to index, or inserts it there when it is absent (-1:
// the end in both cases).
template <class Elem, class Item>
void placeItem(TCleaningSimpleArray<Elem>& storage, std::int32_t index, Item* item) {
    const std::int32_t found = storage.indexOf(item);
    if (found >= 0) {
        moveItem(storage, index, found);
    } else {
        storage.insert(index, Elem(item));
    }
}

// In-place heap sort over items[0..n-1]: a max-heap with 1-based positions (children of k at
// 2k and 2k+1, the right child taken only when it compares strictly greater than the left),
// then the first element is swapped with the last of the heap and sifted down, stopping when
// the parent does not compare below the larger child. Not stable. compare (a, b) is positive
// when a is to come after b.
template <class Elem, class Compare>
void heapSort(Elem* items, std::int32_t n, Compare compare) {
    if (n < 2) {
        return;
    }
    auto at = [items](std::int64_t position) -> Elem& { return items[position - 1]; };
    auto siftDown = [&](std::int64_t k, std::int64_t size) {
        while (2 * k <= size) {
            std::int64_t child = 2 * k;
            if (child < size && compare(at(child + 1), at(child)) > 0) {
                ++child;
            }
            if (!(compare(at(k), at(child)) < 0)) {
                break;
            }
            std::swap(at(k), at(child));
            k = child;
        }
    };
    for (std::int64_t k = n / 2; k >= 1; --k) {
        siftDown(k, n);
    }
    for (std::int64_t size = n; size > 1;) {
        std::swap(at(1), at(size));
        --size;
        siftDown(1, size);
    }
}

// The elements' own order: null below every other element and equal to null; others through
// IComparable (CCastError for an element that does not offer it).
inline std::int32_t compareObjects(const IBase* first, const IBase* second) {
    if (!first) {
        return second ? -1 : 0;
    }
    if (!second) {
        return 1;
    }
    return strictCast<IComparable>(first)->compareTo(second);
}

template <class Elem>
void sortByOwnOrder(TCleaningSimpleArray<Elem>& storage, bool ascending) {
    heapSort(storage.data(), storage.getCount(), [ascending](const Elem& a, const Elem& b) {
        const std::int32_t order = compareObjects(a.get(), b.get());
        return ascending ? order : -order;
    });
}

// The state of an array enumeration over the shared storage: the next index and the
// direction. It reads the live storage, so later changes of the array are seen.
template <class Elem>
class TArrayCursor {
public:
    TArrayCursor(P<TCleaningSimpleArray<Elem>> storage, bool reverse)
        : m_storage(std::move(storage)), m_reverse(reverse) {
        reset();
    }

    bool hasMore() const { return m_index >= 0 && m_index < m_storage->getCount(); }
    std::int32_t getCount() const { return m_storage->getCount(); }
    void reset() { m_index = m_reverse ? m_storage->getCount() - 1 : 0; }

    // The element at the index, then a step; CEndOfEnumError (with the enumeration as its
    // object) when hasMore is false, whichever way the index left the used part.
    Elem next(const IBase* enumeration) {
        if (!hasMore()) {
            throw CEndOfEnumError(enumeration);
        }
        Elem item = (*m_storage)[m_index];
        m_index += m_reverse ? -1 : 1;
        return item;
    }

private:
    P<TCleaningSimpleArray<Elem>> m_storage;
    std::int32_t m_index = 0;
    bool m_reverse;
};

}  // namespace vanto::detail
