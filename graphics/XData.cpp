/*
 * Implements three kinds of value that store themselves in an XML node under "value" and copy
 * themselves through their own factory functions. Loading takes two steps: createXData turns a
 * type name into a default value, and readXml then fills it in. The names compared there must
 * match what getTypeName returns, or saved values would not load again.
 */
#include "graphics/XData.h"

#include <wx/xml/xml.h>

#include "graphics/XmlGeometry.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {

void CIntXData::writeXml(wxXmlNode* node, IResourceOutputStore&) const {
    wxutil::setXmlIntAttribute(node, wxS("value"), m_value);
}

void CIntXData::readXml(const wxXmlNode* node, IResourceInputStore&) {
    wxutil::readXmlIntAttribute(node, wxS("value"), m_value);
}

vanto::P<CXData> CIntXData::clone() const {
    return createIntXData(m_value);
}

void CRectXData::writeXml(wxXmlNode* node, IResourceOutputStore&) const {
    writeXmlRealRect(node, wxS("value"), m_rect);
}

void CRectXData::readXml(const wxXmlNode* node, IResourceInputStore&) {
    readXmlRealRect(node, wxS("value"), m_rect);
}

vanto::P<CXData> CRectXData::clone() const {
    return createRectXData(m_rect);
}

bool CRectXData::isEmpty() const {
    return m_rect.x == 0.0 || m_rect.y == 0.0 || m_rect.width == 0.0 || m_rect.height == 0.0;
}

void CStringXData::writeXml(wxXmlNode* node, IResourceOutputStore&) const {
    // A missing attribute reads back correctly, because createXData starts a string as the empty
    // text and readXml then leaves it unchanged.
    if (!m_text.empty()) {
        wxutil::setXmlStringAttribute(node, wxS("value"), m_text);
    }
}

void CStringXData::readXml(const wxXmlNode* node, IResourceInputStore&) {
    wxutil::readXmlStringAttribute(node, wxS("value"), m_text);
}

vanto::P<CXData> CStringXData::clone() const {
    return createStringXData(m_text);
}

vanto::P<CXData> createIntXData(int value) {
    return vanto::newObject<CIntXData>(value);
}

vanto::P<CXData> createRectXData(const CRealRect& rect) {
    return vanto::newObject<CRectXData>(rect);
}

vanto::P<CXData> createStringXData(const wxString& text) {
    return vanto::newObject<CStringXData>(text);
}

vanto::P<CXData> createStringXDataFromWide(const wchar_t* text) {
    // A null pointer becomes the empty text here, since a wxString must not be built from one.
    return createStringXData(text != nullptr ? wxString(text) : wxString());
}

vanto::P<CXData> createXData(const wxString& typeName) {
    if (typeName == wxS("string")) {
        return createStringXDataFromWide(L"");
    }
    if (typeName == wxS("rect")) {
        return createRectXData(CRealRect());
    }
    if (typeName == wxS("int")) {
        return createIntXData(0);
    }
    // CXDatas::readXml relies on null to skip a child of unknown kind.
    return nullptr;
}

}  // namespace graphics
