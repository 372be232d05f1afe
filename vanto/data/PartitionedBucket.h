#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/ValueList.h"

namespace vanto {

// Arrays of objects, each under a partition name. Every operation takes the partition name
// first; the null name stands for every partition where a "read or remove" operation says so,
// and is an ordinary name (the same as the empty one) for add and addAll.
class IPartitionedBucket : public virtual IBase {
public:
    // Appends the object to the partition, which is made when it is missing.
    virtual void add(const String& name, IBase* object) = 0;
    // Appends every element that the enumeration yields from where it stands.
    virtual void addAll(const String& name, IConstEnum* objects) = 0;
    // Removes the first entry of the object; true when there was one (null name: in any
    // partition, each of which loses its first entry of the object).
    virtual bool remove(const String& name, const IBase* object) = 0;
    // Removes, once for every element that the enumeration yields, the first entry of that
    // element (null name: from every partition).
    virtual void removeAll(const String& name, IEnum* objects) = 0;
    // Drops the partition (null name: every partition).
    virtual void removePartition(const String& name) = 0;
    // The number of objects of the partition, 0 for a missing one (null name: of all).
    virtual std::int32_t getCount(const String& name) = 0;
    virtual bool contains(const String& name, const IBase* object) = 0;
    // The partition's objects in their order; an empty enumeration for a missing partition.
    // With the null name, the objects of every partition, one partition after the other.
    virtual P<IEnum> getEnum(const String& name) = 0;
    virtual P<IConstEnum> getConstEnum(const String& name) = 0;
    // True for a missing partition (null name: when no partition holds an object).
    virtual bool isEmpty(const String& name) = 0;
    // The same as removePartition.
    virtual void clear(const String& name) = 0;
    // Shrinks the storage of the partition (null name: of every one) to its object count.
    virtual void compact(const String& name) = 0;
};

// The partitions are kept in a value list whose names are compared without regard to case;
// a value that is no array counts as a missing partition (add and addAll replace it). A
// partition stays when it becomes empty; only removePartition and clear take it away. The
// partitions of the null-name forms come in the order of the value list's names.
//
// The bucket takes no lock: one thread at a time, or under its owner's lock.
class CPartitionedBucket : public CObject, public IPartitionedBucket {
public:
    CPartitionedBucket();
    CPartitionedBucket(const CPartitionedBucket&) = delete;
    CPartitionedBucket& operator=(const CPartitionedBucket&) = delete;
    ~CPartitionedBucket() override;

    void add(const String& name, IBase* object) override;
    void addAll(const String& name, IConstEnum* objects) override;
    bool remove(const String& name, const IBase* object) override;
    // A null name reads the enumeration once and removes its elements from every partition.
    void removeAll(const String& name, IEnum* objects) override;
    void removePartition(const String& name) override;
    std::int32_t getCount(const String& name) override;
    bool contains(const String& name, const IBase* object) override;
    P<IEnum> getEnum(const String& name) override;
    P<IConstEnum> getConstEnum(const String& name) override;
    bool isEmpty(const String& name) override;
    void clear(const String& name) override;
    void compact(const String& name) override;

private:
    // The array of the partition, or null.
    P<IArray> find(const String& name) const;
    // The array of the partition, made when missing.
    P<IArray> obtain(const String& name);
    // The arrays of every partition, in the order of the names.
    std::vector<P<IArray>> all() const;

    CValueList m_partitions;
};

}  // namespace vanto
