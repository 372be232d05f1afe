#include <charconv>

#include "vanto/core/IntegerParsing.h"
#include "vanto/core/String.h"

namespace vanto {

std::uint64_t String::parseDigits64(const String& text, std::int32_t* consumed, std::int32_t base) {
    const auto read = detail::readInteger<std::uint64_t>(text, base, false);
    if (consumed) {
        *consumed = read.consumed;
    }
    return read.magnitude;
}

std::int64_t String::parseInt64Prefix(const String& text, std::int32_t* consumed,
                                      std::int32_t base) {
    const auto read = detail::readInteger<std::uint64_t>(text, base, true);
    const auto value = detail::toSigned<std::int64_t>(read);
    if (consumed) {
        *consumed = read.consumed;
    }
    return value;
}

std::int64_t String::parseInt64(const String& text, std::int32_t base) {
    const auto read = detail::readInteger<std::uint64_t>(text, base, true);
    detail::requireWholeText(text, read.consumed);
    return detail::toSigned<std::int64_t>(read);
}

std::uint64_t String::parseUnsigned64(const String& text, std::int32_t base) {
    const auto read = detail::readInteger<std::uint64_t>(text, base, false);
    detail::requireWholeText(text, read.consumed);
    return read.magnitude;
}

String String::fromInt64(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return fromLatin1(digits, static_cast<std::int32_t>(end - digits));
}

}  // namespace vanto
