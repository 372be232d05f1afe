/*
 * Groups objects into arrays by name, with the arrays kept in one value list. Adding goes through
 * obtain, which makes a missing array; reading and removing go through find, which leaves the list
 * as it is. For a null name these methods walk the result of all, a separate list of references to
 * the arrays, or act on the whole value list. Enumerations passed in are read to a list first
 * where adding or repeated removal needs it.
 */
#include "vanto/data/PartitionedBucket.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IString.h"
#include "vanto/data/EmptyEnum.h"
#include "vanto/data/MultiEnum.h"

namespace vanto {
namespace {

constexpr std::int32_t kPartitionGrowth = 10;

// The elements that the enumeration yields from where it stands, read before any array
// changes (the enumeration may be one of the bucket's own).
template <class E, class Read>
std::vector<P<IBase>> drain(E& objects, Read read) {
    // Holds references, so the elements stay alive while the caller changes the arrays they came
    // from. The read function is a parameter because the two enumeration types name their reading
    // call differently.
    std::vector<P<IBase>> elements;
    while (objects.hasMore()) {
        elements.push_back(read(objects));
    }
    return elements;
}

}  // namespace

CPartitionedBucket::CPartitionedBucket() : m_partitions(false) {}

CPartitionedBucket::~CPartitionedBucket() = default;

P<IArray> CPartitionedBucket::find(const String& name) const {
    return P<IArray>(interfaceCast<IArray>(m_partitions.get(name)));
}

P<IArray> CPartitionedBucket::obtain(const String& name) {
    P<IArray> partition = find(name);
    // One test covers a name that is missing and a value that is no array, as find answers null
    // for both.
    if (!partition) {
        partition = CArray::create(kPartitionGrowth);
        m_partitions.set(name, partition.get());
    }
    return partition;
}

std::vector<P<IArray>> CPartitionedBucket::all() const {
    std::vector<P<IArray>> partitions;
    // The list enumerates its names and not its values, so each array is looked up by name.
    const P<IConstEnum> names = m_partitions.createNameEnum();
    while (names->hasMore()) {
        const PC<IBase> name = names->nextConst();
        // String takes a non-const IString; the text serves just for the lookup, so the name is
        // not changed through it.
        const String text(const_cast<IString*>(interfaceCast<IString>(name.get())));
        if (P<IArray> partition = find(text)) {
            partitions.push_back(std::move(partition));
        }
    }
    return partitions;
}

void CPartitionedBucket::add(const String& name, IBase* object) {
    obtain(name)->add(object);
}

void CPartitionedBucket::addAll(const String& name, IConstEnum* objects) {
    // Tested before obtain, so a call with null makes no partition.
    if (!objects) {
        throw CInvalidArgError(String("objects"), String("CPartitionedBucket::addAll"), this);
    }
    const std::vector<P<IBase>> elements = drain(
        *objects, [](IConstEnum& e) { return P<IBase>(const_cast<IBase*>(e.nextConst().get())); });
    // Comes after the reading: an enumeration that throws leaves the bucket unchanged. One that
    // yields nothing still makes the partition.
    const P<IArray> partition = obtain(name);
    for (const P<IBase>& element : elements) {
        partition->add(element.get());
    }
}

bool CPartitionedBucket::remove(const String& name, const IBase* object) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        return partition && partition->remove(object);
    }
    bool removed = false;
    for (const P<IArray>& partition : all()) {
        // The call stands before the "||" on purpose. With "removed ||" in front, the first
        // success would skip the removal in the partitions that follow.
        removed = partition->remove(object) || removed;
    }
    return removed;
}

void CPartitionedBucket::removeAll(const String& name, IEnum* objects) {
    if (!objects) {
        throw CInvalidArgError(String("objects"), String("CPartitionedBucket::removeAll"), this);
    }
    if (!name.isNull()) {
        if (const P<IArray> partition = find(name)) {
            // The array reads the enumeration itself here; for a missing partition the enumeration
            // is left unread.
            partition->removeAll(*objects);
        }
        return;
    }
    // Read once: every partition loses the same elements.
    const std::vector<P<IBase>> elements = drain(*objects, [](IEnum& e) { return e.next(); });
    // An element that was yielded twice costs a partition up to two entries: with x, x read, the
    // partitions [x, x, y] and [x] become [y] and an empty one. The references in elements keep x
    // valid after the last partition has dropped it.
    for (const P<IArray>& partition : all()) {
        for (const P<IBase>& element : elements) {
            partition->remove(element.get());
        }
    }
}

void CPartitionedBucket::removePartition(const String& name) {
    // The null name has to be told apart here, since the value list would take it as an ordinary
    // name.
    if (name.isNull()) {
        m_partitions.clear();
    } else {
        m_partitions.remove(name);
    }
}

std::int32_t CPartitionedBucket::getCount(const String& name) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        return partition ? partition->getCount() : 0;
    }
    std::int32_t count = 0;
    for (const P<IArray>& partition : all()) {
        // An object held by two partitions counts twice.
        count += partition->getCount();
    }
    return count;
}

bool CPartitionedBucket::contains(const String& name, const IBase* object) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        return partition && partition->contains(object);
    }
    for (const P<IArray>& partition : all()) {
        if (partition->contains(object)) {
            return true;
        }
    }
    return false;
}

P<IEnum> CPartitionedBucket::getEnum(const String& name) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        // The explicit P<IEnum> gives both branches of the conditional one type.
        return partition ? partition->createEnum() : P<IEnum>(newObject<CEmptyEnum>());
    }
    const P<CMultiEnum> enumeration = CMultiEnum::create();
    // The partitions are gathered now, so one made later is not part of this enumeration.
    for (const P<IArray>& partition : all()) {
        enumeration->addSubEnum(partition->createEnum());
    }
    return enumeration;
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& name) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        // CEmptyEnum serves as the empty answer for both enumeration types.
        return partition ? partition->createConstEnum() : P<IConstEnum>(newObject<CEmptyEnum>());
    }
    const P<CConstMultiEnum> enumeration = CConstMultiEnum::create();
    for (const P<IArray>& partition : all()) {
        enumeration->addSubEnum(partition->createConstEnum());
    }
    return enumeration;
}

bool CPartitionedBucket::isEmpty(const String& name) {
    if (!name.isNull()) {
        const P<IArray> partition = find(name);
        return !partition || partition->isEmpty();
    }
    for (const P<IArray>& partition : all()) {
        // Empty partitions stay in the list, so the search has to go on past them.
        if (!partition->isEmpty()) {
            return false;
        }
    }
    return true;
}

void CPartitionedBucket::clear(const String& name) {
    // The partition is gone afterwards, not just empty, and the next add makes a new array.
    removePartition(name);
}

void CPartitionedBucket::compact(const String& name) {
    if (!name.isNull()) {
        if (const P<IArray> partition = find(name)) {
            partition->trimToSize();
        }
        return;
    }
    for (const P<IArray>& partition : all()) {
        partition->trimToSize();
    }
}

}  // namespace vanto
