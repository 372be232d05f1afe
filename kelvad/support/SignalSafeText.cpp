/*
 * Formats text and numbers into a caller's buffer without allocating, locking or consulting the
 * locale. Appended characters all pass through Append(text, length), which alone checks the room,
 * moves the terminator and notes an overflow. The number methods first collect digits in small
 * local arrays, lowest digit first, and then send them on in reading order. Once the buffer is
 * full, further text is dropped until Clear resets the length and the flag.
 */
#include "kelvad/support/SignalSafeText.h"

namespace {

// Powers of ten 10^(2^i) for the decimal exponent of a double.
constexpr long double kTenPowers[] = {1e1L, 1e2L, 1e4L, 1e8L, 1e16L, 1e32L, 1e64L, 1e128L, 1e256L};
constexpr int kTenPowerCount = sizeof kTenPowers / sizeof kTenPowers[0];

}  // namespace

// Null counts as empty, so Append and AppendRightAligned accept it.
std::size_t signalSafeLength(const char* text) {
    std::size_t length = 0;
    while (text != nullptr && text[length] != '\0') {
        ++length;
    }
    return length;
}

CSignalSafeText::CSignalSafeText(char* storage, std::size_t capacity)
    : m_storage(storage), m_capacity(capacity) {
    Clear();
}

void CSignalSafeText::Clear() {
    m_length = 0;
    m_overflowed = false;
    if (m_capacity > 0) {
        m_storage[0] = '\0';
    }
}

void CSignalSafeText::Append(const char* text, std::size_t length) {
    // Without a single byte there is no room even for the terminator, so nothing may be written.
    if (m_capacity == 0) {
        m_overflowed = m_overflowed || length > 0;
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // One byte stays reserved for the terminator: with capacity 4, "abcd" is stored as "abc"
        // and marked as overflowed.
        if (m_length + 1 >= m_capacity) {
            m_overflowed = true;
            break;
        }
        m_storage[m_length++] = text[i];
    }
    m_storage[m_length] = '\0';
}

void CSignalSafeText::Append(const char* text) {
    Append(text, signalSafeLength(text));
}

void CSignalSafeText::AppendChar(char c) {
    Append(&c, 1);
}

// 16 digits cover 64 bits at four bits each. The do loop gives zero its one digit. Example: 0x1f
// with minDigits 4 gives "001f".
void CSignalSafeText::AppendHex(std::uint64_t value, int minDigits) {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < minDigits; ++i) {
        AppendChar('0');
    }
    while (count > 0) {
        AppendChar(digits[--count]);
    }
}

void CSignalSafeText::AppendPrefixedHex(std::uint64_t value, int minDigits) {
    Append("0x", 2);
    AppendHex(value, minDigits);
}

void CSignalSafeText::AppendDecimal(std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        AppendChar('-');
        // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63
        // does not fit the signed type.
        magnitude = ~magnitude + 1;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        AppendChar(digits[--count]);
    }
}

// A text longer than width is written in full, without padding.
void CSignalSafeText::AppendRightAligned(const char* text, int width) {
    const std::size_t length = signalSafeLength(text);
    for (int i = static_cast<int>(length); i < width; ++i) {
        AppendChar(' ');
    }
    Append(text, length);
}

void CSignalSafeText::AppendExponent(double value) {
    // The sign bit is read because a comparison with zero would miss -0.0 and NaN.
    const bool negative = __builtin_signbit(value) != 0;
    if (value != value) {
        Append(negative ? "-nan" : "nan");
        return;
    }
    if (negative) {
        AppendChar('-');
    }
    long double magnitude = negative ? -static_cast<long double>(value) : value;
    // Above the largest finite double, about 1.7977e308, so only infinity gets here.
    if (magnitude > 1.8e308L) {
        Append("inf");
        return;
    }
    int exponent = 0;
    if (magnitude != 0) {
        // Scale into [1, 10) by binary steps of powers of ten; the extended precision keeps
        // the six decimals exact.
        for (int i = kTenPowerCount - 1; i >= 0; --i) {
            // 1234.5 is divided by 1e2 and then by 1e1, giving 1.2345 and exponent 3.
            if (magnitude >= kTenPowers[i]) {
                magnitude /= kTenPowers[i];
                exponent += 1 << i;
            }
        }
        for (int i = kTenPowerCount - 1; i >= 0; --i) {
            // Values below 1 are scaled up while they stay under 10: 0.005 times 1e2 and then 1e1
            // gives 5 and exponent -3.
            if (magnitude * kTenPowers[i] < 10.0L) {
                magnitude *= kTenPowers[i];
                exponent -= 1 << i;
            }
        }
    }
    // Seven significant digits, rounded half to even like the C library's conversion.
    const long double scaled = magnitude * 1e6L;
    auto digits = static_cast<std::uint64_t>(scaled);
    const long double rest = scaled - static_cast<long double>(digits);
    if (rest > 0.5L || (rest == 0.5L && (digits & 1) != 0)) {
        ++digits;
    }
    // Rounding can carry into an eighth digit: 9.9999999 rounds to 10000000 and becomes
    // 1.000000e+01.
    if (digits >= 10000000) {
        digits /= 10;
        ++exponent;
    }
    char text[8];
    for (int i = 6; i >= 0; --i) {
        text[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    AppendChar(text[0]);
    AppendChar('.');
    // The array has no terminator, so the length must be given.
    Append(text + 1, 6);
    AppendChar('e');
    AppendChar(exponent < 0 ? '-' : '+');
    const int absolute = exponent < 0 ? -exponent : exponent;
    if (absolute < 10) {
        AppendChar('0');
    }
    AppendDecimal(absolute);
}
