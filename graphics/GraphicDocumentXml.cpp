// The XML of a graphic container: its boxes, one node per element named by the element's
// type and the extension data.
#include <functional>
#include <utility>

#include <wx/stream.h>
#include <wx/xml/xml.h>

#include "graphics/GraphicDocument.h"
#include "graphics/GraphicTypes.h"
#include "graphics/ResourceStore.h"
#include "graphics/XDatas.h"
#include "graphics/XmlGeometry.h"
#include "vanto/core/Cast.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlChildAppender.h"
#include "wxutil/XmlReader.h"
#include "wxutil/XmlWriter.h"

namespace graphics {
namespace {

const wxString kTableContentName = wxS("table-content");
const wxString kContentBoxName = wxS("content-box");
const wxString kXDataName = wxS("xdata");

}  // namespace

// Shared by writeXml() and saveXml(), so a node tree and a streamed file start alike. The content
// box is written only when one is set; readXmlChild() raises m_hasContentBox again on finding it.
// The version and the bounding box are not read back here.
void CGraphicContainer::writeXmlHead(wxXmlNode* node) {
    wxutil::setXmlIntAttribute(node, wxS("version"), 1);
    writeXmlRealRect(node, wxS("bounding-box"), getBoundingBox());
    if (m_hasContentBox) {
        writeXmlRealRect(node, wxS("content-box"), m_contentBox);
    }
}

void CGraphicContainer::writeXmlElement(wxXmlNode* child, CGraphicElement& element,
                                        IResourceOutputStore& store) {
    // The store gets the custom type name if there is one, otherwise the node's name, which both
    // callers have set from the element's type number.
    const wxString custom = element.getCustomTypeName();
    store.writeReusable(child, custom.empty() ? child->GetName() : custom, &element);
}

// Builds the whole tree below node in memory: head, elements, then extension data, the same order
// as saveXml(). A null node writes nothing.
void CGraphicContainer::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    if (node == nullptr) {
        return;
    }
    writeXmlHead(node);
    // Appended after the last child kept at hand: finding the end of a long list for every
    // element would take time growing with the square of the count.
    wxutil::CXmlChildAppender children(node);
    // Nodes follow the order of m_elements, and reading adds elements in node order, so the
    // sequence survives a round trip.
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        writeXmlElement(children.append(GraphicTypeToXml(element->getType())), *element, store);
    }
    // Empty extension data leaves no node at all.
    if (m_xdatas && !m_xdatas->isEmpty()) {
        m_xdatas->writeXml(children.append(kXDataName), store);
    }
}

bool CGraphicContainer::saveXml(wxOutputStream& stream, const wxString& rootName,
                                IResourceOutputStore& store) {
    wxutil::CXmlStreamWriter writer(stream);
    {
        // This root carries the head alone; the elements go through writer.write() one by one
        // instead of becoming its children.
        wxXmlNode root(wxXML_ELEMENT_NODE, rootName);
        writeXmlHead(&root);
        writer.open(root);
    }
    // Each element's node is built, written and dropped before the next.
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        wxXmlNode child(wxXML_ELEMENT_NODE, GraphicTypeToXml(element->getType()));
        writeXmlElement(&child, *element, store);
        writer.write(child);
    }
    if (m_xdatas && !m_xdatas->isEmpty()) {
        wxXmlNode xdata(wxXML_ELEMENT_NODE, kXDataName);
        m_xdatas->writeXml(&xdata, store);
        writer.write(xdata);
    }
    writer.close();
    // The caller learns whether the saving worked from finish() alone, since no result is checked
    // on the way.
    return writer.finish();
}

void CGraphicContainer::beginXmlRead() {
    removeAll();
    m_hasContentBox = false;
}

// One step of both readXml() and loadXml(). The caller keeps one progress object for the whole
// read, because it remembers between calls which single nodes were already taken: a second
// content-box child no longer changes m_contentBox.
void CGraphicContainer::readXmlChild(wxXmlNode& child, IResourceInputStore& store,
                                     SXmlReadProgress& progress) {
    const wxString name = child.GetName();
    // The first content box and extension data of any node kind, as the tree's readers find
    // them (names of another length never match ignoring case).
    if (!progress.contentBox && name.length() == kContentBoxName.length() &&
        name.IsSameAs(kContentBoxName, false)) {
        progress.contentBox = true;
        m_hasContentBox = true;
        readXmlRealRectOf(child, m_contentBox);
    }
    if (!progress.xdata && name.length() == kXDataName.length() &&
        name.IsSameAs(kXDataName, false)) {
        progress.xdata = true;
        // A new object is filled, so entries held before do not mix with those of the node.
        m_xdatas = CXDatas::create();
        m_xdatas->readXml(&child, store);
    }
    // Only element nodes can become graphic elements; text and comment nodes end here.
    if (child.GetType() != wxXML_ELEMENT_NODE) {
        return;
    }
    // An empty typeName means a built-in kind, created by the number behind the node's name;
    // otherwise the element is created by typeName. The type-name attribute comes first, and the
    // store is asked only when the attribute cannot be read.
    wxString typeName;
    if (name == kTableContentName) {
        typeName = kTableContentName;
    } else if (isGraphicTypeName(name)) {
        if (!wxutil::readXmlStringAttribute(&child, wxS("type-name"), typeName)) {
            typeName = store.getResourceType(&child);
        }
    } else {
        // A node of an unknown name is skipped and the read goes on with the next child.
        return;
    }
    const vanto::P<CGraphicElement> fresh =
        typeName.empty() ? createGraphicElementByType(GraphicTypeFromXml(name))
                         : createGraphicElement(typeName);
    // Mirrors writeXmlElement(): without a type from the store, the node's name serves as the
    // resource type.
    wxString resourceType = store.getResourceType(&child);
    if (resourceType.empty()) {
        resourceType = name;
    }
    // The container receives what the store returns, not fresh itself, which leaves the store free
    // to answer with another object.
    const vanto::P<IReusableResource> read = store.readReusable(&child, resourceType, fresh.get());
    addElement(vanto::P<CGraphicElement>(vanto::strictCast<CGraphicElement>(read.get())));
}

void CGraphicContainer::readXml(wxXmlNode* node, IResourceInputStore& store) {
    if (node == nullptr) {
        return;
    }
    // Opened before the clearing and closed after the last child, so that emptying and refilling
    // count as one update.
    const CGraphicUpdateBracket update(*this);
    beginXmlRead();
    SXmlReadProgress progress;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        readXmlChild(*child, store, progress);
    }
}

namespace {

// Reads a file's root children into the container as they come.
class CGraphicContainerXmlReader : public wxutil::IXmlRootChildReader {
public:
    explicit CGraphicContainerXmlReader(std::function<void(wxXmlNode&)> readChild)
        : m_readChild(std::move(readChild)) {}
    // The root's own attributes are not looked at; everything that is read comes from its
    // children.
    void readRoot(const wxXmlNode& /*root*/) override {}
    void readRootChild(wxXmlNode& child) override { m_readChild(child); }

private:
    std::function<void(wxXmlNode&)> m_readChild;
};

}  // namespace

// The old contents are removed before the stream is read, so after a failure they are gone and the
// container may hold the children read up to that point.
bool CGraphicContainer::loadXml(wxInputStream& stream, IResourceInputStore& store,
                                wxString& error) {
    const CGraphicUpdateBracket update(*this);
    beginXmlRead();
    SXmlReadProgress progress;
    // The callback refers to store and progress by reference; both outlive the reader, which is
    // used only within this call.
    CGraphicContainerXmlReader reader(
        [&](wxXmlNode& child) { readXmlChild(child, store, progress); });
    return wxutil::readXmlRootChildren(stream, reader, error);
}

}  // namespace graphics
