/*
 * Checks what saving an XML document puts out, down to the byte: mark, declaration, indentation,
 * escapes, and the trees that are refused. Most tests build a tree from documentWithRoot, turn it
 * into bytes with savedBytes, compare these with a literal, and load them again to compare the
 * trees. wellFormed adds xmllint's opinion, so that a mistake shared by the writer and the reader
 * still shows. The parameterized suites run one body over a table of encodings or of refused
 * nodes. The last test saves into a real file and has a child process killed halfway.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlDocument.h"

namespace vanto {
namespace {

using test::loadedFrom;
using test::savedBytes;
using test::wellFormed;

// Expected for the encoding names "utf-8" and "UTF-8", but not for "utf8", which is written
// without a mark.
const std::string kUTF8Mark = "\xEF\xBB\xBF";

// The encoding name is passed on in the caller's spelling, because the declarations in the
// expected outputs repeat it letter for letter.
P<CXmlDocument> documentWithRoot(const char16_t* name, const char16_t* encoding = u"utf-8") {
    const P<CXmlDocument> document = newObject<CXmlDocument>(String(encoding), String(u"1.0"));
    document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(name)));
    return document;
}

// The blank before "?>" and the line feed after it belong to the compared output.
std::string declaration(const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\" ?>\n";
}

// UTF-16 little-endian bytes of the text.
std::string utf16LE(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        // Low byte first: U+20AC gives AC 20. A character beyond U+FFFF is two units in the text
        // and so gives four bytes: U+1F600 is D83D DE00 and becomes 3D D8 00 DE.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A line break or tab added around the text would become part of it when read back, so the end tag
// has to follow the text directly.
TEST(XmlSave, OneTextChildStaysOnTheLineOfItsElement) {
    const P<CXmlDocument> document = documentWithRoot(u"a");
    document->getRoot()->setText(String(u"x\ty\r\nz\r"));
    const std::string bytes = savedBytes(*document);
    // A raw carriage return would read back as a line feed.
    EXPECT_EQ(bytes, kUTF8Mark + declaration("utf-8") + "<a>x\ty&#x0D;\nz&#x0D;</a>\n");
    // The reference &#x0D; restores both the carriage return of the pair and the lone one at the
    // end.
    EXPECT_EQ(loadedFrom(bytes)->getRoot()->getText(), String(u"x\ty\r\nz\r"));
}

// A single text child switches indentation off for everything inside p, also for the nested b and
// i. The element doc holds only elements and is still indented.
TEST(XmlSave, MixedContentIsWrittenWithoutAddedWhiteSpace) {
    const P<CXmlDocument> document = documentWithRoot(u"doc");
    const P<CXmlNode> p = document->getRoot()->addChildElement(kXmlElement, String(u"p"));
    p->addChildElement(kXmlText, String(u"Hello "));
    const P<CXmlNode> bold = p->addChildElement(kXmlElement, String(u"b"));
    // The blank at the end of this text and the tab before br sit at the edge of a tag, where
    // trimming would lose them.
    bold->addChildElement(kXmlText, String(u"bold "));
    bold->addChildElement(kXmlElement, String(u"i"))->setText(String(u"it"));
    p->addChildElement(kXmlText, String(u" world\t"));
    p->addChildElement(kXmlElement, String(u"br"));
    p->addChildElement(kXmlComment, String(u"c"));
    p->addChildElement(kXmlCData, String(u"<raw>"));
    // A sibling after the mixed element shows that line breaks and tabs start again once p is
    // closed.
    document->getRoot()->addChildElement(kXmlElement, String(u"next"));
    const std::string bytes = savedBytes(*document);
    EXPECT_EQ(bytes,
              kUTF8Mark + declaration("utf-8") +
                  "<doc>\n"
                  "\t<p>Hello <b>bold <i>it</i></b> world\t<br /><!--c--><![CDATA[<raw>]]></p>\n"
                  "\t<next />\n"
                  "</doc>\n");
    EXPECT_TRUE(wellFormed(bytes));
    // Every load and save gives the same tree and the same bytes.
    const P<CXmlDocument> loaded = loadedFrom(bytes);
    // The root must have two children in both trees, so the white space added around p and next
    // may not come back as text nodes.
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loaded->getRoot()));
    EXPECT_EQ(savedBytes(*loaded), bytes);
}

// Only text stops the indentation: the CDATA section in e3 and the comment in e1 each get a line
// of their own.
TEST(XmlSave, ChildrenAreIndentedWithOneTabPerLevel) {
    const P<CXmlDocument> document = documentWithRoot(u"r");
    const P<CXmlNode> outer = document->getRoot()->addChildElement(kXmlElement, String(u"e1"));
    outer->addChildElement(kXmlElement, String(u"e2"))->setPropertyInt(String(u"n"), 2);
    // The content ends in "]]" and is followed by the closing "]]>", which gives "]]]]>". That is
    // legal, as the section ends at the first "]]>"; only content that holds all three characters
    // in a row is refused.
    outer->addChildElement(kXmlElement, String(u"e3"))
        ->addChildElement(kXmlCData, String(u"<raw> & ]]"));
    outer->addChildElement(kXmlComment, String(u" note "));
    const std::string expected = kUTF8Mark + declaration("utf-8") +
                                 "<r>\n"
                                 "\t<e1>\n"
                                 "\t\t<e2 n=\"2\" />\n"
                                 "\t\t<e3>\n"
                                 "\t\t\t<![CDATA[<raw> & ]]]]>\n"
                                 "\t\t</e3>\n"
                                 "\t\t<!-- note -->\n"
                                 "\t</e1>\n"
                                 "</r>\n";
    EXPECT_EQ(savedBytes(*document), expected);
    EXPECT_TRUE(wellFormed(expected));
}

TEST(XmlSave, MarkupAndControlCharactersAreEscaped) {
    const P<CXmlDocument> document = documentWithRoot(u"s");
    const P<CXmlNode> root = document->getRoot();
    // A value with a double quote in it is put between single quotes, and both kinds of quote are
    // escaped all the same. The property w has none and keeps the usual double quotes.
    root->setProperty(String(u"v"), String(u"<a & \"b\" 'c'>"));
    // An XML parser turns a raw tab or line break in an attribute into a blank, so here all three
    // characters become references. In element text the tab and the line feed stay raw.
    root->setProperty(String(u"w"), String(u"tab\tline\nend\r"));
    // Every ampersand is escaped, also one that begins what looks like a reference: "&#x41;" is
    // written as "&amp;#x41;".
    root->addChildElement(kXmlElement, String(u"t"))->setText(String(u"&#x41; &amp; <x>"));
    // An empty text is not the same as no text: it gives a start and an end tag, while an element
    // without children gives the short form with " />".
    root->addChildElement(kXmlElement, String(u"e"))->setText(String(u""));
    EXPECT_EQ(savedBytes(*document), kUTF8Mark + declaration("utf-8") +
                                         "<s v='&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;' "
                                         "w=\"tab&#x09;line&#x0A;end&#x0D;\">\n"
                                         "\t<t>&amp;#x41; &amp;amp; &lt;x&gt;</t>\n"
                                         "\t<e></e>\n"
                                         "</s>\n");
}

TEST(XmlSave, TextThatLooksLikeAReferenceReadsBackUnchanged) {
    const P<CXmlDocument> document = documentWithRoot(u"a");
    // A hexadecimal, a decimal and a named reference. With a raw ampersand, both of the first two
    // would read back as "A" and the third as a bare "&".
    const String text(u"&#x41; and &#65; and &amp;");
    document->getRoot()->setProperty(String(u"ref"), text);
    document->getRoot()->addChildElement(kXmlElement, String(u"t"))->setText(text);
    const std::string bytes = savedBytes(*document);
    EXPECT_TRUE(wellFormed(bytes));
    const P<CXmlDocument> loaded = loadedFrom(bytes);
    EXPECT_EQ(loaded->getRoot()->getProperty(String(u"ref"), String(u"")), text);
    EXPECT_EQ(loaded->getRoot()->getChildElement(String(u"t"))->getText(), text);
}

struct EncodingCase {
    // Becomes the suffix of the test's name, where GoogleTest allows letters, digits and
    // underscores only; hence no hyphens here.
    const char* name;
    const char16_t* encoding;
    std::string expected;  // after the declaration
};

class XmlSaveEncoding : public testing::TestWithParam<EncodingCase> {};

// Root "a" with the attribute n and the text "é€😀".
TEST_P(XmlSaveEncoding, WritesTheBytesOfTheDeclaredEncoding) {
    const EncodingCase& c = GetParam();
    const P<CXmlDocument> document = documentWithRoot(u"a", c.encoding);
    // The attribute and the text share two characters. The text adds one beyond U+FFFF, a
    // surrogate pair in memory, which has to come out as the single reference &#x1F600; and not as
    // one for each half.
    document->getRoot()->setProperty(String(u"n"), String(u"\u00E9\u20AC"));
    document->getRoot()->setText(String(u"\u00E9\u20AC\U0001F600"));
    const std::string bytes = savedBytes(*document);
    // The comparison covers the whole output, from a byte order mark, if there is one, to the last
    // line feed.
    EXPECT_EQ(bytes, c.expected);
    EXPECT_TRUE(wellFormed(bytes));
    const P<CXmlDocument> loaded = loadedFrom(bytes);
    // The tree must be the same no matter which characters were written raw and which as
    // references.
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loaded->getRoot()));
    // The name comes back as it was spelled: "utf8" does not turn into "UTF-8".
    EXPECT_EQ(loaded->getEncoding(), String(c.encoding));
}

// What the encoding can hold is written raw, the rest as hexadecimal references. The euro sign is
// the byte 80 in windows-1252, but a reference in ISO-8859-1, which lacks it. Encodings without a
// table of their own count as supersets of ASCII: ISO-8859-15 does have both characters, yet gets
// references for them. A mark is expected for "UTF-8" and "utf-16" only; "UTF-16LE" already names
// its byte order.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlSaveEncoding,
    testing::Values(
        EncodingCase{
            "UTF8", u"UTF-8",
            kUTF8Mark + declaration("UTF-8") +
                "<a n=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>\n"},
        EncodingCase{
            "UTF8WithoutHyphen", u"utf8",
            declaration("utf8") +
                "<a n=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>\n"},
        EncodingCase{"UTF16", u"utf-16",
                     "\xFF\xFE" + utf16LE(u"<?xml version=\"1.0\" encoding=\"utf-16\" ?>\n"
                                          u"<a n=\"\u00E9\u20AC\">\u00E9\u20AC\U0001F600</a>\n")},
        EncodingCase{"UTF16LE", u"UTF-16LE",
                     utf16LE(u"<?xml version=\"1.0\" encoding=\"UTF-16LE\" ?>\n"
                             u"<a n=\"\u00E9\u20AC\">\u00E9\u20AC\U0001F600</a>\n")},
        EncodingCase{
            "Latin1", u"ISO-8859-1",
            declaration("ISO-8859-1") + "<a n=\"\xE9&#x20AC;\">\xE9&#x20AC;&#x1F600;</a>\n"},
        EncodingCase{"Windows1252", u"windows-1252",
                     declaration("windows-1252") + "<a n=\"\xE9\x80\">\xE9\x80&#x1F600;</a>\n"},
        EncodingCase{
            "ASCII", u"US-ASCII",
            declaration("US-ASCII") + "<a n=\"&#xE9;&#x20AC;\">&#xE9;&#x20AC;&#x1F600;</a>\n"},
        EncodingCase{
            "OtherSupersetOfASCII", u"ISO-8859-15",
            declaration("ISO-8859-15") + "<a n=\"&#xE9;&#x20AC;\">&#xE9;&#x20AC;&#x1F600;</a>\n"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char16_t* encoding;
    std::int32_t kind;
    // Used as the name of an element, or as the content of a comment, a CDATA section or a text,
    // depending on the kind.
    const char16_t* text;
};

class XmlSaveRefusal : public testing::TestWithParam<RefusalCase> {};

// Root "root" with one child of the case's kind and text.
TEST_P(XmlSaveRefusal, RaisesBeforeWritingAnything) {
    const RefusalCase& c = GetParam();
    const P<CXmlDocument> document = documentWithRoot(u"root", c.encoding);
    document->getRoot()->addChildElement(c.kind, String(c.text));
    // The stream is made here instead of in savedBytes because its size is needed after the
    // exception.
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    EXPECT_THROW(document->save(target), CError);
    // Not even the mark or the declaration of the root's document may be out when the child is
    // found to be bad. Otherwise a refused save would leave half a document in the target.
    EXPECT_EQ(target->getSize(), 0);
}

// The rows cover kinds that have no written form, names that are not XML names, and content that
// would end its own markup early. The last three differ from text: names, comments and CDATA
// sections cannot contain character references, so a character outside the encoding cannot be
// written there at all. UTF-32 and IBM037 are refused even for a plain "x", since neither keeps
// ASCII characters as single ASCII bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlSaveRefusal,
    testing::Values(RefusalCase{"UnknownMarkup", u"utf-8", kXmlUnknown, u"!DOCTYPE root"},
                    RefusalCase{"Declaration", u"utf-8", kXmlDeclaration, u"xml"},
                    RefusalCase{"DocumentNode", u"utf-8", kXmlDocument, u""},
                    RefusalCase{"NameWithSpace", u"utf-8", kXmlElement, u"a b"},
                    RefusalCase{"NameWithMarkup", u"utf-8", kXmlElement, u"a><evil"},
                    RefusalCase{"NameStartingWithDigit", u"utf-8", kXmlElement, u"1st"},
                    RefusalCase{"EmptyName", u"utf-8", kXmlElement, u""},
                    RefusalCase{"CommentWithDoubleHyphen", u"utf-8", kXmlComment, u"a -- b"},
                    RefusalCase{"CommentEndingInHyphen", u"utf-8", kXmlComment, u"a -"},
                    RefusalCase{"CDataWithItsEnd", u"utf-8", kXmlCData, u"x]]><evil/>"},
                    RefusalCase{"UnwrittenEncoding", u"UTF-32", kXmlText, u"x"},
                    RefusalCase{"EBCDIC", u"IBM037", kXmlText, u"x"},
                    RefusalCase{"NameOutsideTheEncoding", u"ISO-8859-1", kXmlElement, u"\u20AC"},
                    RefusalCase{"CommentOutsideTheEncoding", u"US-ASCII", kXmlComment, u"\u00E9"},
                    RefusalCase{"CDataOutsideTheEncoding", u"ISO-8859-1", kXmlCData, u"\u20AC"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(XmlSave, UnknownKindsAreNamedInTheError) {
    const P<CXmlDocument> document = documentWithRoot(u"root");
    document->getRoot()->addChildElement(kXmlUnknown, String(u"!DOCTYPE root"));
    try {
        savedBytes(*document);
        FAIL() << "saved";
    } catch (const CError& error) {
        // The message is compared as a whole, so its spelling is part of what callers see and has
        // to stay.
        EXPECT_EQ(error.getMessage(), "unknown CxmlNode Type");
    }
}

TEST(XmlSave, BadAttributeNamesAndAMissingRootAreRefused) {
    const P<CXmlDocument> document = documentWithRoot(u"root");
    // Written as it stands, this name would give x="1" y="2", two attributes made from one
    // property.
    document->getRoot()->setProperty(String(u"x=\"1\" y"), String(u"2"));
    EXPECT_THROW(savedBytes(*document), CError);
    // A new document has no root until one is set or loaded, and there is nothing to save without
    // it.
    EXPECT_THROW(savedBytes(*newXmlDocument()), CError);
}

// A settings file as the modules write them: groups, typed values, texts of every kind.
P<CXmlDocument> settingsDocument(const char16_t* encoding) {
    const P<CXmlDocument> document = documentWithRoot(u"settings", encoding);
    const P<CXmlNode> root = document->getRoot();
    root->setPropertyInt(String(u"version"), 3);
    const P<CXmlNode> general = root->addChildElement(kXmlElement, String(u"group"));
    general->setProperty(String(u"name"), String(u"General"));
    // Plain ASCII on purpose, like the CDATA section below: this document is saved in US-ASCII
    // too, and neither place could fall back on a reference.
    general->addChildElement(kXmlComment, String(u" last written by the options page "));
    // The setters return the node, which allows the chain. U+00FC is one byte in ISO-8859-1 and
    // windows-1252, but has to become a reference in US-ASCII.
    general->addChildElement(kXmlElement, String(u"value"))
        ->setProperty(String(u"key"), String(u"recent"))
        ->setText(String(u"/home/j\u00FCrgen/M\u00FCsic & Video/<new>"));
    // Gathers the hard cases for an attribute: tab, line feed, both quotes, a false reference, and
    // U+263A, which none of the single-byte encodings contains.
    general->addChildElement(kXmlElement, String(u"value"))
        ->setProperty(String(u"key"), String(u"pattern"))
        ->setProperty(String(u"text"), String(u"a\tb\nc \"d\" 'e' &#x41; \u263A"))
        ->setPropertyDouble(String(u"ratio"), 0.25);
    general->addChildElement(kXmlElement, String(u"script"))
        ->addChildElement(kXmlCData, String(u"if (a < b && c > d) { run(); }"));
    const P<CXmlNode> empty = root->addChildElement(kXmlElement, String(u"group"));
    empty->setProperty(String(u"name"), String(u"Empty"));
    // A colon is accepted in names, and the prefix ns needs no declaration in the tree.
    empty->addChildElement(kXmlElement, String(u"ns:item"))
        ->setProperty(String(u"xml:lang"), String(u"de"));
    return document;
}

class XmlSaveRoundTrip : public testing::TestWithParam<const char16_t*> {};

// Has no literal to compare with and checks relations instead: xmllint accepts the bytes, the tree
// survives, and a second save repeats the first.
TEST_P(XmlSaveRoundTrip, PrintedDocumentsAreWellFormedAndReadBackTheSame) {
    const P<CXmlDocument> document = settingsDocument(GetParam());
    const std::string bytes = savedBytes(*document);
    EXPECT_TRUE(wellFormed(bytes));
    const P<CXmlDocument> loaded = loadedFrom(bytes);
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loaded->getRoot()));
    EXPECT_EQ(loaded->getEncoding(), String(GetParam()));
    // Saving what was read gives the same bytes again.
    EXPECT_EQ(savedBytes(*loaded), bytes);
}

INSTANTIATE_TEST_SUITE_P(Encodings, XmlSaveRoundTrip,
                         testing::Values(u"utf-8", u"UTF-16", u"UTF-16LE", u"ISO-8859-1",
                                         u"windows-1252", u"US-ASCII", u"ISO-8859-15"));

// A process that dies while it saves a document into a file leaves the old file: the save is
// cut off by the file size limit (SIGXFSZ kills the child as a write crosses it).
TEST(XmlSave, AProcessKilledWhileSavingIntoAFileLeavesTheOldOne) {
    // mkdtemp replaces the X characters in place, so the string must be writable, and the folder's
    // path can be taken only after the call.
    std::string pattern = ::testing::TempDir() + "xml-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path path = folder / "settings.xml";
    const auto readFile = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The temporary stream is closed at the end of this statement, so the old content is in the
    // file before the fork.
    std::ofstream(path, std::ios::binary) << "<old/>\n";
    const P<CXmlDocument> document = documentWithRoot(u"new");
    // Far more than the 4096 bytes that the child may write, so its save cannot finish.
    document->getRoot()->setText(String::fromLatin1(std::string(100000, 'x').c_str()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, which leaves the parent free to save later. The default action
        // for SIGXFSZ is needed because with an ignored signal the write would merely fail and the
        // process live on.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        // Both exits mean that the save was not cut off, and both fail the WIFSIGNALED check in
        // the parent. _exit ends the child without running the test program's own cleanup a second
        // time.
        try {
            document->saveURI(uriOfNativePath(String::fromUTF8Bytes(path.string())));
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off, status " << status;
    // The old text is complete, so the child cannot have been writing over the file itself.
    EXPECT_EQ(readFile(), "<old/>\n");

    // The same save without the limit must succeed in spite of what the killed child left behind.
    document->saveURI(uriOfNativePath(String::fromUTF8Bytes(path.string())));
    EXPECT_EQ(loadedFrom(readFile())->getRoot()->getText().getLength(), 100000);
    // One entry means that the settings file is alone: leftovers of the cut-off save are gone as
    // well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vanto
