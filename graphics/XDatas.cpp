/*
 * Keeps values in a map sorted by name, where a name may remain with a null pointer; lookups, key
 * lists and saving treat such an entry as absent. The typed setters go through set and the typed
 * getters through get, while readXml stores into the map directly.
 */
#include "graphics/XDatas.h"

#include <wx/xml/xml.h>

#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlChildAppender.h"

namespace graphics {

vanto::P<CXDatas> CXDatas::create() {
    return vanto::newObject<CXDatas>();
}

void CXDatas::writeXml(wxXmlNode* node, IResourceOutputStore& store) const {
    wxutil::CXmlChildAppender children(node);
    for (const auto& [key, value] : m_values) {
        // A cleared name has no object to ask for its type, so it leaves no element.
        if (!value) {
            continue;
        }
        wxXmlNode* child = children.append(key);
        wxutil::setXmlStringAttribute(child, wxS("type"), value->getTypeName());
        value->writeXml(child, store);
    }
}

void CXDatas::readXml(const wxXmlNode* node, IResourceInputStore& store) {
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        // Passes over text nodes, such as the whitespace between elements.
        if (child->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        // A child without a "type" gives an empty name here, so it yields null and is skipped too.
        vanto::P<CXData> value = createXData(child->GetAttribute(wxS("type")));
        if (!value) {
            continue;
        }
        value->readXml(child, store);
        // Storing directly instead of through set keeps values that count as empty. Of two
        // children with the same name the later one wins.
        m_values[child->GetName()] = value;
    }
}

void CXDatas::set(const wxString& key, const vanto::P<CXData>& value) {
    if (!value || value->isEmpty()) {
        // The name stays known without a value, as a lookup leaves it.
        if (const auto found = m_values.find(key); found != m_values.end()) {
            found->second = nullptr;
        }
        return;
    }
    m_values[key] = value;
}

void CXDatas::setInt(const wxString& key, int value) {
    set(key, createIntXData(value));
}

void CXDatas::setRect(const wxString& key, const CRealRect& rect) {
    set(key, createRectXData(rect));
}

void CXDatas::setString(const wxString& key, const wxString& text) {
    set(key, createStringXData(text));
}

vanto::P<CXData> CXDatas::get(const wxString& key) const {
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : nullptr;
}

int CXDatas::getInt(const wxString& key) const {
    // The cast gives null for a missing name and for another kind alike. The temporary pointer
    // ends with this line, but the map's own reference keeps the object alive.
    const auto* value = dynamic_cast<const CIntXData*>(get(key).get());
    return value != nullptr ? value->getValue() : 0;
}

CRealRect CXDatas::getRect(const wxString& key) const {
    const auto* value = dynamic_cast<const CRectXData*>(get(key).get());
    return value != nullptr ? value->getRect() : CRealRect();
}

wxString CXDatas::getString(const wxString& key) const {
    const auto* value = dynamic_cast<const CStringXData*>(get(key).get());
    return value != nullptr ? value->getText() : wxString();
}

bool CXDatas::has(const wxString& key) const {
    return static_cast<bool>(get(key));
}

void CXDatas::remove(const wxString& key) {
    if (const auto found = m_values.find(key); found != m_values.end()) {
        // The entry stays with a null value, just as set leaves it for an empty one.
        found->second = nullptr;
    }
}

bool CXDatas::isEmpty() const {
    // The map's size cannot answer this, since removed names stay in it.
    for (const auto& [key, value] : m_values) {
        if (value) {
            return false;
        }
    }
    return true;
}

wxArrayString CXDatas::getKeys() const {
    wxArrayString keys;
    for (const auto& [key, value] : m_values) {
        if (value) {
            keys.Add(key);
        }
    }
    return keys;
}

void CXDatas::assign(const CXDatas& other) {
    if (&other != this) {
        // Only pointers are copied: a later set on one side leaves the other alone, but readXml on
        // a shared value would show in both.
        m_values = other.m_values;
    }
}

vanto::P<CXDatas> CXDatas::clone() const {
    vanto::P<CXDatas> copy = create();
    for (const auto& [key, value] : m_values) {
        if (value) {
            // Passing through set leaves out values that count as empty, which readXml may have
            // stored, as well as the cleared names skipped above.
            copy->set(key, value->clone());
        }
    }
    return copy;
}

}  // namespace graphics
