#include "graphics/GraphicDimension.h"

#include <wx/gdicmn.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicDimension::CGraphicDimension() : m_pen(*wxBLACK_PEN) {
    removeFlags(kFlagDefault | kFlagSelectable);
}

void CGraphicDimension::setPoints(const CRealPoint& start, const CRealPoint& end) {
    setCenter({(start.x + end.x) / 2.0, (start.y + end.y) / 2.0});
    setSizeRaw({end.x - start.x + 1.0, end.y - start.y + 1.0});
    m_start = start;
    m_end = end;
    notifyChanged();
}

void CGraphicDimension::transform(const CMatrix4x4& matrix) {
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, matrix, m_start);
    transformPoint(end, matrix, m_end);
    setPoints(start, end);
}

vanto::P<CGraphicElement> CGraphicDimension::clone() const {
    vanto::P<CGraphicDimension> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicDimension::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // The points and the pen come along, so that a copy measures what its source measured.
    if (const auto* other = vanto::interfaceCast<CGraphicDimension>(object);
        other && other != this) {
        m_pen = other->m_pen;
        m_start = other->m_start;
        m_end = other->m_end;
    }
}

int CGraphicDimension::getType() const {
    return kGraphicTypeDimension;
}

void CGraphicDimension::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writePen(node, m_pen);
    simplexml::writePoint(node, wxS("start"), m_start);
    simplexml::writePoint(node, wxS("end"), m_end);
}

void CGraphicDimension::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readPen(node, m_pen);
    simplexml::readPoint(node, wxS("start"), m_start);
    simplexml::readPoint(node, wxS("end"), m_end);
}

}  // namespace graphics
