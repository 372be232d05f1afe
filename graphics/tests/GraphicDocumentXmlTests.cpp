// The document's XML: what is written for boxes, elements and extension data, reading it back
// (names ignoring case, other children skipped, custom type names), elements shared by two
// documents through one store, byte-identical rewrites, outside checks of the file, and what
// damaged input gives.
#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "graphics/Base64Resources.h"
#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/GraphicTypes.h"
#include "graphics/ZipCatalogue.h"
#include "graphics/ZipResources.h"
#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/WXError.h"
#include "wxutil/XmlWriter.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

// The document written into a "project" node through the store.
std::unique_ptr<wxXmlNode> writtenDocument(CGraphicContainer& document,
                                           IResourceOutputStore& store) {
    // The document only fills the node it is given; the name of the node is the caller's choice.
    // The store is passed in because it remembers what was written: an element it has met before
    // becomes a bare reference, so its lifetime decides how far elements are shared.
    auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "project");
    document.writeXml(root.get(), store);
    return root;
}

std::string xmlText(wxXmlNode* root) {
    wxXmlDocument xml;
    // The XML document deletes its root, so it gets a copy and the caller's tree stays usable.
    xml.SetRoot(new wxXmlNode(*root));
    wxStringOutputStream out;
    xml.Save(out, wxXML_NO_INDENTATION);
    return out.GetString().utf8_string();
}

std::unique_ptr<wxXmlDocument> parsedXml(const wxString& text) {
    auto xml = std::make_unique<wxXmlDocument>();
    wxStringInputStream input(text);
    // Malformed text gives null, which the tests with cut files rely on.
    if (!xml->Load(input)) {
        return nullptr;
    }
    return xml;
}

// Reads through a new store on each call, so documents made by separate calls share no elements.
// The text must be well-formed, as its root is used at once; errors thrown by readXml pass through
// to the caller.
vanto::P<CGraphicDocument> documentFrom(const wxString& text) {
    const auto xml = parsedXml(text);
    EXPECT_TRUE(xml);
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const auto store = vanto::newObject<CBase64Resources>();
    document->readXml(xml->GetRoot(), *store);
    return document;
}

std::vector<wxString> childNames(const wxXmlNode* node) {
    std::vector<wxString> names;
    // Lists the direct children in file order and whatever their node type, so a stray node shows
    // up in the comparison as well.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        names.push_back(child->GetName());
    }
    return names;
}

// The ids of "unique" numbered by their first appearance, so that two writes of documents
// whose elements were made apart compare byte for byte.
std::string withNumberedIds(const std::string& text) {
    static const std::regex unique("unique=\"([0-9]+)\"");
    std::map<std::string, int> numbers;
    std::string out;
    auto begin = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), unique), end; it != end; ++it) {
        // The size is taken before the insertion, so a new id gets the next number from 0 and a
        // known id keeps its old one: 77, 12, 77 become #0, #1, #0. Repeated ids stay
        // recognisable, so two texts match only if they also share elements in the same places.
        const auto [entry, added] = numbers.emplace((*it)[1].str(), int(numbers.size()));
        // Copies the text between the previous match and this one untouched; the rest after the
        // last match follows behind the loop.
        out.append(begin, (*it)[0].first);
        out += "unique=\"#" + std::to_string(entry->second) + "\"";
        begin = (*it)[0].second;
    }
    out.append(begin, text.cend());
    return out;
}

// A document of every kind of this library with tags, groups and extension data.
vanto::P<CGraphicDocument> sampleDocument() {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    // The line runs backwards, from (10, 10) to (0, 0), so its size is negative and a reader that
    // loses the direction is found out.
    const vanto::P<CGraphicLine> line = vanto::newObject<CGraphicLine>(
        CRealPoint(10, 10), CRealPoint(0, 0), wxPen(wxColour(10, 20, 30), 3, wxPENSTYLE_DOT), 0.5);
    line->addTag("guide");
    line->addGroup(2);
    document->addElement(line);
    document->addElement(vanto::newObject<CGraphicCircle>(
        CRealPoint(5, 5), 8.0, wxPen(*wxBLUE, 2),
        wxBrush(wxColour(1, 2, 3), wxBRUSHSTYLE_CROSS_HATCH), 0.25));
    const vanto::P<CGraphicRectangle> box = vanto::newObject<CGraphicRectangle>(
        CRealRect(-4, -4, 2.5, 1.25), wxPen(*wxGREEN, 1), wxBrush(*wxWHITE));
    // The name holds the characters that XML has to escape in an attribute.
    box->setName("Frame <one> & \"two\"");
    box->setRotation(30);
    box->setContentId("cover.title");
    document->addElement(box);
    document->addElement(vanto::newObject<CGraphicPoint>(CRealPoint(1, 2)));
    const vanto::P<CGraphicDimension> dimension = CGraphicDimension::create();
    dimension->setPoints({0, 0}, {10, 0});
    dimension->setPen(wxPen(*wxRED, 2));
    document->addElement(dimension);
    // Differs from the elements' bounding box, so the two cannot be mixed up unnoticed.
    document->setContentBox(0, 0, 20, 20);
    document->getXDatas()->setInt("pages", 2);
    return document;
}

TEST(GraphicDocumentXml, AnEmptyDocumentWritesItsVersionAndAZeroBoundingBoxOnly) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const auto store = vanto::newObject<CBase64Resources>();
    const auto root = writtenDocument(*document, *store);
    EXPECT_EQ(root->GetAttribute("version"), "1");
    // No content box was set and the extension data is empty, so neither gets a node.
    EXPECT_EQ(childNames(root.get()), std::vector<wxString>{"bounding-box"});
    for (const char* name : {"x", "y", "width", "height"}) {
        EXPECT_EQ(root->GetChildren()->GetAttribute(name), "0") << name;
    }
    const vanto::P<CGraphicDocument> back = CGraphicDocument::create();
    back->readXml(root.get(), *store);
    EXPECT_TRUE(back->isEmpty());
    // The bounding box in the file must not come back as a content box.
    EXPECT_FALSE(back->hasContentBox());
}

TEST(GraphicDocumentXml, ElementsAreNamedByTheirTypeAndCarryUniqueAndType) {
    const vanto::P<CGraphicDocument> document = sampleDocument();
    const auto store = vanto::newObject<CBase64Resources>();
    const auto root = writtenDocument(*document, *store);
    EXPECT_EQ(childNames(root.get()),
              (std::vector<wxString>{"bounding-box", "content-box", "line", "circle", "rectangle",
                                     "point", "dimension", "xdata"}));
    // Steps over the bounding box and the content box to the first element.
    const wxXmlNode* line = root->GetChildren()->GetNext()->GetNext();
    EXPECT_EQ(line->GetAttribute("type"), "line");
    // The cast makes the id fit the format on platforms where a 64-bit integer is another type
    // than unsigned long long.
    EXPECT_EQ(wxString::Format(
                  "%llu", static_cast<unsigned long long>(document->getElement(0)->getUniqueId())),
              line->GetAttribute("unique"));
    EXPECT_EQ(line->GetAttribute("pen-width-mm"), "0.5");
}

TEST(GraphicDocumentXml, KindsKeepTheirPointsPensBrushesAndWidthsThroughXml) {
    const vanto::P<CGraphicDocument> document = sampleDocument();
    const auto store = vanto::newObject<CBase64Resources>();
    const auto root = writtenDocument(*document, *store);
    const vanto::P<CGraphicDocument> back = CGraphicDocument::create();
    back->readXml(root.get(), *store);
    // Stops the test here on a wrong count, since the indices below would otherwise reach past the
    // end.
    ASSERT_EQ(back->getCount(), 5);

    const auto* line = dynamic_cast<CGraphicLine*>(back->getElement(0).get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getCenter().x, 5);
    // The size is end minus start, 0 - 10, and keeps its sign; that is how the start comes back as
    // 10 and not as 0.
    EXPECT_EQ(line->getSize().x, -10);
    EXPECT_EQ(line->getStart().x, 10);
    EXPECT_EQ(line->getEnd().y, 0);
    EXPECT_EQ(line->getPen().GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(line->getPen().GetWidth(), 3);
    EXPECT_EQ(line->getPen().GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(line->getPenWidthMm(), 0.5);
    EXPECT_EQ(line->getGroups(), std::vector<int>{2});

    const auto* circle = dynamic_cast<CGraphicCircle*>(back->getElement(1).get());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->getPen().GetColour(), *wxBLUE);
    EXPECT_EQ(circle->getBrush().GetStyle(), wxBRUSHSTYLE_CROSS_HATCH);
    EXPECT_EQ(circle->getBrush().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(circle->getPenWidthMm(), 0.25);

    const auto* box = dynamic_cast<CGraphicRectangle*>(back->getElement(2).get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getName(), "Frame <one> & \"two\"");
    EXPECT_EQ(box->getRotation(), 30);
    EXPECT_EQ(box->getBrush().GetColour(), *wxWHITE);

    const auto* dimension = dynamic_cast<CGraphicDimension*>(back->getElement(4).get());
    ASSERT_TRUE(dimension);
    EXPECT_EQ(dimension->getEnd().x, 10);
    // The size is 11 although the points lie 10 apart, so the points cannot simply be read off the
    // size and have to survive on their own.
    EXPECT_EQ(dimension->getSize().x, 11);
    EXPECT_EQ(dimension->getPen().GetColour(), *wxRED);
    EXPECT_TRUE(back->getContentBox().equals(CRealRect(0, 0, 20, 20)));
    EXPECT_EQ(back->getXDatas()->getInt("pages"), 2);
}

TEST(GraphicDocumentXml, CopiesKeepTheDimensionsPoints) {
    const vanto::P<CGraphicDimension> dimension = CGraphicDimension::create();
    dimension->setPoints({2, 3}, {12, 3});
    // The copy is returned as the base type; the cast below shows that it is still a dimension.
    const vanto::P<CGraphicElement> copy = dimension->clone();
    const auto* copied = dynamic_cast<CGraphicDimension*>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->getStart().x, 2);
    EXPECT_EQ(copied->getEnd().x, 12);
    EXPECT_EQ(copied->getCenter().x, 7);
}

TEST(GraphicDocumentXml, OlderFilesWithoutPensReadWithTheDefaults) {
    // The line has a centre and a size but no end points, and no element has a pen or a brush.
    // Each missing part has to read as its default instead of failing.
    const vanto::P<CGraphicDocument> document = documentFrom(
        "<project version='1'><line unique='5' type='line'><center x='1' y='1'/>"
        "<size width='2' height='2'/></line><circle unique='6' type='circle'/>"
        "<dimension unique='7' type='dimension'/></project>");
    ASSERT_EQ(document->getCount(), 3);
    const auto* line = dynamic_cast<CGraphicLine*>(document->getElement(0).get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getPen().GetColour(), *wxBLACK);
    EXPECT_EQ(line->getPenWidthMm(), 0.0);
    EXPECT_EQ(line->getCenter().x, 1);
    const auto* circle = dynamic_cast<CGraphicCircle*>(document->getElement(1).get());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->getBrush().GetColour(), *wxBLACK);
}

TEST(GraphicDocumentXml, WritingWhatWasReadGivesTheSameBytes) {
    const vanto::P<CGraphicDocument> document = sampleDocument();
    const auto firstStore = vanto::newObject<CBase64Resources>();
    const auto first = writtenDocument(*document, *firstStore);
    const vanto::P<CGraphicDocument> back = CGraphicDocument::create();
    back->readXml(first.get(), *firstStore);
    // A store of its own for each write, so that the elements are written in full and not as
    // references to something the store has already met.
    const auto secondStore = vanto::newObject<CBase64Resources>();
    const auto second = writtenDocument(*back, *secondStore);
    EXPECT_EQ(withNumberedIds(xmlText(first.get())), withNumberedIds(xmlText(second.get())));
}

// The document as a whole file: written one element at a time, or as one tree saved by the
// suite's writer.
std::string streamedFile(CGraphicContainer& document) {
    wxMemoryOutputStream out;
    const auto store = vanto::newObject<CBase64Resources>();
    EXPECT_TRUE(document.saveXml(out, "project", *store));
    // The buffer belongs to the stream and has no terminating zero, so the text is copied by its
    // length before the stream goes away.
    const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
    return {start, std::size_t(out.GetLength())};
}

std::string treeFile(CGraphicContainer& document) {
    const auto store = vanto::newObject<CBase64Resources>();
    wxXmlDocument xml;
    // Ownership of the tree passes to the XML document, which deletes it; hence the release.
    xml.SetRoot(writtenDocument(document, *store).release());
    wxMemoryOutputStream out;
    // Saved by the same writer functions as the suite's other files instead of
    // wxXmlDocument::Save, because the result is compared byte for byte with the streamed form.
    EXPECT_TRUE(wxutil::saveXmlDocument(xml, out));
    const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
    return {start, std::size_t(out.GetLength())};
}

// The file read one element at a time into a new document.
vanto::P<CGraphicDocument> streamedDocument(const std::string& file, bool expectOk = true) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const auto store = vanto::newObject<CBase64Resources>();
    // The stream reads the caller's bytes in place, so they have to live until loadXml returns, as
    // the parameter does.
    wxMemoryInputStream input(file.data(), file.size());
    wxString error;
    EXPECT_EQ(document->loadXml(input, *store, error), expectOk) << error;
    return document;
}

TEST(GraphicDocumentXml, FilesWrittenAndReadOneElementAtATimeMatchTheTreeForm) {
    const vanto::P<CGraphicDocument> document = sampleDocument();
    // Enough elements that the file leaves the writer in several blocks.
    for (int i = 0; i < 4000; ++i) {
        const vanto::P<CGraphicRectangle> box = CGraphicRectangle::create(CRealRect(i, 0, 1, 1));
        box->addTag(wxString::Format("row%d", i % 7));
        document->addElement(box);
    }
    const std::string file = streamedFile(*document);
    // More than 1 MiB, which takes about 262 bytes for each of the 4000 boxes. Should elements
    // ever be written shorter, the loop needs a higher count to pass this.
    EXPECT_GT(file.size(), std::size_t(1) << 20);
    // Both writes see the same objects, so even the ids must agree and are compared as they are;
    // only documents that were read back need the numbering.
    EXPECT_EQ(file, treeFile(*document));
    // Write, read, write gives the same bytes.
    const vanto::P<CGraphicDocument> back = streamedDocument(file);
    EXPECT_EQ(back->getCount(), document->getCount());
    EXPECT_EQ(withNumberedIds(streamedFile(*back)), withNumberedIds(file));
    EXPECT_EQ(back->getUpdateCount(), 0);
}

TEST(GraphicDocumentXml, ReadingOneElementAtATimeFindsWhatTheTreeReaderFinds) {
    // Each text holds something that reading in one pass could treat differently from searching a
    // finished tree: names in mixed case, a second content box or extension data node, text and
    // comments between elements, unknown children and a root that closes itself. The tree reader's
    // result is the measure, so nothing is expected here beyond agreement.
    const char* const files[] = {
        "<project><LINE unique='1'/><notes/><Content-Box x='1' y='2' width='3' height='4'/>"
        "<content-box x='9' y='9' width='9' height='9'/><point unique='4' type='circle' "
        "type-name='point'/><Table-Content unique='3'/></project>",
        "<project>text<XData><int name='a' value='1'/></XData><xdata><int name='b' value='2'/>"
        "</xdata><!-- note --><rectangle unique='2' type='rectangle'/></project>",
        "<project/>",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        const vanto::P<CGraphicDocument> tree = documentFrom(wxString::FromUTF8(text));
        const vanto::P<CGraphicDocument> streamed = streamedDocument(text);
        EXPECT_EQ(streamed->hasContentBox(), tree->hasContentBox());
        EXPECT_EQ(withNumberedIds(treeFile(*streamed)), withNumberedIds(treeFile(*tree)));
    }
}

TEST(GraphicDocumentXml, ReadingOneElementAtATimeStopsAtDamageAndUnknownTypes) {
    const std::string full = streamedFile(*sampleDocument());
    // The input ends 20 bytes past this position, inside the start tag of the rectangle. The line
    // and the circle are complete by then, which gives the two elements expected below.
    const std::size_t cut = full.find("<rectangle");
    ASSERT_NE(cut, std::string::npos);
    const vanto::P<CGraphicDocument> damaged = CGraphicDocument::create();
    const auto store = vanto::newObject<CBase64Resources>();
    wxMemoryInputStream input(full.data(), cut + 20);
    wxString error;
    // Malformed XML is reported by the return value and the error text, whereas an unknown type
    // further down throws. Callers have to be ready for both.
    EXPECT_FALSE(damaged->loadXml(input, *store, error));
    EXPECT_NE(error.Find("XML parsing error"), wxNOT_FOUND) << error;
    // The line and the circle before the damage.
    EXPECT_EQ(damaged->getCount(), 2);
    // The bracket opened for loading must be closed on failure too, or the document would not draw
    // again.
    EXPECT_EQ(damaged->getUpdateCount(), 0);

    const std::string unknown =
        "<project><line unique='1'/><point unique='2' type='no-such-kind'/><line/></project>";
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    wxMemoryInputStream unknownInput(unknown.data(), unknown.size());
    try {
        document->loadXml(unknownInput, *store, error);
        ADD_FAILURE() << "no error";
    } catch (const wxutil::CWXError& failure) {
        // The message is compared letter for letter, and the tree reader must give the same one,
        // so rewording it affects both tests.
        EXPECT_EQ(failure.getText(), "CSheetItemFormat.NewInstance unknwown type: no-such-kind");
    }
    // The line before the unknown type is kept, and the line after it is never reached.
    EXPECT_EQ(document->getCount(), 1);
    EXPECT_EQ(document->getUpdateCount(), 0);
}

// Two documents that share elements, written into one zip and read back through its catalogue.
struct SSharedZip {
    // The bytes of the archive, which the streams made by catalogue() read in place. This object
    // therefore has to outlive each catalogue it hands out.
    std::vector<std::uint8_t> zip;
    std::unique_ptr<wxXmlNode> one;
    std::unique_ptr<wxXmlNode> two;

    SSharedZip(CGraphicDocument& a, CGraphicDocument& b) {
        wxMemoryOutputStream memory;
        {
            // The inner block ends the archive before the bytes are copied: its destructor writes
            // the zip's directory, without which the entries could not be listed.
            wxZipOutputStream archive(memory);
            const auto store = vanto::newObject<CZipResources>(archive);
            // The order matters: the first document meets the shared elements first, so in the
            // second one they are mere references.
            one = writtenDocument(a, *store);
            two = writtenDocument(b, *store);
        }
        const auto* start =
            static_cast<const std::uint8_t*>(memory.GetOutputStreamBuffer()->GetBufferStart());
        zip.assign(start, start + memory.GetLength());
    }
    vanto::P<CZipCatalogue> catalogue() const {
        auto input = std::make_unique<wxMemoryInputStream>(zip.data(), zip.size());
        // The zip stream takes ownership of a stream passed as a pointer, so the smart pointer
        // must release it.
        return vanto::newObject<CZipCatalogue>(std::make_unique<wxZipInputStream>(input.release()));
    }
};

TEST(GraphicDocumentXml, ElementsSharedByTwoDocumentsAreOneObjectAfterReading) {
    const vanto::P<CGraphicDocument> a = CGraphicDocument::create();
    const vanto::P<CGraphicDocument> b = CGraphicDocument::create();
    // Enough elements that ids from the whole range turn up.
    for (int i = 0; i < 200; ++i) {
        const vanto::P<CGraphicRectangle> box = CGraphicRectangle::create(CRealRect(i, 0, 1, 1));
        a->addElement(box);
        b->addElement(box);
    }
    // Belongs to the second document alone and ends up at index 200, behind the 200 shared boxes.
    b->addElement(CGraphicPoint::create());
    const SSharedZip written(*a, *b);
    // Without a content box the first element follows directly after the bounding box.
    const wxXmlNode* reference = written.two->GetChildren()->GetNext();
    EXPECT_EQ(reference->GetName(), "rectangle");
    // A reference carries no content; the reader has to find the element by its id.
    EXPECT_EQ(reference->GetChildren(), nullptr);
    EXPECT_EQ(reference->GetAttribute("type"), "rectangle");

    const vanto::P<CZipCatalogue> catalogue = written.catalogue();
    const vanto::P<CGraphicDocument> readA = CGraphicDocument::create();
    const vanto::P<CGraphicDocument> readB = CGraphicDocument::create();
    readA->readXml(written.one.get(), *catalogue);
    // The same catalogue as for the first document is needed: it gives the object already made for
    // an id, where a new catalogue would know none of them.
    readB->readXml(written.two.get(), *catalogue);
    ASSERT_EQ(readB->getCount(), 201);
    int shared = 0;
    for (int i = 0; i < 200; ++i) {
        shared += readA->getElement(i).get() == readB->getElement(i).get() ? 1 : 0;
    }
    EXPECT_EQ(shared, 200);
    // The box starts at 150 and is 1 wide, so a centre of 150.5 shows that a reference brings the
    // whole element and not just an empty one of its type.
    EXPECT_EQ(readB->getElement(150)->getCenter().x, 150.5);
    EXPECT_NE(readB->getElement(200).get(), readA->getElement(0).get());
}

TEST(GraphicDocumentXml, ReadingMatchesNamesIgnoringCaseAndSkipsOtherChildren) {
    const vanto::P<CGraphicDocument> document = documentFrom(
        "<project><bounding-box x='0' y='0' width='1' height='1'/>"
        "<LINE unique='1'/><notes/><Rectangle unique='2' type='rectangle'/>"
        "<Table-Content unique='3'/><point unique='4' type='circle' type-name='point'/>"
        "</project>");
    // Only the line, the rectangle and the point are elements. The line has no type attribute and
    // is recognised by its name alone.
    ASSERT_EQ(document->getCount(), 3);
    EXPECT_EQ(document->getElement(0)->getType(), kGraphicTypeLine);
    EXPECT_EQ(document->getElement(1)->getType(), kGraphicTypeRectangle);
    // "type-name" wins over "type".
    EXPECT_EQ(document->getElement(2)->getType(), kGraphicTypePoint);
    EXPECT_FALSE(document->hasContentBox());
}

TEST(GraphicDocumentXml, ReadingReplacesTheElementsAndKeepsExtensionDataWithoutXdata) {
    const vanto::P<CGraphicDocument> document = sampleDocument();
    // Holds the element beyond its removal, so that its listeners can still be asked afterwards.
    const vanto::P<CGraphicElement> old = document->getElement(0);
    const auto xml = parsedXml("<project><point unique='9'/></project>");
    const auto store = vanto::newObject<CBase64Resources>();
    document->readXml(xml->GetRoot(), *store);
    EXPECT_EQ(document->getCount(), 1);
    EXPECT_FALSE(old->hasListener(document.get()));
    // The new text has no extension data node, and that leaves the old values in place instead of
    // clearing them.
    EXPECT_EQ(document->getXDatas()->getInt("pages"), 2);
    EXPECT_FALSE(document->isBoundingBoxValid());
}

TEST(GraphicDocumentXml, UnknownTypesAndDamagedInputGiveAClearErrorOrAnEmptyResult) {
    const auto xml = parsedXml(
        "<project><line unique='1'/><point unique='2' type='no-such-kind'/><line/></project>");
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const auto store = vanto::newObject<CBase64Resources>();
    try {
        document->readXml(xml->GetRoot(), *store);
        ADD_FAILURE() << "no error";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(error.getText(), "CSheetItemFormat.NewInstance unknwown type: no-such-kind");
    }
    // Elements read before the error stay in the document; reading is not rolled back.
    EXPECT_EQ(document->getCount(), 1);
    EXPECT_EQ(document->getUpdateCount(), 0);

    // A built-in name without a class of its own needs a custom type name.
    EXPECT_THROW(documentFrom("<project><custom unique='1'/></project>"), wxutil::CWXError);

    const std::string full = xmlText(writtenDocument(*sampleDocument(), *store).get());
    // The last length drops just three bytes, enough to break the closing tag of the root.
    for (const std::size_t cut : {full.size() / 3, full.size() / 2, full.size() - 3}) {
        EXPECT_FALSE(parsedXml(wxString::FromUTF8(full.substr(0, cut)))) << cut;
    }
    // What a caller holds when the file did not parse: no node, an empty document.
    const vanto::P<CGraphicDocument> empty = CGraphicDocument::create();
    // A null node is accepted and counts as a document without content.
    empty->readXml(nullptr, *store);
    EXPECT_TRUE(empty->isEmpty());
    // Elements whose children are missing or malformed read with their defaults.
    const vanto::P<CGraphicDocument> odd = documentFrom(
        "<project><line unique='x'><start/><pen/></line><circle unique='-5'/></project>");
    EXPECT_EQ(odd->getCount(), 2);
}

// The exit status and output of a command.
std::pair<int, std::string> runDocumentCheck(const std::string& command) {
    std::string output;
    // The command goes through the shell, so callers have to quote paths themselves. Error output
    // is folded into the same pipe and thus appears in the failure message.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, output};
    }
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        output += chunk;
    }
    // pclose waits for the command and gives its wait status, not the plain exit code, but 0 still
    // means success. It comes after the reading loop, since it closes the pipe.
    return {::pclose(pipe), output};
}

TEST(GraphicDocumentXml, OutsideToolsReadTheWrittenFile) {
    const vanto::testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "document.xml";
    const auto store = vanto::newObject<CBase64Resources>();
    const vanto::P<CGraphicDocument> document = sampleDocument();
    // Adds the rectangle a second time, so the file holds both the full element and a reference to
    // it.
    document->addElement(document->getElement(2));
    {
        wxXmlDocument xml;
        xml.SetRoot(writtenDocument(*document, *store).release());
        ASSERT_TRUE(xml.Save(file.string()));
    }
    // Needs xmllint on the machine: if it is missing, the shell's own error status fails the test.
    const auto [lint, lintOutput] = runDocumentCheck("xmllint --noout '" + file.string() + "'");
    EXPECT_EQ(lint, 0) << lintOutput;

    // Reads the file with a parser independent of wxWidgets. The children are two boxes, six
    // elements and the extension data, so root[7] is the repeated rectangle: it may have nothing
    // but its id and type, and the six ids hold five different values. Ids must also be positive
    // and fit a signed 64-bit integer.
    const std::string script = R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'project' and root.get('version') == '1', root.attrib
kids = [c.tag for c in root]
assert kids == ['bounding-box', 'content-box', 'line', 'circle', 'rectangle', 'point',
                'dimension', 'rectangle', 'xdata'], kids
ids = [c.get('unique') for c in root if c.tag not in ('bounding-box', 'content-box', 'xdata')]
assert all(0 < int(i) < 2**63 for i in ids), ids
assert ids[2] == ids[5] and len(set(ids)) == 5, ids
for c in root[2:-1]:
    assert c.get('type') == c.tag, c.attrib
line = root[2]
assert line.get('pen-width-mm') == '0.5' and line.find('start').get('x') == '10'
assert [t.tag for t in line.find('tags')] == ['guide']
assert [g.get('nr') for g in line.find('groups')] == ['2']
assert root[3].find('brush') is not None and root[3].find('pen') is not None
rect = root[4]
assert rect.get('name') == 'Frame <one> & "two"' and rect.get('rotation') == '30'
assert rect.get('content-id') == 'cover.title' and rect.get('coloured') == 'true'
assert len(root[7]) == 0 and set(root[7].attrib) == {'unique', 'type'}
assert [x.get('type') for x in root[-1]] == ['int'], list(root[-1])
print('ok')
)PY";
    const auto python =
        vanto::testing::runPythonWith(vanto::testing::systemPython(), script, {file.string()});
    EXPECT_EQ(python.exitCode, 0) << python.output;
    // The script prints this only after its last check, so an early end without an error would
    // show as well.
    EXPECT_EQ(python.output, "ok\n");
}

}  // namespace
}  // namespace graphics
