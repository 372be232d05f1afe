#include "html/ScriptObject.h"

#include <utility>

#include "html/ScriptCast.h"

namespace html::js {

namespace {

bool isSameObject(const Value& self, const Value* other) {
    return other != nullptr &&
           static_cast<const vanto::IBase*>(other) == static_cast<const vanto::IBase*>(&self);
}

}  // namespace

BasicObject::BasicObject(const vanto::String& className)
    : m_className(className.isEmpty() ? vanto::String("Object") : className) {
    // The function refers to its object without a reference: it lives in the object's table.
    const BasicObject* const self = this;
    m_properties[vanto::String("toString")] = vanto::newObject<PrototypeFunction>(
        [self](const Arguments&) { return Handler(makeString(self->toString())); });
}

bool BasicObject::equals(const Value* other) const {
    return isSameObject(*this, other);
}

vanto::String BasicObject::toString() const {
    return vanto::String("[object ") + m_className + "]";
}

bool BasicObject::hasProperty(const vanto::String& name) const {
    return m_properties.count(name) != 0;
}

Handler BasicObject::getProperty(const vanto::String& name) const {
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? Handler() : Handler(found->second);
}

std::vector<vanto::String> BasicObject::getPropertyNames() const {
    std::vector<vanto::String> names;
    names.reserve(m_properties.size());
    for (const auto& entry : m_properties) {
        names.push_back(entry.first);
    }
    return names;
}

void BasicObject::setProperty(const vanto::String& name, const vanto::P<Value>& value) {
    m_properties[name] = value;
}

void BasicObject::removeProperty(const vanto::String& name) {
    m_properties.erase(name);
}

BasicFunction::BasicFunction(Callable callable)
    : BasicObject(vanto::String("Function")), m_callable(std::move(callable)) {}

vanto::String BasicFunction::toString() const {
    return vanto::String("");
}

Handler BasicFunction::call(const Arguments& arguments) {
    return m_callable(arguments);
}

PrototypeFunction::PrototypeFunction(Callable callable) : m_callable(std::move(callable)) {}

bool PrototypeFunction::equals(const Value*) const {
    return false;
}

bool PrototypeFunction::hasProperty(const vanto::String&) const {
    return false;
}

Handler PrototypeFunction::getProperty(const vanto::String&) const {
    return Handler();
}

std::vector<vanto::String> PrototypeFunction::getPropertyNames() const {
    return {};
}

void PrototypeFunction::setProperty(const vanto::String&, const vanto::P<Value>&) {}

void PrototypeFunction::removeProperty(const vanto::String&) {}

Handler PrototypeFunction::call(const Arguments& arguments) {
    return m_callable(arguments);
}

vanto::P<Object> makeObject(const vanto::String& className) {
    return vanto::newObject<BasicObject>(className);
}

vanto::P<Function> makeFunction(Callable callable) {
    return vanto::newObject<BasicFunction>(std::move(callable));
}

bool isCallable(const vanto::P<Object>& object) {
    if (!object) {
        return false;
    }
    if (vanto::interfaceCast<Function>(object)) {
        return true;
    }
    return object->hasProperty(vanto::String("constructor")) &&
           object->hasProperty(vanto::String("call")) &&
           object->hasProperty(vanto::String("apply"));
}

vanto::P<Primitive> castToPrimitive(const vanto::P<Value>& value) {
    return castTo<Primitive>(value);
}

vanto::P<Object> castToObject(const vanto::P<Value>& value) {
    return castTo<Object>(value);
}

vanto::P<BasicObject> castToBasicObject(const vanto::P<Value>& value) {
    return castTo<BasicObject>(value);
}

vanto::P<Function> castToFunction(const vanto::P<Value>& value) {
    return castTo<Function>(value);
}

vanto::P<Class> castToClass(const vanto::P<Value>& value) {
    return castTo<Class>(value);
}

}  // namespace html::js
