#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// Single values as objects, for settings, value lists and variants. Each interface has the
// two operations setValue and getValue.

class IBool : public virtual IBase {
public:
    virtual void setValue(bool value) = 0;
    virtual bool getValue() const = 0;
};

class IInt : public virtual IBase {
public:
    virtual void setValue(std::int32_t value) = 0;
    virtual std::int32_t getValue() const = 0;
};

class IInt64 : public virtual IBase {
public:
    virtual void setValue(std::int64_t value) = 0;
    virtual std::int64_t getValue() const = 0;
};

class IFloat : public virtual IBase {
public:
    virtual void setValue(float value) = 0;
    virtual float getValue() const = 0;
};

class IDouble : public virtual IBase {
public:
    virtual void setValue(double value) = 0;
    virtual double getValue() const = 0;
};

class CBool : public CObject, public IBool {
public:
    explicit CBool(bool value) : m_value(value) {}
    void setValue(bool value) override { m_value = value; }
    bool getValue() const override { return m_value; }

private:
    bool m_value;
};

class CInt : public CObject, public IInt {
public:
    explicit CInt(std::int32_t value) : m_value(value) {}
    void setValue(std::int32_t value) override { m_value = value; }
    std::int32_t getValue() const override { return m_value; }

private:
    std::int32_t m_value;
};

class CInt64 : public CObject, public IInt64 {
public:
    explicit CInt64(std::int64_t value) : m_value(value) {}
    void setValue(std::int64_t value) override { m_value = value; }
    std::int64_t getValue() const override { return m_value; }

private:
    std::int64_t m_value;
};

class CFloat : public CObject, public IFloat {
public:
    explicit CFloat(float value) : m_value(value) {}
    void setValue(float value) override { m_value = value; }
    float getValue() const override { return m_value; }

private:
    float m_value;
};

class CDouble : public CObject, public IDouble {
public:
    explicit CDouble(double value) : m_value(value) {}
    void setValue(double value) override { m_value = value; }
    double getValue() const override { return m_value; }

    // Floating-point text in the C library's current number format: an optional sign, digits
    // with an optional decimal point (at least one digit before or after it), then optionally
    // an exponent marker E, e, D or d with an optional sign and digits. "." and the locale's
    // decimal point are both accepted, as are "-"/"+" and the locale's signs. Failures raise
    // CParseError with the localised "Error parsing floating point value.".
    //
    // The whole text must be the number.
    static double parse(const String& text);
    // The number at the start of the text; consumed (when given) receives its length.
    static double parsePrefix(const String& text, std::int32_t* consumed);
    // parse, or defaultValue when the text is no number.
    static double parseOr(const String& text, double defaultValue);

private:
    double m_value;
};

}  // namespace vanto
