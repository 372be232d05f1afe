#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class TiXmlAttribute;

namespace vanto {

// An attribute of an XML element: a name and a text value with typed views of the value.
// The typed getters never fail: a value that is no such number gives the caller's default.
class CXmlProperty : public CObject {
public:
    // Name and value of a parsed attribute, decoded from UTF-8.
    explicit CXmlProperty(const TiXmlAttribute& parsed);
    CXmlProperty(const String& name, const String& value);
    ~CXmlProperty() override;

    CXmlProperty(const CXmlProperty&) = delete;
    CXmlProperty& operator=(const CXmlProperty&) = delete;

    virtual String getName() const;
    // The value (the null text for a property that was never given one).
    virtual String getValue() const;
    // The value; the default is not consulted.
    virtual String getValue(const String& defaultValue) const;
    // Base-10 integers of the whole value.
    virtual std::int32_t getValueInt(std::int32_t defaultValue) const;
    virtual std::int64_t getValueInt64(std::int64_t defaultValue) const;
    virtual double getValueDouble(double defaultValue) const;
    // An integer value is true when it is above 0; otherwise "true" and "false" in any case.
    virtual bool getValueBool(bool defaultValue) const;
    virtual void setValue(const char16_t* value);
    virtual void setValue(const String& value);
    // "%d", "%f", and "%d" of 1 or 0.
    virtual void setValueInt(std::int32_t value);
    virtual void setValueDouble(double value);
    virtual void setValueBool(bool value);
    virtual P<CXmlProperty> clone() const;

private:
    String m_name;
    String m_value;
};

}  // namespace vanto
