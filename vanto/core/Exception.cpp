#include "vanto/core/Exception.h"

#include <string>

namespace vanto {
namespace {

String orDefault(const String& text, const char* fallback) {
    return text.isNull() ? String(fallback) : text;
}

String fromStd(const std::string& text) {
    return String::fromUTF8Bytes(text.data(), static_cast<int>(text.size()));
}

}  // namespace

CException::CException(const String& message, const String& title)
    : m_title(title), m_message(message) {}

const char* CException::what() const noexcept {
    thread_local std::string buffer;
    try {
        buffer = m_message.toStdString();
    } catch (...) {
        return "";
    }
    return buffer.c_str();
}

P<CException> CException::clone() const {
    return newObject<CException>(m_message, m_title);
}

CError::CError(const String& message, const String& title)
    : CException(orDefault(message, "Unspecified error"), orDefault(title, "Error")) {}

CObjectError::CObjectError(const IBase* object, const std::type_info* type, const String& message)
    : CError(String(null), String("Object error")),
      m_object(const_cast<IBase*>(object)),
      m_type(type ? type : (object ? &typeid(*object) : nullptr)) {
    const String description = describeObject("unknown object");
    setMessage(message.isNull() ? description : message.replaceAll("%OBJECTDESC%", description));
}

String CObjectError::describeObject(const String& defaultText) const {
    if (m_object) {
        return String("object: ") + m_object->toString();
    }
    if (m_type) {
        return String("object class: ") + fromStd(readableTypeName(*m_type));
    }
    return defaultText;
}

CCastError::CCastError(const IBase* object, const std::type_info& targetType)
    : CObjectError(object, nullptr, String(null)) {
    const std::string objectType = object ? readableTypeName(typeid(*object)) : "null";
    setTitle("Cast error");
    setMessage(fromStd("Error casting a '" + objectType + "' object to '" +
                       readableTypeName(targetType) + "'."));
}

CMethodNotImplementedError::CMethodNotImplementedError(const String& method, const IBase* object,
                                                       const std::type_info* type)
    : CObjectError(object, type, String(null)), m_method(method) {
    setMessage(String("Method not implemented (") + describeObject(String("")) + String("): ") +
               (method.isEmpty() ? String("unspecified method.") : method + String(".")));
}

}  // namespace vanto
