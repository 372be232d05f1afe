#include "vanto/core/ConstArray.h"

#include <utility>
#include <vector>

#include "vanto/core/ArrayAlgorithms.h"

namespace vanto {

class CConstArray::CConstEnum : public CObject, public IConstEnum {
public:
    explicit CConstEnum(P<Storage> storage) : m_cursor(std::move(storage), false) {}

    bool hasMore() const override { return m_cursor.hasMore(); }
    std::int32_t getCount() const override { return m_cursor.getCount(); }
    PC<IBase> nextConst() override { return m_cursor.next(this); }
    void reset() override { m_cursor.reset(); }

private:
    detail::TArrayCursor<PC<IBase>> m_cursor;
};

namespace {

constexpr std::int32_t kGrowthStep = 10;

P<CConstArray::Storage> createStorage() {
    return newObject<CConstArray::Storage>(kGrowthStep);
}

std::vector<PC<IBase>> readAll(IConstEnum& items) {
    return detail::readAll<PC<IBase>>(items, [](IConstEnum& e) { return e.nextConst(); });
}

}  // namespace

CConstArray::CConstArray() : m_storage(createStorage()) {}

P<IConstArray> newEmptyConstArray() {
    return newObject<CConstArray>();
}

void CConstArray::add(const IBase* item) {
    m_storage->add(PC<IBase>(item));
}

void CConstArray::addAll(IConstEnum& items) {
    insertAll(-1, items);
}

void CConstArray::insert(std::int32_t index, const IBase* item) {
    m_storage->insert(index, PC<IBase>(item));
}

void CConstArray::insertAll(std::int32_t index, IConstEnum& items) {
    detail::insertItems(*m_storage, index, readAll(items));
}

void CConstArray::insertAll(std::int32_t index, const IConstArray& items) {
    const bool fromItself = static_cast<const IBase*>(&items) == static_cast<const IBase*>(this);
    detail::insertFrom(*m_storage, index, items.getCount(), fromItself,
                       [&items](std::int32_t i) { return items.get(i); });
}

void CConstArray::insertAll(std::int32_t index, const IArray& items) {
    detail::insertFrom(*m_storage, index, items.getCount(), false,
                       [&items](std::int32_t i) { return items.get(i); });
}

void CConstArray::insertBefore(const IBase* existing, const IBase* item) {
    insert(indexOf(existing), item);
}

void CConstArray::insertAllBefore(const IBase* existing, IConstEnum& items) {
    insertAll(indexOf(existing), items);
}

void CConstArray::insertAllBefore(const IBase* existing, const IConstArray& items) {
    insertAll(indexOf(existing), items);
}

void CConstArray::insertAllBefore(const IBase* existing, const IArray& items) {
    insertAll(indexOf(existing), items);
}

bool CConstArray::remove(const IBase* item) {
    return m_storage->remove(item);
}

void CConstArray::removeAt(std::int32_t index) {
    m_storage->removeAt(index);
}

void CConstArray::removeAll(IConstEnum& items) {
    for (const PC<IBase>& item : readAll(items)) {
        remove(item.get());
    }
}

void CConstArray::clear() {
    m_storage->clear();
}

void CConstArray::place(std::int32_t index, const IBase* item) {
    detail::placeItem(*m_storage, index, item);
}

void CConstArray::move(std::int32_t toIndex, std::int32_t fromIndex) {
    detail::moveItem(*m_storage, toIndex, fromIndex);
}

std::int32_t CConstArray::indexOf(const IBase* item) const {
    return m_storage->indexOf(item);
}

std::int32_t CConstArray::indexOf(std::int32_t fromIndex, const IBase* item) const {
    return m_storage->indexOf(item, fromIndex);
}

std::int32_t CConstArray::getCount() const {
    return m_storage->getCount();
}

void CConstArray::setCount(std::int32_t count) {
    m_storage->setCount(count);
}

std::int32_t CConstArray::getSize() const {
    return m_storage->getCount();
}

const IBase* CConstArray::get(std::int32_t index) const {
    return (*m_storage)[index].get();
}

void CConstArray::set(std::int32_t index, const IBase* item) {
    (*m_storage)[index] = item;
}

P<IConstEnum> CConstArray::createConstEnum() const {
    return newObject<CConstEnum>(m_storage);
}

bool CConstArray::contains(const IBase* item) const {
    return m_storage->contains(item);
}

bool CConstArray::isEmpty() const {
    return m_storage->isEmpty();
}

void CConstArray::removeAll() {
    m_storage->clear();
}

void CConstArray::trimToSize() {
    m_storage->trimToSize();
}

const IBase* CConstArray::getAt(std::int32_t index) const {
    return (*m_storage)[index].get();
}

void CConstArray::sort(CompareFunction compare, std::int32_t context) {
    detail::heapSort(m_storage->data(), m_storage->getCount(),
                     [compare, context](const PC<IBase>& a, const PC<IBase>& b) {
                         return compare(&a, &b, context);
                     });
}

void CConstArray::sort(bool ascending) {
    detail::sortByOwnOrder(*m_storage, ascending);
}

std::int32_t CConstArray::getCapacity() const {
    return m_storage->getCapacity();
}

}  // namespace vanto
