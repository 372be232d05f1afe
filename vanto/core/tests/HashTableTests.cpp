/*
 * Checks TSimpleHashTable through its public calls: growth by load factor, replacement, removal,
 * walking order, hashing of int, enumeration and text keys, and ownership of values. Several
 * expectations depend on the layout: a key goes to the bucket given by its hash modulo the bucket
 * count, and a new entry stands at the head of its chain. A change to either rule breaks the
 * expected walks. The last tests store counted objects whose destructors may call back into the
 * table that held them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/HashTable.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/core/tests/StringTestSupport.h"

namespace vanto {
namespace {

// The keys of an int table in walking order.
template <class V>
std::vector<int> walk(const TSimpleHashTable<int, V>& table) {
    std::vector<int> keys;
    for (const auto& node : table) {
        keys.push_back(node.key);
    }
    return keys;
}

// The table doubles as soon as the new entry would bring the load to 0.8: 7 of 10 is 0.7 and
// stays, the 8th put makes 8 of 10 and moves to 20 buckets. Likewise 15 of 20 is 0.75, while 16 of
// 20 reaches the limit.
TEST(HashTableTest, BucketsComeWithTheFirstPutAndDoubleBeforeTheLoadFactorIsReached) {
    TSimpleHashTable<int, int> table;
    EXPECT_EQ(table.getBucketCount(), 0u);
    EXPECT_EQ(table.getLoadFactor(), 0.8);
    EXPECT_EQ(table.getGrowthFactor(), 2.0);
    // (entries after the put, buckets after it)
    const std::pair<int, std::uint32_t> steps[] = {{1, 10},  {7, 10},  {8, 20}, {15, 20},
                                                   {16, 40}, {31, 40}, {32, 80}};
    int next = 0;
    for (const auto& [count, buckets] : steps) {
        // The counter runs on across the steps, so one table grows through all of them and holds
        // the keys 0 to count - 1.
        while (next < count) {
            table.put(next, next * 10);
            ++next;
        }
        EXPECT_EQ(table.getCount(), count);
        EXPECT_EQ(table.getBucketCount(), buckets) << "with " << count << " entries";
    }
    for (int key = 0; key < next; ++key) {
        ASSERT_NE(table.get(key), nullptr) << key;
        EXPECT_EQ(*table.get(key), key * 10);
    }
    // After the loops this is 32, the first key that was not put.
    EXPECT_EQ(table.find(next), nullptr);
}

TEST(HashTableTest, PutReplacesTheValueOfAPresentKey) {
    TSimpleHashTable<int, std::string> table;
    table.put(4, "four");
    table.put(4, "vier");
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_EQ(*table.get(4), "vier");
}

TEST(HashTableTest, RemoveAndClear) {
    TSimpleHashTable<int, int> table;
    EXPECT_FALSE(table.remove(1)) << "a table without buckets";
    EXPECT_EQ(table.find(1), nullptr);
    table.put(1, 1);
    table.put(2, 2);
    EXPECT_FALSE(table.remove(3));
    EXPECT_TRUE(table.remove(1));
    EXPECT_FALSE(table.remove(1));
    EXPECT_EQ(table.getCount(), 1);
    table.clear();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getBucketCount(), 0u);
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_FALSE(table.remove(2));
    table.put(5, 5);
    // Clearing gave the buckets back, so this put starts again with the initial ten.
    EXPECT_EQ(table.getBucketCount(), 10u);
}

TEST(HashTableTest, KeysOfOneBucketStayReachableWhicheverIsRemoved) {
    // 3, 13 and 23 share bucket 3 of 10; the last one put stands at the head of the chain.
    for (const int removed : {23, 13, 3}) {
        SCOPED_TRACE(removed);
        TSimpleHashTable<int, int> table;
        for (const int key : {3, 13, 23}) {
            table.put(key, -key);
        }
        ASSERT_EQ(walk(table), (std::vector<int>{23, 13, 3}));
        EXPECT_TRUE(table.remove(removed));
        for (const int key : {3, 13, 23}) {
            EXPECT_EQ(table.find(key) != nullptr, key != removed) << key;
        }
        EXPECT_EQ(table.getCount(), 2);
    }
}

TEST(HashTableTest, WalkGoesBucketByBucketAndRehashingReversesTheChains) {
    TSimpleHashTable<int, int> table;
    for (const int key : {0, 20, 1, 2, 12, 5}) {
        table.put(key, 0);
    }
    EXPECT_EQ(walk(table), (std::vector<int>{20, 0, 1, 12, 2, 5}));
    // The 7th entry still fits, since 7 of 10 is below 0.8.
    table.put(9, 0);
    table.put(6, 0);  // the 8th entry: 20 buckets first
    ASSERT_EQ(table.getBucketCount(), 20u);
    // Rehashing takes the entries in walking order and puts each at the head of its new chain, so
    // 20, 0 becomes 0, 20. Keys 12 and 2 no longer share a bucket and now stand far apart.
    EXPECT_EQ(walk(table), (std::vector<int>{0, 20, 1, 2, 5, 6, 9, 12}));
}

TEST(HashTableTest, NegativeAndEnumerationKeys) {
    enum class Key { kA = 1, kB = 11 };
    TSimpleHashTable<Key, int> byEnum;
    // The values 1 and 11 are equal modulo the ten buckets.
    byEnum.put(Key::kA, 1);
    byEnum.put(Key::kB, 2);
    EXPECT_EQ(*byEnum.get(Key::kA), 1);
    EXPECT_EQ(*byEnum.get(Key::kB), 2);

    TSimpleHashTable<int, int> byInt;
    // Taken as unsigned, -1 and -11 are 4294967295 and 4294967285, which both leave 5 modulo 10; a
    // signed remainder would give a negative bucket index.
    for (const int key : {-1, -11, 2147483647, -2147483647 - 1}) {
        byInt.put(key, key);
    }
    for (const int key : {-1, -11, 2147483647, -2147483647 - 1}) {
        ASSERT_NE(byInt.get(key), nullptr) << key;
        EXPECT_EQ(*byInt.get(key), key);
    }
    std::uint32_t hash = 0;
    byInt.find(-1, &hash);
    EXPECT_EQ(hash, 0xFFFFFFFFu);
}

TEST(HashTableTest, StringKeysFindTheSameEntryInEveryEncoding) {
    const std::u32string texts[] = {U"abc", U"Gr\u00FC\u00DFe", U"\u65E5\u672C",
                                    U"\U0001F600 smile", U""};
    TSimpleHashTable<String, int> table;
    for (std::size_t t = 0; t < std::size(texts); ++t) {
        const auto forms = testing::storedInEveryEncoding(texts[t]);
        // The entry is stored under the first form and must be found through each of them, so hash
        // and comparison have to depend on the characters and not on how they are stored.
        table.put(forms.front().text, static_cast<int>(t));
        for (const auto& form : forms) {
            SCOPED_TRACE(form.encoding);
            std::uint32_t hash = 0;
            const auto* node = table.find(form.text, &hash);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->value, static_cast<int>(t));
            EXPECT_EQ(node->hash, hash);
        }
        table.put(forms.back().text, 100);  // same text, other encoding: a replacement
        EXPECT_EQ(table.getCount(), static_cast<std::int32_t>(t + 1));
        EXPECT_EQ(*table.get(forms.front().text), 100);
    }
    std::uint32_t hash = 0;
    table.find(String("abc"), &hash);
    // The exact number pins the text hash: another function would fail here even if lookups still
    // worked.
    EXPECT_EQ(hash, 6959u);
    EXPECT_EQ(table.find(String("abd")), nullptr);
    EXPECT_EQ(table.find(String("ab")), nullptr);
    // The literal is cut before the "e" because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_TRUE(
        table.remove(String::fromUTF8Bytes("Gr\xC3\xBC\xC3\x9F"
                                           "e")));
    EXPECT_FALSE(table.contains(testing::storedInEveryEncoding(U"Gr\u00FC\u00DFe")[2].text));

    // Keys of one hash and one length in one encoding are still told apart by their text.
    std::uint32_t first = 0;
    std::uint32_t second = 1;
    table.put(String("aa"), 1);
    table.find(String("aa"), &first);
    EXPECT_EQ(table.find(String("by"), &second), nullptr);
    EXPECT_EQ(first, second);
    table.put(String("by"), 2);
    EXPECT_EQ(*table.get(String("aa")), 1);
    EXPECT_EQ(*table.get(String("by")), 2);
}

// A value that counts its destruction and may remove another key of its table when it dies.
class CValue : public CObject {
public:
    CValue(int* destroyed, TSimpleHashTable<int, P<CValue>>* table = nullptr, int alsoRemove = 0)
        : m_destroyed(destroyed), m_table(table), m_alsoRemove(alsoRemove) {}
    // The destructor counts first and then calls into the table, so both the counter and the table
    // must still exist when a value dies.
    ~CValue() override {
        ++*m_destroyed;
        if (m_table) {
            m_table->remove(m_alsoRemove);
        }
    }

private:
    int* m_destroyed;
    TSimpleHashTable<int, P<CValue>>* m_table;
    int m_alsoRemove;
};

TEST(HashTableTest, EntriesOwnTheirValues) {
    int destroyed = 0;
    {
        TSimpleHashTable<int, P<CValue>> table;
        table.put(1, newObject<CValue>(&destroyed));
        table.put(2, newObject<CValue>(&destroyed));
        table.put(3, newObject<CValue>(&destroyed));
        table.put(1, newObject<CValue>(&destroyed));
        EXPECT_EQ(destroyed, 1) << "the replaced value";
        table.remove(2);
        EXPECT_EQ(destroyed, 2);
        table.clear();
        EXPECT_EQ(destroyed, 4);
        table.put(4, newObject<CValue>(&destroyed));
    }
    EXPECT_EQ(destroyed, 5) << "destroying the table clears it";
}

TEST(HashTableTest, AValueThatDiesMayChangeItsTable) {
    // Declared before the table, because the table's destruction may still release values that
    // write to this counter.
    int destroyed = 0;
    TSimpleHashTable<int, P<CValue>> table;
    for (int key = 1; key <= 5; ++key) {
        // Each value names the next key; the one of key 5 names 6, which does not exist, so a
        // chain of removals ends there.
        table.put(key, newObject<CValue>(&destroyed, &table, key + 1));
    }
    // The nested removals only work if an entry is out of its chain before its value is released.
    EXPECT_TRUE(table.remove(3));  // its value removes 4, whose value removes 5
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(walk(table), (std::vector<int>{1, 2}));
    table.clear();  // the values find the table empty already
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(table.getCount(), 0);
}

}  // namespace
}  // namespace vanto
