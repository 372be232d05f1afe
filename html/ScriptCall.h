#pragma once

#include <cstdint>
#include <vector>

#include "html/ScriptValue.h"

namespace html::js {

class Handler;
class Arguments;

// A value with named properties: a program object, or a page object seen through the bridge.
class Object : public Value {
public:
    virtual bool hasProperty(const vanto::String& name) const = 0;
    // A handle on the property's value (unbound); a missing property gives the undefined value.
    virtual Handler getProperty(const vanto::String& name) const = 0;
    // The names in the object's own order.
    virtual std::vector<vanto::String> getPropertyNames() const = 0;
    // Inserts or replaces; the value reference may be empty.
    virtual void setProperty(const vanto::String& name, const vanto::P<Value>& value) = 0;
    virtual void removeProperty(const vanto::String& name) = 0;
};

// An object that can be called.
class Function : public virtual Object {
public:
    virtual Handler call(const Arguments& arguments) = 0;
};

// A value page scripts can instantiate with new. The program only tests values for it.
class Class : public virtual vanto::IBase {
public:
    virtual vanto::P<Object> construct(const Arguments& arguments) = 0;
};

// A handle on one script value: what a call answers with, how arguments are read and how
// properties are reached. It holds its value (a new Undefined when made without one; an empty
// reference stands for a page's missing value) and may be bound to the property of an object
// it was read from, so that assigning to it writes the property. Copies share the value.
class Handler {
public:
    Handler();
    Handler(const vanto::P<Value>& value);  // NOLINT: a value is a handle on it
    Handler(const vanto::P<Object>& owner, const vanto::String& name, const vanto::P<Value>& value);
    Handler(const Handler& other) = default;

    const vanto::P<Value>& getValue() const { return m_value; }
    // Bound: sets the owner's property and keeps the held value; unbound: holds the value.
    Handler& operator=(const vanto::P<Value>& value);
    // Assigns the other handle's value in the same way.
    Handler& operator=(const Handler& other);

    // A handle bound to the named property of the held object; ETypeMismatch "Object" when
    // the value is no object.
    Handler operator[](const vanto::String& name) const;
    // Calls the held function; ETypeMismatch "Funcion" when the value is no function.
    Handler call(const Arguments& arguments) const;
    // The value as an integer, truncated toward zero; ETypeMismatch "Number" when the value
    // is no number.
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    // The value's text; "undefined" for an empty value reference.
    vanto::String toString() const;
    bool isNumber() const;
    bool isString() const;
    bool isFunction() const;
    bool isObject() const;
    bool isUndefined() const;
    // The held value as an object; empty when it is none.
    vanto::P<Object> toObject() const;

private:
    vanto::P<Value> m_value;
    vanto::P<Object> m_owner;
    vanto::String m_name;
};

// The arguments of one script call, in call order; copies share the values.
class Arguments : public vanto::CObject {
public:
    Arguments() = default;
    Arguments(const Arguments& other);
    Arguments& operator=(const Arguments& other);

    void append(const vanto::P<Value>& value);
    std::int32_t count() const { return static_cast<std::int32_t>(m_values.size()); }
    // A handle on the value at the index; an index at or beyond count gives the undefined
    // value.
    Handler operator[](std::int32_t index) const;

private:
    std::vector<vanto::P<Value>> m_values;
};

}  // namespace html::js
