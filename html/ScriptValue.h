#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace html::js {

// A value that page scripts and the program exchange. Values are framework objects held in
// vanto::P references and never change after construction; an empty reference stands for a
// missing value, which is not the null value. Any thread that made them; no locks.
class Value : public virtual vanto::IBase {
public:
    // Whether the other value (may be empty) is the same script value; an empty one never is.
    virtual bool equals(const Value* other) const = 0;
};

// The base of the primitive kinds: booleans, null, undefined, numbers and texts.
class Primitive : public vanto::CObject, public Value {};

class Boolean : public Primitive {
public:
    explicit Boolean(bool value) : m_value(value) {}
    bool getValue() const { return m_value; }
    bool equals(const Value* other) const override;
    // "true" or "false".
    vanto::String toString() const override;

private:
    bool m_value;
};

class Null : public Primitive {
public:
    bool equals(const Value* other) const override;
    vanto::String toString() const override { return vanto::String("null"); }
};

class Undefined : public Primitive {
public:
    bool equals(const Value* other) const override;
    vanto::String toString() const override { return vanto::String("undefined"); }
};

class Number : public Primitive {
public:
    explicit Number(double value) : m_value(value) {}
    double getValue() const { return m_value; }
    // Truncated toward zero; NaN gives 0 and values beyond the range give the nearest limit.
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    // Equal doubles: NaN equals nothing, 0 equals -0.
    bool equals(const Value* other) const override;
    // The value truncated to a 32-bit integer, in decimal ("-1" for -1.9).
    vanto::String toString() const override;

private:
    double m_value;
};

class String : public Primitive {
public:
    explicit String(const vanto::String& text) : m_text(text) {}
    const vanto::String& getText() const { return m_text; }
    bool equals(const Value* other) const override;
    vanto::String toString() const override { return m_text; }

private:
    vanto::String m_text;
};

// Errors of script values; the title is always empty.
class Exception : public vanto::CException {
public:
    explicit Exception(const vanto::String& message);
};

// A value of another kind than the operation needs: "Type '<kind>' expected in '<place>'".
class ETypeMismatch : public Exception {
public:
    ETypeMismatch(const char* expectedKind, const char* place);
};

// An argument the operation cannot take: "<fault> in '<place>'".
class EInvalidArgument : public Exception {
public:
    EInvalidArgument(const char* fault, const char* place);
};

vanto::P<Value> makeBoolean(bool value);
vanto::P<Value> makeNumber(double value);
vanto::P<Value> makeString(const vanto::String& text);
vanto::P<Value> makeNull();
vanto::P<Value> makeUndefined();

// The value as that kind, or an empty reference when it is of another kind (or empty).
vanto::P<Boolean> castToBoolean(const vanto::P<Value>& value);
vanto::P<Number> castToNumber(const vanto::P<Value>& value);
vanto::P<String> castToString(const vanto::P<Value>& value);
vanto::P<Null> castToNull(const vanto::P<Value>& value);
vanto::P<Undefined> castToUndefined(const vanto::P<Value>& value);
// Kind tests; an empty reference is of no kind.
bool isBoolean(const vanto::P<Value>& value);
bool isNumber(const vanto::P<Value>& value);

}  // namespace html::js
