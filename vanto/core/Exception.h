#pragma once

#include <exception>
#include <typeinfo>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Base of every framework error: a standard exception and a reference-counted object, so
// that an error can be kept and passed on as P<CException>. Thrown by value, caught by
// reference; a handler that keeps an error holds its clone.
class CException : public std::exception, public CObject {
public:
    CException(const String& message, const String& title);
    CException(const CException&) = default;
    ~CException() override = default;

    // The message as a zero-terminated narrow text, valid until the next what() of a
    // framework error on the same thread.
    const char* what() const noexcept override;
    String getTitle() const { return m_title; }
    String getMessage() const { return m_message; }
    // A plain CException with the same title and message.
    virtual P<CException> clone() const;

protected:
    void setMessage(const String& message) { m_message = message; }
    void setTitle(const String& title) { m_title = title; }

private:
    String m_title;
    String m_message;
};

class CError : public CException {
public:
    // A null message reads "Unspecified error", a null title "Error".
    explicit CError(const String& message = String(null), const String& title = String(null));
};

// An error about an object or a class of objects.
class CObjectError : public CError {
public:
    CObjectError(const IBase* object, const std::type_info* type, const String& message);

    P<IBase> getObject() const { return m_object; }
    const std::type_info* getType() const { return m_type; }

protected:
    // "object: " + the object's text, "object class: " + the type's name, or the default.
    String describeObject(const String& defaultText) const;

private:
    P<IBase> m_object;
    const std::type_info* m_type = nullptr;
};

class CCastError : public CObjectError {
public:
    CCastError(const IBase* object, const std::type_info& targetType);
};

// An operation that the object does not offer. Keeps the method name, which may be empty.
class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& method, const IBase* object = nullptr,
                                        const std::type_info* type = nullptr);

    String getMethod() const { return m_method; }

private:
    String m_method;
};

}  // namespace vanto
