/*
 * Turns text into numbers and numbers into text. The integer parsers share detail::readInteger,
 * which delivers a magnitude and a count of consumed characters; the strict forms then demand that
 * the count covers the whole text. Floating point text goes through CDouble::parsePrefix, which
 * scans it under the C library's current number format, rewrites it in C notation and converts
 * that copy. parse adds the whole-text check to parsePrefix, and the forms with a default wrap the
 * strict ones and turn a CException into that default.
 */
#include <locale.h>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vanto/core/BoxedValues.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IntegerParsing.h"
#include "vanto/core/LocaleText.h"
#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {

std::uint32_t String::parseDigits(const String& text, std::int32_t base, std::int32_t* consumed) {
    const auto read = detail::readInteger<std::uint32_t>(text, base, false);
    if (consumed) {
        *consumed = read.consumed;
    }
    return read.magnitude;
}

std::int32_t String::parseIntPrefix(const String& text, std::int32_t base, std::int32_t* consumed) {
    const auto read = detail::readInteger<std::uint32_t>(text, base, true);
    // Converted before consumed is written, so an exception from the conversion would leave the
    // caller's count untouched.
    const auto value = detail::toSigned<std::int32_t>(read);
    if (consumed) {
        *consumed = read.consumed;
    }
    return value;
}

std::int32_t String::parseInt(const String& text, std::int32_t base) {
    const auto read = detail::readInteger<std::uint32_t>(text, base, true);
    // Text left over after the number is refused here, before the result is made signed;
    // parseIntPrefix leaves that decision to its caller through consumed.
    detail::requireWholeText(text, read.consumed);
    return detail::toSigned<std::int32_t>(read);
}

std::uint32_t String::parseUnsigned(const String& text, std::int32_t base) {
    const auto read = detail::readInteger<std::uint32_t>(text, base, false);
    detail::requireWholeText(text, read.consumed);
    return read.magnitude;
}

std::int32_t String::parseIntOr(const String& text, std::int32_t defaultValue, std::int32_t base) {
    try {
        return parseInt(text, base);
    } catch (const CException&) {
        // Only CException and its subclasses select the default; other exceptions pass through to
        // the caller.
        return defaultValue;
    }
}

String String::fromInt(std::int32_t value) {
    // The longest value, "-2147483648", takes 11 characters. to_chars writes no terminating zero,
    // so the length comes from the end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return fromLatin1(digits, static_cast<std::int32_t>(end - digits));
}

String String::fromDouble(double value) {
    char text[64];
    // "%g" keeps six significant digits, so 1234567.0 becomes "1.23457e+06" and does not parse
    // back to the same value. The decimal point follows the current C locale, which is why the
    // bytes are converted as locale text.
    const int length = std::snprintf(text, sizeof text, "%g", value);
    return fromLocaleText(
        std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0));
}

namespace {

// Shared by the three ways a parse fails: a leading blank, a mantissa without digits, and text
// left over in parse.
[[noreturn]] void throwDoubleParseError() {
    throw CParseError(lookupText(String("vanto.CDouble.parseError"),
                                 String("Error parsing floating point value.")));
}

// The decimal point and signs of the C library's current number format, as single characters.
struct NumberFormat {
    char32_t decimalPoint = '.';
    char32_t negativeSign = '-';
    char32_t positiveSign = '+';

    static NumberFormat current() {
        NumberFormat format;
        if (const lconv* conventions = std::localeconv()) {
            // A result of 0 means no usable character and keeps the ASCII default set above.
            if (const char32_t c = localeCharacter(conventions->decimal_point)) {
                format.decimalPoint = c;
            }
            if (const char32_t c = localeCharacter(conventions->negative_sign)) {
                format.negativeSign = c;
            }
            if (const char32_t c = localeCharacter(conventions->positive_sign)) {
                format.positiveSign = c;
            }
        }
        return format;
    }
};

bool isDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}

// The C locale, for the conversion of the normalised number text.
locale_t cNumericLocale() {
    // Created once, on the first call, and kept for the life of the process, so callers must not
    // free it.
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

// With ',' as the locale's decimal point, "-1,5D3x" is rewritten as "-1.5e3": the result is -1500
// and consumed is 6, leaving the "x" to the caller.
double CDouble::parsePrefix(const String& text, std::int32_t* consumed) {
    const NumberFormat format = NumberFormat::current();
    // The number is scanned character by character and rewritten in the C format ("." as the
    // point, ASCII signs, "e" for every exponent marker), so that only the scanned characters
    // are converted and the converter's own extensions (hexadecimal, infinity) never apply.
    std::string normalised;
    std::int32_t count = 0;
    CharCursor cursor = CharCursor::over(*text);
    bool more = cursor.read();
    // Keeps three things in step: the rewritten text, the number of source characters used, and
    // the cursor. It may move past the end, so more has to be tested before each use of current().
    const auto take = [&](char c) {
        normalised.push_back(c);
        ++count;
        more = cursor.read();
    };
    const auto signOf = [&](std::uint32_t c) -> char {
        if (c == '-' || c == format.negativeSign) {
            return '-';
        }
        if (c == '+' || c == format.positiveSign) {
            return '+';
        }
        return 0;
    };

    if (more && (cursor.current() == ' ' || cursor.current() == '\t')) {
        throwDoubleParseError();
    }
    if (more) {
        if (const char sign = signOf(cursor.current())) {
            take(sign);
        }
    }
    // Counts digits on both sides of the point, so "5." and ".5" are accepted while "." and "-"
    // raise.
    std::int32_t mantissaDigits = 0;
    while (more && isDigit(cursor.current())) {
        take(static_cast<char>(cursor.current()));
        ++mantissaDigits;
    }
    // At most one point is taken: "1.2.3" stops after three characters with 1.2. Grouping
    // characters are not skipped.
    if (more && (cursor.current() == '.' || cursor.current() == format.decimalPoint)) {
        take('.');
        while (more && isDigit(cursor.current())) {
            take(static_cast<char>(cursor.current()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        throwDoubleParseError();
    }
    if (more) {
        const std::uint32_t c = cursor.current();
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            take('e');
            if (more) {
                if (const char sign = signOf(cursor.current())) {
                    take(sign);
                }
            }
            // For "2e+" this stays 0, the copy becomes "2e+0" and consumed is 3, since the added
            // zero is not a source character.
            std::int32_t exponentDigits = 0;
            while (more && isDigit(cursor.current())) {
                take(static_cast<char>(cursor.current()));
                ++exponentDigits;
            }
            if (exponentDigits == 0) {
                // A marker without digits counts, as the scan reads it; the converter
                // takes no exponent from it.
                normalised.append("0");
            }
        }
    }

    // Plain strtod would expect the decimal point of the current locale and could stop at the "."
    // written above. A magnitude too large for a double comes back as infinity, without an error.
    const double value = strtod_l(normalised.c_str(), nullptr, cNumericLocale());
    if (consumed) {
        *consumed = count;
    }
    return value;
}

double CDouble::parse(const String& text) {
    std::int32_t consumed = 0;
    const double value = parsePrefix(text, &consumed);
    // "1.5 " raises here, because 3 of its 4 characters were consumed. Empty text has already
    // raised in parsePrefix.
    if (consumed != text.getLength()) {
        throwDoubleParseError();
    }
    return value;
}

double CDouble::parseOr(const String& text, double defaultValue) {
    try {
        return parse(text);
    } catch (const CException&) {
        return defaultValue;
    }
}

}  // namespace vanto
