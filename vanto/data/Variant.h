#pragma once

#include <cstdint>
#include <utility>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The dynamic values of JSON-like trees: maps, arrays, strings, numbers, booleans and nulls.
// Every variant is a reference-counted framework object; the kind of a variant is its class,
// found with interfaceCast or strictCast.
class IVariant : public virtual IBase {
public:
    // The value's text form (not toString, which keeps the object's type name).
    virtual String toText() const = 0;
    // A deep copy of the same kind.
    virtual P<IVariant> clone() const = 0;
};

// A scalar variant: one value of type T, fixed for the object's life.
template <class T>
class CVariant : public IVariant, public CObject {
public:
    explicit CVariant(T value) : m_value(std::move(value)) {}

    virtual T getValue() const { return m_value; }

protected:
    // The value without a virtual call or a copy, for the kind's own operations.
    const T& value() const { return m_value; }

private:
    T m_value;
};

class CVariantBoolean : public CVariant<bool> {
public:
    using CVariant::CVariant;
    // "true" or "false".
    String toText() const override;
    P<IVariant> clone() const override;
};

class CVariantInt32 : public CVariant<std::int32_t> {
public:
    using CVariant::CVariant;
    // Decimal ("%d").
    String toText() const override;
    P<IVariant> clone() const override;
};

class CVariantInt64 : public CVariant<std::int64_t> {
public:
    using CVariant::CVariant;
    // Decimal.
    String toText() const override;
    P<IVariant> clone() const override;
};

// An unsigned 64-bit integer. The parser never makes one; code that builds trees may.
class CVariantUInt64 : public CVariant<std::uint64_t> {
public:
    using CVariant::CVariant;
    // Decimal, without a sign.
    String toText() const override;
    P<IVariant> clone() const override;
};

class CVariantDouble : public CVariant<double> {
public:
    using CVariant::CVariant;
    // "%g" in the C library's current number format: a short display form, not the
    // round-trip text the JSON printer writes.
    String toText() const override;
    P<IVariant> clone() const override;
};

// A text. The string is shared, not copied; a clone shares it too.
class CVariantString : public CVariant<String> {
public:
    using CVariant::CVariant;
    // The text itself.
    String toText() const override;
    P<IVariant> clone() const override;
    // The text without a virtual call.
    const String& getText() const { return value(); }
};

class CVariantNull : public IVariant, public CObject {
public:
    // "null".
    String toText() const override;
    P<IVariant> clone() const override;
};

// The text form of a value that may be null: "null" for a missing value.
String variantText(const IVariant* value);

}  // namespace vanto
