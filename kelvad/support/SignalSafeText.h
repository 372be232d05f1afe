#pragma once
// A text built in storage the caller owns, with nothing that allocates, locks or reads the
// locale: the formatting a fatal-signal handler may use.

#include <cstddef>
#include <cstdint>

// Appends to a fixed buffer and keeps it zero-terminated. What does not fit is cut off and
// remembered (Overflowed). Never raises; safe in a signal handler.
class CSignalSafeText {
public:
    CSignalSafeText(char* storage, std::size_t capacity);

    void Clear();
    void Append(const char* text);
    void Append(const char* text, std::size_t length);
    void AppendChar(char c);
    // Lower-case hexadecimal digits, at least minDigits of them ("%0*lx").
    void AppendHex(std::uint64_t value, int minDigits);
    // "0x" followed by the hexadecimal digits.
    void AppendPrefixedHex(std::uint64_t value, int minDigits);
    // Decimal, with a minus sign for negative values ("%d").
    void AppendDecimal(std::int64_t value);
    // The text right-aligned in width columns ("% *s").
    void AppendRightAligned(const char* text, int width);
    // The value as "%e" writes it: one digit, six decimals and a signed exponent of at least
    // two digits; "inf", "nan" with their signs.
    void AppendExponent(double value);

    const char* Data() const { return m_storage; }
    std::size_t Length() const { return m_length; }
    bool Overflowed() const { return m_overflowed; }

private:
    char* m_storage;
    std::size_t m_capacity;
    std::size_t m_length = 0;
    bool m_overflowed = false;
};

// The length of a zero-terminated text.
std::size_t signalSafeLength(const char* text);
