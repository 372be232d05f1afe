/*
 * Keeps an attribute's value as text whatever type it is set with. Typed setters format the number
 * and store it through setValue, and typed getters parse the text again on each call, so nothing
 * is cached that could go stale.
 */
#include "vanto/data/XmlProperty.h"

#include <tinyxml.h>

#include "vanto/core/BoxedValues.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"

namespace vanto {
namespace {

String formatted(const char16_t* format, std::int64_t value) {
    CStringFormat text{String(format)};
    text.doInt(value, true);
    return text.toString();
}

}  // namespace

CXmlProperty::CXmlProperty(const TiXmlAttribute& parsed)
    : m_name(String::fromUTF8(parsed.Name())), m_value(String::fromUTF8(parsed.Value())) {}

CXmlProperty::CXmlProperty(const String& name, const String& value)
    : m_name(name), m_value(value) {}

CXmlProperty::~CXmlProperty() = default;

String CXmlProperty::getName() const {
    return m_name;
}

String CXmlProperty::getValue() const {
    return getValue(String(null));
}

String CXmlProperty::getValue(const String& /*defaultValue*/) const {
    return m_value;
}

// Only a parse error leads to the default; any other exception passes through to the caller.
std::int32_t CXmlProperty::getValueInt(std::int32_t defaultValue) const {
    try {
        return String::parseInt(m_value, 10);
    } catch (const CParseError&) {
        return defaultValue;
    }
}

std::int64_t CXmlProperty::getValueInt64(std::int64_t defaultValue) const {
    try {
        return String::parseInt64(m_value, 10);
    } catch (const CParseError&) {
        return defaultValue;
    }
}

double CXmlProperty::getValueDouble(double defaultValue) const {
    try {
        return CDouble::parse(m_value);
    } catch (const CParseError&) {
        return defaultValue;
    }
}

// The integer reading is tried first and decides alone if it succeeds: "2" is true, "0" and "-1"
// are false. Only text that is no integer is compared with the two words, so "TRUE" is true and
// "yes" gives the default.
bool CXmlProperty::getValueBool(bool defaultValue) const {
    try {
        return String::parseInt(m_value, 10) > 0;
    } catch (const CParseError&) {
    }
    if (m_value->equalsIgnoreCase(u"true", 0, -1)) {
        return true;
    }
    if (m_value->equalsIgnoreCase(u"false", 0, -1)) {
        return false;
    }
    return defaultValue;
}

void CXmlProperty::setValue(const char16_t* value) {
    setValue(String::copyOf(value));
}

void CXmlProperty::setValue(const String& value) {
    m_value = value;
}

void CXmlProperty::setValueInt(std::int32_t value) {
    setValue(formatted(u"%d", value));
}

void CXmlProperty::setValueDouble(double value) {
    CStringFormat text{String(u"%f")};
    text.doDouble(value);
    setValue(text.toString());
}

// Stores "1" or "0", which getValueBool reads back through its integer branch.
void CXmlProperty::setValueBool(bool value) {
    setValue(formatted(u"%d", value ? 1 : 0));
}

// The copy is a separate property, so setting a value on one leaves the other unchanged.
P<CXmlProperty> CXmlProperty::clone() const {
    return newObject<CXmlProperty>(m_name, m_value);
}

}  // namespace vanto
