#pragma once

#include <exception>
#include <typeinfo>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Base of every framework error: a standard exception and a reference-counted object, so
// that an error can be kept and passed on as P<CException>. Thrown by value, caught by
// reference; a handler that keeps an error holds its clone. The title is a fixed English
// text; the message is meant for the user.
class CException : public std::exception, public CObject {
public:
    CException(const String& message, const String& title);
    // A copy is a new object with its own count of 1 that shares the texts.
    CException(const CException&) = default;
    ~CException() override = default;

    // The message as a zero-terminated text in the system code page. A terminated code-page
    // message is returned in place (valid while the error lives); any other message is
    // converted into a buffer of the calling thread, valid until the next what() of a
    // framework error on the same thread.
    const char* what() const noexcept override;
    virtual String getTitle() const { return m_title; }
    virtual String getMessage() const { return m_message; }
    // A plain CException with the same title and message, whatever the class of this error.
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

// An error about an object or a class of objects. Title "Object error".
class CObjectError : public CError {
public:
    // Keeps a reference to the object (may be null) and the type; without a type the type of
    // the object's dynamic class is kept. Every "%OBJECTDESC%" of the message is replaced by
    // the object's description; a null message is the description alone.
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

// A failed strict cast. Title "Cast error"; the message names the object's class and the
// target type.
class CCastError : public CObjectError {
public:
    CCastError(const IBase* object, const std::type_info& targetType);
};

// An argument that a method refuses. The method and argument texts are kept; empty ones read
// "unspecified method" and "unspecified argument" in the message.
class CInvalidArgError : public CObjectError {
public:
    CInvalidArgError(const String& argument, const String& method, const IBase* object = nullptr,
                     const std::type_info* type = nullptr);

    String getMethod() const { return m_method; }
    String getArgument() const { return m_argument; }

private:
    String m_method;
    String m_argument;
};

// An object that cannot serve a call in its present state. The message ends with the reason
// and a full stop.
class CInvalidObjectStateError : public CObjectError {
public:
    explicit CInvalidObjectStateError(const String& reason, const IBase* object = nullptr,
                                      const std::type_info* type = nullptr);

    String getReason() const { return m_reason; }

private:
    String m_reason;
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

// The error of every text parser of the framework. Title "Parse error"; a null message reads
// "Unspecified error".
class CParseError : public CError {
public:
    explicit CParseError(const String& message = String(null));
};

}  // namespace vanto
