/*
 * Fills in a printf-style format one pushed argument at a time, appending finished text to
 * m_result. The constructor and each completed push call goToNextFormatField, which copies literal
 * text up to the next field and has parseField record that field in members. The next push reads
 * those members, so arguments must come in field order, a "*" width or precision before its value.
 * Integers are laid out by hand and texts by joining strings, while doubles and ASCII characters
 * go through swprintf with a specification rebuilt from the members. toString yields the result
 * once no field is waiting.
 */
#include "vanto/core/StringFormat.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <string>

#include "vanto/core/Exception.h"

namespace vanto {
namespace {

constexpr const char* kWalk = "CStringFormat::goToNextFormatField";
// Ends with an opening quote because throwArgError appends the format and the closing quote; the
// other messages passed to it end the same way.
constexpr const char* kMismatch = "argument does not match the field's format specification for '";

bool isDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}

// A width or precision pushed as an argument: 0 when negative as a signed 64-bit number, and
// no more than the largest 32-bit count.
std::int32_t countFromArgument(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The decimal digits of a non-negative count written at target; returns the end.
wchar_t* writeDecimal(wchar_t* target, std::int32_t value) {
    // The largest 32-bit count has ten digits, so twelve places are enough. Digits come out lowest
    // first and are copied back in reverse; the do loop makes 0 yield one digit.
    wchar_t digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) {
        *target++ = digits[--n];
    }
    return target;
}

String repeated(char16_t c, std::int64_t count) {
    const std::u16string units(static_cast<std::size_t>(count), c);
    return String(units.c_str(), static_cast<std::int32_t>(units.size()));
}

}  // namespace

CStringFormat::CStringFormat(const String& format) : m_format(format) {
    m_specification[0] = L'%';
    // Walks to the first field at once, so the first push finds it parsed. An invalid first field
    // therefore throws from the constructor, and a format without fields is complete right away.
    goToNextFormatField();
}

CStringFormat::~CStringFormat() = default;

void CStringFormat::resetField() {
    m_fieldType = kNone;
    m_conversion = 0;
    m_widthFromArg = false;
    m_precisionFromArg = false;
    // -1 means not given, which has to stay distinct from 0: a precision of 0 cuts a text to
    // nothing, while -1 leaves it whole.
    m_width = -1;
    m_precision = -1;
    m_zeroFlag = m_minusFlag = m_hashFlag = m_plusFlag = m_spaceFlag = false;
    m_specification[0] = L'%';
    // Keeps the "%" and drops the flags of the previous field.
    m_specificationLength = 1;
}

void CStringFormat::goToNextFormatField() {
    if (m_position.isEnd()) {
        return;
    }
    // Comes before the search, so that when no further field is found the type stays kNone, which
    // toString takes as complete.
    resetField();
    const IString& format = *m_format;
    StringPosition start = m_position;
    StringPosition found = format.find(std::uint32_t{'%'}, m_position);
    while (!found.isEnd()) {
        StringPosition afterPercent = found;
        format.nextChar(afterPercent);
        StringPosition next = afterPercent;
        if (format.nextChar(next) != '%') {
            break;
        }
        // A doubled "%" is one literal "%": the text up to and including the first one.
        m_result = m_result + String(format.slice(start, afterPercent));
        // Continues behind the second "%". For "100%% of %d" the first slice is "100%", and the
        // search resumes at the space, so the second "%" is neither copied nor taken for a field.
        m_position = next;
        start = next;
        found = format.find(std::uint32_t{'%'}, m_position);
    }
    m_result = m_result + String(format.slice(start, found));
    if (found.isEnd()) {
        m_position = StringPosition::end();
        return;
    }
    format.nextChar(found);
    m_position = found;
    parseField();
}

void CStringFormat::parseField() {
    const IString& format = *m_format;
    // The character at the position; the end of the text reads as 0.
    const auto peek = [&] {
        StringPosition at = m_position;
        return format.nextChar(at);
    };
    const auto advance = [&] { format.nextChar(m_position); };
    const auto readNumber = [&] {
        std::int64_t number = 0;
        for (std::uint32_t c = peek(); isDigit(c); c = peek()) {
            // Capping at each step keeps the 64-bit product from overflowing, however many digits
            // the format has.
            number = std::min<std::int64_t>(number * 10 + (c - '0'),
                                            std::numeric_limits<std::int32_t>::max());
            advance();
        }
        return static_cast<std::int32_t>(number);
    };

    for (;;) {
        const std::uint32_t c = peek();
        // Flags are read before the width, so a leading 0 is a flag and not a digit: "%05d" gives
        // the zero flag and width 5.
        bool* flag = c == '-'   ? &m_minusFlag
                     : c == '+' ? &m_plusFlag
                     : c == '0' ? &m_zeroFlag
                     : c == ' ' ? &m_spaceFlag
                     : c == '#' ? &m_hashFlag
                                : nullptr;
        if (flag == nullptr) {
            break;
        }
        // The length starts at 1 for the "%", so five flags fit and a sixth throws; repeated flags
        // count too. This bounds what completeSpecification has to append to.
        if (m_specificationLength >= 6) {
            throwArgError("too many field flags specified in '", kWalk);
        }
        *flag = true;
        m_specification[static_cast<std::size_t>(m_specificationLength++)] =
            static_cast<wchar_t>(c);
        advance();
    }

    if (peek() == '*') {
        m_widthFromArg = true;
        advance();
    } else if (isDigit(peek())) {
        m_width = readNumber();
    }

    if (peek() == '.') {
        advance();
        if (peek() == '*') {
            m_precisionFromArg = true;
            advance();
        } else {
            // A point without digits gives precision 0, since readNumber then returns 0.
            m_precision = readNumber();
        }
    }

    switch (peek()) {
        case 'l':
        case 'h': {
            const std::uint32_t modifier = peek();
            advance();
            if (peek() == modifier) {
                advance();
            }
            break;
        }
        case 'L':
        case 'z':
        case 'j':
        case 't':
            advance();
            break;
        case 'I':
            advance();
            if (peek() != '6') {
                throwArgError("invalid format string in '", kWalk);
            }
            advance();
            if (peek() != '4') {
                throwArgError("invalid format string in '", kWalk);
            }
            advance();
            break;
        default:
            break;
    }

    const std::uint32_t conversion = peek();
    switch (conversion) {
        case 'c':
        case 'C':
            m_fieldType = kCharacter;
            break;
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            m_fieldType = kInteger;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            m_fieldType = kFloat;
            break;
        case 's':
        case 'S':
            m_fieldType = kText;
            break;
        default:
            // Also reached at the end of the text, which reads as 0, so a lone "%" at the end is
            // rejected here.
            throwArgError("invalid format string in '", kWalk);
    }
    m_conversion = static_cast<char>(conversion);
    advance();
}

void CStringFormat::doInt(std::int64_t value, bool isSigned) {
    // A pending width takes the first integer, a pending precision the next, and neither moves on
    // to another field. For "%*.*d" the pushes 8, 3 and 5 set width 8 and precision 3, then write
    // five spaces and "005".
    if (m_widthFromArg) {
        m_width = countFromArgument(value);
        m_widthFromArg = false;
        return;
    }
    if (m_precisionFromArg) {
        m_precision = countFromArgument(value);
        m_precisionFromArg = false;
        return;
    }
    switch (m_fieldType) {
        case kFloat:
            // An unsigned argument above the signed range arrives here as a negative number; the
            // cast back restores its value before the conversion to double.
            doDouble(isSigned ? static_cast<double>(value)
                              : static_cast<double>(static_cast<std::uint64_t>(value)));
            return;
        case kCharacter:
            doChar(static_cast<std::uint32_t>(value));
            return;
        case kInteger:
            break;
        default:
            throwArgError(kMismatch, "CStringFormat::doInt");
    }

    // x, X and o show the bits unsigned; for d, i and u the argument decides.
    const bool asSigned =
        isSigned && (m_conversion == 'd' || m_conversion == 'i' || m_conversion == 'u');
    const std::uint64_t base = (m_conversion == 'x' || m_conversion == 'X') ? 16
                               : m_conversion == 'o'                        ? 8
                                                                            : 10;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    const bool negative = asSigned && value < 0;
    if (negative) {
        // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
        // positive signed counterpart.
        magnitude = 0 - magnitude;
    }

    // Zero counts no digits here, so it prints as "0" only when no precision is given; with
    // precision 0 it leaves no digits at all.
    std::int64_t count = 0;
    for (std::uint64_t rest = magnitude; rest != 0; rest /= base) {
        ++count;
    }
    if (m_precision >= 0) {
        count = std::max<std::int64_t>(count, m_precision);
    } else if (count == 0) {
        count = 1;
    }
    if (m_hashFlag) {
        count += base == 16 ? 2 : (base == 8 ? 1 : 0);
    }

    const wchar_t fill = (m_zeroFlag && !m_minusFlag) ? L'0' : L' ';
    std::int64_t leftFill = 0;
    std::int64_t rightFill = 0;
    if (count < m_width) {
        if (m_minusFlag) {
            rightFill = m_width - count;
        } else if (m_zeroFlag) {
            // Zero fill widens the number itself, so the zeros land behind the prefix: 255 with
            // "%#06x" has count 4, raised to 6, and gives "0x00ff". The minus flag is tested first
            // and so overrides the zero flag.
            count = m_width;
        } else {
            leftFill = m_width - count;
        }
    }
    // The two extra places are for a sign and the terminator, neither of which is in count.
    ensureBuffer(static_cast<std::size_t>(leftFill + rightFill + count + 2));

    wchar_t* out = std::fill_n(m_buffer.get(), leftFill, fill);
    if (asSigned) {
        if (negative) {
            *out++ = L'-';
        } else if (m_plusFlag) {
            *out++ = L'+';
        } else if (m_spaceFlag) {
            *out++ = L' ';
        }
    }
    if (m_hashFlag && base == 16) {
        *out++ = L'0';
        *out++ = static_cast<wchar_t>(m_conversion);
        count -= 2;
    } else if (m_hashFlag && base == 8) {
        *out++ = L'0';
        count -= 1;
    }
    const char* digits = m_conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    // Fills from the last place backwards; once magnitude is used up the remaining places become
    // leading zeros, which is how precision and zero fill are written.
    for (std::int64_t i = count - 1; i >= 0; --i) {
        out[i] = static_cast<wchar_t>(digits[magnitude % base]);
        magnitude /= base;
    }
    out = std::fill_n(out + count, rightFill, fill);
    *out = L'\0';

    appendBuffer();
    goToNextFormatField();
}

void CStringFormat::doDouble(double value) {
    checkPush(kFloat, "CStringFormat::doDouble");
    completeSpecification(m_conversion);
    const bool wide = m_conversion == 'f' || m_conversion == 'g' || m_conversion == 'G';
    // Room for the integer digits or the width, the point, the precision (20 if none is given)
    // and, except for f, 21 more, plus a reserve of 21. "%.2f" reserves 308 + 1 + 2 + 0 + 21 =
    // 332; the reserve covers the 309th digit of the largest doubles, a sign and the terminator.
    const std::int64_t room = std::max<std::int64_t>(wide ? 308 : 1, m_width) + 1 +
                              (m_precision >= 0 ? m_precision : 20) +
                              (m_conversion == 'f' ? 0 : 21) + 21;
    ensureBuffer(static_cast<std::size_t>(room));
    formatWithCLibrary(value);
    appendBuffer();
    goToNextFormatField();
}

void CStringFormat::doChar(std::uint32_t code) {
    // doInt passes integers for character fields back here, but only when no width or precision is
    // pending, so the two methods cannot call each other endlessly.
    if (m_fieldType == kInteger || m_widthFromArg || m_precisionFromArg) {
        doInt(static_cast<std::int64_t>(code), true);
        return;
    }
    if (m_fieldType != kCharacter) {
        throwArgError(kMismatch, "CStringFormat::doChar");
    }
    if (code > 127) {
        // Written as a text, so that width and precision work as for texts.
        m_fieldType = kText;
        doString(String::fromUTF32(&code, 1));
        return;
    }
    completeSpecification('c');
    ensureBuffer(static_cast<std::size_t>(std::max(m_width, 1)) + 21);
    formatWithCLibrary(static_cast<int>(code));
    appendBuffer();
    goToNextFormatField();
}

void CStringFormat::doString(const String& text) {
    checkPush(kText, "CStringFormat::doString");
    const std::int32_t length = text.getLength();
    String shown = text;
    std::int64_t fillCount = 0;
    if (m_precision >= 0 && m_precision < length) {
        shown = text.substring(0, m_precision);
    } else if (m_width > length) {
        // Width and precision count characters, not bytes: "ab" with "%-5s" gets three spaces
        // after it.
        fillCount = m_width - length;
    }
    if (fillCount == 0) {
        m_result = m_result + shown;
    } else {
        const String fill = repeated(m_zeroFlag ? u'0' : u' ', fillCount);
        m_result = m_minusFlag ? m_result + shown + fill : m_result + fill + shown;
    }
    goToNextFormatField();
}

void CStringFormat::doString(const IString& text) {
    doString(String(const_cast<IString*>(&text)));
}

String CStringFormat::toString() const {
    if (m_fieldType != kNone || m_widthFromArg || m_precisionFromArg) {
        throw CInvalidObjectStateError(
            String("CStringFormat: not all parameters have been pushed in yet."));
    }
    return m_result;
}

void CStringFormat::completeSpecification(char conversion) {
    // Writes behind the flags without advancing m_specificationLength. At most 29 places are used:
    // "%" and five flags, ten digits, a point, ten digits, the conversion and the terminator.
    wchar_t* out = m_specification.data() + m_specificationLength;
    if (m_width >= 0) {
        out = writeDecimal(out, m_width);
    }
    if (m_precision >= 0) {
        *out++ = L'.';
        out = writeDecimal(out, m_precision);
    }
    *out++ = static_cast<wchar_t>(conversion);
    *out = L'\0';
}

void CStringFormat::ensureBuffer(std::size_t characters) {
    // The buffer only grows and is reused between fields. Growing discards the old contents, so
    // callers reserve the full size before they write.
    if (m_bufferCapacity < characters) {
        m_buffer = std::make_unique_for_overwrite<wchar_t[]>(characters);
        m_bufferCapacity = characters;
    }
}

template <class T>
void CStringFormat::formatWithCLibrary(T value) {
    // The room reserved by the callers always suffices; a refusal of the C library is not
    // passed off as an empty value.
    if (std::swprintf(m_buffer.get(), m_bufferCapacity, m_specification.data(), value) < 0) {
        throw CError(String("CStringFormat: the C library could not format the value."));
    }
}

void CStringFormat::appendBuffer() {
    m_result = m_result + String(m_buffer.get());
}

void CStringFormat::checkPush(FieldType type, const char* method) const {
    // Pending counts are reported before the type is compared, in the order in which doInt would
    // take them.
    if (m_widthFromArg) {
        throwArgError("expected integer value (field width) in '", method);
    }
    if (m_precisionFromArg) {
        throwArgError("expected integer value (field precision) in '", method);
    }
    if (m_fieldType != type) {
        throwArgError(kMismatch, method);
    }
}

void CStringFormat::throwArgError(const char* text, const char* method) const {
    throw CInvalidArgError(String(text) + m_format + String("'"), String(method));
}

}  // namespace vanto
