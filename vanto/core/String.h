#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "vanto/core/IString.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// Tag of the null text: an absent text, different from the empty text.
struct Null {};
inline constexpr Null null{};

// The text value of the framework: a handle that always refers to an immutable string
// object. Copies share the object. Null and empty are different values: both have length 0,
// only the null text answers isNull; a default-constructed handle is the empty text.
// Narrow C strings given to the constructors are code-page (Windows-1252) text; narrow texts
// given to + and replaceAll are Latin-1. UTF-16 is char16_t.
class String {
public:
    String();
    String(const Null&);
    // Literals and static texts: the string refers to the characters without copying.
    String(const char* codePageText);
    String(const char16_t* utf16Text);
    // Wide text of the C library (32-bit units here), copied into UTF-16.
    explicit String(const wchar_t* wideText);
    // Copies of the given number of units (-1: up to the terminator).
    String(const char* codePageText, std::int32_t byteLength);
    String(const char16_t* utf16Text, std::int32_t unitCount);

    static String copyOf(const char* codePageText);
    static String copyOf(const char16_t* utf16Text);
    static String copyOf(const std::uint32_t* utf32Text);
    static String fromLatin1(const char* text, std::int32_t byteLength = -1);
    static String fromUTF8Bytes(const char* text, std::int32_t byteLength = -1);
    static String fromUTF8Bytes(std::string_view text);
    static String fromUTF32(const std::uint32_t* text, std::int32_t unitCount = -1);
    static String fromUTF16Bytes(const void* bytes, std::int32_t byteLength = -1);
    // Decoded into a new UTF-16 string; a null pointer gives an empty (not null) text.
    static String fromUTF16(const void* bytes, std::int32_t byteLength = -1);
    static String fromUTF8(const char* text, std::int32_t byteLength = -1);
    // Take over buffers allocated with new[]; the pointers must not be null.
    static String adoptCodePage(char* text);
    static String adoptUTF16(char16_t* text);
    static String adoptUTF8(char* text, std::int32_t byteLength = -1);
    // A piece of a longer UTF-16 buffer, not copied and not terminated.
    static String refUTF16(const char16_t* units, std::int32_t unitCount);

    // Handles from string objects; an empty pointer gives the null text.
    String(P<IString>&& object);
    String(IString* object);
    String(const P<IString>& object);
    String(const String& other);
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(P<IString>&& object);
    String& assign(IString* object);

    IString* operator->() const { return m_string; }
    const IString& operator*() const { return *m_string; }
    IString* get() const { return m_string; }

    bool isNull() const { return m_string->isNull(); }
    bool isEmpty() const { return m_string->isEmpty(); }
    std::int32_t getLength() const { return m_string->getLength(); }

    // Conversions: the to-forms guarantee a terminated buffer, the as-forms only the
    // encoding. Each shares this string when it already has the wanted form.
    String toUTF16() const;
    String toUTF8() const;
    String toCodePage() const;
    String toLatin1() const;
    String toUTF16Bytes() const;
    String asUTF16() const;
    String asUTF8() const;
    String asCodePage() const;
    String asLatin1() const;
    String asUTF16Bytes() const;
    String asUTF32() const;
    String toNullTerminated() const;

    // The text as UTF-8 or UTF-16 in standard containers.
    std::string toStdString() const;
    std::u16string toStdU16String() const;

    // Every occurrence of the pattern replaced (this same object when there is none).
    String replaceAll(const String& pattern, const String& replacement) const;
    String replaceAll(const char* latin1Pattern, const char* latin1Replacement) const;
    // Characters from begin up to, not including, end; shares this string's bytes.
    String substring(std::int32_t begin, std::int32_t end) const;
    String toLowerCase() const;
    String toUpperCase() const;

    // Number text. Digits are 0-9 and the ASCII letters (a-z or A-Z for 10 to 35); a
    // character that is no digit of the base ends the digits. A text without digits, with
    // characters left over (the whole-text forms), or whose number does not fit the result
    // type raises CParseError "Error parsing integer.". Signs are "-" and "+"; spaces are
    // never skipped. consumed, when given, receives the number of characters read.
    static std::int32_t parseInt(const String& text, std::int32_t base = 10);
    static std::uint32_t parseUnsigned(const String& text, std::int32_t base = 10);
    static std::int32_t parseIntPrefix(const String& text, std::int32_t base,
                                       std::int32_t* consumed);
    static std::uint32_t parseDigits(const String& text, std::int32_t base, std::int32_t* consumed);
    // parseInt, or defaultValue when the text is no such number.
    static std::int32_t parseIntOr(const String& text, std::int32_t defaultValue,
                                   std::int32_t base = 10);
    static std::int64_t parseInt64(const String& text, std::int32_t base = 10);
    static std::uint64_t parseUnsigned64(const String& text, std::int32_t base = 10);
    static std::int64_t parseInt64Prefix(const String& text, std::int32_t* consumed,
                                         std::int32_t base = 10);
    static std::uint64_t parseDigits64(const String& text, std::int32_t* consumed,
                                       std::int32_t base = 10);
    // Decimal text ("%d").
    static String fromInt(std::int32_t value);
    static String fromInt64(std::int64_t value);
    // "%g" in the C library's current number format.
    static String fromDouble(double value);

    String& operator+=(const String& other);
    String& operator+=(const char16_t* utf16Text);
    String& operator+=(const char* latin1Text);

    // Equal code points (the null text equals the empty text here; test isNull apart).
    bool operator==(const String& other) const;
    bool operator==(const char* latin1Text) const;
    // Ordinal order of the code points.
    std::strong_ordering operator<=>(const String& other) const;

private:
    IString* m_string;
};

String operator+(const String& left, const String& right);
String operator+(const String& left, const char16_t* utf16Text);
String operator+(const String& left, const char* latin1Text);
String operator+(const char* latin1Text, const String& right);

std::ostream& operator<<(std::ostream& out, const String& text);

}  // namespace vanto
