#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"

namespace vanto {

// The array of objects that modules pass to each other. Elements are P<IBase>; they may be
// null and the same object may stand in several slots; identity (the IBase pointer) is the
// only equality. Indices are not tested against the count: callers keep to
// 0 <= index < count for reads, writes, removals and move sources, and to 0 <= index <= count
// (or -1, the end) for insertion positions and place.
class IArray : public virtual IBase {
public:
    // Receives the addresses of two element slots and the caller's context; positive when the
    // first element is to come after the second.
    using CompareFunction = std::int32_t (*)(const P<IBase>* first, const P<IBase>* second,
                                             std::int32_t context);

    virtual void add(IBase* item) = 0;
    // Appends the elements the enumeration yields: exactly getCount () of them when it knows
    // its count (an enumeration already advanced then raises CEndOfEnumError and the array
    // stays as it was), otherwise while it has more.
    virtual void addAll(IEnum& items) = 0;
    // Appends the elements the other array has (a copy of its own elements for this array).
    virtual void addAll(const IArray& items) = 0;
    virtual void insert(std::int32_t index, IBase* item) = 0;
    virtual void insertAll(std::int32_t index, IEnum& items) = 0;
    virtual void insertAll(std::int32_t index, const IArray& items) = 0;
    // Before the first slot holding existing; at the end when existing is absent.
    virtual void insertBefore(const IBase* existing, IBase* item) = 0;
    virtual void insertAllBefore(const IBase* existing, IEnum& items) = 0;
    virtual void insertAllBefore(const IBase* existing, const IArray& items) = 0;
    // Removes the first slot holding item; true when there was one.
    virtual bool remove(const IBase* item) = 0;
    virtual void removeAt(std::int32_t index) = 0;
    // remove for every element the enumeration yields.
    virtual void removeAll(IEnum& items) = 0;
    // remove for every element of the other array, from its last element to its first.
    virtual void removeAll(const IArray& items) = 0;
    // Releases every element; the capacity stays.
    virtual void clear() = 0;
    // Moves the first occurrence of item to index (as move), or inserts it there when absent.
    virtual void place(std::int32_t index, IBase* item) = 0;
    // Puts the element at fromIndex before the element at toIndex (at the end when toIndex is
    // the count) and takes it out of its former place: it ends at toIndex when it came from a
    // higher index and at toIndex - 1 when it came from a lower one.
    virtual void move(std::int32_t toIndex, std::int32_t fromIndex) = 0;
    virtual std::int32_t indexOf(const IBase* item) const = 0;
    // -1 also when fromIndex is not below the count.
    virtual std::int32_t indexOf(std::int32_t fromIndex, const IBase* item) const = 0;
    // Growing adds null slots, shrinking releases the dropped elements.
    virtual void setCount(std::int32_t count) = 0;
    virtual std::int32_t getCount() const = 0;
    // A borrowed pointer: no reference is taken.
    virtual IBase* get(std::int32_t index) const = 0;
    virtual void set(std::int32_t index, IBase* item) = 0;
    virtual std::int32_t getSize() const = 0;
    virtual P<IEnum> createEnum() const = 0;
    virtual P<IConstEnum> createConstEnum() const = 0;
    virtual P<IEnum> createReverseEnum() const = 0;
    virtual P<IConstEnum> createReverseConstEnum() const = 0;
    virtual bool contains(const IBase* item) const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAll() = 0;
    // Shrinks the buffer to the count (an empty array frees it).
    virtual void trimToSize() = 0;
    virtual IBase* getAt(std::int32_t index) const = 0;
    virtual void sort(CompareFunction compare, std::int32_t context) = 0;
    // By the elements' IComparable order, null below everything else; descending when
    // ascending is false. CCastError for an element that is not comparable.
    virtual void sort(bool ascending) = 0;
};

// The framework's object array. Its storage is shared with the enumerations it hands out,
// which read it live and keep it alive after the array is gone.
class CArray : public CObject, public IArray {
public:
    using Storage = TCleaningSimpleArray<P<IBase>>;

    // A growth step of 0 or less stands for 10.
    explicit CArray(std::int32_t growthStep = 10);

    static P<IArray> create(std::int32_t growthStep);

    void add(IBase* item) override;
    void addAll(IEnum& items) override;
    void addAll(const IArray& items) override;
    void insert(std::int32_t index, IBase* item) override;
    void insertAll(std::int32_t index, IEnum& items) override;
    void insertAll(std::int32_t index, const IArray& items) override;
    void insertBefore(const IBase* existing, IBase* item) override;
    void insertAllBefore(const IBase* existing, IEnum& items) override;
    void insertAllBefore(const IBase* existing, const IArray& items) override;
    bool remove(const IBase* item) override;
    void removeAt(std::int32_t index) override;
    void removeAll(IEnum& items) override;
    void removeAll(const IArray& items) override;
    void clear() override;
    void place(std::int32_t index, IBase* item) override;
    void move(std::int32_t toIndex, std::int32_t fromIndex) override;
    std::int32_t indexOf(const IBase* item) const override;
    std::int32_t indexOf(std::int32_t fromIndex, const IBase* item) const override;
    void setCount(std::int32_t count) override;
    std::int32_t getCount() const override;
    IBase* get(std::int32_t index) const override;
    void set(std::int32_t index, IBase* item) override;
    std::int32_t getSize() const override;
    P<IEnum> createEnum() const override;
    P<IConstEnum> createConstEnum() const override;
    P<IEnum> createReverseEnum() const override;
    P<IConstEnum> createReverseConstEnum() const override;
    bool contains(const IBase* item) const override;
    bool isEmpty() const override;
    void removeAll() override;
    void trimToSize() override;
    IBase* getAt(std::int32_t index) const override;
    void sort(CompareFunction compare, std::int32_t context) override;
    void sort(bool ascending) override;

    // The number of slots of the buffer.
    std::int32_t getCapacity() const;

    // The enumerations: forward or reverse, over the live storage.
    class CEnum;
    class CConstEnum;

private:
    P<Storage> m_storage;
};

// A new empty CArray with the given growth step (0 or less: 10), into the holder.
void newArray(P<IArray>& holder, std::int32_t growthStep = 10);

}  // namespace vanto
