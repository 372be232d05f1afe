#pragma once

#include <exception>
#include <string>

namespace freeimage {

// What the picture reader raises.
class IError {
public:
    virtual ~IError() = default;
    // Deletes the whole error object.
    virtual void dispose() = 0;
    virtual int getCode() const = 0;
    virtual const std::string& getMessage() const = 0;
};

// The picture reader's only exception: a code (0 for a picture that could not be loaded) and a
// message naming the source.
class CError : public std::exception, public IError {
public:
    CError(int code, std::string message) : m_code(code), m_message(std::move(message)) {}
    void dispose() override { delete this; }
    int getCode() const override { return m_code; }
    const std::string& getMessage() const override { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
};

}  // namespace freeimage
