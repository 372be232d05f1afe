/*
 * Checks single typed values (int, rect, string) and the set that keeps them under names. Values
 * come from factory functions or from a set's typed setters, are queried by type, and pass through
 * XML elements held in memory, with a CBase64Resources store handed to the XML calls. One rule
 * runs through the tests: a setter does not keep an empty value, while reading from XML can.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/Base64Resources.h"
#include "graphics/XData.h"
#include "graphics/XDatas.h"
#include "wxutil/XmlAttributes.h"

namespace {

using namespace graphics;

// Kind names must match exactly: "Rect" and "Int" give a null pointer, just like an empty or
// unknown name.
TEST(XData, KindsFactoryAndEmptiness) {
    struct KindCase {
        const char* name;
        bool made;
    };
    for (const KindCase& c :
         {KindCase{"int", true}, KindCase{"rect", true}, KindCase{"string", true},
          KindCase{"Rect", false}, KindCase{"Int", false}, KindCase{"", false},
          KindCase{"double", false}}) {
        const vanto::P<CXData> value = createXData(c.name);
        EXPECT_EQ(static_cast<bool>(value), c.made) << c.name;
        if (value) {
            EXPECT_EQ(value->getTypeName(), c.name);
        }
    }
    EXPECT_FALSE(createIntXData(0)->isEmpty());
    EXPECT_TRUE(createStringXData("")->isEmpty());
    EXPECT_TRUE(createStringXDataFromWide(L"")->isEmpty());
    EXPECT_FALSE(createStringXDataFromWide(L"x")->isEmpty());
    // One zero among the four numbers is enough to make a rectangle empty: {0, 10, 100, 50} has a
    // real area but starts at x = 0. A negative coordinate does not, as {-1, 2, 3, 4} shows.
    for (const CRealRect& r : {CRealRect(0, 10, 100, 50), CRealRect(1, 0, 1, 1),
                               CRealRect(1, 1, 0, 1), CRealRect(1, 1, 1, 0)}) {
        EXPECT_TRUE(createRectXData(r)->isEmpty());
    }
    EXPECT_FALSE(createRectXData({-1, 2, 3, 4})->isEmpty());

    // Clones are equal and independent objects.
    const auto number = createIntXData(-17);
    const auto numberCopy = number->clone();
    EXPECT_NE(numberCopy.get(), number.get());
    // The cast to a reference throws if the clone has another type, so this also checks that
    // cloning keeps the type.
    EXPECT_EQ(dynamic_cast<CIntXData&>(*numberCopy).getValue(), -17);
    const auto rect = createRectXData({1, 2, 3, 4});
    EXPECT_TRUE(dynamic_cast<CRectXData&>(*rect->clone()).getRect().equals({1, 2, 3, 4}));
    const auto text = createStringXData("Menü");
    EXPECT_EQ(dynamic_cast<CStringXData&>(*text->clone()).getText(), "Menü");
}

TEST(XDatas, TypedQueriesAndRemoval) {
    const auto set = CXDatas::create();
    EXPECT_TRUE(set->isEmpty());
    // Asking for an unknown name must not create an entry, so the set is checked for emptiness
    // again afterwards.
    EXPECT_FALSE(set->has("x"));
    EXPECT_TRUE(set->isEmpty());

    set->setInt("n", 0);
    set->setString("title", "A");
    set->setRect("margin", {1, 2, 3, 4});
    // This rectangle starts at x = 0 and so is empty; like the empty text below it is not stored,
    // and getRect then gives the default rectangle.
    set->setRect("a", {0, 5, 10, 10});
    set->setString("empty", "");
    EXPECT_TRUE(set->has("n"));
    EXPECT_EQ(set->getInt("n"), 0);
    EXPECT_FALSE(set->has("a"));
    EXPECT_TRUE(set->getRect("a").equals({}));
    EXPECT_FALSE(set->has("empty"));
    EXPECT_EQ(set->getInt("title"), 0);  // a text is no number
    EXPECT_EQ(set->getString("n"), "");  // a number is no text
    EXPECT_TRUE(set->getRect("title").equals({}));
    EXPECT_EQ(set->getString("title"), "A");
    // Keys come sorted by name, not in the order of the setter calls: "n" was set first but
    // follows "margin".
    const wxArrayString keys = set->getKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "margin");
    EXPECT_EQ(keys[1], "n");
    EXPECT_EQ(keys[2], "title");

    // An empty value over a present one removes it.
    set->setString("title", "");
    EXPECT_FALSE(set->has("title"));
    set->remove("n");
    set->remove("unknown");
    EXPECT_FALSE(set->has("n"));
    EXPECT_FALSE(set->isEmpty());
    set->remove("margin");
    EXPECT_TRUE(set->isEmpty());
    EXPECT_TRUE(set->getKeys().empty());
}

TEST(XDatas, AssignSharesCloneCopies) {
    const auto first = CXDatas::create();
    first->setString("s", "one");
    first->setInt("i", 5);
    const auto shared = CXDatas::create();
    shared->setInt("other", 1);
    // assign replaces the old contents, so "other" goes, and takes over the value objects
    // themselves rather than copies.
    shared->assign(*first);
    EXPECT_FALSE(shared->has("other"));
    EXPECT_EQ(shared->get("s").get(), first->get("s").get());
    // Assigning a set to itself must not clear it before its own entries are taken over.
    shared->assign(*shared);
    EXPECT_TRUE(shared->has("s"));
    // A value object read back through one set changes under the other too.
    wxXmlNode node(wxXML_ELEMENT_NODE, "s");
    node.AddAttribute("value", "two");
    CBase64Resources store;
    shared->get("s")->readXml(&node, store);
    EXPECT_EQ(first->getString("s"), "two");

    const auto copy = first->clone();
    EXPECT_NE(copy->get("s").get(), first->get("s").get());
    // AddAttribute appends without looking for the same name, and a lookup finds the first one, so
    // "two" has to go before "three" is added.
    node.DeleteAttribute("value");
    node.AddAttribute("value", "three");
    copy->get("s")->readXml(&node, store);
    EXPECT_EQ(first->getString("s"), "two");
    EXPECT_EQ(copy->getString("s"), "three");
    EXPECT_EQ(copy->getInt("i"), 5);
}

TEST(XDatas, XmlInKeyOrderAndBack) {
    const auto set = CXDatas::create();
    set->setString("title", "A & B");
    set->setRect("margin", {1, 2, 3.5, 4});
    set->setInt("count", -3);
    set->setInt("zero", 0);
    CBase64Resources store;
    wxXmlNode xdata(wxXML_ELEMENT_NODE, "xdata");
    set->writeXml(&xdata, store);
    // Written in key order although set as title, margin, count, zero; the null check after the
    // loop proves that there is no fifth child.
    const char* const order[] = {"count", "margin", "title", "zero"};
    const wxXmlNode* child = xdata.GetChildren();
    for (const char* name : order) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetName(), name);
        child = child->GetNext();
    }
    EXPECT_EQ(child, nullptr);
    const wxXmlNode* margin = wxutil::findXmlChildNoCase(&xdata, "margin");
    EXPECT_EQ(margin->GetAttribute("type"), "rect");
    // A rectangle puts its numbers in a nested value element, while an int has a value attribute
    // on its own element.
    const wxXmlNode* value = wxutil::findXmlChildNoCase(margin, "value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetAttribute("width"), "3.5");
    EXPECT_EQ(wxutil::findXmlChildNoCase(&xdata, "zero")->GetAttribute("value"), "0");
    EXPECT_EQ(wxutil::findXmlChildNoCase(&xdata, "title")->GetAttribute("type"), "string");

    const auto back = CXDatas::create();
    // Present before reading and absent from the XML: readXml adds to the set and does not clear
    // it.
    back->setInt("kept", 9);
    back->readXml(&xdata, store);
    EXPECT_EQ(back->getString("title"), "A & B");
    EXPECT_TRUE(back->getRect("margin").equals({1, 2, 3.5, 4}));
    EXPECT_EQ(back->getInt("count"), -3);
    EXPECT_TRUE(back->has("zero"));
    EXPECT_EQ(back->getInt("kept"), 9);

    // Only empty entries: no child at all.
    const auto empty = CXDatas::create();
    empty->setString("a", "x");
    empty->remove("a");
    wxXmlNode none(wxXML_ELEMENT_NODE, "xdata");
    empty->writeXml(&none, store);
    EXPECT_EQ(none.GetChildren(), nullptr);
}

TEST(XDatas, ReadingSkipsUnknownKindsAndKeepsEmptyTexts) {
    // The type 'Int' is unknown because of its capital and d has no type, so both are skipped. The
    // name c comes twice: 13 replaces 12.
    wxStringInputStream in(
        "<xdata><a type='Int' value='4'/><b type='string'/><c type='int' value='12'/>"
        "<d value='1'/><e type='rect'><value x='1' y='1' width='1' height='1'/></e>"
        "<c type='int' value='13'/></xdata>");
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(in));
    CBase64Resources store;
    const auto set = CXDatas::create();
    set->readXml(document.GetRoot(), store);
    EXPECT_FALSE(set->has("a"));
    EXPECT_TRUE(set->has("b"));  // read as an empty text and kept
    EXPECT_EQ(set->getString("b"), "");
    EXPECT_EQ(set->getInt("c"), 13);
    EXPECT_FALSE(set->has("d"));
    EXPECT_TRUE(set->getRect("e").equals({1, 1, 1, 1}));
}

}  // namespace
