#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "vanto/core/Object.h"

namespace vanto {

// The growable buffer under every framework container: a count of used slots and a capacity.
// When an operation needs more slots than the capacity holds, the buffer grows by at least
// the growth step given at construction (10 when that is 0 or negative), and at least
// doubles, so that appending one element at a time costs amortised constant time.
//
// Slots are assigned with the element type's own assignment, so reference pointers take and
// drop references and raw pointers are copied (the array never deletes their targets).
// Removing operations of this template do not clear the slots they leave behind: those keep
// their value until they are overwritten or the buffer is replaced or freed (see
// TCleaningSimpleArray for an array that releases them at once).
//
// Indices are not tested against the count: callers keep to 0 <= index < count for reads and
// writes and to 0 <= index <= count (or -1, the end) for insertion positions.
template <class T>
class TSimpleArray : public CObject {
public:
    static constexpr std::int32_t kDefaultGrowthStep = 10;
    // The most slots a buffer can have (the count is a 32-bit signed number).
    static constexpr std::int32_t kMaxCapacity = std::numeric_limits<std::int32_t>::max();

    explicit TSimpleArray(std::int32_t growthStep = kDefaultGrowthStep) noexcept
        : m_growthStep(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}
    TSimpleArray(const TSimpleArray&) = delete;
    TSimpleArray& operator=(const TSimpleArray&) = delete;
    ~TSimpleArray() override {
        m_count = 0;
        setCapacity(0);
    }

    std::int32_t getCount() const noexcept { return m_count; }
    std::int32_t getCapacity() const noexcept { return m_capacity; }
    std::int32_t getGrowthStep() const noexcept { return m_growthStep; }
    bool isEmpty() const noexcept { return m_count == 0; }

    T* data() noexcept { return m_items.get(); }
    const T* data() const noexcept { return m_items.get(); }
    T* begin() noexcept { return m_items.get(); }
    T* end() noexcept { return m_items.get() + m_count; }
    const T* begin() const noexcept { return m_items.get(); }
    const T* end() const noexcept { return m_items.get() + m_count; }

    T& operator[](std::int32_t index) noexcept {
        assert(index >= 0 && index < m_capacity);
        return m_items[index];
    }
    const T& operator[](std::int32_t index) const noexcept {
        assert(index >= 0 && index < m_capacity);
        return m_items[index];
    }
    const T& get(std::int32_t index) const noexcept { return (*this)[index]; }
    void set(std::int32_t index, const T& item) { (*this)[index] = item; }

    // Makes room for at least `needed` slots: nothing when the capacity suffices, otherwise
    // the larger of the needed number and the grown capacity.
    void grow(std::int64_t needed) {
        if (needed <= m_capacity) {
            return;
        }
        if (needed > kMaxCapacity) {
            throw std::bad_alloc();
        }
        const std::int64_t grown = std::max<std::int64_t>(std::int64_t{m_capacity} + m_growthStep,
                                                          std::int64_t{m_capacity} * 2);
        setCapacity(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::max<std::int64_t>(grown, needed), kMaxCapacity)));
    }

    // Replaces the buffer by one of exactly n slots (none for 0), keeping the first
    // min(count, n) elements; the count becomes that number. Every slot of the old buffer is
    // destroyed, which releases what it held.
    void setCapacity(std::int32_t n) {
        if (n == m_capacity) {
            return;
        }
        if (n < 0) {
            throw std::bad_alloc();
        }
        const std::int32_t kept = std::min(m_count, n);
        std::unique_ptr<T[]> fresh;
        if (n > 0) {
            fresh.reset(new T[static_cast<std::size_t>(n)]());
            std::move(m_items.get(), m_items.get() + kept, fresh.get());
        }
        // The old slots are destroyed only after the array is consistent again, so that a
        // destructor that reaches back into this array finds the new state.
        std::unique_ptr<T[]> old = std::exchange(m_items, std::move(fresh));
        m_capacity = n;
        m_count = kept;
        old.reset();
    }

    // Sets the number of used slots, growing the buffer when needed. Slots that come into use
    // hold what they held before (the empty value for slots never used).
    void setCount(std::int32_t n) {
        assert(n >= 0);
        grow(n);
        m_count = n;
    }

    // Opens n slots at index (-1: the end): the elements from index on move up by n, the
    // count grows by n. The opened slots hold moved-from values (the empty value for
    // reference pointers) until the caller assigns them.
    void insertGap(std::int32_t index, std::int32_t n) {
        assert(n >= 0);
        if (index == -1) {
            index = m_count;
        }
        grow(std::int64_t{m_count} + n);
        std::move_backward(begin() + index, end(), end() + n);
        m_count += n;
    }

    // Assigns the n elements from `from` on to the n slots from `to` on, growing for to + n
    // slots. Overlapping ranges are copied correctly; the source slots keep their values.
    void moveRange(std::int32_t to, std::int32_t from, std::int32_t n) {
        if (n <= 0 || to == from) {
            return;
        }
        grow(std::int64_t{to} + n);
        T* items = m_items.get();
        if (to < from) {
            std::copy(items + from, items + from + n, items + to);
        } else {
            std::copy_backward(items + from, items + from + n, items + to + n);
        }
    }

    void add(const T& item) {
        if (m_count < m_capacity) {
            m_items[m_count] = item;
            ++m_count;
            return;
        }
        // Growing frees the old buffer, in which the item may lie.
        add(T(item));
    }
    void add(T&& item) {
        grow(std::int64_t{m_count} + 1);
        m_items[m_count] = std::move(item);
        ++m_count;
    }

    // Inserts item so that it stands at index (-1: the end).
    void insert(std::int32_t index, const T& item) {
        // Opening the gap moves or frees the slot that the item may refer to.
        insert(index, T(item));
    }
    void insert(std::int32_t index, T&& item) {
        if (index == -1) {
            index = m_count;
        }
        insertGap(index, 1);
        m_items[index] = std::move(item);
    }

    // The first index at or after from whose slot equals item, or -1. Item may be anything
    // that compares with an element (a raw pointer for reference pointers).
    template <class U>
    std::int32_t indexOf(const U& item, std::int32_t from = 0) const {
        for (std::int32_t i = std::max(from, 0); i < m_count; ++i) {
            if (m_items[i] == item) {
                return i;
            }
        }
        return -1;
    }
    template <class U>
    bool contains(const U& item) const {
        return indexOf(item) >= 0;
    }

    // Takes the element at index out: the following elements move down by one and the count
    // shrinks. The slot past the new count keeps its value.
    void removeAt(std::int32_t index) {
        moveRange(index, index + 1, m_count - index - 1);
        --m_count;
    }
    template <class U>
    bool remove(const U& item) {
        const std::int32_t index = indexOf(item);
        if (index < 0) {
            return false;
        }
        removeAt(index);
        return true;
    }

    // Count 0; the buffer and the values in its slots stay.
    void clear() noexcept { m_count = 0; }

    void trimToSize() {
        if (m_count < m_capacity) {
            setCapacity(m_count);
        }
    }

private:
    std::unique_ptr<T[]> m_items;
    std::int32_t m_capacity = 0;
    std::int32_t m_count = 0;
    std::int32_t m_growthStep;
};

// A TSimpleArray whose removing operations (remove, removeAt, setCount, clear) reset every
// slot that leaves the used part to the empty value at once, so that an array of reference
// pointers never keeps a removed object alive. Released elements are destroyed only after the
// array is consistent again, so a destructor may safely use this array.
template <class T>
class TCleaningSimpleArray : public CObject {
public:
    explicit TCleaningSimpleArray(
        std::int32_t growthStep = TSimpleArray<T>::kDefaultGrowthStep) noexcept
        : m_array(growthStep) {}

    std::int32_t getCount() const noexcept { return m_array.getCount(); }
    std::int32_t getCapacity() const noexcept { return m_array.getCapacity(); }
    std::int32_t getGrowthStep() const noexcept { return m_array.getGrowthStep(); }
    bool isEmpty() const noexcept { return m_array.isEmpty(); }

    T* data() noexcept { return m_array.data(); }
    const T* data() const noexcept { return m_array.data(); }
    T* begin() noexcept { return m_array.begin(); }
    T* end() noexcept { return m_array.end(); }
    const T* begin() const noexcept { return m_array.begin(); }
    const T* end() const noexcept { return m_array.end(); }

    T& operator[](std::int32_t index) noexcept { return m_array[index]; }
    const T& operator[](std::int32_t index) const noexcept { return m_array[index]; }
    const T& get(std::int32_t index) const noexcept { return m_array[index]; }
    void set(std::int32_t index, const T& item) { m_array[index] = item; }

    void grow(std::int64_t needed) { m_array.grow(needed); }
    void setCapacity(std::int32_t n) { m_array.setCapacity(n); }
    void trimToSize() { m_array.trimToSize(); }
    void insertGap(std::int32_t index, std::int32_t n) { m_array.insertGap(index, n); }
    void moveRange(std::int32_t to, std::int32_t from, std::int32_t n) {
        m_array.moveRange(to, from, n);
    }
    void add(const T& item) { m_array.add(item); }
    void add(T&& item) { m_array.add(std::move(item)); }
    void insert(std::int32_t index, const T& item) { m_array.insert(index, item); }
    void insert(std::int32_t index, T&& item) { m_array.insert(index, std::move(item)); }
    template <class U>
    std::int32_t indexOf(const U& item, std::int32_t from = 0) const {
        return m_array.indexOf(item, from);
    }
    template <class U>
    bool contains(const U& item) const {
        return m_array.contains(item);
    }

    void removeAt(std::int32_t index) {
        [[maybe_unused]] const T removed = std::move(m_array[index]);
        const std::int32_t last = m_array.getCount() - 1;
        T* items = m_array.data();
        std::move(items + index + 1, items + last + 1, items + index);
        m_array.setCount(last);
        items[last] = T{};
    }
    template <class U>
    bool remove(const U& item) {
        const std::int32_t index = m_array.indexOf(item);
        if (index < 0) {
            return false;
        }
        removeAt(index);
        return true;
    }

    void setCount(std::int32_t n) {
        const std::int32_t old = m_array.getCount();
        m_array.setCount(n);
        releaseSlots(n, old);
    }

    // Releases every element; the count becomes 0 and the capacity stays.
    void clear() {
        const std::int32_t old = m_array.getCount();
        m_array.clear();
        releaseSlots(0, old);
    }

    TSimpleArray<T>& array() noexcept { return m_array; }
    const TSimpleArray<T>& array() const noexcept { return m_array; }

private:
    // Resets the slots from..to-1 (within the capacity), each element dying only after its
    // slot was emptied.
    void releaseSlots(std::int32_t from, std::int32_t to) {
        to = std::min(to, m_array.getCapacity());
        for (std::int32_t i = from; i < to; ++i) {
            [[maybe_unused]] const T released = std::exchange(m_array[i], T{});
        }
    }

    TSimpleArray<T> m_array;
};

}  // namespace vanto
