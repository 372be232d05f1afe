/*
 * Each row of a table of named byte strings goes to the loader first, and the result is compared
 * with the verdict the row expects. Where xmllint is installed, the same bytes go to it as well,
 * and a document that loaded is saved, loaded again and saved once more to compare trees and
 * bytes. The rows also cover documents that xmllint accepts and the loader must refuse. A separate
 * test pins the nesting limit at its exact level, for loading and for saving, without asking
 * xmllint.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/XmlDocument.h"

// Documents that are well-formed XML and documents that are not, judged by the loader and by
// xmllint: both must come to the same verdict, and what loads must save as a document that
// xmllint accepts and that reads back as the same tree.

namespace vanto {
namespace {

using test::loadedFrom;
using test::savedBytes;
using test::wellFormed;

// The static is set on the first call, so the shell is started once per process, not once per row.
// "command -v" exits with 0 only when the program is found on the path.
bool xmllintPresent() {
    static const bool present = std::system("command -v xmllint > /dev/null 2>&1") == 0;
    return present;
}

// Each element is the only child of the one before: nested(2) gives "<e><e></e></e>". The
// innermost element is level number "levels", and zero levels give an empty string, which is no
// document.
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < levels; ++i) {
        text += "</e>";
    }
    return text;
}

// Writes the byte-order mark and then two bytes per code unit, so U+20AC becomes AC 20 in
// little-endian order and 20 AC in big-endian. Units are not checked or paired up: a lone
// surrogate goes out as it stands, which the row UnpairedSurrogateInUTF16 needs.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// One row of the table. The name becomes part of the gtest name, so it must be unique and hold
// only letters, digits and underscores.
struct DocumentCase {
    const char* name;
    // A std::string and not a C string, because the UTF-16 rows contain zero bytes.
    std::string bytes;
    // The verdict expected of xmllint. It stays true for a document that only the loader refuses.
    bool wellFormed;
    // Well-formed documents that the loader refuses on purpose, because the tree could not
    // keep or save them: why.
    const char* refusedBecause = nullptr;
};

// gtest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it a failing row would be shown as a dump of the object's raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlWellFormedness : public testing::TestWithParam<DocumentCase> {};

TEST_P(XmlWellFormedness, LoaderAndXmllintAgree) {
    const DocumentCase& c = GetParam();
    // Only a well-formed row with no reason for refusal has to load. The reason's text is not
    // compared with anything: that the pointer is not null is what counts.
    const bool expectLoad = c.wellFormed && !c.refusedBecause;
    const P<CXmlDocument> document = newXmlDocument();
    bool loaded = true;
    try {
        // The range form of Bytes keeps embedded zeros. Just CParseError is caught below, so a
        // loader that throws something else fails the row.
        document->load(test::streamOf(test::Bytes(c.bytes.begin(), c.bytes.end())));
    } catch (const CParseError& error) {
        loaded = false;
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this prefix.
        EXPECT_EQ(error.getMessage().toStdString().rfind("XML Parse Error, line ", 0), 0u)
            << error.getMessage();
        // Repeats the verdict check inside the handler so that an unexpected refusal is reported
        // with the loader's message. The comparison after the handler could show just two
        // booleans.
        EXPECT_FALSE(expectLoad) << error.getMessage();
    }
    EXPECT_EQ(loaded, expectLoad);
    // Stands after the loader's verdict so that this half is tested on machines without xmllint
    // too. Skipping leaves the test body, so the save and reload below are not run either. A
    // failure recorded above still counts as a failure.
    if (!xmllintPresent()) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    // The streamed call runs only if the comparison fails, since gtest evaluates the message
    // operands just then. A passing row therefore asks xmllint once here.
    EXPECT_EQ(static_cast<bool>(wellFormed(c.bytes)), c.wellFormed) << wellFormed(c.bytes);
    if (loaded) {
        const std::string saved = savedBytes(*document);
        EXPECT_TRUE(wellFormed(saved)) << saved;
        const P<CXmlDocument> reloaded = loadedFrom(saved);
        EXPECT_TRUE(test::sameTree(*document->getRoot(), *reloaded->getRoot())) << saved;
        // The saved text is not compared with the input, which may use another encoding or other
        // quotes. What must hold is that saving is stable: the second save gives the bytes of the
        // first.
        EXPECT_EQ(savedBytes(*reloaded), saved);
    }
}

// Reasons for rows that are well-formed but must be refused. Giving one of them as the fourth
// value turns the loader's expected verdict around and leaves xmllint's as it is.
const char* const kEntitiesNotExpanded = "entities of the document type are not expanded";
const char* const kNoNodeForInstructions = "no node kind saves a processing instruction";
const char* const kUnreadName = "TinyXML reads it as unknown markup, which cannot be saved";

// A hex escape in a literal swallows all hex digits after it, so a new row must end it with
// another character or split the literal. The two deep rows keep far from the loader's bound of
// 1000, at 200 and 100000 levels, because xmllint has a depth limit of its own and both have to
// agree here. The exact bound is tested separately below.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlWellFormedness,
    testing::Values(
        // Well-formed.
        DocumentCase{"EmptyRoot", "<a/>", true},
        DocumentCase{"DeclarationAndQuotes",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?>\n"
                     "<a x=\"it's\" y='say \"hi\"'  z = \"3\" ></a >",
                     true},
        DocumentCase{"PredefinedEntitiesAndReferences",
                     "<a v=\"&lt;&amp;&#x9;&#10;\">&lt;&gt;&amp;&apos;&quot;&#65;&#x263A;&#x1F600;"
                     "&#xD;</a>",
                     true},
        DocumentCase{"CDataWithMarkup", "<a><![CDATA[<not> & markup ]] > ]]></a>", true},
        DocumentCase{"CommentsEverywhere",
                     "<!-- before --><a><!-- in - side --></a>\n<!-- after -->", true},
        DocumentCase{"InstructionsOutsideTheRoot",
                     "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s.xsl\"?><?pi a>b?><a/>"
                     "<?after data?>",
                     true},
        DocumentCase{"DocumentType", "<!DOCTYPE a>\n<a/>", true},
        DocumentCase{"DocumentTypeWithSystemId", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", true},
        DocumentCase{"DocumentTypeWithPublicId",
                     "<!DOCTYPE a PUBLIC \"-//Tarnwell//Test 1.0//EN\" \"a.dtd\"><a/>", true},
        DocumentCase{"InternalSubset",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n  <!ELEMENT a (#PCDATA)>\n"
                     "  <!ATTLIST a x CDATA \"d>\">\n  <!ENTITY e \"x\">\n  <!-- c> -->\n"
                     "  <?pi >?>\n]>\n<a>t</a>",
                     true},
        DocumentCase{"EveryKindOfDeclaration",
                     "<!DOCTYPE a PUBLIC \"-//Tarnwell//A//EN\" \"a.dtd\" [\n"
                     "<!ELEMENT a (b|c)*>\n<!ELEMENT b (#PCDATA|c)*>\n"
                     "<!ELEMENT c ((b, c?)+ | (a))>\n"
                     "<!ATTLIST a x CDATA #IMPLIED y (p|q) \"p\" z NOTATION (n) #REQUIRED\n"
                     "          w NMTOKEN #FIXED \"v&amp;\">\n"
                     "<!ENTITY e \"x&#x41;<b/>\">\n<!ENTITY % pe SYSTEM \"p.ent\">\n"
                     "<!ENTITY u SYSTEM \"u.bin\" NDATA n>\n<!NOTATION n PUBLIC \"-//N\">\n"
                     "%pe;\n]>\n<a/>",
                     true},
        DocumentCase{"DeclaredEntityInUse", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", true,
                     kEntitiesNotExpanded},
        DocumentCase{"InstructionInsideTheRoot", "<a><?pi data?></a>", true,
                     kNoNodeForInstructions},
        DocumentCase{"ElementNameBeginningWithColon", "<r><:a/></r>", true, kUnreadName},
        DocumentCase{"MixedContent", "<p>Hello <b>bold</b> world<br/>!</p>", true},
        DocumentCase{"LineEndsCRLF", "<a>\r\n  <b>x\r\ny</b>\r\n</a>\r\n", true},
        DocumentCase{"UTF8WithMark",
                     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<gr\xC3\xBC\xC3\x9F e=\"\xE2\x82\xAC\">\xF0\x9F\x98\x80\xEF\xBF\xBD"
                     "</gr\xC3\xBC\xC3\x9F>",
                     true},
        DocumentCase{"UTF16LEWithMark",
                     utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                           u"<\u00E4 b=\"\u20AC\">\U0001F600</\u00E4>",
                           false),
                     true},
        DocumentCase{"UTF16BEWithMark",
                     utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u65E5</a>", true),
                     true},
        DocumentCase{"Latin1WithoutMark",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Caf\xE9</a>", true},
        DocumentCase{"NestedDeeplyButWithinBounds", nested(200), true},
        // Not well-formed.
        DocumentCase{"Empty", "", false}, DocumentCase{"OnlyAComment", "<!-- no root -->", false},
        DocumentCase{"TwoRoots", "<a/><b/>", false},
        DocumentCase{"TextAfterTheRoot", "<a/>junk", false},
        DocumentCase{"TextBeforeTheRoot", "junk<a/>", false},
        DocumentCase{"UnquotedAttribute", "<a x=1/>", false},
        DocumentCase{"AttributeWithoutValue", "<a x/>", false},
        DocumentCase{"AttributesWithoutSpace", "<a x=\"1\"y=\"2\"/>", false},
        DocumentCase{"AttributeTwice", "<a x=\"1\" x=\"2\"/>", false},
        DocumentCase{"LessThanInAttribute", "<a x=\"<\"/>", false},
        DocumentCase{"BareAmpersand", "<a>fish & chips</a>", false},
        DocumentCase{"UndefinedEntity", "<a>&undefined;</a>", false},
        DocumentCase{"UndefinedEntityInAttribute", "<a x=\"&nbsp;\"/>", false},
        DocumentCase{"ReferenceToAControl", "<a>&#x1;</a>", false},
        DocumentCase{"ReferenceToZero", "<a>&#0;</a>", false},
        DocumentCase{"ReferenceToFFFE", "<a>&#xFFFE;</a>", false},
        DocumentCase{"ReferenceToASurrogate", "<a>&#xD800;</a>", false},
        DocumentCase{"ReferenceBeyondUnicode", "<a>&#x110000;</a>", false},
        DocumentCase{"RawControl", std::string("<a>\x01</a>"), false},
        DocumentCase{"RawFFFE", "<a>\xEF\xBF\xBE</a>", false},
        DocumentCase{"InvalidUTF8", "<a>\xFF</a>", false},
        DocumentCase{"OverlongUTF8", "<a>\xC0\xAF</a>", false},
        DocumentCase{"EncodedSurrogate", "<a>\xED\xA0\x80</a>", false},
        DocumentCase{"UnpairedSurrogateInUTF16", utf16(u"<a>\xD800</a>", false), false},
        DocumentCase{"CrossedTags", "<a><b></a></b>", false},
        DocumentCase{"Unclosed", "<a><b></b>", false},
        DocumentCase{"NameStartingWithDigit", "<1a/>", false},
        DocumentCase{"DoubleHyphenInComment", "<a><!-- a -- b --></a>", false},
        DocumentCase{"CDataEndInText", "<a>]]></a>", false},
        DocumentCase{"UnclosedCData", "<a><![CDATA[x</a>", false},
        DocumentCase{"DeclarationNotAtTheStart", " <?xml version=\"1.0\"?><a/>", false},
        DocumentCase{"DocumentTypeAfterTheRoot", "<a/><!DOCTYPE a>", false},
        DocumentCase{"UnclosedInternalSubset", "<!DOCTYPE a [<!ELEMENT a ANY>\n<a/>", false},
        DocumentCase{"AttributeDeclarationWithoutType", "<!DOCTYPE a [<!ATTLIST a x \"1\">]><a/>",
                     false},
        DocumentCase{"ElementDeclarationWithoutContent", "<!DOCTYPE a [<!ELEMENT a>]><a/>", false},
        DocumentCase{"ContentModelMixingSeparators", "<!DOCTYPE a [<!ELEMENT a (b|c,d)>]><a/>",
                     false},
        DocumentCase{"ParameterEntityWithinADeclaration",
                     "<!DOCTYPE a [<!ENTITY % p \"x\"><!ENTITY e \"%p;\">]><a/>", false},
        DocumentCase{"NestedFarPastTheBound", nested(100000), false}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// Takes the last allowed depth through load and save, then goes one level further each way: once
// in the text to load and once in the tree to save.
TEST(XmlNesting, TheBoundIsAThousandLevelsOnLoadAndSave) {
    const P<CXmlDocument> document = loadedFrom(nested(1000));
    const std::string saved = savedBytes(*document);
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loadedFrom(saved)->getRoot()));

    try {
        // Only the throw is wanted from this call. If it returns, FAIL ends the test, and an
        // exception of another type fails it as well.
        loadedFrom(nested(1001));
        FAIL() << "1001 levels loaded";
    } catch (const CParseError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("nested more than 1000 levels"),
                  std::string::npos)
            << error.getMessage();
    }

    // A tree built deeper in memory is refused before anything is written.
    P<CXmlNode> deepest = document->getRoot();
    // Each element has a single child element, so following the first child ends at level 1000.
    while (deepest->getFirstChildElement()) {
        deepest = deepest->getFirstChildElement();
    }
    // The new child is level 1001. Adding it is allowed, and the limit is enforced when the
    // document is saved.
    deepest->addChildElement(kXmlElement, String(u"f"));
    EXPECT_THROW(savedBytes(*document), CError);
}

}  // namespace
}  // namespace vanto
