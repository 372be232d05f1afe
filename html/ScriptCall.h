#pragma once

#include <cstdint>
#include <vector>

#include "html/ScriptValue.h"

namespace html::js {

// A handle on one script value: what a call answers with and how arguments are read. It holds
// its value (a new Undefined when made without one); an empty value reference stands for a
// page's missing value. Copies share the value. Not thread-bound, no locks.
class Handler {
public:
    Handler();
    Handler(const vanto::P<Value>& value);  // NOLINT: a value is a handle on it

    const vanto::P<Value>& getValue() const { return m_value; }
    Handler& operator=(const vanto::P<Value>& value);

    // The value as an integer, truncated toward zero; ETypeMismatch "Number" when the value
    // is no number.
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    // The value's text; "undefined" for an empty value reference.
    vanto::String toString() const;
    bool isNumber() const;
    bool isString() const;
    bool isUndefined() const;

private:
    vanto::P<Value> m_value;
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
