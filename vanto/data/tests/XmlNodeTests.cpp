/*
 * Exercises single nodes without loading or saving: attributes with their typed getters and
 * setters, the search for children, texts, cloning, and moving nodes between parents. Most tests
 * start from a free element and grow a tree with addChildElement, then check both directions, the
 * parent's list of children and the child's link back. The two have to agree after every move, and
 * a refused move must change neither. Setters hand back the node they were called on, which the
 * tests use to chain calls.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/XmlDocument.h"
#include "vanto/data/XmlNode.h"

namespace vanto {
namespace {

using test::childAt;
using test::childCount;

// The null parent makes the element the top of its own tree, held only by the pointer that is
// returned.
P<CXmlNode> element(const char16_t* name) {
    return newObject<CXmlNode>(nullptr, kXmlElement, String(name));
}

// Where the text decides, the default is the opposite of the expected result, so a getter that
// merely fell back to the default would fail. The text yes decides nothing and is therefore tried
// with both defaults.
struct BoolCase {
    const char16_t* value;
    bool defaultValue;
    bool expected;
};

class XmlPropertyBool : public testing::TestWithParam<BoolCase> {};

TEST_P(XmlPropertyBool, ReadsNumbersAboveZeroAndTrueOrFalseInAnyCase) {
    const BoolCase& c = GetParam();
    const P<CXmlNode> node = element(u"a")->setProperty(String(u"flag"), String(c.value));
    EXPECT_EQ(node->getPropertyBool(String(u"flag"), c.defaultValue), c.expected)
        << String(c.value);
}

// Numbers count by sign and not by being 1: 2 is true, while 0 and -1 are false.
INSTANTIATE_TEST_SUITE_P(Values, XmlPropertyBool,
                         testing::Values(BoolCase{u"2", false, true}, BoolCase{u"1", false, true},
                                         BoolCase{u"0", true, false}, BoolCase{u"-1", true, false},
                                         BoolCase{u"TRUE", false, true},
                                         BoolCase{u"False", true, false},
                                         BoolCase{u"yes", true, true},
                                         BoolCase{u"yes", false, false},
                                         BoolCase{u"", true, true}));

TEST(XmlProperty, TypedGettersGiveTheDefaultForTextThatIsNoSuchNumber) {
    const P<CXmlNode> node = element(u"a");
    // The whole text has to be a number: 12abc gives the default and not 12.
    node->setProperty(String(u"n"), String(u"12abc"));
    // Above 2147483647, so it does not fit 32 bits. getPropertyInt then gives the default instead
    // of a cut-off number, and getPropertyInt64 reads it in full.
    node->setProperty(String(u"big"), String(u"9876543210"));
    node->setProperty(String(u"d"), String(u"2.5e3"));
    EXPECT_EQ(node->getPropertyInt(String(u"n"), -7), -7);
    EXPECT_EQ(node->getPropertyInt(String(u"big"), -7), -7);
    EXPECT_EQ(node->getPropertyInt64(String(u"big"), -7), 9876543210);
    EXPECT_EQ(node->getPropertyInt64(String(u"n"), -7), -7);
    EXPECT_DOUBLE_EQ(node->getPropertyDouble(String(u"d"), 0), 2500.0);
    EXPECT_DOUBLE_EQ(node->getPropertyDouble(String(u"n"), 4.5), 4.5);
    EXPECT_EQ(node->getPropertyInt(String(u"missing"), 3), 3);
    // The default is handed back as it is, even when null, so a caller can tell a missing
    // attribute from an empty one.
    EXPECT_TRUE(node->getProperty(String(u"missing"), String(null)).isNull());
}

TEST(XmlProperty, SettersWriteTheirTextFormsAndReadBack) {
    const P<CXmlNode> node = element(u"a");
    node->setPropertyDouble(String(u"d"), 1.5)
        ->setPropertyInt(String(u"i"), -42)
        ->setPropertyBool(String(u"t"), true)
        ->setPropertyBool(String(u"f"), false);
    // Doubles are written with six decimals; 1.5 loses nothing by that and reads back as the same
    // value.
    EXPECT_EQ(node->getProperty(String(u"d"), String(u"")), "1.500000");
    EXPECT_DOUBLE_EQ(node->getPropertyDouble(String(u"d"), 99.0), 1.5);
    EXPECT_EQ(node->getProperty(String(u"i"), String(u"")), "-42");
    // Flags are stored as the digits 1 and 0, which the getter reads by its rule for numbers.
    EXPECT_EQ(node->getProperty(String(u"t"), String(u"")), "1");
    EXPECT_EQ(node->getProperty(String(u"f"), String(u"")), "0");
    EXPECT_TRUE(node->getPropertyBool(String(u"t"), false));
}

TEST(XmlProperty, NamesMatchExactlyAndNewOnesGoToTheEnd) {
    const P<CXmlNode> node = element(u"a");
    node->setProperty(String(u"x"), String(u"1"))->setProperty(String(u"y"), String(u"2"));
    // Setting a name that exists changes the value in place: the enumeration below still gives x
    // before y, and gives it once.
    node->setProperty(String(u"x"), String(u"3"));
    EXPECT_EQ(node->getProperty(String(u"X"), String(u"none")), "none");
    EXPECT_EQ(node->getProperty(String(u"x"), String(u"none")), "3");

    const P<IEnum> properties = node->getPropertyEnum();
    EXPECT_EQ(strictCast<CXmlProperty>(properties->next().get())->getName(), "x");
    EXPECT_EQ(strictCast<CXmlProperty>(properties->next().get())->getName(), "y");
    EXPECT_FALSE(properties->hasMore());

    node->removeProperty(String(u"x"));
    // Removing a name that is not there does nothing and raises no error.
    node->removeProperty(String(u"never there"));
    EXPECT_EQ(node->getProperty(String(u"x"), String(u"gone")), "gone");
    EXPECT_EQ(node->getProperty(String(u"y"), String(u"")), "2");
}

TEST(XmlNode, ChildrenAreFoundByNameIgnoringCaseWhateverTheirKind) {
    const P<CXmlNode> root = element(u"root");
    root->addChildElement(kXmlElement, String(u"b"));
    // For a text or comment node the search compares its content, so this text B is found like an
    // element named b. The element bc is not, since the whole name has to match.
    root->addChildElement(kXmlText, String(u"B"));
    root->addChildElement(kXmlElement, String(u"bc"));
    root->addChildElement(kXmlComment, String(u"note"));

    const P<IArray> found = root->getChildElements(String(u"B"));
    ASSERT_EQ(found->getCount(), 2);
    EXPECT_EQ(strictCast<CXmlNode>(found->get(0))->getType(), kXmlElement);
    EXPECT_EQ(strictCast<CXmlNode>(found->get(1))->getType(), kXmlText);
    // A null name selects all children of any kind.
    EXPECT_EQ(root->getChildElements(String(null))->getCount(), 4);
    EXPECT_EQ(root->getChildElement(String(u"NOTE"))->getType(), kXmlComment);
    EXPECT_FALSE(root->getChildElement(String(u"missing")));
    EXPECT_EQ(root->getFirstChildElement()->getName(), "b");
    EXPECT_EQ(root->getFirstChildElement()->getParent().get(), root.get());
}

TEST(XmlNode, ValuesBelongToTextCommentAndCDataOnly) {
    const P<CXmlNode> root = element(u"root");
    for (const std::int32_t kind : {kXmlText, kXmlComment, kXmlCData}) {
        const P<CXmlNode> node = root->addChildElement(kind, String(u"old"));
        node->setValue(String(u"new"));
        EXPECT_EQ(node->getValue(), "new") << kind;
    }
    // An element ignores setValue without an error: neither its name nor its value changes.
    root->setValue(String(u"renamed"));
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getValue(), "");
}

TEST(XmlNode, SetTextMakesATextChildOrChangesTheFirstChild) {
    const P<CXmlNode> empty = element(u"a");
    EXPECT_EQ(empty->getText(), "");
    // Returns the element and not the text child that was made, so calls can be chained on the
    // element.
    EXPECT_EQ(empty->setText(String(u"hello")).get(), empty.get());
    ASSERT_EQ(childCount(*empty), 1);
    EXPECT_EQ(childAt(*empty, 0).getType(), kXmlText);
    EXPECT_EQ(empty->getText(), "hello");

    const P<CXmlNode> holder = element(u"a");
    holder->addChildElement(kXmlElement, String(u"inner"));
    // The text goes to the first child, and an element there takes no value. The call is dropped
    // silently, and no text node is added beside inner.
    holder->setText(String(u"ignored"));
    EXPECT_EQ(childCount(*holder), 1);
    EXPECT_EQ(holder->getText(), "");
    EXPECT_EQ(childAt(*holder, 0).getName(), "inner");
}

TEST(XmlNode, CloneCopiesAttributesAndChildrenAndBelongsToNoParent) {
    const P<CXmlNode> root = element(u"root");
    const P<CXmlNode> original = root->addChildElement(kXmlElement, String(u"item"));
    original->setProperty(String(u"id"), String(u"7"))->setProperty(String(u"name"), String(u"x"));
    original->addChildElement(kXmlElement, String(u"sub"))->setProperty(String(u"k"), String(u"v"));
    original->addChildElement(kXmlText, String(u"text"));

    // The copy is deep: the subtree is equal but made of new nodes, whose parent links lead into
    // the copy. It is not attached beside the original, so root still has one child.
    const P<CXmlNode> copy = original->clone();
    EXPECT_TRUE(test::sameTree(*original, *copy));
    EXPECT_FALSE(copy->getParent());
    // A copy has no place in any source text, so its line is -1.
    EXPECT_EQ(copy->getLine(), -1);
    EXPECT_EQ(childAt(*copy, 0).getParent().get(), copy.get());
    EXPECT_NE(&childAt(*copy, 0), &childAt(*original, 0));
    EXPECT_EQ(childCount(*root), 1);

    // The copy's properties are its own.
    copy->setProperty(String(u"id"), String(u"8"));
    EXPECT_EQ(original->getProperty(String(u"id"), String(u"")), "7");
}

TEST(XmlNode, AppendChildMovesTheNodeAwayFromItsFormerParent) {
    const P<CXmlNode> first = element(u"first");
    const P<CXmlNode> second = element(u"second");
    const P<CXmlNode> child = first->addChildElement(kXmlElement, String(u"child"));
    first->addChildElement(kXmlElement, String(u"other"));

    // Returns the child that was moved, whereas the setters return the node they are called on.
    EXPECT_EQ(second->appendChild(child).get(), child.get());
    EXPECT_EQ(child->getParent().get(), second.get());
    EXPECT_FALSE(first->getChildElement(String(u"child")));
    EXPECT_EQ(childCount(*first), 1);
    EXPECT_EQ(second->getChildElement(String(u"child")).get(), child.get());

    // Appending a child again moves it to the end, once.
    second->addChildElement(kXmlElement, String(u"later"));
    // The node is taken out of its old position before it is added, so the count stays 2 and later
    // moves to the front.
    second->appendChild(child);
    ASSERT_EQ(childCount(*second), 2);
    EXPECT_EQ(childAt(*second, 0).getName(), "later");
    EXPECT_EQ(childAt(*second, 1).getName(), "child");
}

TEST(XmlNode, AppendChildRefusesCycles) {
    const P<CXmlNode> root = element(u"root");
    const P<CXmlNode> inner = root->addChildElement(kXmlElement, String(u"inner"));
    // A node may go neither under itself nor under one of its descendants: inner lies below root,
    // so taking root in would close a ring without a top.
    EXPECT_THROW(root->appendChild(root), CInvalidArgError);
    EXPECT_THROW(inner->appendChild(root), CInvalidArgError);
    EXPECT_THROW(root->appendChild(nullptr), CInvalidArgError);
    // Refused calls leave the tree untouched: inner gained no child and root no parent.
    EXPECT_EQ(childCount(*inner), 0);
    EXPECT_FALSE(root->getParent());
}

TEST(XmlNode, AChildOutlivingItsParentHasNoParent) {
    // Declared outside the block so that it outlives the parent, whose only holder goes away at
    // the closing brace. The link from child to parent must neither keep the parent alive nor
    // point to a destroyed node, so it has to read as null afterwards.
    P<CXmlNode> child;
    {
        const P<CXmlNode> parent = element(u"parent");
        child = parent->addChildElement(kXmlElement, String(u"child"));
        EXPECT_EQ(child->getParent().get(), parent.get());
    }
    EXPECT_FALSE(child->getParent());
}

}  // namespace
}  // namespace vanto
