#include "html/ScriptValue.h"

#include <cmath>
#include <limits>

#include "html/ScriptCast.h"

namespace html::js {

namespace {

template <class Integer>
Integer truncated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole <= static_cast<double>(std::numeric_limits<Integer>::min())) {
        return std::numeric_limits<Integer>::min();
    }
    // The largest 64-bit integer is not a double: compare against the first double beyond it.
    if (whole >= std::ldexp(1.0, std::numeric_limits<Integer>::digits)) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(whole);
}

}  // namespace

bool Boolean::equals(const Value* other) const {
    const auto* const boolean = dynamic_cast<const Boolean*>(other);
    return boolean != nullptr && boolean->m_value == m_value;
}

vanto::String Boolean::toString() const {
    return vanto::String(m_value ? "true" : "false");
}

bool Null::equals(const Value* other) const {
    return dynamic_cast<const Null*>(other) != nullptr;
}

bool Undefined::equals(const Value* other) const {
    return dynamic_cast<const Undefined*>(other) != nullptr;
}

std::int32_t Number::toInt() const {
    return truncated<std::int32_t>(m_value);
}

std::int64_t Number::toInt64() const {
    return truncated<std::int64_t>(m_value);
}

bool Number::equals(const Value* other) const {
    const auto* const number = dynamic_cast<const Number*>(other);
    return number != nullptr && number->m_value == m_value;
}

vanto::String Number::toString() const {
    return vanto::String::fromInt(toInt());
}

bool String::equals(const Value* other) const {
    const auto* const text = dynamic_cast<const String*>(other);
    return text != nullptr && text->m_text == m_text;
}

Exception::Exception(const vanto::String& message) : vanto::CException(message, vanto::String()) {}

ETypeMismatch::ETypeMismatch(const char* expectedKind, const char* place)
    : Exception(vanto::String("Type '") + expectedKind + "' expected in '" + place + "'") {}

EInvalidArgument::EInvalidArgument(const char* fault, const char* place)
    : Exception(vanto::String(fault) + " in '" + place + "'") {}

vanto::P<Value> makeBoolean(bool value) {
    return vanto::newObject<Boolean>(value);
}

vanto::P<Value> makeNumber(double value) {
    return vanto::newObject<Number>(value);
}

vanto::P<Value> makeString(const vanto::String& text) {
    return vanto::newObject<String>(text);
}

vanto::P<Value> makeNull() {
    return vanto::newObject<Null>();
}

vanto::P<Value> makeUndefined() {
    return vanto::newObject<Undefined>();
}

vanto::P<Boolean> castToBoolean(const vanto::P<Value>& value) {
    return castTo<Boolean>(value);
}

vanto::P<Number> castToNumber(const vanto::P<Value>& value) {
    return castTo<Number>(value);
}

vanto::P<String> castToString(const vanto::P<Value>& value) {
    return castTo<String>(value);
}

vanto::P<Null> castToNull(const vanto::P<Value>& value) {
    return castTo<Null>(value);
}

vanto::P<Undefined> castToUndefined(const vanto::P<Value>& value) {
    return castTo<Undefined>(value);
}

bool isBoolean(const vanto::P<Value>& value) {
    return static_cast<bool>(castToBoolean(value));
}

bool isNumber(const vanto::P<Value>& value) {
    return static_cast<bool>(castToNumber(value));
}

}  // namespace html::js
