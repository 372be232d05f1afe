#include "html/ScriptCall.h"

namespace html::js {

Handler::Handler() : m_value(makeUndefined()) {}

Handler::Handler(const vanto::P<Value>& value) : m_value(value) {}

Handler& Handler::operator=(const vanto::P<Value>& value) {
    m_value = value;
    return *this;
}

std::int32_t Handler::toInt() const {
    const vanto::P<Number> number = castToNumber(m_value);
    if (!number) {
        throw ETypeMismatch("Number", "html::js::Handler::toInt()");
    }
    return number->toInt();
}

std::int64_t Handler::toInt64() const {
    const vanto::P<Number> number = castToNumber(m_value);
    if (!number) {
        throw ETypeMismatch("Number", "html::js::Handler::toInt64()");
    }
    return number->toInt64();
}

vanto::String Handler::toString() const {
    return m_value ? m_value->toString() : vanto::String("undefined");
}

bool Handler::isNumber() const {
    return static_cast<bool>(castToNumber(m_value));
}

bool Handler::isString() const {
    return static_cast<bool>(castToString(m_value));
}

bool Handler::isUndefined() const {
    return static_cast<bool>(castToUndefined(m_value));
}

Arguments::Arguments(const Arguments& other) : vanto::CObject(), m_values(other.m_values) {}

Arguments& Arguments::operator=(const Arguments& other) {
    m_values = other.m_values;
    return *this;
}

void Arguments::append(const vanto::P<Value>& value) {
    m_values.push_back(value);
}

Handler Arguments::operator[](std::int32_t index) const {
    if (index < 0 || index >= count()) {
        return Handler();
    }
    return Handler(m_values[static_cast<std::size_t>(index)]);
}

}  // namespace html::js
