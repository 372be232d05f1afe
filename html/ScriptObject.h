#pragma once

#include <functional>
#include <map>
#include <vector>

#include "html/ScriptCall.h"

namespace html::js {

// What a program function runs: its arguments in, a handle on its result out.
using Callable = std::function<Handler(const Arguments&)>;

// The program's own object: a property table in name order (case-sensitive) and a class name
// that its text shows ("[object Name]"). It starts with the property "toString", a function
// answering the object's text at call time. Not thread-safe.
class BasicObject : public vanto::CObject, public virtual Object {
public:
    // An empty class name becomes "Object".
    explicit BasicObject(const vanto::String& className);
    // A copy's "toString" would answer for the original.
    BasicObject(const BasicObject&) = delete;
    BasicObject& operator=(const BasicObject&) = delete;

    const vanto::String& getClassName() const { return m_className; }
    bool equals(const Value* other) const override;
    vanto::String toString() const override;
    bool hasProperty(const vanto::String& name) const override;
    Handler getProperty(const vanto::String& name) const override;
    std::vector<vanto::String> getPropertyNames() const override;
    void setProperty(const vanto::String& name, const vanto::P<Value>& value) override;
    void removeProperty(const vanto::String& name) override;

private:
    std::map<vanto::String, vanto::P<Value>> m_properties;
    vanto::String m_className;
};

// A program function: an object whose call runs its callable (an empty one raises
// std::bad_function_call). Its text is empty.
class BasicFunction : public BasicObject, public Function {
public:
    explicit BasicFunction(Callable callable);

    vanto::String toString() const override;
    Handler call(const Arguments& arguments) override;

private:
    Callable m_callable;
};

// The function of an object's own "toString": no properties, equal to nothing, not even
// itself.
class PrototypeFunction : public vanto::CObject, public Function {
public:
    explicit PrototypeFunction(Callable callable);

    bool equals(const Value* other) const override;
    bool hasProperty(const vanto::String& name) const override;
    Handler getProperty(const vanto::String& name) const override;
    std::vector<vanto::String> getPropertyNames() const override;
    void setProperty(const vanto::String& name, const vanto::P<Value>& value) override;
    void removeProperty(const vanto::String& name) override;
    Handler call(const Arguments& arguments) override;

private:
    Callable m_callable;
};

vanto::P<Object> makeObject(const vanto::String& className);
vanto::P<Function> makeFunction(Callable callable);

// A Function, or an object with "constructor", "call" and "apply" (asked in that order).
bool isCallable(const vanto::P<Object>& object);

vanto::P<Primitive> castToPrimitive(const vanto::P<Value>& value);
vanto::P<Object> castToObject(const vanto::P<Value>& value);
vanto::P<BasicObject> castToBasicObject(const vanto::P<Value>& value);
vanto::P<Function> castToFunction(const vanto::P<Value>& value);
vanto::P<Class> castToClass(const vanto::P<Value>& value);

}  // namespace html::js
