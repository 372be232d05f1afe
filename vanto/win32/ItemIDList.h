#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// An item ID list: the shell namespace's path of an item, a chain of item records. Each
// record begins with a 16-bit little-endian size that counts the whole record with those two
// bytes; a 16-bit zero ends the list. The empty list (the terminator alone) names the desktop.
//
// Raw lists are blocks of allocateItemIDList, freed with freeItemIDList.
std::uint8_t* allocateItemIDList(std::size_t bytes) noexcept;
void freeItemIDList(std::uint8_t* list) noexcept;
// The size field of a record.
std::uint16_t itemIDSize(const std::uint8_t* item) noexcept;
// The bytes of the records of a list, without the terminator; 0 for a null list.
std::size_t itemIDListRecordBytes(const std::uint8_t* list) noexcept;

// Owns one item ID list, or none (the null list). Every changing operation replaces the
// whole block; one object is used by one thread at a time.
class CItemIDList : public CObject {
public:
    // The null list.
    CItemIDList() = default;
    CItemIDList(const CItemIDList& other);
    // With copy set the list is copied; without it the object takes the block over and frees
    // it. A null list stays null.
    CItemIDList(std::uint8_t* list, bool copy);
    ~CItemIDList() override;
    CItemIDList& operator=(const CItemIDList&) = delete;

    static P<CItemIDList> create(std::uint8_t* list, bool copy);

    // A copy of the other's list.
    void assign(const CItemIDList& other);
    // Frees the list and copies the given one (null stays null).
    void set(const std::uint8_t* list);

    // The block, null for the null list.
    const std::uint8_t* get() const noexcept { return m_list; }
    bool isNull() const noexcept { return m_list == nullptr; }
    // The list exists and has no record.
    bool isDesktop() const noexcept;
    // The bytes of the block with the terminator; 0 for the null list.
    std::size_t getSize() const noexcept;
    std::int32_t getItemCount() const noexcept;

    // The first record; null for a null or empty list.
    const std::uint8_t* getFirstItem() const noexcept;
    // The record after the given one; null when the terminator follows.
    static const std::uint8_t* nextItem(const std::uint8_t* item) noexcept;

    // Adds one record (its size field's count of bytes) at the end. CError "could not
    // allocate memory" when no block can be had; the list stays as it was then.
    void append(const std::uint8_t* item);
    // Adds the other's records at the end; the same error.
    void appendList(const CItemIDList& other);
    // Drops the last record; false for a null or empty list.
    bool removeLast();
    // (parent, last record): the parent is a copy without the last record and the child a
    // list of that record alone. For a null or empty list the parent is null and the child a
    // copy of this list.
    std::pair<P<CItemIDList>, P<CItemIDList>> split() const;

    bool operator==(const CItemIDList& other) const noexcept;

private:
    // Replaces the block by the records given, then a terminator.
    void replace(const std::uint8_t* first, std::size_t firstBytes, const std::uint8_t* second,
                 std::size_t secondBytes);

    std::uint8_t* m_list = nullptr;
};

}  // namespace vanto::win32
