// The XML of a graphic container: its boxes, one node per element named by the element's
// type and the extension data.
#include <wx/xml/xml.h>

#include "graphics/GraphicDocument.h"
#include "graphics/GraphicTypes.h"
#include "graphics/ResourceStore.h"
#include "graphics/XDatas.h"
#include "graphics/XmlGeometry.h"
#include "vanto/core/Cast.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlChildAppender.h"

namespace graphics {
namespace {

const wxString kTableContentName = wxS("table-content");

}  // namespace

void CGraphicContainer::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    if (node == nullptr) {
        return;
    }
    wxutil::setXmlIntAttribute(node, wxS("version"), 1);
    writeXmlRealRect(node, wxS("bounding-box"), getBoundingBox());
    if (m_hasContentBox) {
        writeXmlRealRect(node, wxS("content-box"), m_contentBox);
    }
    // Appended after the last child kept at hand: finding the end of a long list for every
    // element would take time growing with the square of the count.
    wxutil::CXmlChildAppender children(node);
    for (const vanto::P<CGraphicElement>& element : m_elements) {
        const wxString typeName = GraphicTypeToXml(element->getType());
        wxXmlNode* child = children.append(typeName);
        const wxString custom = element->getCustomTypeName();
        store.writeReusable(child, custom.empty() ? typeName : custom, element.get());
    }
    if (m_xdatas && !m_xdatas->isEmpty()) {
        m_xdatas->writeXml(children.append(wxS("xdata")), store);
    }
}

void CGraphicContainer::readXml(wxXmlNode* node, IResourceInputStore& store) {
    if (node == nullptr) {
        return;
    }
    const CGraphicUpdateBracket update(*this);
    removeAll();
    m_hasContentBox = readXmlRealRect(node, wxS("content-box"), m_contentBox);
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        const wxString name = child->GetName();
        wxString typeName;
        if (name == kTableContentName) {
            typeName = kTableContentName;
        } else if (isGraphicTypeName(name)) {
            if (!wxutil::readXmlStringAttribute(child, wxS("type-name"), typeName)) {
                typeName = store.getResourceType(child);
            }
        } else {
            continue;
        }
        const vanto::P<CGraphicElement> fresh =
            typeName.empty() ? createGraphicElementByType(GraphicTypeFromXml(name))
                             : createGraphicElement(typeName);
        wxString resourceType = store.getResourceType(child);
        if (resourceType.empty()) {
            resourceType = name;
        }
        const vanto::P<IReusableResource> read =
            store.readReusable(child, resourceType, fresh.get());
        addElement(vanto::P<CGraphicElement>(vanto::strictCast<CGraphicElement>(read.get())));
    }
    if (wxXmlNode* xdata = wxutil::findXmlChildNoCase(node, wxS("xdata"))) {
        m_xdatas = CXDatas::create();
        m_xdatas->readXml(xdata, store);
    }
}

}  // namespace graphics
