#include "wxutil/XmlAttributes.h"

#include <cstdlib>

#include "vanto/core/BoxedValues.h"
#include "wxutil/WxText.h"

namespace wxutil {

wxXmlNode* findXmlChildElement(const wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

void collectXmlChildElements(const wxXmlNode* node, const wxString& name,
                             std::vector<wxXmlNode*>& out) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && (name.empty() || child->GetName() == name)) {
            out.push_back(child);
        }
    }
}

wxXmlNode* appendXmlChild(wxXmlNode* parent, wxXmlNode* child) {
    wxXmlNode* last = parent->GetChildren();
    if (last == nullptr) {
        parent->AddChild(child);
        return child;
    }
    while (last->GetNext() != nullptr) {
        last = last->GetNext();
    }
    parent->InsertChildAfter(child, last);
    return child;
}

wxString getXmlAttribute(const wxXmlNode* node, const wxString& name, const wxString& defaultText) {
    return node->GetAttribute(name, defaultText);
}

bool getXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool defaultValue) {
    return getXmlAttribute(node, name, defaultValue ? "true" : "false").IsSameAs("true", false);
}

int getXmlIntAttribute(const wxXmlNode* node, const wxString& name, int defaultValue) {
    const wxString text = getXmlAttribute(node, name, wxString::Format("%d", defaultValue));
    return std::atoi(text.mb_str());
}

double getXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double defaultValue) {
    wxString defaultText;
    defaultText << defaultValue;
    return vanto::CDouble::parse(fromWxString(getXmlAttribute(node, name, defaultText)));
}

void setXmlAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    node->DeleteAttribute(name);
    if (!value.empty()) {
        node->AddAttribute(name, value);
    }
}

void setXmlBoolAttribute(wxXmlNode* node, const wxString& name, bool value) {
    setXmlAttribute(node, name, value ? "true" : "false");
}

void setXmlIntAttribute(wxXmlNode* node, const wxString& name, int value) {
    setXmlAttribute(node, name, wxString::Format("%d", value));
}

}  // namespace wxutil
