#pragma once

#include <cstdint>
#include <string>

namespace vanto {

// Tag of the null text: an absent text, different from the empty text.
struct Null {};
inline constexpr Null null{};

// The framework's text value. Null and empty are different values: both have length 0,
// only the null text answers isNull. Narrow C strings given to the constructor are
// code-page (Windows-1252) text.
class String {
public:
    String() = default;
    String(const Null&) : m_null(true) {}
    String(const char* codePageText);
    String(const char16_t* utf16Text);

    static String fromUTF8(const char* bytes, int byteLength = -1);

    bool isNull() const noexcept { return m_null; }
    bool isEmpty() const noexcept { return m_utf8.empty(); }
    // Number of characters (code points).
    std::int32_t getLength() const noexcept;

    // Every occurrence of the pattern replaced; the text itself when the pattern is empty.
    String replaceAll(const String& pattern, const String& replacement) const;

    // The text as UTF-8.
    const std::string& toStdString() const noexcept { return m_utf8; }

    String& operator+=(const String& other);
    friend String operator+(const String& left, const String& right);

    // Equal texts; the null text equals only the null text.
    bool operator==(const String& other) const noexcept {
        return m_null == other.m_null && m_utf8 == other.m_utf8;
    }

private:
    std::string m_utf8;
    bool m_null = false;
};

}  // namespace vanto
