#include "vanto/win32/ItemIDList.h"

#include <cstdlib>
#include <cstring>

#include "vanto/core/Exception.h"

namespace vanto::win32 {
namespace {

constexpr std::size_t kTerminatorBytes = 2;

}  // namespace

std::uint8_t* allocateItemIDList(std::size_t bytes) noexcept {
    return static_cast<std::uint8_t*>(std::malloc(bytes == 0 ? 1 : bytes));
}

void freeItemIDList(std::uint8_t* list) noexcept {
    std::free(list);
}

std::uint16_t itemIDSize(const std::uint8_t* item) noexcept {
    return static_cast<std::uint16_t>(item[0] | (item[1] << 8));
}

std::size_t itemIDListRecordBytes(const std::uint8_t* list) noexcept {
    if (list == nullptr) {
        return 0;
    }
    std::size_t bytes = 0;
    for (std::uint16_t size = itemIDSize(list); size != 0; size = itemIDSize(list + bytes)) {
        bytes += size;
    }
    return bytes;
}

CItemIDList::CItemIDList(const CItemIDList& other) : CObject() {
    set(other.m_list);
}

CItemIDList::CItemIDList(std::uint8_t* list, bool copy) {
    if (copy) {
        set(list);
    } else {
        m_list = list;
    }
}

CItemIDList::~CItemIDList() {
    freeItemIDList(m_list);
}

P<CItemIDList> CItemIDList::create(std::uint8_t* list, bool copy) {
    return newObject<CItemIDList>(list, copy);
}

void CItemIDList::assign(const CItemIDList& other) {
    if (&other != this) {
        set(other.m_list);
    }
}

void CItemIDList::set(const std::uint8_t* list) {
    if (list == nullptr) {
        freeItemIDList(m_list);
        m_list = nullptr;
        return;
    }
    replace(list, itemIDListRecordBytes(list), nullptr, 0);
}

bool CItemIDList::isDesktop() const noexcept {
    return m_list != nullptr && itemIDSize(m_list) == 0;
}

std::size_t CItemIDList::getSize() const noexcept {
    return m_list == nullptr ? 0 : itemIDListRecordBytes(m_list) + kTerminatorBytes;
}

std::int32_t CItemIDList::getItemCount() const noexcept {
    std::int32_t count = 0;
    for (const std::uint8_t* item = getFirstItem(); item != nullptr; item = nextItem(item)) {
        ++count;
    }
    return count;
}

const std::uint8_t* CItemIDList::getFirstItem() const noexcept {
    return isNull() || isDesktop() ? nullptr : m_list;
}

const std::uint8_t* CItemIDList::nextItem(const std::uint8_t* item) noexcept {
    const std::uint8_t* const next = item + itemIDSize(item);
    return itemIDSize(next) == 0 ? nullptr : next;
}

void CItemIDList::replace(const std::uint8_t* first, std::size_t firstBytes,
                          const std::uint8_t* second, std::size_t secondBytes) {
    std::uint8_t* const block = allocateItemIDList(firstBytes + secondBytes + kTerminatorBytes);
    if (block == nullptr) {
        throw CError(String("could not allocate memory"));
    }
    if (firstBytes > 0) {
        std::memcpy(block, first, firstBytes);
    }
    if (secondBytes > 0) {
        std::memcpy(block + firstBytes, second, secondBytes);
    }
    block[firstBytes + secondBytes] = 0;
    block[firstBytes + secondBytes + 1] = 0;
    freeItemIDList(m_list);
    m_list = block;
}

void CItemIDList::append(const std::uint8_t* item) {
    replace(m_list, itemIDListRecordBytes(m_list), item, itemIDSize(item));
}

void CItemIDList::appendList(const CItemIDList& other) {
    // The other's bytes are read before this block is replaced (the two may be the same).
    replace(m_list, itemIDListRecordBytes(m_list), other.m_list,
            itemIDListRecordBytes(other.m_list));
}

bool CItemIDList::removeLast() {
    const std::uint8_t* last = getFirstItem();
    if (last == nullptr) {
        return false;
    }
    for (const std::uint8_t* item = nextItem(last); item != nullptr; item = nextItem(item)) {
        last = item;
    }
    replace(m_list, static_cast<std::size_t>(last - m_list), nullptr, 0);
    return true;
}

std::pair<P<CItemIDList>, P<CItemIDList>> CItemIDList::split() const {
    const P<CItemIDList> copy = newObject<CItemIDList>(*this);
    if (!copy->removeLast()) {
        return {nullptr, copy};
    }
    const std::uint8_t* last = getFirstItem();
    for (const std::uint8_t* item = nextItem(last); item != nullptr; item = nextItem(item)) {
        last = item;
    }
    const P<CItemIDList> child = newObject<CItemIDList>();
    child->append(last);
    return {copy, child};
}

bool CItemIDList::operator==(const CItemIDList& other) const noexcept {
    if (isNull() || other.isNull()) {
        return isNull() == other.isNull();
    }
    const std::size_t size = getSize();
    return size == other.getSize() && std::memcmp(m_list, other.m_list, size) == 0;
}

}  // namespace vanto::win32
