#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/ConstArray.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/core/String.h"
#include "vanto/core/tests/StringTestSupport.h"

namespace vanto {
namespace {

// An element named by one letter that counts its destruction in a shared tally.
class CItem : public CObject {
public:
    CItem(char name, std::map<char, int>* destroyed) : m_name(name), m_destroyed(destroyed) {}
    ~CItem() override {
        if (m_destroyed) {
            ++(*m_destroyed)[m_name];
        }
    }
    char name() const { return m_name; }

private:
    char m_name;
    std::map<char, int>* m_destroyed;
};

// An element that orders itself by a number.
class CNumber : public CObject, public IComparable {
public:
    explicit CNumber(int value) : m_value(value) {}
    int value() const { return m_value; }
    std::int32_t compareTo(const IBase* other) const override {
        const auto* number = dynamic_cast<const CNumber*>(other);
        if (!number) {
            return -1;
        }
        return m_value < number->m_value ? -1 : (m_value > number->m_value ? 1 : 0);
    }

private:
    int m_value;
};

// Letters a..e; "-" shows a null slot. The fixture keeps the one reference the test holds.
class ArrayTest : public ::testing::Test {
public:
    IBase* item(char name) {
        P<CItem>& slot = m_items[name];
        if (!slot) {
            slot = newObject<CItem>(name, &destroyed);
        }
        return slot.get();
    }

    // The array made of the letters of text.
    P<IArray> arrayOf(const std::string& text, std::int32_t growthStep = 10) {
        P<IArray> array = CArray::create(growthStep);
        for (const char c : text) {
            array->add(c == '-' ? nullptr : item(c));
        }
        return array;
    }

    static std::string letters(const IArray& array) {
        std::string out;
        for (std::int32_t i = 0; i < array.getCount(); ++i) {
            out += letter(array.get(i));
        }
        return out;
    }
    static std::string letters(const IConstArray& array) {
        std::string out;
        for (std::int32_t i = 0; i < array.getCount(); ++i) {
            out += letter(array.get(i));
        }
        return out;
    }
    static char letter(const IBase* object) {
        return object ? dynamic_cast<const CItem&>(*object).name() : '-';
    }
    template <class Enum, class Read>
    static std::string drain(Enum& items, Read read) {
        std::string out;
        while (items.hasMore()) {
            out += letter(read(items).get());
        }
        return out;
    }
    static std::string drain(IEnum& items) {
        return drain(items, [](IEnum& e) { return e.next(); });
    }
    static std::string drainConst(IConstEnum& items) {
        return drain(items, [](IConstEnum& e) { return e.nextConst(); });
    }

    // Drops the test's own references, so that only the arrays keep the items alive.
    void dropItems() { m_items.clear(); }

    std::map<char, int> destroyed;

private:
    std::map<char, P<CItem>> m_items;
};

// An enumeration that does not know its count: yields the letters of a text.
class CUncountedEnum : public CObject, public IEnum {
public:
    explicit CUncountedEnum(std::vector<P<IBase>> items) : m_items(std::move(items)) {}
    bool hasMore() const override { return m_next < m_items.size(); }
    std::int32_t getCount() const override { return -1; }
    PC<IBase> nextConst() override { return next(); }
    P<IBase> next() override {
        if (!hasMore()) {
            throw CEndOfEnumError(this);
        }
        return m_items[m_next++];
    }
    void reset() override { m_next = 0; }

private:
    std::vector<P<IBase>> m_items;
    std::size_t m_next = 0;
};

// --- The growable buffer ---------------------------------------------------------------------

struct GrowthCase {
    std::int32_t step;
    std::vector<std::int32_t> capacities;  // after the 1st, 2nd, ... single append
};

TEST(SimpleArrayTest, GrowsByTheStepAtLeastAndNeverBelowWhatIsNeeded) {
    const GrowthCase cases[] = {
        {0, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20}},
        {-5, {10}},
        {3, {3, 3, 3, 6, 6, 6, 12}},
        {100, {100}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.step);
        TSimpleArray<int> array(c.step);
        EXPECT_EQ(array.getCapacity(), 0);
        EXPECT_EQ(array.data(), nullptr);
        for (std::size_t i = 0; i < c.capacities.size(); ++i) {
            array.add(static_cast<int>(i));
            EXPECT_EQ(array.getCapacity(), c.capacities[i]) << "after element " << i + 1;
        }
        EXPECT_EQ(array.getCount(), static_cast<std::int32_t>(c.capacities.size()));
        for (std::int32_t i = 0; i < array.getCount(); ++i) {
            EXPECT_EQ(array[i], i);
        }
    }
}

TEST(SimpleArrayTest, GrowsToTheNeededCountAtOnceAndTrimsToTheCount) {
    TSimpleArray<int> array(10);
    array.setCount(25);
    EXPECT_EQ(array.getCapacity(), 25);
    array.setCount(11);
    array.trimToSize();
    EXPECT_EQ(array.getCapacity(), 11);
    EXPECT_EQ(array.getCount(), 11);
    array.setCount(0);
    array.trimToSize();
    EXPECT_EQ(array.getCapacity(), 0);
    EXPECT_EQ(array.data(), nullptr);
}

TEST(SimpleArrayTest, GapsAndOverlappingRangeMoves) {
    struct Case {
        const char* what;
        std::vector<int> start;
        void (*apply)(TSimpleArray<int>&);
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"move up, overlapping",
         {1, 2, 3, 4, 5},
         [](TSimpleArray<int>& a) { a.moveRange(1, 0, 3); },
         {1, 1, 2, 3, 5}},
        {"move down, overlapping",
         {1, 2, 3, 4, 5},
         [](TSimpleArray<int>& a) { a.moveRange(0, 1, 3); },
         {2, 3, 4, 4, 5}},
        {"gap in the middle",
         {1, 2, 3},
         [](TSimpleArray<int>& a) {
             a.insertGap(1, 2);
             a[1] = 7;
             a[2] = 8;
         },
         {1, 7, 8, 2, 3}},
        {"gap at the end (-1)",
         {1, 2},
         [](TSimpleArray<int>& a) {
             a.insertGap(-1, 1);
             a[2] = 9;
         },
         {1, 2, 9}},
        {"insert at -1 and 0",
         {1, 2},
         [](TSimpleArray<int>& a) {
             a.insert(-1, 3);
             a.insert(0, 0);
         },
         {0, 1, 2, 3}},
        {"remove the first of two",
         {4, 5, 4},
         [](TSimpleArray<int>& a) { EXPECT_TRUE(a.remove(4)); },
         {5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSimpleArray<int> array(2);
        for (const int v : c.start) {
            array.add(v);
        }
        c.apply(array);
        EXPECT_EQ(std::vector<int>(array.begin(), array.end()), c.expected);
    }
}

TEST(SimpleArrayTest, ACountBeyondThirtyTwoBitsIsAnAllocationFailure) {
    TSimpleArray<int> array;
    array.add(1);
    EXPECT_THROW(array.insertGap(0, INT32_MAX), std::bad_alloc);
    EXPECT_EQ(array.getCount(), 1);
    EXPECT_EQ(array[0], 1);
    EXPECT_THROW(array.setCapacity(-1), std::bad_alloc);
}

TEST_F(ArrayTest, AppendingOrInsertingAnElementOfTheSameArrayWhileItGrows) {
    TSimpleArray<P<IBase>> array(1);
    array.add(P<IBase>(item('a')));
    array.add(P<IBase>(item('b')));
    dropItems();
    ASSERT_EQ(array.getCapacity(), array.getCount());
    array.add(array[0]);        // the buffer is replaced while the item lies in it
    array.insert(0, array[1]);  // the gap moves the slot the item lies in
    std::string out;
    for (const P<IBase>& element : array) {
        out += letter(element.get());
    }
    EXPECT_EQ(out, "baba");
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(ArrayTest, OnlyTheCleaningArrayReleasesWhatARemovalLeavesBehind) {
    TSimpleArray<P<IBase>> plain;
    TCleaningSimpleArray<P<IBase>> cleaning;
    plain.add(P<IBase>(item('a')));
    cleaning.add(P<IBase>(item('b')));
    cleaning.add(P<IBase>(item('c')));
    dropItems();

    plain.removeAt(0);
    EXPECT_EQ(destroyed['a'], 0) << "the plain array keeps the slot's value";
    plain.setCapacity(0);
    EXPECT_EQ(destroyed['a'], 1) << "freeing the buffer releases every slot";

    cleaning.removeAt(0);
    EXPECT_EQ(destroyed['b'], 1);
    cleaning.setCount(0);
    EXPECT_EQ(destroyed['c'], 1);
    EXPECT_EQ(cleaning.getCapacity(), 10);
}

// An element whose destructor looks into the array that released it.
class CWatcher : public CObject {
public:
    CWatcher(TCleaningSimpleArray<P<IBase>>* array, std::vector<std::int32_t>* seen)
        : m_array(array), m_seen(seen) {}
    ~CWatcher() override {
        m_seen->push_back(m_array->getCount());
        for (const P<IBase>& element : *m_array) {
            m_seen->push_back(element ? 1 : 0);
        }
    }

private:
    TCleaningSimpleArray<P<IBase>>* m_array;
    std::vector<std::int32_t>* m_seen;
};

TEST(CleaningSimpleArrayTest, AReleasedElementSeesTheArrayAlreadyConsistent) {
    TCleaningSimpleArray<P<IBase>> array;
    std::vector<std::int32_t> seen;
    array.add(newObject<CWatcher>(&array, &seen));
    array.add(newObject<CObject>());
    array.removeAt(0);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 1}));  // one element left, not null

    seen.clear();
    array.insert(0, newObject<CWatcher>(&array, &seen));
    array.clear();
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0}));
}

// --- CArray ----------------------------------------------------------------------------------

TEST_F(ArrayTest, CreationGivesAnEmptyArrayWithTheGrowthStep) {
    P<IArray> array = CArray::create(0);
    EXPECT_TRUE(array->isEmpty());
    array->add(item('a'));
    EXPECT_EQ(strictCast<CArray>(array)->getCapacity(), 10);

    P<IArray> made;
    newArray(made, 3);
    made->add(item('a'));
    EXPECT_EQ(strictCast<CArray>(made)->getCapacity(), 3);

    P<IConstArray> constant = newEmptyConstArray();
    EXPECT_EQ(constant->getCount(), 0);
    constant->add(item('a'));
    EXPECT_EQ(strictCast<CConstArray>(constant)->getCapacity(), 10);
}

TEST_F(ArrayTest, GrowthStepZeroGrowsByTenAndTrimsToTheCount) {
    P<IArray> array = arrayOf("aaaaaaaaaa", 0);
    CArray& concrete = *strictCast<CArray>(array);
    EXPECT_EQ(concrete.getCapacity(), 10);
    array->add(item('b'));
    EXPECT_EQ(concrete.getCapacity(), 20);
    array->trimToSize();
    EXPECT_EQ(concrete.getCapacity(), 11);
    array->clear();
    EXPECT_EQ(concrete.getCapacity(), 11);
    array->trimToSize();
    EXPECT_EQ(concrete.getCapacity(), 0);
}

TEST_F(ArrayTest, EditsGiveTheExpectedOrder) {
    struct Case {
        const char* what;
        const char* start;
        void (*edit)(IArray&, ArrayTest&);
        const char* expected;
    };
    const Case cases[] = {
        {"place where it stands", "axb", [](IArray& a, ArrayTest& t) { a.place(1, t.item('x')); },
         "axb"},
        {"place to the front", "axb", [](IArray& a, ArrayTest& t) { a.place(0, t.item('b')); },
         "bax"},
        {"place to the end", "axb", [](IArray& a, ArrayTest& t) { a.place(-1, t.item('a')); },
         "xba"},
        {"place of an absent element appends", "axb",
         [](IArray& a, ArrayTest& t) { a.place(-1, t.item('c')); }, "axbc"},
        {"place of an absent element inserts", "axb",
         [](IArray& a, ArrayTest& t) { a.place(1, t.item('c')); }, "acxb"},
        {"move to the front", "abc", [](IArray& a, ArrayTest&) { a.move(0, 2); }, "cab"},
        {"move up ends before the target", "abc", [](IArray& a, ArrayTest&) { a.move(2, 0); },
         "bac"},
        {"move to the end", "abc", [](IArray& a, ArrayTest&) { a.move(3, 0); }, "bca"},
        {"move onto itself", "abc", [](IArray& a, ArrayTest&) { a.move(1, 1); }, "abc"},
        {"move down", "abcd", [](IArray& a, ArrayTest&) { a.move(1, 3); }, "adbc"},
        {"insertBefore an absent element appends", "ab",
         [](IArray& a, ArrayTest& t) { a.insertBefore(t.item('c'), t.item('d')); }, "abd"},
        {"insertBefore", "ab",
         [](IArray& a, ArrayTest& t) { a.insertBefore(t.item('b'), t.item('d')); }, "adb"},
        {"insert at -1", "ab", [](IArray& a, ArrayTest& t) { a.insert(-1, t.item('c')); }, "abc"},
        {"insert null", "ab", [](IArray& a, ArrayTest&) { a.insert(0, nullptr); }, "-ab"},
        {"removeAt", "abc", [](IArray& a, ArrayTest&) { a.removeAt(1); }, "ac"},
        {"set", "abc", [](IArray& a, ArrayTest& t) { a.set(1, t.item('d')); }, "adc"},
        {"setCount grows with nulls", "", [](IArray& a, ArrayTest&) { a.setCount(5); }, "-----"},
        {"setCount shrinks", "abc", [](IArray& a, ArrayTest&) { a.setCount(1); }, "a"},
        {"removeAll ()", "abc", [](IArray& a, ArrayTest&) { a.removeAll(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P<IArray> array = arrayOf(c.start);
        c.edit(*array, *this);
        EXPECT_EQ(letters(*array), c.expected);
    }
}

TEST_F(ArrayTest, RemoveTakesTheFirstOccurrenceOnly) {
    P<IArray> array = arrayOf("abac");
    IBase* const a = item('a');
    EXPECT_TRUE(array->remove(a));
    EXPECT_EQ(letters(*array), "bac");
    EXPECT_TRUE(array->remove(a));
    EXPECT_EQ(letters(*array), "bc");
    EXPECT_FALSE(array->remove(a));
    EXPECT_FALSE(array->contains(a));
    EXPECT_TRUE(array->contains(item('c')));
}

TEST_F(ArrayTest, IndexOfSearchesFromAStartIndex) {
    P<IArray> array = arrayOf("aba");
    IBase* const a = item('a');
    EXPECT_EQ(array->indexOf(a), 0);
    EXPECT_EQ(array->indexOf(1, a), 2);
    EXPECT_EQ(array->indexOf(3, a), -1);
    EXPECT_EQ(array->indexOf(5, a), -1);
    EXPECT_EQ(array->indexOf(item('c')), -1);
    EXPECT_EQ(array->indexOf(nullptr), -1);
    array->add(nullptr);
    EXPECT_EQ(array->indexOf(nullptr), 3);
}

TEST_F(ArrayTest, SetCountAndClearReleaseWhatLeavesAndKeepTheCapacity) {
    P<IArray> array = CArray::create(10);
    array->setCount(5);
    EXPECT_EQ(letters(*array), "-----");
    array->setCount(2);
    EXPECT_EQ(array->getCount(), 2);
    EXPECT_EQ(strictCast<CArray>(array)->getCapacity(), 10);

    array = arrayOf("abc");
    dropItems();
    array->setCount(1);
    EXPECT_EQ(destroyed, (std::map<char, int>{{'b', 1}, {'c', 1}}));
    array->setCount(3);
    EXPECT_EQ(letters(*array), "a--") << "slots that come back into use are empty";
    array->clear();
    EXPECT_EQ(destroyed['a'], 1);
    EXPECT_EQ(array->getSize(), 0);
    EXPECT_EQ(strictCast<CArray>(array)->getCapacity(), 10);
}

TEST_F(ArrayTest, GetIsBorrowedAndTheArrayHoldsItsElements) {
    P<IArray> array = arrayOf("ab");
    dropItems();
    EXPECT_EQ(array->get(0), array->getAt(0));
    EXPECT_EQ(letter(array->get(1)), 'b');
    EXPECT_TRUE(destroyed.empty());
    array = nullptr;
    EXPECT_EQ(destroyed, (std::map<char, int>{{'a', 1}, {'b', 1}}));
}

// --- Bulk operations -------------------------------------------------------------------------

TEST_F(ArrayTest, AddAllAndInsertAllKeepTheOrderOfTheSource) {
    P<IArray> target = arrayOf("xy");
    P<IArray> source = arrayOf("abc");
    target->insertAll(1, *source);
    EXPECT_EQ(letters(*target), "xabcy");
    target->addAll(*source->createEnum());
    EXPECT_EQ(letters(*target), "xabcyabc");
    target->insertAll(0, *source->createReverseEnum());
    EXPECT_EQ(letters(*target), "cbaxabcyabc");
    target->insertAllBefore(item('y'), *source);
    EXPECT_EQ(letters(*target), "cbaxabcabcyabc");
    target = arrayOf("xy");
    target->insertAllBefore(item('q'), *source->createEnum());
    EXPECT_EQ(letters(*target), "xyabc");
    target->addAll(*source);
    EXPECT_EQ(letters(*target), "xyabcabc");
}

TEST_F(ArrayTest, AnEnumerationThatDoesNotKnowItsCountIsReadWhileItHasMore) {
    P<IArray> target = arrayOf("xy");
    P<IEnum> letters3 = newObject<CUncountedEnum>(
        std::vector<P<IBase>>{P<IBase>(item('a')), P<IBase>(item('b')), P<IBase>(item('c'))});
    letters3->next();
    target->insertAll(1, *letters3);
    EXPECT_EQ(letters(*target), "xbcy");
    letters3->reset();
    target->removeAll(*letters3);
    EXPECT_EQ(letters(*target), "xy");
}

TEST_F(ArrayTest, AnAdvancedCountedEnumerationRunsOutAndLeavesTheArrayAsItWas) {
    P<IArray> source = arrayOf("abc");
    P<IArray> target = arrayOf("xy");
    P<IEnum> items = source->createEnum();
    items->next();
    EXPECT_THROW(target->addAll(*items), CEndOfEnumError);
    EXPECT_EQ(letters(*target), "xy");
    items->reset();
    items->next();
    EXPECT_THROW(target->insertAll(1, *items), CEndOfEnumError);
    EXPECT_EQ(letters(*target), "xy");
}

TEST_F(ArrayTest, BulkOperationsOfAnArrayWithItself) {
    struct Case {
        const char* what;
        void (*apply)(IArray&);
        const char* expected;
    };
    const Case cases[] = {
        {"addAll (itself)", [](IArray& a) { a.addAll(a); }, "abcabc"},
        {"insertAll (1, itself)", [](IArray& a) { a.insertAll(1, a); }, "aabcbc"},
        {"insertAll (2, itself)", [](IArray& a) { a.insertAll(2, a); }, "ababcc"},
        {"insertAll (1, its enumeration)", [](IArray& a) { a.insertAll(1, *a.createEnum()); },
         "aabcbc"},
        {"addAll (its reverse enumeration)", [](IArray& a) { a.addAll(*a.createReverseEnum()); },
         "abccba"},
        {"insertAllBefore (c, itself)", [](IArray& a) { a.insertAllBefore(a.get(2), a); },
         "ababcc"},
        {"removeAll (itself)", [](IArray& a) { a.removeAll(a); }, ""},
        {"removeAll (its enumeration)", [](IArray& a) { a.removeAll(*a.createEnum()); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P<IArray> array = arrayOf("abc");
        c.apply(*array);
        EXPECT_EQ(letters(*array), c.expected);
    }
}

TEST_F(ArrayTest, AddingItsOwnElementsToAFullArray) {
    P<IArray> array = arrayOf("abc", 3);
    dropItems();
    array->add(array->get(0));
    array->insert(0, array->get(2));
    array->place(-1, array->get(1));
    EXPECT_EQ(letters(*array), "cbcaa");
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(ArrayTest, RemoveAllOfAnArrayRemovesOneOccurrencePerElement) {
    P<IArray> array = arrayOf("abaca");
    array->removeAll(*arrayOf("cab"));
    EXPECT_EQ(letters(*array), "aa");
}

// --- Enumerations ----------------------------------------------------------------------------

TEST_F(ArrayTest, ForwardAndReverseEnumerations) {
    P<IArray> array = arrayOf("abc");
    P<IEnum> forward = array->createEnum();
    P<IEnum> reverse = array->createReverseEnum();
    P<IConstEnum> constForward = array->createConstEnum();
    P<IConstEnum> constReverse = array->createReverseConstEnum();
    EXPECT_EQ(forward->getCount(), 3);
    EXPECT_EQ(drain(*forward), "abc");
    EXPECT_EQ(drain(*reverse), "cba");
    EXPECT_EQ(drainConst(*constForward), "abc");
    EXPECT_EQ(drainConst(*constReverse), "cba");
    EXPECT_EQ(interfaceCast<IEnum>(constForward), nullptr);

    EXPECT_THROW(reverse->next(), CEndOfEnumError);
    EXPECT_THROW(reverse->nextConst(), CEndOfEnumError);
    EXPECT_FALSE(reverse->hasMore());
    reverse->reset();
    EXPECT_EQ(letter(reverse->next().get()), 'c');
    forward->reset();
    EXPECT_EQ(letter(forward->nextConst().get()), 'a');
}

TEST_F(ArrayTest, TheEndOfEnumerationErrorNamesTheEnumeration) {
    P<IEnum> items = CArray::create(10)->createEnum();
    try {
        items->next();
        FAIL() << "no error";
    } catch (const CEndOfEnumError& error) {
        EXPECT_EQ(error.getObject(), items);
        EXPECT_EQ(error.getReason(), String("end of enumeration already reached"));
        EXPECT_EQ(error.getMessage(), String("The object is in an invalid state (object: class "
                                             "vanto::CArray::CEnum object): end of enumeration "
                                             "already reached."));
        EXPECT_EQ(error.getTitle(), String("Object error"));
    }
    EXPECT_FALSE(items->hasMore());
}

TEST_F(ArrayTest, EnumerationsReadTheLiveStorageAndKeepItAlive) {
    P<IArray> array = arrayOf("ab");
    P<IEnum> forward = array->createEnum();
    P<IEnum> reverse = array->createReverseEnum();  // starts at b
    EXPECT_EQ(letter(forward->next().get()), 'a');
    array->insert(0, item('c'));
    array->add(item('d'));
    EXPECT_EQ(forward->getCount(), 4);
    EXPECT_EQ(drain(*forward), "abd");
    EXPECT_EQ(drain(*reverse), "ac");

    reverse->reset();
    EXPECT_EQ(letter(reverse->next().get()), 'd');
    dropItems();
    array = nullptr;
    EXPECT_TRUE(destroyed.empty()) << "the enumerations keep the storage";
    EXPECT_EQ(drain(*reverse), "bac");
    forward = nullptr;
    reverse = nullptr;
    EXPECT_EQ(destroyed.size(), 4u);
}

TEST_F(ArrayTest, AReverseEnumerationBeyondAShrunkenArrayHasNoMore) {
    P<IArray> array = arrayOf("abc");
    P<IEnum> reverse = array->createReverseEnum();
    array->setCount(1);
    array->trimToSize();
    EXPECT_FALSE(reverse->hasMore());
    EXPECT_THROW(reverse->next(), CEndOfEnumError);
    reverse->reset();
    EXPECT_EQ(drain(*reverse), "a");
}

// --- Sorting ---------------------------------------------------------------------------------

TEST(ArraySortTest, StringsSortByTheirOwnOrderWithNullsBelow) {
    const String a = String("apple");
    const String b = String::fromUTF8Bytes("banana");
    const String c = testing::storedInEveryEncoding(U"cherry")[1].text;  // UTF-16
    P<IArray> array = CArray::create(10);
    for (IBase* element : {static_cast<IBase*>(b.get()), static_cast<IBase*>(nullptr),
                           static_cast<IBase*>(c.get()), static_cast<IBase*>(a.get())}) {
        array->add(element);
    }
    const auto order = [&array] {
        std::vector<IBase*> out;
        for (std::int32_t i = 0; i < array->getCount(); ++i) {
            out.push_back(array->get(i));
        }
        return out;
    };
    array->sort(true);
    EXPECT_EQ(order(), (std::vector<IBase*>{nullptr, a.get(), b.get(), c.get()}));
    array->sort(false);
    EXPECT_EQ(order(), (std::vector<IBase*>{c.get(), b.get(), a.get(), nullptr}));
}

TEST(ArraySortTest, SortMatchesAReferenceSortOnManyCases) {
    std::mt19937 random(7);
    for (int n = 0; n < 40; ++n) {
        std::vector<int> values(static_cast<std::size_t>(n));
        for (int& v : values) {
            v = static_cast<int>(random() % 10);  // duplicates on purpose
        }
        P<IArray> array = CArray::create(10);
        P<IConstArray> constArray = newEmptyConstArray();
        for (const int v : values) {
            const P<CNumber> number = newObject<CNumber>(v);
            array->add(number.get());
            constArray->add(number.get());
        }
        array->sort(n % 2 == 0);
        constArray->sort(n % 2 == 0);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        if (n % 2 != 0) {
            std::reverse(expected.begin(), expected.end());
        }
        for (std::int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(dynamic_cast<const CNumber*>(array->get(i))->value(), expected[i]);
            EXPECT_EQ(dynamic_cast<const CNumber*>(constArray->get(i))->value(), expected[i]);
        }
    }
}

TEST(ArraySortTest, SortWithTheCallersComparison) {
    P<IArray> array = CArray::create(10);
    for (const int v : {3, 1, 2}) {
        array->add(newObject<CNumber>(v).get());
    }
    // The context chooses the direction.
    const IArray::CompareFunction byValue = [](const P<IBase>* first, const P<IBase>* second,
                                               std::int32_t context) {
        return context * (dynamic_cast<const CNumber&>(**first).value() -
                          dynamic_cast<const CNumber&>(**second).value());
    };
    std::vector<int> out;
    array->sort(byValue, -1);
    for (std::int32_t i = 0; i < array->getCount(); ++i) {
        out.push_back(dynamic_cast<const CNumber*>(array->get(i))->value());
    }
    EXPECT_EQ(out, (std::vector<int>{3, 2, 1}));
}

TEST_F(ArrayTest, SortRaisesACastErrorForAnElementThatIsNotComparableAndKeepsEveryElement) {
    P<IArray> array = CArray::create(10);
    array->add(item('a'));
    array->add(newObject<CNumber>(1).get());
    EXPECT_THROW(array->sort(true), CCastError);
    EXPECT_EQ(array->getCount(), 2);
    EXPECT_TRUE(array->contains(item('a')));

    P<IArray> single = arrayOf("a");
    EXPECT_NO_THROW(single->sort(true)) << "fewer than two elements are left as they are";
}

// --- CConstArray -----------------------------------------------------------------------------

TEST_F(ArrayTest, ConstArrayOperations) {
    P<IConstArray> array = newEmptyConstArray();
    P<IArray> source = arrayOf("abc");
    array->insertAll(0, *source);
    EXPECT_EQ(letters(*array), "abc");
    array->insertAll(1, *array);
    EXPECT_EQ(letters(*array), "aabcbc");
    array->removeAll(*source->createConstEnum());
    EXPECT_EQ(letters(*array), "abc");
    array->insertAllBefore(item('c'), *source->createEnum());
    EXPECT_EQ(letters(*array), "ababcc");
    array->place(0, item('c'));
    EXPECT_EQ(letters(*array), "cababc");
    array->move(6, 0);
    EXPECT_EQ(letters(*array), "ababcc");
    EXPECT_TRUE(array->remove(item('b')));
    EXPECT_EQ(array->indexOf(1, item('b')), 2);
    array->insertBefore(item('x'), nullptr);
    EXPECT_EQ(letters(*array), "aabcc-");
    array->set(5, item('d'));
    array->removeAt(0);
    EXPECT_EQ(letters(*array), "abccd");

    P<IConstEnum> items = array->createConstEnum();
    EXPECT_EQ(drainConst(*items), "abccd");
    EXPECT_THROW(items->nextConst(), CEndOfEnumError);

    P<IConstEnum> advanced = source->createConstEnum();
    advanced->nextConst();
    EXPECT_THROW(array->addAll(*advanced), CEndOfEnumError);
    EXPECT_EQ(letters(*array), "abccd");

    dropItems();  // x goes here
    destroyed.clear();
    source = nullptr;
    advanced = nullptr;
    array->setCount(2);
    EXPECT_EQ(destroyed, (std::map<char, int>{{'c', 1}, {'d', 1}}));
    array->clear();
    EXPECT_TRUE(array->isEmpty());
    EXPECT_EQ(destroyed.size(), 4u);
}

}  // namespace
}  // namespace vanto
