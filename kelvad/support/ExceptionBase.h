#pragma once
// The main program's own exceptions and the "error" element that describes one in the run
// report.

#include <exception>
#include <map>
#include <string>

#include <tinyxml.h>

// Base of the main program's exceptions: a message (what), the printed "error" element for the
// run report (GetXml) and user messages by operation name (the empty name holds the default).
// Copied by value; raises nothing itself.
class CExceptionBase : public std::exception {
public:
    CExceptionBase() = default;
    CExceptionBase(const CExceptionBase&) = default;
    CExceptionBase& operator=(const CExceptionBase&) = default;
    ~CExceptionBase() override = default;

    const char* what() const noexcept override { return m_message.c_str(); }
    virtual const char* GetXml() const { return m_xml.c_str(); }
    // The text stored under the operation when the name is given and its text is not empty;
    // otherwise the default message (empty when there is none).
    virtual std::u16string GetValue(const char* operation) const;

    // Prints the element (tabs, line feeds) and keeps the text as the XML text.
    void SetXml(const TiXmlElement& element);

protected:
    void SetMessage(const std::string& message) { m_message = message; }
    void SetValue(const std::string& operation, const std::u16string& text) {
        m_values[operation] = text;
    }

private:
    std::string m_xml;
    std::string m_message;
    std::map<std::string, std::u16string> m_values;
};

// The "error" element of an exception: "type" (the exception's class name), "time" (UTC), the
// code name under prefix + ":errorcode", and one "message" child (lang "en") per message.
// The element declares its prefix's namespace itself, so that it is well-formed wherever it
// is stored; the run report moves the declaration to its root.
class CErrorXMLElement : public TiXmlElement {
public:
    CErrorXMLElement(const std::string& type, const std::string& prefix);
    ~CErrorXMLElement() override = default;

    void SetErrorCode(const std::string& codeName);
    void AddMessage(const std::string& text);

private:
    std::string m_prefix;
};
