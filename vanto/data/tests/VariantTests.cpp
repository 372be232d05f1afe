/*
 * Checks the variant kinds, the map and array that hold them, and the functions that create, copy
 * and cast them. Whole trees are compared through describe, which turns a tree into one line of
 * tokens, so a copy can be checked at any depth with a single comparison. Ownership is checked
 * with a string variant that sets a flag when it is destroyed, and copies by changing them and
 * looking at the source again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VariantDescription.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/VariantCreation.h"

namespace vanto {
namespace {

using testing::describe;

// A string variant that records its destruction.
class CTrackedString : public CVariantString {
public:
    // Keeps a reference to the caller's flag, so the flag must outlive the variant and everything
    // that holds it.
    CTrackedString(const String& text, bool& destroyed)
        : CVariantString(text), m_destroyed(destroyed) {}
    ~CTrackedString() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// Keeps the order in which the map lists its keys, since the tests of ordering depend on it. A key
// that is not a string raises in the strict cast.
std::vector<std::string> keysOf(const CVariantMap& map) {
    std::vector<std::string> keys;
    const P<IArray> array = map.getKeys();
    for (const P<IEnum> items = getArrayEnum(array); items->hasMore();) {
        keys.push_back(String(strictCast<IString>(items->next())).toStdString());
    }
    return keys;
}

TEST(VariantMapTest, SetReplacesAndReleasesTheOldValueAtOnce) {
    const P<CVariantMap> map = newVariantMap();
    bool destroyed = false;
    // The temporary pointer is gone after this statement, which leaves the map as the only holder.
    // The flag therefore turns true exactly when the map lets go of the value.
    map->set("a", newObject<CTrackedString>(String("old"), destroyed).get());
    ASSERT_FALSE(destroyed);
    map->setString("a", String("new"));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(map->getString("a", String("-")).toStdString(), "new");
    EXPECT_EQ(map->getCount(), 1);

    // Storing the value the entry already holds keeps it alive.
    const P<IVariant> same = map->get("a");
    map->set("a", same.get());
    // Compares the objects, not their contents, so an equal copy put in its place would fail.
    EXPECT_EQ(map->get("a"), same);
}

TEST(VariantMapTest, RemoveDropsTheEntryAndReleasesItsValue) {
    const P<CVariantMap> map = newVariantMap();
    bool destroyed = false;
    map->set("k", newObject<CTrackedString>(String("v"), destroyed).get());
    map->setBool("other", true);
    map->remove("k");
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(map->hasKey("k"));
    // An absent key gives a null pointer, not a variant of the null kind.
    EXPECT_TRUE(map->get("k").isNull());
    EXPECT_TRUE(map->hasKey("other"));
    map->remove("absent");  // nothing happens
    EXPECT_EQ(map->getCount(), 1);
}

TEST(VariantMapTest, KeysComeInCodePointOrder) {
    const P<CVariantMap> map = newVariantMap();
    // "a" comes twice, so six calls leave five keys. The empty text is a valid key and sorts
    // first, and 'B' (0x42) comes before 'a' (0x61).
    for (const char* key : {"b", "B", "a", "ab", "", "a"}) {
        map->setBool(key, true);
    }
    EXPECT_EQ(keysOf(*map), (std::vector<std::string>{"", "B", "a", "ab", "b"}));

    // A character beyond U+FFFF (a surrogate pair) sorts after U+FFFD, as its code point does,
    // although its first UTF-16 unit is smaller.
    const P<CVariantMap> wide = newVariantMap();
    // In UTF-16 this is the pair D83D DE00. Comparing units would put D83D before FFFD, while the
    // code points 1F600 and FFFD order the other way round.
    wide->setBool(String(u"\U0001F600"), true);
    wide->setBool(String(u"\uFFFD"), true);
    wide->setBool(String(u"\u00E9"), true);
    EXPECT_EQ(keysOf(*wide), (std::vector<std::string>{"\u00E9", "\uFFFD", "\U0001F600"}));
}

TEST(VariantMapTest, KeysMatchWhateverTheEncodingOfTheText) {
    const P<CVariantMap> map = newVariantMap();
    // The same last letter is stored here as the two UTF-8 bytes C3 A9, then looked up as one
    // UTF-16 unit and as one Latin-1 byte. Keys are matched by their characters, not by their
    // bytes.
    map->setInt64(String::fromUTF8Bytes("caf\xC3\xA9"), 7);
    EXPECT_EQ(map->getInt64(String(u"caf\u00E9"), 0), 7);
    EXPECT_EQ(map->getInt64(String::fromLatin1("caf\xE9"), 0), 7);
    EXPECT_FALSE(map->hasKey("Caf\xE9"));  // exact comparison
}

TEST(VariantMapTest, TypedGettersAnswerOnlyTheirOwnKind) {
    const P<CVariantMap> map = newVariantMap();
    map->setInt64("int", 5);
    map->setDouble("double", 2.5);
    map->setString("text", String("1"));
    map->setBool("flag", true);
    map->set("map", newVariantMap().get());
    map->set("array", newVariantArray().get());

    EXPECT_EQ(map->getInt64("int", -1), 5);
    // The getters do not convert. An entry of another kind is treated like a missing one and gives
    // the caller's default, here -1.0 although the entry holds 5.
    EXPECT_EQ(map->getDouble("int", -1.0), -1.0);  // an integer is not a double
    EXPECT_EQ(map->getInt64("double", -1), -1);
    EXPECT_EQ(map->getDouble("double", -1.0), 2.5);
    EXPECT_EQ(map->getInt64("text", -1), -1);  // a digit is not a number
    EXPECT_EQ(map->getString("int", String("d")).toStdString(), "d");
    EXPECT_TRUE(map->getBool("flag", false));
    EXPECT_FALSE(map->getBool("int", false));
    EXPECT_TRUE(map->getMap("map"));
    // Without a fallback argument the container getters answer null for an entry of another kind.
    EXPECT_FALSE(map->getMap("array"));
    EXPECT_TRUE(map->getArray("array"));
    const P<CVariantArray> fallback = newVariantArray();
    // The fallback itself comes back, not a copy of it.
    EXPECT_EQ(map->getArray("missing", fallback), fallback);
    EXPECT_EQ(map->getString("missing", String("d")).toStdString(), "d");
}

TEST(VariantMapTest, TextFormListsKeysAndValues) {
    const P<CVariantMap> map = newVariantMap();
    EXPECT_EQ(map->toText().toStdString(), "");
    map->set("a", newVariantInt64(1).get());
    map->setString("b", String("x"));
    // Every entry takes two lines, each with its own line break, the last one included; an empty
    // map gives an empty text.
    EXPECT_EQ(map->toText().toStdString(), "Key: a\nValue: 1\nKey: b\nValue: x\n");
}

TEST(VariantMapTest, DeepCopyIsIndependentOfItsSource) {
    const P<CVariantMap> source = newVariantMap();
    const P<CVariantArray> list = newVariantArray();
    list->add(newVariantInt64(1).get());
    source->set("list", list.get());
    // A null value still makes an entry. The copies must keep the key, which shows as "n" in the
    // description.
    source->set("missing", nullptr);

    // Runs the same checks on both ways to copy a map, the free function and clone.
    for (const P<CVariantMap>& copy :
         {copyVariantMap(*source), P<CVariantMap>(strictCast<CVariantMap>(source->clone()))}) {
        EXPECT_EQ(describe(copy), describe(source));
        // Changes the list inside the copy. Had only the outer map been copied, the source's list
        // would now have two elements.
        copy->getArray("list")->add(newVariantInt64(2).get());
        EXPECT_EQ(list->getCount(), 1);
        EXPECT_NE(copy->getArray("list"), list);
    }
}

TEST(VariantArrayTest, ElementsGettersAndText) {
    const P<CVariantArray> array = newVariantArray();
    EXPECT_EQ(array->toText().toStdString(), "");
    array->add(newVariantBoolean(true).get());
    array->add(newVariantNull().get());
    // The separator stands only between elements, and an empty array gives an empty text.
    EXPECT_EQ(array->toText().toStdString(), "true, null");

    array->add(newVariantString(u"t").get());
    array->add(newVariantInt64(9).get());
    array->add(newVariantMap().get());
    EXPECT_EQ(array->getCount(), 5);
    // Positions are now 0 true, 1 null, 2 "t", 3 the integer 9 and 4 a map. As with the map, a
    // getter of the wrong kind gives its default.
    EXPECT_EQ(array->getString(2, String("d")).toStdString(), "t");
    EXPECT_EQ(array->getString(3, String("d")).toStdString(), "d");
    EXPECT_EQ(array->getInt64(3, -1), 9);
    EXPECT_EQ(array->getInt64(2, -1), -1);
    EXPECT_TRUE(array->getMap(4));
    EXPECT_FALSE(array->getMap(3));
    // Outside the array: null and the defaults.
    EXPECT_TRUE(array->get(5).isNull());
    EXPECT_TRUE(array->get(-1).isNull());
    EXPECT_EQ(array->getInt64(99, -1), -1);
}

TEST(VariantArrayTest, CloneIsDeepAndKeepsMissingValues) {
    const P<CVariantArray> array = newVariantArray();
    const P<CVariantMap> inner = newVariantMap();
    array->add(inner.get());
    array->add(nullptr);
    const P<CVariantArray> copy = strictCast<CVariantArray>(array->clone());
    // Reads as an array of two: a map with no entries, then a missing value.
    EXPECT_EQ(describe(copy), "[ 2 { 0 n");
    copy->getMap(0)->setBool("x", true);
    EXPECT_EQ(inner->getCount(), 0);
    // The inner map's text brings its own final line break, so the separator and "null" start a
    // new line.
    EXPECT_EQ(copy->toText().toStdString(), "Key: x\nValue: true\n, null");
}

TEST(VariantScalarTest, TextsClonesAndValues) {
    struct Case {
        P<IVariant> value;
        const char* text;
        const char* description;
    };
    // The smallest integers are written as a subtraction because the positive literals 2147483648
    // and 9223372036854775808 do not fit the signed type. For 0.1 the text is the short decimal
    // form, while the description holds all 64 bits.
    const Case cases[] = {
        {newVariantBoolean(false), "false", "f"},
        {newVariantInt32(-2147483647 - 1), "-2147483648", "i -2147483648"},
        {newVariantInt64(INT64_C(-9223372036854775807) - 1), "-9223372036854775808",
         "i -9223372036854775808"},
        {newObject<CVariantUInt64>(UINT64_C(18446744073709551615)), "18446744073709551615",
         "i 18446744073709551615"},
        {newVariantDouble(0.1), "0.1", "d 3fb999999999999a"},
        {newVariantString(String("x")), "x", "s 0078"},
        {newVariantNull(), "null", "n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->toText().toStdString(), c.text);
        const P<IVariant> copy = c.value->clone();
        EXPECT_NE(copy, c.value);
        // The description alone would not do: the three integer kinds all read "i", so a clone of
        // the wrong width would go unnoticed.
        EXPECT_EQ(typeid(*copy), typeid(*c.value));
        EXPECT_EQ(describe(copy), c.description);
    }
    // A string variant and its clone share the text.
    const P<CVariantString> text = newVariantString(String::copyOf("shared"));
    // Compares the addresses of the texts: cloning makes a new variant but no second copy of the
    // characters.
    EXPECT_EQ(strictCast<CVariantString>(text->clone())->getValue().get(), text->getValue().get());
    // The zero-terminated form copies the caller's buffer.
    char16_t buffer[] = u"abc";
    const P<CVariantString> copied = newVariantString(buffer);
    // Overwrites the caller's buffer; a variant that only pointed to it would now read "xbc".
    buffer[0] = u'x';
    EXPECT_EQ(copied->getValue().toStdString(), "abc");
}

TEST(VariantCreationTest, HolderFormsReplaceWhatTheHolderHeld) {
    bool destroyed = false;
    P<IVariant> holder = newObject<CTrackedString>(String("old"), destroyed);
    // The holder was the only owner of the old string, so overwriting it destroys that string at
    // once. The later calls reuse the same holder for other kinds.
    newVariantInt64(holder, 4);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(describe(holder), "i 4");
    newVariantBoolean(holder, true);
    EXPECT_EQ(describe(holder), "t");
    newVariantDouble(holder, 1.5);
    // The bits of 1.5 are sign 0, exponent field 3ff (1023, so a factor of one) and the top bit of
    // the fraction for the half.
    EXPECT_EQ(describe(holder), "d 3ff8000000000000");
    newVariantInt32(holder, 3);
    EXPECT_EQ(describe(holder), "i 3");
    newVariantNull(holder);
    EXPECT_EQ(describe(holder), "n");

    P<CVariantMap> map;
    // Filling an empty holder works the same way as replacing a value.
    newVariantMap(map);
    map->setBool("k", true);
    P<CVariantMap> copy;
    newVariantMap(copy, *map);
    // A separate map with the same content, not a second pointer to the first.
    EXPECT_NE(copy, map);
    EXPECT_EQ(describe(copy), describe(map));
}

TEST(VariantCastTest, StrictCastRaisesForAnotherKindAndPassesNull) {
    const P<IVariant> number = newVariantInt64(1);
    EXPECT_THROW(strictCast<CVariantMap>(number), CCastError);
    EXPECT_EQ(strictCast<CVariantInt64>(number), number.get());
    // Null passes through the strict cast without an error, so that cast does not replace a check
    // for null.
    EXPECT_EQ(strictCast<CVariantMap>(P<IVariant>()), nullptr);
    // The same kind of mismatch that raises above gives just null here, which suits code that
    // tries several kinds in turn.
    EXPECT_EQ(interfaceCast<CVariantDouble>(number), nullptr);
}

}  // namespace
}  // namespace vanto
