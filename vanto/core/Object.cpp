/*
 * Supplies the default behaviour of framework objects: a cast query that agrees without touching
 * its output arguments, and a text form built from the dynamic type's demangled name.
 */
#include "vanto/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "vanto/core/String.h"

namespace vanto {

bool CObject::queryCast(const std::type_info&, IBase*&, const CDelegateNode*&) const {
    return true;
}

String CObject::toString() const {
    const std::string text = readableTypeName(typeid(*this)) + " object";
    return String::fromUTF8Bytes(text.data(), static_cast<int>(text.size()));
}

String objectToString(const IBase& object) {
    return object.toString();
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; when it fails, the raw type
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    if (dynamic_cast<const abi::__class_type_info*>(&type) != nullptr) {
        name.insert(0, "class ");
    }
    return name;
}

}  // namespace vanto
