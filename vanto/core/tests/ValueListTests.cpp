/*
 * Checks a list that maps names to reference-counted values, and its observable counterpart,
 * through their public calls. A test fills a list, reads it back through typed getters and
 * compares; where ownership matters it keeps its own P handle, which counts as 1 in getRefCount,
 * and follows how the list raises and lowers that count. namesOf returns names sorted, so
 * comparisons do not depend on the order of enumeration. The observable tests share a fixture
 * whose listener writes events into a log, and they compare that log, in order, with what should
 * have been told.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/BoxedValues.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IString.h"
#include "vanto/core/ObservableValueList.h"
#include "vanto/core/URI.h"
#include "vanto/core/ValueList.h"

namespace vanto {
namespace {

// The names a list's name enumeration yields, sorted.
std::vector<std::string> namesOf(const IValueList& list) {
    std::vector<std::string> names;
    const P<IConstEnum> e = list.createNameEnum();
    while (e->hasMore()) {
        // The enumeration hands out plain IBase objects, so each one is cast to IString before
        // String can wrap it and convert it.
        names.push_back(String(interfaceCast<IString>(e->nextConst().get())).toStdString());
    }
    // The order is by byte, so capitals come before small letters: an expected list must be
    // written {"A", "a"}, not the other way round.
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

TEST(ValueListTest, NamesMatchIgnoringCaseOnlyInACaseInsensitiveList) {
    struct Case {
        bool caseSensitive;
        const char* lookup;
        bool found;
    };
    const Case cases[] = {
        {false, "Width", true}, {false, "WIDTH", true}, {false, "width", true},
        {true, "Width", true},  {true, "WIDTH", false}, {true, "width", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lookup) + (c.caseSensitive ? " sensitive" : " insensitive"));
        CValueList list(c.caseSensitive);
        EXPECT_EQ(list.isCaseSensitive(), c.caseSensitive);
        list.setInt(String("Width"), 3);
        EXPECT_EQ(list.contains(String(c.lookup)), c.found);
        // The default 0 differs from the stored 3, so the result shows whether the lookup hit the
        // entry.
        EXPECT_EQ(list.getInt(String(c.lookup), 0), c.found ? 3 : 0);
        EXPECT_EQ(list.get(String(c.lookup)).isNull(), !c.found);
        // Whatever form was looked up, the stored form is listed, and the failed lookups have
        // added no name.
        EXPECT_EQ(namesOf(list), Names{"Width"});
    }
}

TEST(ValueListTest, SetTellsWhetherTheNameWasNewAndKeepsTheFirstFormOfTheName) {
    CValueList list(false);
    EXPECT_TRUE(list.setInt(String("Width"), 1));
    EXPECT_FALSE(list.setInt(String("WIDTH"), 2));
    // Setting null on a known name replaces the 2 and keeps the entry; it is not a removal, as the
    // contains check below shows.
    EXPECT_FALSE(list.set(String("width"), nullptr));
    EXPECT_TRUE(list.setString(String("Height"), String("x")));
    EXPECT_EQ(namesOf(list), (Names{"Height", "Width"}));
    EXPECT_TRUE(list.contains(String("width")));
    EXPECT_TRUE(list.get(String("width")).isNull()) << "a null value is stored as null";
    // 7 was never stored, so neither the old 1 nor the replaced 2 can pass for the default.
    EXPECT_EQ(list.getInt(String("width"), 7), 7) << "a null value reads as the default";
}

TEST(ValueListTest, HoldsOneReferenceOfEachValueAndReleasesReplacedAndRemovedOnes) {
    const P<CInt> first = newObject<CInt>(1);
    const P<CInt> second = newObject<CInt>(2);
    {
        CValueList list(true);
        list.set(String("a"), first.get());
        list.set(String("b"), first.get());
        // One reference from the test's handle and one for each of the two names, 1 + 2 = 3: the
        // same object may stand under several names.
        EXPECT_EQ(first->getRefCount(), 3);
        // Replacing "a" gives up one reference to first, 3 to 2, and takes one to second, 1 to 2.
        list.set(String("a"), second.get());
        EXPECT_EQ(first->getRefCount(), 2);
        EXPECT_EQ(second->getRefCount(), 2);
        EXPECT_EQ(list.get(String("a")).get(), static_cast<IBase*>(second.get()));
        EXPECT_TRUE(list.remove(String("b")));
        EXPECT_FALSE(list.remove(String("b")));
        EXPECT_EQ(first->getRefCount(), 1);
        // Puts first back in, so that clear has one reference to release for each of the two
        // objects.
        list.set(String("c"), first.get());
        list.clear();
        EXPECT_FALSE(list.contains(String("a")));
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(second->getRefCount(), 1);
        // Left in the list on purpose: the end of the block must release it without a remove or
        // clear.
        list.set(String("d"), second.get());
    }
    EXPECT_EQ(second->getRefCount(), 1) << "destroying the list releases its values";
}

TEST(ValueListTest, NumberGettersConvertEveryBoxedNumberAndIgnoreOtherValues) {
    CValueList list(false);
    list.setInt(String("int"), 5);
    // 1 << 40 is 1099511627776. Its low 32 bits are all zero, so getInt gives 0 and not the
    // default, while a power of two is exact in float and double.
    list.setInt64(String("int64"), std::int64_t{1} << 40);
    // 2.75 and the -1.5 below have exact binary forms, so plain equality works. Integer reads cut
    // towards zero: 2.75 gives 2, and -1.5 gives -1, not -2.
    list.setDouble(String("double"), 2.75);
    list.setFloat(String("float"), -1.5f);
    list.setBool(String("bool"), true);
    list.setString(String("text"), String("12"));

    struct Case {
        const char* name;
        std::int32_t asInt;
        std::int64_t asInt64;
        float asFloat;
        double asDouble;
    };
    // Defaults are -7 throughout; text and booleans are no numbers.
    const Case cases[] = {
        {"int", 5, 5, 5.0f, 5.0},
        {"int64", 0, std::int64_t{1} << 40, 1099511627776.0f, 1099511627776.0},
        {"double", 2, 2, 2.75f, 2.75},
        {"float", -1, -1, -1.5f, -1.5},
        {"bool", -7, -7, -7.0f, -7.0},
        {"text", -7, -7, -7.0f, -7.0},
        {"absent", -7, -7, -7.0f, -7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the stored numbers converts to -7, so -7 can only mean that the getter fell back
        // to its default.
        EXPECT_EQ(list.getInt(String(c.name), -7), c.asInt);
        EXPECT_EQ(list.getInt64(String(c.name), -7), c.asInt64);
        EXPECT_EQ(list.getFloat(String(c.name), -7.0f), c.asFloat);
        EXPECT_EQ(list.getDouble(String(c.name), -7.0), c.asDouble);
    }
}

TEST(ValueListTest, BoolAndStringGettersTakeOnlyTheirOwnKind) {
    CValueList list(false);
    list.setInt(String("n"), 5);
    list.setBool(String("flag"), false);
    EXPECT_TRUE(list.getBool(String("n"), true)) << "a number is no boolean";
    // The default is the opposite of the stored value, so false must come from the list.
    EXPECT_FALSE(list.getBool(String("flag"), true));
    EXPECT_EQ(list.getString(String("n"), String("x")).toStdString(), "x")
        << "numbers are not turned into text";
    EXPECT_EQ(list.getString(String("flag"), String("x")).toStdString(), "x");
    // Without a default argument the fallback is the null text.
    EXPECT_TRUE(list.getString(String("n")).isNull());
}

TEST(ValueListTest, AStoredEmptyTextIsReturnedAndTheNullTextReadsAsAbsent) {
    CValueList list(true);
    const String shared = String::fromUTF8Bytes("shared text");
    list.setString(String("text"), shared);
    list.setString(String("empty"), String(""));
    list.setString(String("null"), String(null));

    // Compares the string objects themselves, not their characters.
    EXPECT_EQ(list.getString(String("text"), String("d")).get(), shared.get())
        << "the text is shared, not copied";
    const String empty = list.getString(String("empty"), String("default"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(list.getString(String("null"), String("default")).toStdString(), "default");
    EXPECT_TRUE(list.getString(String("null")).isNull());
    EXPECT_TRUE(list.getString(String("absent")).isNull());
    // Reading a null text looks the same as reading an absent name; contains is what tells the two
    // apart.
    EXPECT_TRUE(list.contains(String("null")));
}

TEST(ValueListTest, URIAndValueListGettersCastTheValueOrGiveTheDefault) {
    CValueList list(false);
    const P<CURI> uri = newObject<CURI>(String("http://example.org/a"));
    const P<CValueList> inner = newObject<CValueList>(false);
    const P<CURI> defaultUri = newObject<CURI>(String("file:///default"));
    const P<CValueList> defaultList = newObject<CValueList>(true);
    list.setObject(String("uri"), uri.get());
    list.set(String("list"), inner.get());
    list.setInt(String("number"), 1);

    // Both sides are compared as IURI pointers. The returned handle is a temporary that ends with
    // the statement, so it does not disturb the counts checked further down.
    EXPECT_EQ(list.getURI(String("uri"), defaultUri).get(), static_cast<IURI*>(uri.get()));
    EXPECT_EQ(list.getURI(String("list"), defaultUri).get(), static_cast<IURI*>(defaultUri.get()));
    EXPECT_EQ(list.getURI(String("absent"), nullptr).get(), nullptr);
    EXPECT_EQ(list.getValueList(String("list"), defaultList).get(),
              static_cast<IValueList*>(inner.get()));
    // A value of the wrong kind gives the default, just as an absent name does; the getter does
    // not throw.
    EXPECT_EQ(list.getValueList(String("uri"), defaultList).get(),
              static_cast<IValueList*>(defaultList.get()));
    {
        const P<IURI> held = list.getURI(String("uri"), nullptr);
        // The three are the test's handle uri, the list's entry and held.
        EXPECT_EQ(uri->getRefCount(), 3) << "the result holds its own reference";
        const P<IValueList> fallback = list.getValueList(String("number"), defaultList);
        // The number is no value list, so the default comes back with a reference of its own:
        // defaultList and fallback make 2.
        EXPECT_EQ(defaultList->getRefCount(), 2);
    }
    // With held and fallback gone, uri is back to its handle and the list's entry, and defaultList
    // to its handle alone.
    EXPECT_EQ(uri->getRefCount(), 2);
    EXPECT_EQ(defaultList->getRefCount(), 1);
}

TEST(ValueListTest, GetValueListArrayCopiesTheListsOfTheStoredArray) {
    CValueList list(false);
    const P<CValueList> a = newObject<CValueList>(false);
    const P<CValueList> b = newObject<CValueList>(false);
    const P<IArray> stored = CArray::create(10);
    stored->add(a.get());
    // A null element is legal and keeps its place, so the copy has three elements and b stays at
    // index 2.
    stored->add(nullptr);
    stored->add(b.get());
    list.set(String("lists"), stored.get());
    list.setInt(String("number"), 1);

    const P<IArray> copy = list.getValueListArray(String("lists"));
    // An assertion rather than an expectation, because the index reads below need three elements.
    ASSERT_EQ(copy->getCount(), 3);
    EXPECT_NE(copy.get(), stored.get()) << "a new array every time";
    EXPECT_EQ(copy->get(0), static_cast<IBase*>(a.get()));
    EXPECT_EQ(copy->get(1), nullptr);
    EXPECT_EQ(copy->get(2), static_cast<IBase*>(b.get()));

    for (const char* name : {"absent", "number"}) {
        SCOPED_TRACE(name);
        const P<IArray> empty = list.getValueListArray(String(name));
        // Neither an absent name nor a value of another kind gives a null array, so callers may
        // use the result directly.
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->getCount(), 0);
    }

    // The list holds the same array object as stored, so an element added here is seen by the next
    // read. Unlike null, an element of another kind makes the whole read throw.
    stored->add(newObject<CInt>(4).get());
    EXPECT_THROW(list.getValueListArray(String("lists")), CCastError);
}

TEST(ValueListTest, SetValueListArrayStoresANewArrayWithNullForOtherElements) {
    CValueList list(false);
    const P<CValueList> a = newObject<CValueList>(false);
    const P<CArray> keep = newObject<CArray>(10);
    keep->add(a.get());
    keep->add(newObject<CInt>(4).get());
    keep->add(nullptr);
    // The raw pointer is kept for the comparison below, because given is empty once it has been
    // moved from.
    IArray* const givenArray = keep.get();
    P<IArray> given(givenArray);

    EXPECT_TRUE(list.setValueListArray(String("lists"), std::move(given)));
    // keep and given made 2. The handle moved into the call is gone afterwards, and a count of 1
    // shows that the list kept no reference to that array.
    EXPECT_EQ(keep->getRefCount(), 1) << "the given array is released";
    const P<IArray> stored = interfaceCast<IArray>(list.get(String("lists")));
    ASSERT_TRUE(stored);
    EXPECT_NE(stored.get(), givenArray);
    ASSERT_EQ(stored->getCount(), 3);
    EXPECT_EQ(stored->get(0), static_cast<IBase*>(a.get()));
    // The boxed 4 became null when it was stored. Since the conversion happens on setting, the
    // later getValueListArray finds nothing to throw about, in contrast to an array put in with
    // set.
    EXPECT_EQ(stored->get(1), nullptr);
    EXPECT_EQ(stored->get(2), nullptr);
    EXPECT_EQ(list.getValueListArray(String("lists"))->getCount(), 3);

    // Null replaces the stored array under the existing name, hence false, and reads back as an
    // array without elements.
    EXPECT_FALSE(list.setValueListArray(String("lists"), nullptr));
    EXPECT_EQ(list.getValueListArray(String("lists"))->getCount(), 0);
}

TEST(ValueListTest, TheNameEnumerationYieldsEveryNameOnceAndStartsAgainOnReset) {
    CValueList list(false);
    Names expected;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Name" + std::to_string(i);
        list.setInt(String::fromUTF8Bytes(name), i);
        expected.push_back(name);
    }
    // Text order, not number order: "Name10" comes before "Name2", the same way namesOf sorts.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesOf(list), expected);

    const P<IConstEnum> e = list.createNameEnum();
    // The enumeration does not tell its size, even with 200 names in the list; callers have to
    // loop on hasMore.
    EXPECT_EQ(e->getCount(), -1);
    const PC<IBase> first = e->nextConst();
    while (e->hasMore()) {
        e->nextConst();
    }
    // Reading past the end throws instead of returning null.
    EXPECT_THROW(e->nextConst(), CEndOfEnumError);
    e->reset();
    // Compares pointers, so after reset the very same name object must come first again, not just
    // an equal text.
    EXPECT_EQ(e->nextConst().get(), first.get());
}

TEST(ValueListTest, TheNameEnumerationOfAnEmptyListEndsAtOnce) {
    for (const bool caseSensitive : {false, true}) {
        CValueList list(caseSensitive);
        // Adds and clears an entry first, so the test covers a list that has been used, not just a
        // new one.
        list.setInt(String("gone"), 1);
        list.clear();
        const P<IConstEnum> e = list.createNameEnum();
        EXPECT_FALSE(e->hasMore());
        EXPECT_EQ(e->getCount(), -1);
        EXPECT_THROW(e->nextConst(), CEndOfEnumError);
    }
}

TEST(ValueListTest, AssignCopiesCaseSensitivityNamesAndSharedValues) {
    CValueList source(false);
    const P<CInt> value = newObject<CInt>(3);
    source.set(String("Width"), value.get());
    source.setString(String("Title"), String("t"));

    CValueList target(true);
    // This entry and the case-sensitive mode must both vanish: assign replaces the contents and
    // does not merge them.
    target.setInt(String("old"), 1);
    target.assign(source);
    EXPECT_FALSE(target.isCaseSensitive());
    EXPECT_EQ(namesOf(target), (Names{"Title", "Width"}));
    // The target was built case-sensitive, so "WIDTH" finds "Width" only because the mode was
    // taken over too.
    EXPECT_EQ(target.get(String("WIDTH")).get(), static_cast<IBase*>(value.get()))
        << "values are shared";
    // The handle value, the source and the target hold one reference each.
    EXPECT_EQ(value->getRefCount(), 3);

    // An assign that emptied the target before copying would lose both names here.
    target.assign(target);
    EXPECT_EQ(namesOf(target), (Names{"Title", "Width"})) << "assigning a list to itself";

    CValueList sensitive(true);
    sensitive.setInt(String("a"), 1);
    sensitive.setInt(String("A"), 2);
    // The mode has to change before the names go in: under the target's old insensitive matching
    // "A" would replace "a" and one entry would be lost.
    target.assign(sensitive);
    EXPECT_TRUE(target.isCaseSensitive());
    EXPECT_EQ(namesOf(target), (Names{"A", "a"}));
}

TEST(ValueListTest, ClonesAndCopiesAreIndependentListsWithTheSameValues) {
    const P<CValueList> original = newObject<CValueList>(true);
    original->setInt(String("n"), 1);
    const P<IValueList> clone = original->clone();
    const CValueList copy(*original);
    EXPECT_TRUE(clone->isCaseSensitive());
    EXPECT_TRUE(copy.isCaseSensitive());
    EXPECT_EQ(clone->get(String("n")).get(), original->get(String("n")).get());
    EXPECT_EQ(copy.get(String("n")).get(), original->get(String("n")).get());

    // The clone shares the boxed 1 with the original, so this must put a new value into the
    // clone's entry. Changing the shared object would alter all three lists.
    clone->setInt(String("n"), 2);
    clone->setInt(String("m"), 3);
    EXPECT_EQ(original->getInt(String("n"), 0), 1);
    EXPECT_FALSE(original->contains(String("m")));
    EXPECT_EQ(copy.getInt(String("n"), 0), 1);
}

// Records what an observable list tells, as "<tag><event>:<name>" entries.
class CRecordingListener : public CObject, public IValueListListener {
public:
    // The log is borrowed, not owned, and must outlive the listener's last call. Several listeners
    // may write to one log; their tags keep them apart.
    CRecordingListener(std::string tag, std::vector<std::string>* log)
        : m_tag(std::move(tag)), m_log(log) {}

    void onValueReplaced(IValueList&, const String& name) override { add("replaced", name); }
    void onNameAdded(IValueList&, const String& name) override { add("added", name); }
    void onNameRemoved(IValueList&, const String& name) override { add("removed", name); }
    void onListCleared(IValueList&) override { add("cleared", String("")); }

private:
    void add(const char* event, const String& name) {
        m_log->push_back(m_tag + event + ":" + name.toStdString());
    }

    std::string m_tag;
    std::vector<std::string>* m_log;
};

// Gives each test a case-insensitive list with one registered listener, whose tag is empty, so its
// entries read like "added:n".
class ObservableValueListTest : public ::testing::Test {
protected:
    ObservableValueListTest() { list->addListener(listener.get()); }
    // Runs before the members are destroyed, so the list and the listener both still exist when
    // they are separated.
    ~ObservableValueListTest() override { list->removeListener(listener.get()); }

    // Declared before the listener, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the log goes last.
    std::vector<std::string> log;
    const P<CObservableValueList> list = newObject<CObservableValueList>(false);
    const P<CRecordingListener> listener = newObject<CRecordingListener>("", &log);
};

TEST_F(ObservableValueListTest, TellsSetRemoveAndClearOnly) {
    EXPECT_TRUE(list->set(String("Width"), nullptr));
    EXPECT_FALSE(list->set(String("WIDTH"), nullptr));
    // The typed setters change the inner list without telling anyone.
    EXPECT_FALSE(list->setInt(String("width"), 3));
    EXPECT_TRUE(list->setString(String("title"), String("t")));
    EXPECT_TRUE(list->setBool(String("b"), true));
    EXPECT_TRUE(list->setInt64(String("l"), 1));
    EXPECT_TRUE(list->setFloat(String("f"), 1.0f));
    EXPECT_TRUE(list->setDouble(String("d"), 1.0));
    EXPECT_TRUE(list->setObject(String("o"), nullptr));
    EXPECT_TRUE(list->setValueListArray(String("a"), CArray::create(10)));
    EXPECT_EQ(list->getString(String("title"), String()).toStdString(), "t");
    EXPECT_TRUE(list->remove(String("width")));
    EXPECT_FALSE(list->remove(String("width")));
    list->clear();
    // Events carry the name as the caller wrote it, not the stored form: "WIDTH" and "width" for
    // the entry "Width". The second remove found nothing and tells nothing, and clear gives one
    // event however many names go.
    EXPECT_EQ(log, (std::vector<std::string>{"added:Width", "replaced:WIDTH", "removed:width",
                                             "cleared:"}));
}

TEST_F(ObservableValueListTest, ReadsAndCopiesLikeTheInnerList) {
    list->setInt(String("Width"), 3);
    EXPECT_EQ(list->getInt(String("width"), 0), 3);
    EXPECT_EQ(list->getDouble(String("width"), 0.0), 3.0);
    EXPECT_FALSE(list->isCaseSensitive());
    EXPECT_EQ(namesOf(*list), Names{"Width"});
    // The clone is observable too, but it has no listeners.
    const P<IValueList> clone = list->clone();
    EXPECT_EQ(clone->getInt(String("WIDTH"), 0), 3);
    EXPECT_FALSE(clone->isCaseSensitive());
    ASSERT_NE(interfaceCast<IObservableValueList>(clone), nullptr);
    clone->set(String("height"), nullptr);
    // Covers both the silent setInt on the list and the set on the clone, which would have told a
    // listener had the clone taken any over.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(list->contains(String("height")));

    const CObservableValueList copy(*list);
    EXPECT_EQ(copy.getInt(String("width"), 0), 3);
}

TEST_F(ObservableValueListTest, AssignCopiesSilentlyAndKeepsItselfOnSelfAssignment) {
    list->setInt(String("old"), 1);
    CValueList source(true);
    source.setInt(String("New"), 2);
    list->assign(source);
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_EQ(namesOf(*list), Names{"New"});
    EXPECT_TRUE(log.empty());

    list->assign(*list);
    EXPECT_EQ(namesOf(*list), Names{"New"});

    // The observable form gives the list back.
    const P<CObservableValueList> other = newObject<CObservableValueList>(false);
    other->setInt(String("x"), 4);
    // The cast chooses the overload for IObservableValueList; its result is the list itself, seen
    // through that interface.
    IObservableValueList& result = list->assign(static_cast<const IObservableValueList&>(*other));
    EXPECT_EQ(&result, static_cast<IObservableValueList*>(list.get()));
    EXPECT_FALSE(list->isCaseSensitive());
    EXPECT_EQ(namesOf(*list), Names{"x"});
    EXPECT_TRUE(log.empty());
}

TEST_F(ObservableValueListTest, TellsTheLastRegisteredListenerFirstAndHoldsOwnedOnes) {
    const P<CRecordingListener> second = newObject<CRecordingListener>("2", &log);
    list->addOwnedListener(second.get());
    // One reference from the test's handle and one from the list, which is what registering as
    // owned adds.
    EXPECT_EQ(second->getRefCount(), 2);
    list->set(String("n"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"2added:n", "added:n"}));

    EXPECT_TRUE(list->removeListener(second.get()));
    EXPECT_FALSE(list->removeListener(second.get()));
    // Removing an owned listener gives the list's reference back, so the count returns to 1.
    EXPECT_EQ(second->getRefCount(), 1);
    log.clear();
    list->set(String("n"), nullptr);
    // The name exists by now, so the event is a replacement, and just the fixture's listener is
    // left to record it.
    EXPECT_EQ(log, (std::vector<std::string>{"replaced:n"}));
}

}  // namespace
}  // namespace vanto
