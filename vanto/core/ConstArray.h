#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"

namespace vanto {

// The array of constant objects: elements are PC<IBase>; each operation behaves as the
// IArray operation of the same name. There are no reverse and no mutable enumerations.
class IConstArray : public virtual IBase {
public:
    using CompareFunction = std::int32_t (*)(const PC<IBase>* first, const PC<IBase>* second,
                                             std::int32_t context);

    virtual void add(const IBase* item) = 0;
    virtual void addAll(IConstEnum& items) = 0;
    virtual void insert(std::int32_t index, const IBase* item) = 0;
    virtual void insertAll(std::int32_t index, IConstEnum& items) = 0;
    virtual void insertAll(std::int32_t index, const IConstArray& items) = 0;
    virtual void insertAll(std::int32_t index, const IArray& items) = 0;
    virtual void insertBefore(const IBase* existing, const IBase* item) = 0;
    virtual void insertAllBefore(const IBase* existing, IConstEnum& items) = 0;
    virtual void insertAllBefore(const IBase* existing, const IConstArray& items) = 0;
    virtual void insertAllBefore(const IBase* existing, const IArray& items) = 0;
    virtual bool remove(const IBase* item) = 0;
    virtual void removeAt(std::int32_t index) = 0;
    virtual void removeAll(IConstEnum& items) = 0;
    virtual void clear() = 0;
    virtual void place(std::int32_t index, const IBase* item) = 0;
    virtual void move(std::int32_t toIndex, std::int32_t fromIndex) = 0;
    virtual std::int32_t indexOf(const IBase* item) const = 0;
    virtual std::int32_t indexOf(std::int32_t fromIndex, const IBase* item) const = 0;
    virtual std::int32_t getCount() const = 0;
    virtual void setCount(std::int32_t count) = 0;
    virtual std::int32_t getSize() const = 0;
    // A borrowed pointer: no reference is taken.
    virtual const IBase* get(std::int32_t index) const = 0;
    virtual void set(std::int32_t index, const IBase* item) = 0;
    virtual P<IConstEnum> createConstEnum() const = 0;
    virtual bool contains(const IBase* item) const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAll() = 0;
    virtual void trimToSize() = 0;
    virtual const IBase* getAt(std::int32_t index) const = 0;
    virtual void sort(CompareFunction compare, std::int32_t context) = 0;
    virtual void sort(bool ascending) = 0;
};

// The framework's array of constant objects (growth step 10). Its storage is shared with the
// enumerations it hands out.
class CConstArray : public CObject, public IConstArray {
public:
    using Storage = TCleaningSimpleArray<PC<IBase>>;

    CConstArray();

    void add(const IBase* item) override;
    void addAll(IConstEnum& items) override;
    void insert(std::int32_t index, const IBase* item) override;
    void insertAll(std::int32_t index, IConstEnum& items) override;
    void insertAll(std::int32_t index, const IConstArray& items) override;
    void insertAll(std::int32_t index, const IArray& items) override;
    void insertBefore(const IBase* existing, const IBase* item) override;
    void insertAllBefore(const IBase* existing, IConstEnum& items) override;
    void insertAllBefore(const IBase* existing, const IConstArray& items) override;
    void insertAllBefore(const IBase* existing, const IArray& items) override;
    bool remove(const IBase* item) override;
    void removeAt(std::int32_t index) override;
    void removeAll(IConstEnum& items) override;
    void clear() override;
    void place(std::int32_t index, const IBase* item) override;
    void move(std::int32_t toIndex, std::int32_t fromIndex) override;
    std::int32_t indexOf(const IBase* item) const override;
    std::int32_t indexOf(std::int32_t fromIndex, const IBase* item) const override;
    std::int32_t getCount() const override;
    void setCount(std::int32_t count) override;
    std::int32_t getSize() const override;
    const IBase* get(std::int32_t index) const override;
    void set(std::int32_t index, const IBase* item) override;
    P<IConstEnum> createConstEnum() const override;
    bool contains(const IBase* item) const override;
    bool isEmpty() const override;
    void removeAll() override;
    void trimToSize() override;
    const IBase* getAt(std::int32_t index) const override;
    void sort(CompareFunction compare, std::int32_t context) override;
    void sort(bool ascending) override;

    std::int32_t getCapacity() const;

    // The forward enumeration over the live storage.
    class CConstEnum;

private:
    P<Storage> m_storage;
};

// A new empty CConstArray.
P<IConstArray> newEmptyConstArray();

}  // namespace vanto
