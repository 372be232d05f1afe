#include "vanto/core/Exception.h"

#include <cstring>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/ThreadLocalStorage.h"

namespace vanto {
namespace {

String orDefault(const String& text, const char* fallback) {
    return text.isNull() ? String(fallback) : text;
}

String fromStd(const std::string& text) {
    return String::fromUTF8Bytes(text.data(), static_cast<int>(text.size()));
}

// The text of a terminated code-page string and its byte count.
struct CodePageText {
    const char* bytes;
    std::int32_t length;
};

CodePageText bytesOf(const String& codePage) {
    const char* bytes = static_cast<const char*>(codePage->getData());
    return {bytes, bytes ? codePage->getByteLength() : 0};
}

// Copies the text and a terminating zero into the calling thread's memory block of the shared
// thread-local variable, made on the thread's first call. A value of any other kind in the
// variable raises CCastError.
const char* copyIntoThreadBlock(CodePageText text) {
    const P<CThreadLocalStorage> variable = globalObject<CThreadLocalStorage>();
    IMemoryBlock* block = strictCast<IMemoryBlock>(variable->getObject());
    if (block == nullptr) {
        P<IMemoryBlock> created;
        newMemoryBlock(text.length + 1, created);
        variable->setObject(created.get());
        block = created.get();  // the variable keeps it alive
    }
    block->setSize(text.length + 1);
    char* target = reinterpret_cast<char*>(block->getData());
    if (text.length > 0) {
        std::memcpy(target, text.bytes, static_cast<std::size_t>(text.length));
    }
    target[text.length] = '\0';
    return target;
}

// The buffer of the calling thread when the thread-local variable cannot serve: the registry
// is already torn down at exit, or the variable holds something that is no memory block.
const char* copyIntoFallback(CodePageText text) noexcept {
    thread_local std::string buffer;
    try {
        buffer.assign(text.bytes ? text.bytes : "", static_cast<std::size_t>(text.length));
        return buffer.c_str();
    } catch (...) {
        return "";
    }
}

}  // namespace

CException::CException(const String& message, const String& title)
    : m_title(title), m_message(message) {}

const char* CException::what() const noexcept {
    // what() may not throw, so the failures that the steps below can meet (a foreign value in
    // the thread-local variable, no registry, no memory) end in the fallback buffer.
    try {
        const IString& message = *m_message;
        if (message.hasEncoding(kTagCodePage) && message.isNullTerminated() &&
            message.getData() != nullptr) {
            return static_cast<const char*>(message.getData());
        }
        const String converted = m_message.toCodePage();
        try {
            return copyIntoThreadBlock(bytesOf(converted));
        } catch (...) {
            return copyIntoFallback(bytesOf(converted));
        }
    } catch (...) {
        return "";
    }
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
    const String description = describeObject(String("unknown object"));
    setMessage(message.isNull() ? description
                                : message.replaceAll(String("%OBJECTDESC%"), description));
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
    // A null object has no class; strictCast never raises for one, but a direct caller may.
    const std::string objectType = object ? readableTypeName(typeid(*object)) : "null";
    setTitle(String("Cast error"));
    setMessage(fromStd("Error casting a '" + objectType + "' object to '" +
                       readableTypeName(targetType) + "'."));
}

CInvalidArgError::CInvalidArgError(const String& argument, const String& method,
                                   const IBase* object, const std::type_info* type)
    : CObjectError(object, type, String(null)), m_method(method), m_argument(argument) {
    setMessage(String("An invalid argument was passed to method '") +
               (method.isEmpty() ? String("unspecified method") : method) + String("' of '") +
               describeObject(String("")) + String("': ") +
               (argument.isEmpty() ? String("unspecified argument") : argument));
}

CInvalidObjectStateError::CInvalidObjectStateError(const String& reason, const IBase* object,
                                                   const std::type_info* type)
    : CObjectError(object, type, String(null)), m_reason(reason) {
    setMessage(String("The object is in an invalid state (") + describeObject(String("")) +
               String("): ") + reason + String("."));
}

CMethodNotImplementedError::CMethodNotImplementedError(const String& method, const IBase* object,
                                                       const std::type_info* type)
    : CObjectError(object, type, String(null)), m_method(method) {
    setMessage(String("Method not implemented (") + describeObject(String("")) + String("): ") +
               (method.isEmpty() ? String("unspecified method.") : method + String(".")));
}

CParseError::CParseError(const String& message)
    : CError(orDefault(message, "Unspecified error"), String("Parse error")) {}

}  // namespace vanto
