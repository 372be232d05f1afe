#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "vanto/core/String.h"
#include "vanto/core/tests/LocaleTestSupport.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/VariantCreation.h"

namespace vanto {
namespace {

std::string compact(const P<IVariant>& value) {
    return jsonValueToString(value, false).toStdString();
}
std::string indented(const P<IVariant>& value) {
    return jsonValueToString(value, true).toStdString();
}

P<IVariant> arrayOf(std::initializer_list<P<IVariant>> items) {
    const P<CVariantArray> array = newVariantArray();
    for (const P<IVariant>& item : items) {
        array->add(item.get());
    }
    return array;
}

// An object that is no variant kind at all.
class CForeignVariant : public IVariant, public CObject {
public:
    String toText() const override { return String("foreign"); }
    P<IVariant> clone() const override { return newObject<CForeignVariant>(); }
};

// A kind reached through a derived class rather than the class itself.
class CDerivedArray : public CVariantArray {};

TEST(JsonPrinterTest, Containers) {
    const P<CVariantMap> empty = newVariantMap();
    EXPECT_EQ(compact(empty), "{}");
    EXPECT_EQ(indented(empty), "{\n\n}");
    EXPECT_EQ(compact(newVariantArray()), "[]");
    EXPECT_EQ(indented(newVariantArray()), "[\n\n]");

    const P<CVariantMap> map = newVariantMap();
    map->setInt64("b", 2);
    map->setInt64("a", 1);
    map->setInt64("B", 0);
    EXPECT_EQ(compact(map), "{\"B\":0,\"a\":1,\"b\":2}");

    const P<CVariantMap> nested = newVariantMap();
    nested->set("list", arrayOf({newVariantInt64(1), newVariantArray(), newVariantMap()}).get());
    nested->setString("name", String("x"));
    EXPECT_EQ(compact(nested), "{\"list\":[1,[],{}],\"name\":\"x\"}");
    EXPECT_EQ(indented(nested),
              "{\n"
              "\t\"list\": [\n"
              "\t\t1,\n"
              "\t\t[\n\n\t\t],\n"
              "\t\t{\n\n\t\t}\n"
              "\t],\n"
              "\t\"name\": \"x\"\n"
              "}");
}

TEST(JsonPrinterTest, Scalars) {
    struct Case {
        P<IVariant> value;
        const char* json;
    };
    const Case cases[] = {
        {newVariantBoolean(true), "true"},
        {newVariantBoolean(false), "false"},
        {newVariantNull(), "null"},
        {newVariantInt32(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {newVariantInt64(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        // Unsigned values above the signed range keep their value.
        {newObject<CVariantUInt64>(std::numeric_limits<std::uint64_t>::max()),
         "18446744073709551615"},
        // Doubles: the shortest text that reads back as the same double, and a point or an
        // exponent so that it reads back as a double.
        {newVariantDouble(0.1), "0.1"},
        {newVariantDouble(2.0), "2.0"},
        {newVariantDouble(-0.0), "-0.0"},
        {newVariantDouble(1234567.0), "1234567.0"},
        {newVariantDouble(0.1 + 0.2), "0.30000000000000004"},
        {newVariantDouble(1e22), "1e+22"},
        {newVariantDouble(1.7976931348623157e308), "1.7976931348623157e+308"},
        {newVariantDouble(5e-324), "5e-324"},
        {newVariantDouble(123456.789e-10), "1.23456789e-05"},
        // No JSON form: null.
        {newVariantDouble(std::numeric_limits<double>::quiet_NaN()), "null"},
        {newVariantDouble(std::numeric_limits<double>::infinity()), "null"},
        {newVariantDouble(-std::numeric_limits<double>::infinity()), "null"},
    };
    for (const Case& c : cases) {
        // Inside an array, so that a scalar's text stands in a valid document.
        EXPECT_EQ(compact(arrayOf({c.value})), std::string("[") + c.json + "]") << c.json;
    }
}

TEST(JsonPrinterTest, DoublesUseAPointWhateverTheLocale) {
    const testing::ScopedNumericLocale german("de_DE");
    if (!german.isActive()) {
        GTEST_SKIP() << "no de_DE locale";
    }
    EXPECT_EQ(compact(arrayOf({newVariantDouble(1.5), newVariantDouble(-2.25e-7)})),
              "[1.5,-2.25e-07]");
}

TEST(JsonPrinterTest, StringEscapes) {
    struct Case {
        std::u16string text;
        std::u16string json;
    };
    const Case cases[] = {
        {u"a\"b\\c\td", u"\"a\\\"b\\\\c\\td\""},
        {u"\b\f\n\r", u"\"\\b\\f\\n\\r\""},
        // Other control characters would make the text invalid JSON.
        {std::u16string(u"\0\x01\x1F", 3), u"\"\\u0000\\u0001\\u001f\""},
        // The slash, DEL and non-ASCII characters stay, a surrogate pair too.
        {u"/\x7F\u00E9\u4E2D\U0001F600", u"\"/\x7F\u00E9\u4E2D\U0001F600\""},
        // Unpaired surrogates have no encoding: escaped.
        {u"a\xD800z", u"\"a\\ud800z\""},
        {u"\xDC00\xD83D", u"\"\\udc00\\ud83d\""},
        {u"", u"\"\""},
    };
    for (const Case& c : cases) {
        const P<CVariantMap> map = newVariantMap();
        map->setString(String(c.text.data(), static_cast<std::int32_t>(c.text.size())),
                       String(c.text.data(), static_cast<std::int32_t>(c.text.size())));
        const std::u16string printed = jsonValueToString(map, false).toStdU16String();
        EXPECT_EQ(printed, u"{" + c.json + u":" + c.json + u"}");
    }
    // Texts of other encodings are escaped alike.
    const P<CVariantMap> map = newVariantMap();
    map->setString(String::fromUTF8Bytes("\"caf\xC3\xA9\""), String::fromLatin1("\t\xE9"));
    EXPECT_EQ(jsonValueToString(map, false).toStdU16String(),
              u"{\"\\\"caf\u00E9\\\"\":\"\\t\u00E9\"}");
}

TEST(JsonPrinterTest, MissingAndForeignValues) {
    // At the top: the null text.
    EXPECT_TRUE(jsonValueToString(nullptr, false).isNull());
    EXPECT_TRUE(jsonValueToString(newObject<CForeignVariant>(), true).isNull());

    // Inside containers: null, never an empty place between commas.
    const P<CVariantArray> array = newVariantArray();
    array->add(nullptr);
    array->add(newObject<CForeignVariant>().get());
    array->add(newVariantInt64(1).get());
    EXPECT_EQ(compact(array), "[null,null,1]");
    const P<CVariantMap> map = newVariantMap();
    map->set("k", nullptr);
    EXPECT_EQ(compact(map), "{\"k\":null}");

    // A kind is also found in a derived class.
    const P<CDerivedArray> derived = newObject<CDerivedArray>();
    derived->add(newVariantBoolean(true).get());
    EXPECT_EQ(compact(derived), "[true]");
}

TEST(JsonPrinterTest, OnePrinterPrintsValuesInTurn) {
    CJsonPrinter printer(true);
    const P<IVariant> value = arrayOf({arrayOf({newVariantInt64(1)})});
    const std::string first = printer.print(value).toStdString();
    EXPECT_EQ(first, "[\n\t[\n\t\t1\n\t]\n]");
    EXPECT_EQ(printer.print(value).toStdString(), first);
}

}  // namespace
}  // namespace vanto
