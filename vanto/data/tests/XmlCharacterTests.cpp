/*
 * Builds small XML trees in memory, saves them and holds the outcome against an expected one. The
 * parameterized test crosses one character case with a table of places: a function from the table
 * puts the text under the root, and the case decides whether the save must fail or must give bytes
 * that load as the same tree. Two further tests do this for names instead of texts. Building a
 * tree with a forbidden character is expected to succeed; the error has to come from saving.
 */
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlDocument.h"

// Every class of character in every place a document writes text: it reads back as it was,
// or the save is refused with an error naming the node and the character. Nothing is written
// that a reader would refuse or change.

namespace vanto {
namespace {

using test::loadedFrom;
using test::savedBytes;
using test::wellFormed;

// With both pointers null the text must be written in every place. refusedVerbatim, when set,
// replaces refused in the verbatim places: CarriageReturn sets only that one, so it is written in
// elements and attributes but refused in comments and CDATA.
struct CharacterCase {
    const char* name;
    std::u16string text;
    // The character that the save names in its refusal; empty when the text is written.
    const char* refused;
    // Whether comments and CDATA, which hold their text verbatim, refuse it too.
    const char* refusedVerbatim;
};

// GoogleTest finds this overload by its argument type and prints the parameter with it instead of
// dumping the struct's bytes.
void PrintTo(const CharacterCase& c, std::ostream* out) {
    *out << c.name;
}

// Where a text can stand, and the path the refusal names it by.
struct Place {
    const char* path;
    bool verbatim;
    void (*put)(CXmlNode& root, const String& text);
};

// The paths begin with /doc because the test names its root so. CDATA is reported as text(), like
// a text node.
const Place kPlaces[] = {
    {"/doc/only/text()", false,
     [](CXmlNode& root, const String& text) {
         root.addChildElement(kXmlElement, String(u"only"))->setText(text);
     }},
    {"/doc/mixed/text()", false,
     [](CXmlNode& root, const String& text) {
         const P<CXmlNode> mixed = root.addChildElement(kXmlElement, String(u"mixed"));
         mixed->addChildElement(kXmlElement, String(u"b"))->setText(String(u"bold"));
         mixed->addChildElement(kXmlText, text);
         mixed->addChildElement(kXmlElement, String(u"i"));
     }},
    {"/doc/attr/@v", false,
     [](CXmlNode& root, const String& text) {
         root.addChildElement(kXmlElement, String(u"attr"))->setProperty(String(u"v"), text);
     }},
    {"/doc/comment()", true,
     [](CXmlNode& root, const String& text) { root.addChildElement(kXmlComment, text); }},
    {"/doc/cdata/text()", true,
     [](CXmlNode& root, const String& text) {
         root.addChildElement(kXmlElement, String(u"cdata"))->addChildElement(kXmlCData, text);
     }},
};

class XmlCharacters : public testing::TestWithParam<CharacterCase> {};

TEST_P(XmlCharacters, ReadBackAsTheyWereOrAreRefusedByName) {
    const CharacterCase& c = GetParam();
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.path);
        const P<CXmlDocument> document = newXmlDocument();
        document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"doc")));
        // The length is passed explicitly, since a text may hold U+0000 and must not end there.
        place.put(*document->getRoot(),
                  String(c.text.data(), static_cast<std::int32_t>(c.text.size())));
        // For the CRLF case this gives U+000D in a comment, and null in an attribute, where the
        // save must succeed.
        const char* refused = place.verbatim && c.refusedVerbatim ? c.refusedVerbatim : c.refused;

        const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
        if (refused) {
            try {
                document->save(target);
                ADD_FAILURE() << "saved";
            } catch (const CError& error) {
                const std::string message = error.getMessage().toStdString();
                EXPECT_NE(message.find(place.path), std::string::npos) << message;
                EXPECT_NE(message.find(refused), std::string::npos) << message;
            }
            // A refusal that came after part of the tree had reached the stream would leave a size
            // above zero.
            EXPECT_EQ(target->getSize(), 0);
            continue;
        }
        const std::string bytes = savedBytes(*document);
        EXPECT_TRUE(wellFormed(bytes)) << bytes;
        EXPECT_TRUE(test::sameTree(*document->getRoot(), *loadedFrom(bytes)->getRoot())) << bytes;
    }
}

// Zero gives its length of 3, as the literal alone would end at U+0000. A bare carriage return is
// turned into a line feed by XML readers, and comments and CDATA have no character references to
// keep it. Everything expects U+0001 in verbatim places too, although carriage returns stand
// before it in the text.
INSTANTIATE_TEST_SUITE_P(
    Classes, XmlCharacters,
    testing::Values(CharacterCase{"Plain", u"plain text", nullptr, nullptr},
                    CharacterCase{"TabAndLineFeed", u"a\tb\nc", nullptr, nullptr},
                    CharacterCase{"CarriageReturn", u"a\rb", nullptr, "U+000D"},
                    CharacterCase{"CRLF", u"line 1\r\nline 2\r\n", nullptr, "U+000D"},
                    CharacterCase{"Control01", u"a\x01z", "U+0001", nullptr},
                    CharacterCase{"Escape", u"\x1B[0m", "U+001B", nullptr},
                    CharacterCase{"Zero", std::u16string(u"a\0b", 3), "U+0000", nullptr},
                    CharacterCase{"Delete", u"a\x7F", nullptr, nullptr},
                    CharacterCase{"C1Control", u"a\x85z", nullptr, nullptr},
                    CharacterCase{"Markup", u"<a href=\"x\">&amp;</a>", nullptr, nullptr},
                    CharacterCase{"NonASCII", u"\u00E9\u20AC\u65E5\uFEFF\uFFFD", nullptr, nullptr},
                    CharacterCase{"NonBMP", u"\U0001F600\U0010FFFD", nullptr, nullptr},
                    CharacterCase{"FFFE", u"a\uFFFE", "U+FFFE", nullptr},
                    CharacterCase{"FFFF", u"\uFFFFz", "U+FFFF", nullptr},
                    CharacterCase{"UnpairedHighSurrogate", u"a\xD83Dz", "U+D83D", nullptr},
                    CharacterCase{"UnpairedLowSurrogate", u"a\xDE00", "U+DE00", nullptr},
                    CharacterCase{"Everything", u"\t\n\r\r\n\x7F\u00E9\U0001F600\x01", "U+0001",
                                  nullptr}),
    [](const testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

// The message of the error that saving raises; empty when the document saves.
std::string saveErrorOf(CXmlDocument& document) {
    try {
        savedBytes(document);
    } catch (const CError& error) {
        return error.getMessage().toStdString();
    }
    return {};
}

// A star stands in the path for the name that holds the character: @* for an attribute of a, and *
// for an element below a.
TEST(XmlCharacters, AForbiddenCharacterInANameNamesThePlaceOfTheName) {
    const P<CXmlDocument> document = newXmlDocument();
    document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"doc")));
    const P<CXmlNode> child = document->getRoot()->addChildElement(kXmlElement, String(u"a"));
    child->setProperty(String(u"b\x01"), String(u"v"));
    EXPECT_EQ(saveErrorOf(*document),
              "The XML node /doc/a/@* holds the character U+0001, which XML documents cannot "
              "hold.");
    // The bad attribute has to go first, or the second save could fail on it again instead of on
    // the child's name.
    child->removeProperty(String(u"b\x01"));
    child->addChildElement(kXmlElement, String(u"\uFFFF"));
    EXPECT_EQ(saveErrorOf(*document),
              "The XML node /doc/a/* holds the character U+FFFF, which XML documents cannot "
              "hold.");
}

TEST(XmlCharacters, NamesMustBeXmlNames) {
    // The multiplication sign and the per mille sign lie outside the ranges XML allows in names,
    // D800 is half a surrogate pair, a hyphen may not come first, and a space cannot be part of a
    // name.
    for (const char16_t* name : {u"a\u00D7b", u"\u2030", u"a\xD800", u"-a", u"a b"}) {
        const P<CXmlDocument> document = newXmlDocument();
        document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"doc")));
        document->getRoot()->setProperty(String(name), String(u"v"));
        EXPECT_THROW(savedBytes(*document), CError) << String(name);
    }
    // Names beyond ASCII that XML allows, beyond the first plane too, are written as they are.
    const P<CXmlDocument> document = newXmlDocument();
    document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"gr\u00FC\u00DF")));
    // The middle dot U+00B7 is allowed in a name, but not as its first character. U+1F600 takes
    // two UTF-16 units, which have to be judged together, as either one alone is no character.
    document->getRoot()->setProperty(String(u"\u65E5\u00B7x\U0001F600"), String(u"v"));
    const std::string bytes = savedBytes(*document);
    EXPECT_TRUE(wellFormed(bytes)) << bytes;
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loadedFrom(bytes)->getRoot()));
}

}  // namespace
}  // namespace vanto
