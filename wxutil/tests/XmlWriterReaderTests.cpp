/*
 * Compares the wxutil XML reader and writer with wxWidgets' own wxXmlDocument. The helpers turn a
 * tree into a text dump and a saved document into a byte string, so trees and files compare as
 * plain strings. The table documents go through whole-tree loading and saving, then through the
 * stream writer and the root-child reader, which must give the same bytes and nodes. The other
 * tests cover trees built in memory, refused input, stream input and exceptions thrown by a
 * reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "wxutil/XmlReader.h"
#include "wxutil/XmlWriter.h"

namespace {

// Kind, name, content and attributes of every node in document order.
void dumpXmlTestTree(const wxXmlNode* node, int depth, std::string& out) {
    // Siblings are walked by this loop and children by recursion, so a null node ends it, and
    // passing a node also dumps the siblings after it. Depth sets the leading spaces: a text "two"
    // inside a child of the root is at depth 2 and gives "  3 [text] [two]".
    for (; node != nullptr; node = node->GetNext()) {
        out += std::string(std::size_t(depth), ' ') + std::to_string(int(node->GetType())) + " [" +
               node->GetName().utf8_string() + "] [" + node->GetContent().utf8_string() + "]";
        for (const wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext()) {
            out += " " + a->GetName().utf8_string() + "=[" + a->GetValue().utf8_string() + "]";
        }
        out += "\n";
        dumpXmlTestTree(node->GetChildren(), depth + 1, out);
    }
}

std::string xmlTestTree(const wxXmlDocument& document) {
    std::string out =
        document.GetVersion().utf8_string() + " " + document.GetFileEncoding().utf8_string() + "\n";
    // Starts at the document node's children, not at the root, so comments and processing
    // instructions outside the root are compared too.
    dumpXmlTestTree(document.GetDocumentNode()->GetChildren(), 0, out);
    return out;
}

std::string wxSavedBytes(const wxXmlDocument& document, int indentStep) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(document.Save(out, indentStep));
    const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
    return {start, std::size_t(out.GetLength())};
}

std::string ourSavedBytes(const wxXmlDocument& document, int indentStep) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(wxutil::saveXmlDocument(document, out, indentStep));
    const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
    return {start, std::size_t(out.GetLength())};
}

// Adjacent literals without a comma join into one entry. The entries cover escaped and literal
// special characters, multi-byte UTF-8, CDATA, mixed content, nodes outside the root and CR LF
// line ends. No entry has a node after its root, which the dump from GetRoot() in the streaming
// test relies on.
const char* const kXmlTestDocuments[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><project version=\"1\"><line a=\"1\" b=\"2\" "
    "c=\"3\"><pen colour=\"#102030\"/></line><empty></empty></project>",
    "<r t=\"a &lt; b &amp; c &gt; d &quot;q&quot; 'x'\" n=\"one&#xA;two&#x9;tab&#xD;\">"
    "x &lt; y &amp;&amp; z &gt; w \"q\" 'a'&#xD;</r>",
    "<r name=\"Grüße 日本 \xF0\x9F\x98\x80\">Straße € \xF0\x9F\x98\x80 end</r>",
    "<r><base64><![CDATA[a<b>&c]]></base64><t><![CDATA[]]></t></r>",
    "<r>\n  <a>\n    <b>deep <i>inner</i> tail</b>\n  </a>\n  <c>  spaced  </c>\n</r>",
    "<!-- before --><r><!-- inside -->text<!--x--></r>",
    "<?style sheet?><r z=\"1\" a=\"2\" m=\"3\"/>",
    "<r><x>1</x>\r\n<y>two\r\nlines</y></r>",
};

// The root element without its children.
wxXmlNode xmlTestHead(const wxXmlNode& root) {
    // Built from name and attributes instead of copied, because copying a wxXmlNode copies its
    // children as well.
    wxXmlNode head(wxXML_ELEMENT_NODE, root.GetName());
    for (const wxXmlAttribute* a = root.GetAttributes(); a != nullptr; a = a->GetNext()) {
        head.AddAttribute(a->GetName(), a->GetValue());
    }
    return head;
}

// The document written by the stream writer: the nodes around the root whole, the root opened
// from its head with its children handed one at a time.
std::string streamedBytes(const wxXmlDocument& document, int indentStep) {
    wxMemoryOutputStream out;
    {
        // The writer's scope closes before the buffer is read, so the bytes are taken after
        // finish() and the destructor have both run.
        wxutil::CXmlStreamWriter writer(out, indentStep, document.GetVersion());
        for (const wxXmlNode* node = document.GetDocumentNode()->GetChildren(); node != nullptr;
             node = node->GetNext()) {
            if (node != document.GetRoot()) {
                writer.write(*node);
                continue;
            }
            writer.open(xmlTestHead(*node));
            for (const wxXmlNode* child = node->GetChildren(); child != nullptr;
                 child = child->GetNext()) {
                writer.write(*child);
            }
            writer.close();
        }
        EXPECT_TRUE(writer.finish());
    }
    const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
    return {start, std::size_t(out.GetLength())};
}

// What a root-child reader was handed, in the form of xmlTestTree.
class CXmlTestChildDump : public wxutil::IXmlRootChildReader {
public:
    void readRoot(const wxXmlNode& root) override {
        EXPECT_EQ(root.GetChildren(), nullptr);
        wxXmlNode head = xmlTestHead(root);
        dumpXmlTestTree(&head, 0, dump);
    }
    void readRootChild(wxXmlNode& child) override {
        EXPECT_EQ(child.GetNext(), nullptr);
        // The copy goes under a holder because AddChild takes ownership: the holder deletes it,
        // and the handed child is left as it was. Only the holder's children are dumped, at depth
        // 1, to match their place in a whole-tree dump.
        wxXmlNode holder(wxXML_ELEMENT_NODE, "holder");
        holder.AddChild(new wxXmlNode(child));
        dumpXmlTestTree(holder.GetChildren(), 1, dump);
    }
    std::string dump;
};

}  // namespace

TEST(XmlWriterReader, ReadsTheTreeWxReadsAndWritesTheBytesWxWrites) {
    for (const char* text : kXmlTestDocuments) {
        SCOPED_TRACE(text);
        const std::string bytes(text);
        wxMemoryInputStream input(bytes.data(), bytes.size());
        wxXmlDocument theirs;
        ASSERT_TRUE(theirs.Load(input));
        wxXmlDocument ours;
        wxString error;
        ASSERT_TRUE(wxutil::loadXmlDocument(ours, bytes.data(), bytes.size(), error)) << error;
        EXPECT_EQ(xmlTestTree(ours), xmlTestTree(theirs));
        for (const int indent : {wxXML_NO_INDENTATION, 0, 1, 2}) {
            SCOPED_TRACE(indent);
            const std::string written = ourSavedBytes(theirs, indent);
            EXPECT_EQ(written, wxSavedBytes(theirs, indent));
            // What the writer wrote reads back as the same tree.
            wxXmlDocument again;
            ASSERT_TRUE(wxutil::loadXmlDocument(again, written.data(), written.size(), error))
                << error;
            // Indentation can add white space to text in mixed content, so an indented copy only
            // has to load; the tree must match when nothing was added.
            if (indent == wxXML_NO_INDENTATION) {
                EXPECT_EQ(xmlTestTree(again), xmlTestTree(theirs));
            }
        }
    }
}

TEST(XmlWriterReader, StreamedDocumentsHaveTheBytesAndNodesOfWholeTrees) {
    for (const char* text : kXmlTestDocuments) {
        SCOPED_TRACE(text);
        const std::string bytes(text);
        wxXmlDocument tree;
        wxString error;
        ASSERT_TRUE(wxutil::loadXmlDocument(tree, bytes.data(), bytes.size(), error)) << error;
        // The stream writer declares its encoding as "UTF-8" whatever the source spelled.
        tree.SetFileEncoding("UTF-8");
        for (const int indent : {wxXML_NO_INDENTATION, 0, 2}) {
            SCOPED_TRACE(indent);
            EXPECT_EQ(streamedBytes(tree, indent), ourSavedBytes(tree, indent));
        }
        CXmlTestChildDump reader;
        ASSERT_TRUE(wxutil::readXmlRootChildren(bytes.data(), bytes.size(), reader, error))
            << error;
        std::string expected;
        // Depth 0 for the root puts its children at depth 1, where CXmlTestChildDump puts them.
        dumpXmlTestTree(tree.GetRoot(), 0, expected);
        EXPECT_EQ(reader.dump, expected);
    }
}

TEST(XmlWriterReader, StreamedReadingStopsAtDamageAndAtTheReadersException) {
    CXmlTestChildDump reader;
    // The end tag of r arrives while c is still open. By then a and b are complete and have been
    // handed over, but c has not, so a reader is left with partial results when the call returns
    // false.
    const std::string damaged = "<r><a x=\"1\"/><b>two</b><c></r>";
    wxString error;
    EXPECT_FALSE(wxutil::readXmlRootChildren(damaged.data(), damaged.size(), reader, error));
    EXPECT_NE(error.Find("mismatched tag"), wxNOT_FOUND) << error;
    EXPECT_EQ(reader.dump, "1 [r] []\n 1 [a] [] x=[1]\n 1 [b] []\n  3 [text] [two]\n");

    class CThrowingReader : public wxutil::IXmlRootChildReader {
    public:
        void readRoot(const wxXmlNode&) override {}
        void readRootChild(wxXmlNode&) override {
            // Counted before the throw, so the final count of 1 shows that b was not handed over
            // after a was refused.
            ++children;
            throw std::runtime_error("reader refused");
        }
        int children = 0;
    } throwing;
    const std::string fine = "<r><a/><b/></r>";
    EXPECT_THROW(wxutil::readXmlRootChildren(fine.data(), fine.size(), throwing, error),
                 std::runtime_error);
    EXPECT_EQ(throwing.children, 1);
}

TEST(XmlWriterReader, WritesBuiltTreesAsWxDoes) {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    document.SetRoot(root);
    // Set in memory, the tab, line feed and carriage return pass through no parser that could
    // normalise them, so the writer alone decides how they are escaped.
    root->AddAttribute("name", "a\tb\nc\rd\"e<f>g&h 'i' ü");
    auto* child = new wxXmlNode(root, wxXML_ELEMENT_NODE, "text");
    new wxXmlNode(child, wxXML_TEXT_NODE, "text", "\n lead\ttab\r\"q\" <&> \xF0\x9F\x98\x80");
    new wxXmlNode(root, wxXML_CDATA_SECTION_NODE, "cdata", "raw <&> ü");
    new wxXmlNode(root, wxXML_ELEMENT_NODE, "empty");
    for (const int indent : {wxXML_NO_INDENTATION, 0, 3}) {
        EXPECT_EQ(ourSavedBytes(document, indent), wxSavedBytes(document, indent));
    }
    std::string direct;
    EXPECT_TRUE(wxutil::writeXmlDocumentTo(document, direct));
    EXPECT_EQ(direct, wxSavedBytes(document, wxXML_NO_INDENTATION));
}

TEST(XmlWriterReader, RefusesDamagedAndUnsupportedInputWithTheCause) {
    // Each cause is a fragment the error must contain, not its full wording. The entity "big" is
    // refused by name although it is declared, and the byte FF, which UTF-8 never uses, sits after
    // a line break so that the reported line must be 2.
    const struct {
        const char* text;
        const char* cause;
    } cases[] = {
        {"", "line"},
        {"<r><a></r>", "mismatched tag"},
        {"<r><a>", "line 1"},
        {"<r>&undefined;</r>", "undefined entity"},
        {"<!DOCTYPE r [<!ENTITY big \"xxxxxxxx\">]><r>&big;</r>", "entity \"big\""},
        {"<r><?pi inside?></r>", "processing instruction"},
        {"<r a=\"1\" a=\"2\"/>", "duplicate attribute"},
        {"<r>\n\xFF</r>", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxXmlDocument document;
        // A root set beforehand shows that a failed load leaves the document as it was.
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "kept"));
        wxString error;
        EXPECT_FALSE(wxutil::loadXmlDocument(document, c.text, std::strlen(c.text), error));
        EXPECT_NE(error.Find(c.cause), wxNOT_FOUND) << error;
        EXPECT_EQ(document.GetRoot()->GetName(), "kept");
    }
}

TEST(XmlWriterReader, ReadsStreamsAndRefusesCodePointsUtf8CannotHold) {
    const std::string text = "<r><a>1</a></r>";
    wxMemoryInputStream input(text.data(), text.size());
    wxXmlDocument document;
    wxString error;
    ASSERT_TRUE(wxutil::loadXmlDocument(document, input, error)) << error;
    EXPECT_EQ(document.GetRoot()->GetChildren()->GetNodeContent(), "1");

    wxXmlDocument bad;
    bad.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "r"));
    // D800 is half of a UTF-16 surrogate pair and has no UTF-8 form on its own, so saving has to
    // fail instead of writing malformed bytes.
    bad.GetRoot()->AddAttribute("a", wxString(wxUniChar(0xD800)));
    wxMemoryOutputStream out;
    EXPECT_FALSE(wxutil::saveXmlDocument(bad, out));
}
