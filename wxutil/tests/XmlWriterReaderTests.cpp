#include <gtest/gtest.h>

#include <cstring>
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
            if (indent == wxXML_NO_INDENTATION) {
                EXPECT_EQ(xmlTestTree(again), xmlTestTree(theirs));
            }
        }
    }
}

TEST(XmlWriterReader, WritesBuiltTreesAsWxDoes) {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    document.SetRoot(root);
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
    bad.GetRoot()->AddAttribute("a", wxString(wxUniChar(0xD800)));
    wxMemoryOutputStream out;
    EXPECT_FALSE(wxutil::saveXmlDocument(bad, out));
}
