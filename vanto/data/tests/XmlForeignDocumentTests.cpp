/*
 * Feeds complete sample files to the loader as raw bytes, in UTF-8, Latin-1, windows-1252 and
 * UTF-16, and checks the decoded names, texts and attributes. Three of the tests then save the
 * document again, to see that the result is well-formed and, depending on the test, that the tree
 * or the bytes of the original encoding are kept. The bytes are spelled out as escapes, so the
 * tests do not depend on how the source file itself is encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/XmlDocument.h"

// Files that other programs wrote: byte-order marks, declarations of other encodings, CRLF
// line ends, document types, comments before the root, references.

namespace vanto {
namespace {

using test::childAt;
using test::childCount;
using test::loadedFrom;
using test::savedBytes;
using test::wellFormed;

// Looks through the value children in document order and returns the text of the first whose key
// attribute equals the given key. A null string means that no key matched, which a test can tell
// from a value with an empty text.
String valueText(const CXmlNode& group, const char16_t* key) {
    const P<IArray> values = group.getChildElements(String(u"value"));
    for (std::int32_t i = 0; i < values->getCount(); ++i) {
        const auto* value = strictCast<CXmlNode>(values->get(i));
        if (value->getProperty(String(u"key"), String(u"")) == String(key)) {
            return value->getText();
        }
    }
    return String(null);
}

TEST(XmlForeignDocument, SettingsWithMarkDocumentTypeAndCRLF) {
    const std::string file =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<!DOCTYPE settings>\r\n"
        "<!-- written by the options dialog -->\r\n"
        "<settings version=\"3\">\r\n"
        "  <group name=\"General\">\r\n"
        "    <value key=\"language\" type=\"string\">de-DE</value>\r\n"
        "    <value key=\"startMinimized\" type=\"bool\">false</value>\r\n"
        "    <value key=\"recentFolder\" type=\"string\">C:\\Users\\J&#252;rgen\\Music &amp; "
        "Video</value>\r\n"
        "    <value key=\"title\" type=\"string\">\xE2\x98\xBA Fotos</value>\r\n"
        "  </group>\r\n"
        "  <group name='Window'><value key=\"x\" type=\"int\">-8</value>"
        "<value key=\"y\" type=\"int\">120</value></group>\r\n"
        "</settings>\r\n";
    const P<CXmlDocument> document = loadedFrom(file);
    // The name is kept as the declaration spells it, in capitals, unlike the utf-8 of a document
    // without a declaration.
    EXPECT_EQ(document->getEncoding(), "UTF-8");
    const P<CXmlNode> root = document->getRoot();
    EXPECT_EQ(root->getName(), "settings");
    EXPECT_EQ(root->getPropertyInt(String(u"version"), 0), 3);
    EXPECT_EQ(root->getLine(), 4);
    ASSERT_EQ(childCount(*root), 2);
    const CXmlNode& general = childAt(*root, 0);
    EXPECT_EQ(general.getProperty(String(u"name"), String(u"")), "General");
    EXPECT_EQ(valueText(general, u"language"), "de-DE");
    // The reference &#252; is U+00FC and &amp; a plain ampersand, while the backslashes have no
    // meaning in XML and stay.
    EXPECT_EQ(valueText(general, u"recentFolder"),
              String(u"C:\\Users\\J\u00FCrgen\\Music & Video"));
    EXPECT_EQ(valueText(general, u"title"), String(u"\u263A Fotos"));
    const CXmlNode& window = childAt(*root, 1);
    EXPECT_EQ(window.getProperty(String(u"name"), String(u"")), "Window");
    // Element names are matched without regard to case, so VALUE finds both value elements.
    EXPECT_EQ(window.getChildElements(String(u"VALUE"))->getCount(), 2);

    // Written again as our own file: well-formed, and the same tree.
    const std::string saved = savedBytes(*document);
    EXPECT_TRUE(wellFormed(saved));
    // The comparison starts at the roots and so says nothing about the document type or the
    // comment before them.
    EXPECT_TRUE(test::sameTree(*root, *loadedFrom(saved)->getRoot()));
}

TEST(XmlForeignDocument, PlaylistInLatin1WithoutMark) {
    // The literal is split after \xF1 because the letter a that follows is a hex digit and would
    // become part of the escape.
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
        "  <title>Caf\xE9 del Mar</title>\n"
        "  <trackList>\n"
        "    <track><location>file:///music/01%20Intro.mp3</location><title>Intro</title>"
        "<duration>183000</duration></track>\n"
        "    <track>\n"
        "      <location>file:///music/02.mp3</location>\n"
        "      <title>Ni\xF1"
        "a &amp; Se\xF1or</title>\n"
        "    </track>\n"
        "  </trackList>\n"
        "</playlist>\n";
    const P<CXmlDocument> document = loadedFrom(file);
    EXPECT_EQ(document->getEncoding(), "ISO-8859-1");
    const P<CXmlNode> root = document->getRoot();
    // The namespace declaration can be read like any other attribute.
    EXPECT_EQ(root->getProperty(String(u"xmlns"), String(u"")), "http://xspf.org/ns/0/");
    EXPECT_EQ(root->getChildElement(String(u"title"))->getText(), String(u"Caf\u00E9 del Mar"));
    const P<IArray> tracks =
        root->getChildElement(String(u"trackList"))->getChildElements(String(u"track"));
    ASSERT_EQ(tracks->getCount(), 2);
    const auto* first = strictCast<CXmlNode>(tracks->get(0));
    // Percent escapes belong to URIs and not to XML, so %20 is left as it is.
    EXPECT_EQ(first->getChildElement(String(u"location"))->getText(),
              "file:///music/01%20Intro.mp3");
    EXPECT_EQ(first->getChildElement(String(u"duration"))->getText(), "183000");
    EXPECT_EQ(strictCast<CXmlNode>(tracks->get(1))->getChildElement(String(u"title"))->getText(),
              String(u"Ni\u00F1a & Se\u00F1or"));

    const std::string saved = savedBytes(*document);
    // Finding the single byte E9 shows that the save uses the declared Latin-1; in UTF-8 the
    // letter would be the two bytes C3 A9.
    EXPECT_NE(saved.find("<title>Caf\xE9 del Mar</title>"), std::string::npos) << saved;
    EXPECT_TRUE(wellFormed(saved));
}

TEST(XmlForeignDocument, Windows1252WithoutMark) {
    // The bytes 80, 93, 94 and 96 tell this encoding from Latin-1, where they are control
    // characters: here 80 is the euro sign, 96 a dash, and 93 and 94 are quotation marks.
    const P<CXmlDocument> document = loadedFrom(
        "<?xml version='1.0' encoding='windows-1252'?><prices><price currency=\"\x80\">"
        "12,50 \x80 \x96 \x93special\x94</price></prices>");
    const P<CXmlNode> price = document->getRoot()->getChildElement(String(u"price"));
    EXPECT_EQ(price->getProperty(String(u"currency"), String(u"")), String(u"\u20AC"));
    EXPECT_EQ(price->getText(), String(u"12,50 \u20AC \u2013 \u201Cspecial\u201D"));
}

TEST(XmlForeignDocument, UTF16WithMark) {
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<library>\r\n  <album "
        u"artist=\"Bj\u00F6rk\">"
        u"Hom\u00E9genic</album>\r\n  <album artist=\"\u5742\u672C\u9F8D\u4E00\">"
        u"\u6C34\u306E\u4E2D\u306E\u30D0\u30AC\u30DC\u30F3\u30C9</album>\r\n</library>\r\n";
    // The mark FF FE announces little-endian units, so the loop has to write the low byte first.
    std::string file = "\xFF\xFE";
    // Splitting each unit by hand gives the same file on a machine of any byte order: U+00F6
    // becomes F6 00, and U+5742 becomes 42 57.
    for (const char16_t unit : text) {
        file += static_cast<char>(unit & 0xFF);
        file += static_cast<char>(unit >> 8);
    }
    const P<CXmlDocument> document = loadedFrom(file);
    EXPECT_EQ(document->getEncoding(), "UTF-16");
    const P<IArray> albums = document->getRoot()->getChildElements(String(u"album"));
    // An assertion that stops the test, since the lines below take the elements at 0 and 1.
    ASSERT_EQ(albums->getCount(), 2);
    EXPECT_EQ(strictCast<CXmlNode>(albums->get(0))->getProperty(String(u"artist"), String(u"")),
              String(u"Bj\u00F6rk"));
    EXPECT_EQ(strictCast<CXmlNode>(albums->get(1))->getText(),
              String(u"\u6C34\u306E\u4E2D\u306E\u30D0\u30AC\u30DC\u30F3\u30C9"));
    EXPECT_TRUE(wellFormed(savedBytes(*document)));
}

TEST(XmlForeignDocument, WithoutDeclarationOrMark) {
    const P<CXmlDocument> document = loadedFrom(
        "<recent><file path=\"/tmp/a b.txt\" opened=\"2013-01-07T10:20:30Z\"/></recent>");
    // Without a mark or a declaration the text is read as UTF-8, the default that XML sets.
    EXPECT_EQ(document->getEncoding(), "utf-8");
    EXPECT_EQ(document->getRoot()
                  ->getChildElement(String(u"file"))
                  ->getProperty(String(u"path"), String(u"")),
              "/tmp/a b.txt");
}

}  // namespace
}  // namespace vanto
