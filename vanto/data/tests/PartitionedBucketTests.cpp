#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Exception.h"
#include "vanto/data/PartitionedBucket.h"

namespace vanto {
namespace {

class CItem : public CObject {
public:
    explicit CItem(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

std::vector<std::string> namesOf(IConstEnum& e) {
    std::vector<std::string> names;
    while (e.hasMore()) {
        const auto* item = dynamic_cast<const CItem*>(e.nextConst().get());
        names.push_back(item ? item->name() : "?");
    }
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

const String kAll = String(null);

// Partitions "A" (a1, a2, shared) and "b" (b1, shared).
class PartitionedBucket : public testing::Test {
protected:
    PartitionedBucket() {
        bucket->add(String("A"), a1.get());
        bucket->add(String("A"), a2.get());
        bucket->add(String("A"), shared.get());
        bucket->add(String("b"), b1.get());
        bucket->add(String("b"), shared.get());
    }

    const P<CPartitionedBucket> bucket = newObject<CPartitionedBucket>();
    const P<CItem> a1 = newObject<CItem>("a1");
    const P<CItem> a2 = newObject<CItem>("a2");
    const P<CItem> b1 = newObject<CItem>("b1");
    const P<CItem> shared = newObject<CItem>("shared");
    const P<CItem> stranger = newObject<CItem>("stranger");
};

TEST_F(PartitionedBucket, ReadsOnePartitionOrAll) {
    const struct {
        const char* name;
        String partition;
        std::int32_t count;
        bool empty;
        bool containsA1;
        bool containsShared;
        std::vector<std::string> objects;  // sorted for the null name
    } cases[] = {
        {"named", String("A"), 3, false, true, true, {"a1", "a2", "shared"}},
        {"names ignore case", String("a"), 3, false, true, true, {"a1", "a2", "shared"}},
        {"the other one", String("B"), 2, false, false, true, {"b1", "shared"}},
        {"missing", String("c"), 0, true, false, false, {}},
        {"empty name is an ordinary missing one", String(""), 0, true, false, false, {}},
        {"null name: every partition",
         kAll,
         5,
         false,
         true,
         true,
         {"a1", "a2", "b1", "shared", "shared"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bucket->getCount(c.partition), c.count);
        EXPECT_EQ(bucket->isEmpty(c.partition), c.empty);
        EXPECT_EQ(bucket->contains(c.partition, a1.get()), c.containsA1);
        EXPECT_EQ(bucket->contains(c.partition, shared.get()), c.containsShared);
        EXPECT_FALSE(bucket->contains(c.partition, stranger.get()));
        const P<IEnum> all = bucket->getEnum(c.partition);
        const P<IConstEnum> allConst = bucket->getConstEnum(c.partition);
        if (c.partition.isNull()) {
            EXPECT_EQ(sorted(namesOf(*all)), c.objects);
            EXPECT_EQ(sorted(namesOf(*allConst)), c.objects);
        } else {
            EXPECT_EQ(namesOf(*all), c.objects);
            EXPECT_EQ(namesOf(*allConst), c.objects);
        }
        EXPECT_THROW(all->next(), CEndOfEnumError);
    }
}

TEST_F(PartitionedBucket, TheNullNameKeepsThePartitionsTogether) {
    // One partition after the other, each in its own order.
    const std::vector<std::string> all = namesOf(*bucket->getEnum(kAll));
    const std::vector<std::string> aFirst{"a1", "a2", "shared", "b1", "shared"};
    const std::vector<std::string> bFirst{"b1", "shared", "a1", "a2", "shared"};
    EXPECT_TRUE(all == aFirst || all == bFirst);
    EXPECT_EQ(bucket->getEnum(kAll)->getCount(), 5);
}

TEST_F(PartitionedBucket, RemovesFromOnePartitionOrAll) {
    EXPECT_FALSE(bucket->remove(String("c"), a1.get()));
    EXPECT_FALSE(bucket->remove(String("b"), a1.get()));
    EXPECT_TRUE(bucket->remove(String("a"), shared.get()));
    EXPECT_TRUE(bucket->contains(String("b"), shared.get()));

    bucket->add(String("A"), shared.get());
    EXPECT_TRUE(bucket->remove(kAll, shared.get()));  // from both partitions
    EXPECT_FALSE(bucket->contains(kAll, shared.get()));
    EXPECT_FALSE(bucket->remove(kAll, shared.get()));
    EXPECT_EQ(bucket->getCount(kAll), 3);
}

// With the null name every partition loses the elements, not only the first one that reads
// the enumeration to its end.
TEST_F(PartitionedBucket, RemoveAllWithTheNullNameReachesEveryPartition) {
    bucket->add(String("c"), b1.get());
    const P<IArray> gone = CArray::create(10);
    gone->add(shared.get());
    gone->add(b1.get());
    gone->add(stranger.get());
    bucket->removeAll(kAll, gone->createEnum().get());
    EXPECT_EQ(namesOf(*bucket->getEnum(String("A"))), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(bucket->isEmpty(String("b")));
    EXPECT_TRUE(bucket->isEmpty(String("c")));

    bucket->add(String("A"), a1.get());
    const P<IArray> once = CArray::create(10);
    once->add(a1.get());
    bucket->removeAll(String("a"), once->createEnum().get());
    EXPECT_EQ(namesOf(*bucket->getEnum(String("A"))), (std::vector<std::string>{"a2", "a1"}));
    EXPECT_THROW(bucket->removeAll(kAll, nullptr), CInvalidArgError);
}

TEST_F(PartitionedBucket, AddAllTakesWhatTheEnumerationYields) {
    const P<IArray> more = CArray::create(10);
    more->add(a1.get());
    more->add(stranger.get());
    const P<IConstEnum> rest = more->createConstEnum();
    rest->nextConst();  // from where it stands
    bucket->addAll(String("new"), rest.get());
    EXPECT_EQ(namesOf(*bucket->getEnum(String("NEW"))), std::vector<std::string>{"stranger"});

    // The partition's own enumeration: its elements once more, and no endless loop.
    bucket->addAll(String("b"), bucket->getConstEnum(String("b")).get());
    EXPECT_EQ(namesOf(*bucket->getEnum(String("b"))),
              (std::vector<std::string>{"b1", "shared", "b1", "shared"}));
    EXPECT_THROW(bucket->addAll(String("b"), nullptr), CInvalidArgError);
}

TEST_F(PartitionedBucket, PartitionsGoOnlyWhenRemoved) {
    // Emptied, "b" is still there: an enumeration of it sees what is added later.
    EXPECT_TRUE(bucket->remove(String("b"), b1.get()));
    EXPECT_TRUE(bucket->remove(String("b"), shared.get()));
    const P<IEnum> ofB = bucket->getEnum(String("b"));
    bucket->add(String("b"), stranger.get());
    EXPECT_EQ(namesOf(*ofB), std::vector<std::string>{"stranger"});

    bucket->compact(kAll);
    bucket->compact(String("A"));
    EXPECT_EQ(bucket->getCount(String("A")), 3);

    bucket->removePartition(String("a"));
    EXPECT_EQ(bucket->getCount(String("A")), 0);
    EXPECT_EQ(bucket->getCount(kAll), 1);
    bucket->clear(String("B"));
    EXPECT_TRUE(bucket->isEmpty(kAll));

    bucket->add(String("A"), a1.get());
    bucket->add(String("b"), b1.get());
    bucket->clear(kAll);
    EXPECT_EQ(bucket->getCount(kAll), 0);
    EXPECT_FALSE(bucket->getEnum(kAll)->hasMore());
    EXPECT_FALSE(bucket->getEnum(String("A"))->hasMore());
}

// add and addAll take the null name as an ordinary one (it matches the empty name); the
// forms that stand for every partition still reach that partition without coming back to
// themselves.
TEST_F(PartitionedBucket, AddWithTheNullNameMakesAnOrdinaryPartition) {
    bucket->add(kAll, stranger.get());
    EXPECT_EQ(bucket->getCount(String("")), 1);
    EXPECT_EQ(bucket->getCount(kAll), 6);
    EXPECT_TRUE(bucket->contains(kAll, stranger.get()));
    EXPECT_TRUE(bucket->remove(kAll, stranger.get()));
    EXPECT_TRUE(bucket->isEmpty(String("")));
    EXPECT_EQ(bucket->getCount(kAll), 5);
}

}  // namespace
}  // namespace vanto
