#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

// The integer reader behind String::parseInt and its 32- and 64-bit relatives.
namespace vanto::detail {

// The value of a digit character: 0-9, then the ASCII letters for 10 to 35; -1 for others.
constexpr std::int32_t digitValue(std::uint32_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::int32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::int32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::int32_t>(c - 'A' + 10);
    }
    return -1;
}

[[noreturn]] inline void throwIntegerParseError() {
    throw CParseError(String("Error parsing integer."));
}

template <class Unsigned>
struct ReadInteger {
    Unsigned magnitude = 0;
    bool negative = false;
    std::int32_t consumed = 0;  // characters read, the sign included
};

// Reads an optional sign (when allowed) and the digits of the base at the start of the text.
// Raises the parse error when no digit follows or the digits exceed the unsigned type.
template <class Unsigned>
ReadInteger<Unsigned> readInteger(const String& text, std::int32_t base, bool allowSign) {
    static_assert(std::is_unsigned_v<Unsigned>);
    constexpr Unsigned kMax = std::numeric_limits<Unsigned>::max();
    ReadInteger<Unsigned> result;
    CharCursor cursor = CharCursor::over(*text);
    bool more = cursor.read();
    if (allowSign && more && (cursor.current() == '-' || cursor.current() == '+')) {
        result.negative = cursor.current() == '-';
        result.consumed = 1;
        more = cursor.read();
    }
    std::int32_t digits = 0;
    for (; more; more = cursor.read()) {
        const std::int32_t digit = digitValue(cursor.current());
        if (digit < 0 || digit >= base) {
            break;
        }
        const auto b = static_cast<Unsigned>(base);
        const auto d = static_cast<Unsigned>(digit);
        if (result.magnitude > (kMax - d) / b) {
            throwIntegerParseError();
        }
        result.magnitude = result.magnitude * b + d;
        ++digits;
    }
    if (digits == 0) {
        throwIntegerParseError();
    }
    result.consumed += digits;
    return result;
}

// The signed value of a reading; the parse error when it does not fit Signed.
template <class Signed, class Unsigned>
Signed toSigned(const ReadInteger<Unsigned>& read) {
    constexpr auto kMaxPositive = static_cast<Unsigned>(std::numeric_limits<Signed>::max());
    if (read.negative) {
        if (read.magnitude > kMaxPositive + 1) {
            throwIntegerParseError();
        }
        // Two's complement, so the smallest value comes out right.
        return static_cast<Signed>(Unsigned{0} - read.magnitude);
    }
    if (read.magnitude > kMaxPositive) {
        throwIntegerParseError();
    }
    return static_cast<Signed>(read.magnitude);
}

inline void requireWholeText(const String& text, std::int32_t consumed) {
    if (consumed != text.getLength()) {
        throwIntegerParseError();
    }
}

}  // namespace vanto::detail
