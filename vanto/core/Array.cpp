/*
 * Implements the object array by passing each operation on to one reference-counted storage
 * object. Simple edits and lookups call the storage directly, while bulk inserts, moves and
 * sorting go through the shared helpers in vanto/core/ArrayAlgorithms.h. Enumerations receive the
 * same storage pointer instead of a copy, and no method here replaces that pointer, so an edit
 * made while one is open shows up in it.
 */
#include "vanto/core/Array.h"

#include <utility>
#include <vector>

#include "vanto/core/ArrayAlgorithms.h"

namespace vanto {

// The mutable and the constant enumeration share one cursor; the constant one lacks next.
class CArray::CEnum : public CObject, public IEnum {
public:
    CEnum(P<Storage> storage, bool reverse) : m_cursor(std::move(storage), reverse) {}

    bool hasMore() const override { return m_cursor.hasMore(); }
    std::int32_t getCount() const override { return m_cursor.getCount(); }
    PC<IBase> nextConst() override { return m_cursor.next(this); }
    void reset() override { m_cursor.reset(); }
    P<IBase> next() override { return m_cursor.next(this); }

private:
    detail::TArrayCursor<P<IBase>> m_cursor;
};

class CArray::CConstEnum : public CObject, public IConstEnum {
public:
    CConstEnum(P<Storage> storage, bool reverse) : m_cursor(std::move(storage), reverse) {}

    bool hasMore() const override { return m_cursor.hasMore(); }
    std::int32_t getCount() const override { return m_cursor.getCount(); }
    PC<IBase> nextConst() override { return m_cursor.next(this); }
    void reset() override { m_cursor.reset(); }

private:
    detail::TArrayCursor<P<IBase>> m_cursor;
};

namespace {

P<CArray::Storage> createStorage(std::int32_t growthStep) {
    return newObject<CArray::Storage>(growthStep);
}

// Drains the enumeration before the caller touches its array. An error raised while reading
// therefore leaves the array unchanged, and an enumeration over that same array does not run into
// the edits.
std::vector<P<IBase>> readAll(IEnum& items) {
    return detail::readAll<P<IBase>>(items, [](IEnum& e) { return e.next(); });
}

// Compares IBase addresses, because the IArray and CArray pointers to one object may differ.
bool isSame(const IArray& array, const CArray* self) {
    return static_cast<const IBase*>(&array) == static_cast<const IBase*>(self);
}

}  // namespace

CArray::CArray(std::int32_t growthStep) : m_storage(createStorage(growthStep)) {}

P<IArray> CArray::create(std::int32_t growthStep) {
    return newObject<CArray>(growthStep);
}

// The new array exists before the holder is assigned, so a failed creation leaves the holder as it
// was.
void newArray(P<IArray>& holder, std::int32_t growthStep) {
    holder = CArray::create(growthStep);
}

void CArray::add(IBase* item) {
    m_storage->add(P<IBase>(item));
}

void CArray::addAll(IEnum& items) {
    insertAll(-1, items);
}

void CArray::addAll(const IArray& items) {
    insertAll(-1, items);
}

void CArray::insert(std::int32_t index, IBase* item) {
    m_storage->insert(index, P<IBase>(item));
}

void CArray::insertAll(std::int32_t index, IEnum& items) {
    detail::insertItems(*m_storage, index, readAll(items));
}

// The count is taken before anything is inserted, so an array inserted into itself does not chase
// its own growth. The helper is told about that case because the getter reads live slots, which
// the insertion shifts.
void CArray::insertAll(std::int32_t index, const IArray& items) {
    detail::insertFrom(*m_storage, index, items.getCount(), isSame(items, this),
                       [&items](std::int32_t i) { return items.get(i); });
}

// An absent element gives index -1, which insert takes as the end.
void CArray::insertBefore(const IBase* existing, IBase* item) {
    insert(indexOf(existing), item);
}

void CArray::insertAllBefore(const IBase* existing, IEnum& items) {
    insertAll(indexOf(existing), items);
}

void CArray::insertAllBefore(const IBase* existing, const IArray& items) {
    insertAll(indexOf(existing), items);
}

bool CArray::remove(const IBase* item) {
    return m_storage->remove(item);
}

void CArray::removeAt(std::int32_t index) {
    m_storage->removeAt(index);
}

// Each yielded element takes out at most one slot: yielding A once turns [A, A, B] into [A, B].
void CArray::removeAll(IEnum& items) {
    for (const P<IBase>& item : readAll(items)) {
        remove(item.get());
    }
}

void CArray::removeAll(const IArray& items) {
    // From the last element to the first: also right when the other array is this one.
    for (std::int32_t i = items.getCount() - 1; i >= 0; --i) {
        // With the array itself as argument, each call frees one slot, so i is the last index
        // again even with duplicates: [A, B, A] becomes [B, A], then [B], then empty.
        remove(items.get(i));
    }
}

void CArray::clear() {
    m_storage->clear();
}

void CArray::place(std::int32_t index, IBase* item) {
    detail::placeItem(*m_storage, index, item);
}

// With [A, B, C, D], move(3, 0) gives [B, C, A, D] and move(0, 3) gives [D, A, B, C].
void CArray::move(std::int32_t toIndex, std::int32_t fromIndex) {
    detail::moveItem(*m_storage, toIndex, fromIndex);
}

std::int32_t CArray::indexOf(const IBase* item) const {
    return m_storage->indexOf(item);
}

// The storage takes the item first and the start index second, the reverse of this signature.
std::int32_t CArray::indexOf(std::int32_t fromIndex, const IBase* item) const {
    return m_storage->indexOf(item, fromIndex);
}

void CArray::setCount(std::int32_t count) {
    m_storage->setCount(count);
}

std::int32_t CArray::getCount() const {
    return m_storage->getCount();
}

// Take a P of the result before an edit that may release the slot's reference.
IBase* CArray::get(std::int32_t index) const {
    return (*m_storage)[index].get();
}

void CArray::set(std::int32_t index, IBase* item) {
    (*m_storage)[index] = item;
}

std::int32_t CArray::getSize() const {
    return m_storage->getCount();
}

// Const covers the array only: next still hands out modifiable elements.
P<IEnum> CArray::createEnum() const {
    return newObject<CEnum>(m_storage, false);
}

P<IConstEnum> CArray::createConstEnum() const {
    return newObject<CConstEnum>(m_storage, false);
}

P<IEnum> CArray::createReverseEnum() const {
    return newObject<CEnum>(m_storage, true);
}

P<IConstEnum> CArray::createReverseConstEnum() const {
    return newObject<CConstEnum>(m_storage, true);
}

bool CArray::contains(const IBase* item) const {
    return m_storage->contains(item);
}

bool CArray::isEmpty() const {
    return m_storage->isEmpty();
}

void CArray::removeAll() {
    m_storage->clear();
}

void CArray::trimToSize() {
    m_storage->trimToSize();
}

IBase* CArray::getAt(std::int32_t index) const {
    return (*m_storage)[index].get();
}

void CArray::sort(CompareFunction compare, std::int32_t context) {
    detail::heapSort(m_storage->data(), m_storage->getCount(),
                     [compare, context](const P<IBase>& a, const P<IBase>& b) {
                         // The callback gets slot addresses, not object pointers, and the context
                         // unchanged.
                         return compare(&a, &b, context);
                     });
}

void CArray::sort(bool ascending) {
    detail::sortByOwnOrder(*m_storage, ascending);
}

// Not part of IArray, so it needs a CArray.
std::int32_t CArray::getCapacity() const {
    return m_storage->getCapacity();
}

}  // namespace vanto
