#include "html/ScriptCall.h"

#include "html/ScriptObject.h"

namespace html::js {

Handler::Handler() : m_value(makeUndefined()) {}

Handler::Handler(const vanto::P<Value>& value) : m_value(value) {}

Handler::Handler(const vanto::P<Object>& owner, const vanto::String& name,
                 const vanto::P<Value>& value)
    : m_value(value), m_owner(owner), m_name(name) {}

Handler& Handler::operator=(const vanto::P<Value>& value) {
    if (m_owner && !m_name.isEmpty()) {
        m_owner->setProperty(m_name, value);
    } else {
        m_value = value;
    }
    return *this;
}

Handler& Handler::operator=(const Handler& other) {
    if (this != &other) {
        *this = other.m_value;
    }
    return *this;
}

Handler Handler::operator[](const vanto::String& name) const {
    const vanto::P<Object> object = castToObject(m_value);
    if (!object) {
        throw ETypeMismatch("Object", "html::js::Handler::[]");
    }
    return Handler(object, name, object->getProperty(name).getValue());
}

Handler Handler::call(const Arguments& arguments) const {
    const vanto::P<Function> function = castToFunction(m_value);
    if (!function) {
        throw ETypeMismatch("Funcion", "html::js::Handler::call");
    }
    return function->call(arguments);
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

bool Handler::isFunction() const {
    return static_cast<bool>(castToFunction(m_value));
}

bool Handler::isObject() const {
    return static_cast<bool>(castToObject(m_value));
}

vanto::P<Object> Handler::toObject() const {
    return castToObject(m_value);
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
