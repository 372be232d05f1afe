/*
 * Looks up an exception's user texts, stores its printed XML and builds the "error" element that
 * is printed. An element gets its type, time and namespace when constructed; the code name and
 * messages are added later, before SetXml turns it into text.
 */
#include "kelvad/support/ExceptionBase.h"

#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/support/XmlPrint.h"

std::u16string CExceptionBase::GetValue(const char* operation) const {
    // Checked first because the lookup builds a std::string, which must not be made from null.
    if (operation != nullptr) {
        const auto found = m_values.find(operation);
        if (found != m_values.end() && !found->second.empty()) {
            return found->second;
        }
    }
    const auto fallback = m_values.find(std::string());
    return fallback != m_values.end() ? fallback->second : std::u16string();
}

void CExceptionBase::SetXml(const TiXmlElement& element) {
    m_xml = printXml(element);
}

CErrorXMLElement::CErrorXMLElement(const std::string& type, const std::string& prefix)
    : TiXmlElement("error"), m_prefix(sanitizeXmlName(prefix)) {
    // The prefix goes behind "xmlns:" and before ":errorcode", where a second colon would break
    // the qualified name.
    for (char& c : m_prefix) {
        if (c == ':') {
            c = '_';
        }
    }
    SetAttribute("type", sanitizeXmlText(type, '?').c_str());
    SetAttribute("time", utcTimestampText().c_str());
    SetAttribute(("xmlns:" + m_prefix).c_str(), errorCodeNamespace(m_prefix).c_str());
}

void CErrorXMLElement::SetErrorCode(const std::string& codeName) {
    SetAttribute((m_prefix + ":errorcode").c_str(), sanitizeXmlText(codeName, '?').c_str());
}

void CErrorXMLElement::AddMessage(const std::string& text) {
    TiXmlElement message("message");
    message.SetAttribute("lang", "en");
    message.InsertEndChild(TiXmlText(sanitizeXmlText(text, '?').c_str()));
    // TinyXML inserts a copy, so the message must be complete by now.
    InsertEndChild(message);
}
