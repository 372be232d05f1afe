/*
 * Loads XML from strings, from a stream that breaks off and from files, and checks the resulting
 * tree, the wording of parse errors and what remains after a failure. Small helpers wrap a string
 * as a stream and turn a parse error into its message, so that most error tests compare plain
 * text. A load either replaces the root or throws and leaves root, version and encoding alone. The
 * last tests go through URIs and temporary files, where a refused save must leave the old file in
 * place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TextFileTestSupport.h"
#include "XmlTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/XmlDocument.h"

namespace vanto {
namespace {

using test::Bytes;
using test::childAt;
using test::childCount;
using test::loadedFrom;
using test::savedBytes;

std::string messageOf(const CException& error) {
    return error.getMessage().toStdString();
}

// The parse error that loading the text raises (empty when it loads).
std::string parseErrorOf(CXmlDocument& document, const P<IInStream>& source) {
    // Only CParseError is caught, so an exception of another kind leaves this function and fails
    // the calling test.
    try {
        document.load(source);
    } catch (const CParseError& error) {
        return messageOf(error);
    }
    return {};
}

// With the default null URI the parse error names only the line; with a URI its message also names
// the file.
P<IInStream> streamOfText(const std::string& text, const P<IURI>& uri = nullptr) {
    return newObject<CMemoryIOStream>(
        newObject<CMemoryBlock>(static_cast<std::int32_t>(text.size()), text.data()), uri);
}

// Delivers a few bytes, then fails as a broken file or connection would.
class CFailingStream : public CObject, public IInStream {
public:
    void readFully(void* buffer, std::int32_t count) override { read(buffer, count); }
    // The first call hands out at most four bytes, which end inside a tag: a count of 1024 gives
    // 4, a count of 2 gives 2. Any later call throws, so the parser has started on the text when
    // the error comes.
    std::int32_t read(void* buffer, std::int32_t count) override {
        if (m_delivered) {
            throw CStreamError(String(u"connection lost"));
        }
        m_delivered = true;
        const std::int32_t n = count < 4 ? count : 4;
        std::memcpy(buffer, "<a><", static_cast<std::size_t>(n));
        return n;
    }
    // Shares the delivered flag with the other reading methods, so the second call fails whichever
    // of them is used.
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t) override {}
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipImmediate(std::int32_t) override { return 0; }
    // Never reports an end, so a reader must ask for more and meets the error rather than a short
    // text.
    bool isEndOfStream() override { return false; }
    std::int64_t getPosition() override { return -1; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }

private:
    bool m_delivered = false;
};

TEST(XmlDocumentLoad, BuildsNodesOfEveryKindWithPositions) {
    const P<CXmlDocument> document = loadedFrom("<a x=\"1\"><!--c--><b/>t</a>");
    const P<CXmlNode> root = document->getRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getType(), kXmlElement);
    // The root has no parent node, although the document holds it.
    EXPECT_FALSE(root->getParent());
    EXPECT_EQ(root->getLine(), 1);
    EXPECT_EQ(root->getColumn(), 1);
    ASSERT_EQ(childCount(*root), 3);
    EXPECT_EQ(childAt(*root, 0).getType(), kXmlComment);
    EXPECT_EQ(childAt(*root, 0).getValue(), "c");
    EXPECT_EQ(childAt(*root, 1).getType(), kXmlElement);
    EXPECT_EQ(childAt(*root, 2).getType(), kXmlText);
    EXPECT_EQ(childAt(*root, 2).getParent().get(), root.get());
    EXPECT_EQ(root->getProperty(String(u"x"), String(u"")), "1");
    // Attribute names are case-sensitive: X does not find x and yields the default.
    EXPECT_EQ(root->getProperty(String(u"X"), String(u"none")), "none");
    // The root is reached through getRoot alone and is not counted among the document's children.
    EXPECT_EQ(childCount(*document), 0);
}

TEST(XmlDocumentLoad, KeepsWhitespaceOfTextsAndLinesOfNodes) {
    const P<CXmlDocument> document = loadedFrom(
        "<?xml version=\"1.1\" encoding=\"utf-8\"?>\n<root>\n  <text>  two  spaces\n\tand a "
        "tab </text>\n  <cdata><![CDATA[ <kept> & ]]></cdata>\n</root>\n");
    const P<CXmlNode> root = document->getRoot();
    // The line breaks and indentation between the tags make no text nodes; otherwise the count
    // would be above two.
    ASSERT_EQ(childCount(*root), 2);
    const CXmlNode& text = childAt(*root, 0);
    EXPECT_EQ(text.getText(), "  two  spaces\n\tand a tab ");
    EXPECT_EQ(text.getLine(), 3);
    EXPECT_EQ(text.getColumn(), 3);
    EXPECT_EQ(childAt(childAt(*root, 1), 0).getType(), kXmlCData);
    EXPECT_EQ(childAt(*root, 1).getText(), " <kept> & ");
    EXPECT_EQ(document->getVersion(), "1.1");
    EXPECT_EQ(document->getEncoding(), "utf-8");
}

TEST(XmlDocumentLoad, ReadsEntitiesAndCharacterReferences) {
    const P<CXmlDocument> document = loadedFrom(
        "<a v=\"&lt;&amp;&gt;&quot;&apos;&#233;&#x263A;&#x0A;\">&#x1F600;&amp;#x41;</a>");
    // The line feed survives because it is written as a reference; XML turns a literal one in an
    // attribute value into a space.
    EXPECT_EQ(document->getRoot()->getProperty(String(u"v"), String(u"")),
              String(u"<&>\"'\u00E9\u263A\n"));
    // The result of &amp; is not read again, so &amp;#x41; gives the six characters &#x41; and not
    // the letter A.
    EXPECT_EQ(document->getRoot()->getText(), String(u"\U0001F600&#x41;"));
}

TEST(XmlDocumentLoad, ParseErrorsNameTheLine) {
    const P<CXmlDocument> document = newXmlDocument();
    const std::string message = parseErrorOf(*document, streamOfText("<a>\n<b>\n</a>\n"));
    EXPECT_EQ(message.rfind("XML Parse Error, line 3.\n\n", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("XML Parse Error, line 3.\n\n").size());

    // An empty text has no line to blame, so a question mark takes the number's place.
    EXPECT_EQ(parseErrorOf(*document, streamOfText("")).rfind("XML Parse Error, line ?.", 0), 0u);
}

TEST(XmlDocumentLoad, ParseErrorsOfMalformedTextNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"<a>\n<b x=1/>\n</a>",
         "XML Parse Error, line 2.\n\nAn attribute value must be in quotes."},
        {"<a>\r\n\r\n&undefined;</a>",
         "XML Parse Error, line 3.\n\nThe entity 'undefined' is "
         "not defined."},
        {"<a>\r\r<?pi?></a>",
         "XML Parse Error, line 3.\n\nProcessing instructions inside the "
         "root element cannot be kept."},
        {"<a/>\n<b/>",
         "XML Parse Error, line 2.\n\nOnly comments and processing instructions "
         "may follow the root element."},
    };
    // One document serves all cases, so a failed load must also leave it able to load again.
    const P<CXmlDocument> document = newXmlDocument();
    for (const Case& c : cases) {
        EXPECT_EQ(parseErrorOf(*document, streamOfText(c.text)), c.message);
    }
}

TEST(XmlDocumentLoad, ParseErrorsNameTheFileOfTheStream) {
    const P<CXmlDocument> document = newXmlDocument();
    const P<IURI> uri = newObject<CURI>(String(u"file:///settings/broken.xml"));
    const std::string message = parseErrorOf(*document, streamOfText("<a><b", uri));
    EXPECT_EQ(
        message.rfind("XML Parse Error in file 'file:///settings/broken.xml', line 1.\n\n", 0), 0u)
        << message;
}

TEST(XmlDocumentLoad, AFailedLoadKeepsTheDocumentAndReportsTheFailure) {
    const P<CXmlDocument> document =
        loadedFrom("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><kept/>");
    const P<CXmlNode> root = document->getRoot();

    // The declaration is complete and differs in version and encoding, so values taken over before
    // the parse has succeeded would show below.
    EXPECT_THROW(document->load(streamOfText("<?xml version=\"2.0\" encoding=\"UTF-16\"?><a>")),
                 CParseError);
    // A document without an element is no XML document either.
    EXPECT_THROW(document->load(streamOfText("<?xml version=\"2.0\"?><!-- only a comment -->")),
                 CParseError);
    // The stream's own error must come through as it is, not wrapped as a parse error.
    EXPECT_THROW(document->load(newObject<CFailingStream>()), CStreamError);

    // Compares addresses: the very same node has to remain, not an equal one.
    EXPECT_EQ(document->getRoot().get(), root.get());
    EXPECT_EQ(document->getEncoding(), "ISO-8859-1");
    EXPECT_EQ(document->getVersion(), "1.0");
}

TEST(XmlDocumentLoad, ALoadReplacesTheRoot) {
    const P<CXmlDocument> document = loadedFrom("<first/>");
    document->load(streamOfText("<second><x/></second>"));
    EXPECT_EQ(document->getRoot()->getName(), "second");
    // Without a declaration the encoding and version stay as they were.
    EXPECT_EQ(document->getEncoding(), "utf-8");
    // Neither text has a declaration, so these are the values a document starts with.
    EXPECT_EQ(document->getVersion(), "1.0");
}

TEST(XmlDocumentURI, SavesAndLoadsFilesThroughTheStreamManager) {
    const test::CTempFolder folder;
    const P<IURI> uri = uriOfNativePath(String::fromUTF8((folder / "doc.xml").c_str()));
    const P<CXmlDocument> document = newXmlDocument();
    document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"root")));
    document->getRoot()->addChildElement(kXmlElement, String(u"item"))->setText(String(u"v"));
    document->saveURI(uri);

    const P<CXmlDocument> loaded = newXmlDocument();
    loaded->loadURI(uri);
    EXPECT_TRUE(test::sameTree(*document->getRoot(), *loaded->getRoot()));

    test::writeFileBytes(folder / "broken.xml", Bytes{'<', 'a', '>', '<', 'b'});
    try {
        loaded->loadURI(uriOfNativePath(String::fromUTF8((folder / "broken.xml").c_str())));
        FAIL() << "no parse error";
    } catch (const CParseError& error) {
        // Only the beginning and the file name are checked, since the part between them depends on
        // the temporary folder.
        EXPECT_EQ(messageOf(error).rfind("XML Parse Error in file '", 0), 0u) << messageOf(error);
        EXPECT_NE(messageOf(error).find("broken.xml"), std::string::npos);
    }
}

TEST(XmlDocumentURI, ADocumentThatCannotBeSavedLeavesTheFileAsItWas) {
    const test::CTempFolder folder;
    const Bytes old{'<', 'o', 'l', 'd', '/', '>'};
    test::writeFileBytes(folder / "doc.xml", old);
    const P<CXmlDocument> document = newXmlDocument();
    document->setRoot(newObject<CXmlNode>(nullptr, kXmlElement, String(u"root")));
    // A node of this kind cannot be written, which makes the whole save fail.
    document->getRoot()->addChildElement(kXmlUnknown, String(u"!DOCTYPE root"));

    EXPECT_THROW(document->saveURI(uriOfNativePath(String::fromUTF8((folder / "doc.xml").c_str()))),
                 CError);
    // The comparison is byte by byte, so a file that was emptied or partly overwritten before the
    // refusal would be noticed.
    EXPECT_EQ(test::readFileBytes(folder / "doc.xml"), old);
}

}  // namespace
}  // namespace vanto
