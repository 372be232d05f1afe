#include "wxutil/XmlAttributes.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "vanto/core/BoxedValues.h"
#include "vanto/core/Exception.h"
#include "wxutil/ValueFormatting.h"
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

wxXmlNode* findXmlChildNoCase(const wxXmlNode* node, const wxString& name) {
    if (node == nullptr) {
        return nullptr;
    }
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetName().IsSameAs(name, false)) {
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

wxXmlNode* appendXmlChild(wxXmlNode* parent, const wxString& name) {
    return appendXmlChild(parent, new wxXmlNode(wxXML_ELEMENT_NODE, name));
}

wxXmlNode* appendXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text) {
    wxXmlNode* element = appendXmlChild(parent, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    return element;
}

wxXmlNode* appendXmlCDataChild(wxXmlNode* parent, const wxString& name) {
    return appendXmlChild(parent, new wxXmlNode(wxXML_CDATA_SECTION_NODE, name));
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
    wxString text;
    if (!node->GetAttribute(name, &text)) {
        return defaultValue;
    }
    return vanto::CDouble::parse(fromWxString(text));
}

void setXmlAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    node->DeleteAttribute(name);
    if (!value.empty()) {
        node->AddAttribute(name, value);
    }
}

void setXmlStringAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    setXmlAttribute(node, name, value);
}

void setXmlBoolAttribute(wxXmlNode* node, const wxString& name, bool value) {
    setXmlAttribute(node, name, value ? "true" : "false");
}

void setXmlIntAttribute(wxXmlNode* node, const wxString& name, int value) {
    setXmlAttribute(node, name, wxString::Format("%d", value));
}

void setXmlInt64Attribute(wxXmlNode* node, const wxString& name, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    setXmlAttribute(node, name, wxString::FromAscii(digits, end - digits));
}

void setXmlDoubleAttribute(wxXmlNode* node, const wxString& name, double value) {
    setXmlAttribute(node, name, formatXmlDouble(value));
}

bool readXmlStringAttribute(const wxXmlNode* node, const wxString& name, wxString& value) {
    return node->GetAttribute(name, &value);
}

bool readXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) {
        return false;
    }
    value = text.IsSameAs(wxS("true"), false);
    return value;
}

bool readXmlIntAttribute(const wxXmlNode* node, const wxString& name, int& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) {
        return false;
    }
    const wxScopedCharBuffer characters = text.utf8_str();
    const char* begin = characters.data();
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    value = static_cast<int>(parsed);
    return errno == 0 && end != begin && *end == '\0' && parsed == static_cast<long>(value);
}

bool readXmlInt64Attribute(const wxXmlNode* node, const wxString& name, std::int64_t& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) {
        return false;
    }
    value = vanto::String::parseInt64(fromWxString(text), 10);
    return true;
}

bool readXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double& value) {
    wxString text;
    if (!node->GetAttribute(name, &text) || text.empty()) {
        return false;
    }
    return parseLocaleDouble(text, value);
}

wxString formatXmlDouble(double value) {
    // to_chars with a precision prints as C's printf("%.6g") does in the C locale.
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) {
        return wxString();
    }
    return wxString::FromAscii(digits, result.ptr - digits);
}

bool parseLocaleDouble(const wxString& text, double& value, double lowerBound, double upperBound) {
    wxString normalised = text;
    const wxString point = localeDecimalPoint();
    if (point != wxS(".")) {
        normalised.Replace(point, wxS("."));
    }
    normalised.Replace(wxS(","), wxS("."));
    double parsed = 0.0;
    try {
        parsed = vanto::CDouble::parse(fromWxString(normalised));
    } catch (const vanto::CParseError&) {
        value = 0.0;
        return false;
    }
    if (lowerBound > -1 && parsed < lowerBound) {
        parsed = lowerBound;
    }
    if (upperBound > -1 && parsed > upperBound) {
        parsed = upperBound;
    }
    value = parsed;
    return true;
}

}  // namespace wxutil
