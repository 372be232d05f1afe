/*
 * Copies the format to the output and replaces each directive by the next value. The format itself
 * never reaches snprintf: a directive is rebuilt piece by piece from what the parser has accepted,
 * and its length and conversion letters are set by the value's real type. Any mismatch ends the
 * whole call without a result, so callers never see a half-formatted text.
 */
#include "kelvad/app/CheckedFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// Widths and precisions beyond this are refused (no text of the program needs more).
constexpr int kMaxFieldDigits = 2;

// Moves at past all digits and copies them to the directive, then tells whether there were at most
// two. "99" passes and "100" fails; no digits at all also pass, since width and precision are
// optional.
bool takeDigits(std::string_view format, size_t& at, std::string& directive) {
    const size_t start = at;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        directive += format[at++];
    }
    return at - start <= size_t(kMaxFieldDigits);
}

}  // namespace

std::optional<std::string> formatChecked(std::string_view format,
                                         std::span<const FormatValue> values) {
    std::string out;
    size_t next = 0;
    for (size_t at = 0; at < format.size();) {
        if (format[at] != '%') {
            out += format[at++];
            continue;
        }
        ++at;
        if (at < format.size() && format[at] == '%') {
            out += '%';
            ++at;
            continue;
        }
        std::string directive = "%";
        while (at < format.size() && std::strchr("-+ #0", format[at])) {
            directive += format[at++];
        }
        if (!takeDigits(format, at, directive)) {
            return std::nullopt;
        }
        if (at < format.size() && format[at] == '.') {
            directive += format[at++];
            if (!takeDigits(format, at, directive)) {
                return std::nullopt;
            }
        }
        // Length letters are dropped: the value is always a 64-bit integer here, and "lld" is
        // added below, so "%d" and "%ld" give the same result.
        while (at < format.size() && (format[at] == 'l' || format[at] == 'h')) {
            ++at;
        }
        if (at >= format.size() || next >= values.size()) {
            return std::nullopt;
        }
        const char conversion = format[at++];
        const FormatValue& value = values[next++];
        // Ample for numbers: the largest double has 309 digits before the point, and with a sign,
        // the point and 99 decimals comes to 410 characters.
        char buffer[512];
        int written = -1;
        if ((conversion == 'd' || conversion == 'i' || conversion == 'u') &&
            std::holds_alternative<std::int64_t>(value)) {
            // "u" is written as signed too, so -1 under "%u" gives "-1".
            directive += "lld";
            written = std::snprintf(buffer, sizeof buffer, directive.c_str(),
                                    static_cast<long long>(std::get<std::int64_t>(value)));
        } else if (conversion == 'f' && std::holds_alternative<double>(value)) {
            directive += 'f';
            written =
                std::snprintf(buffer, sizeof buffer, directive.c_str(), std::get<double>(value));
        } else if (conversion == 's' && std::holds_alternative<std::string>(value)) {
            // Texts go in whole; a width pads them, a precision is not applied to UTF-8.
            const std::string& text = std::get<std::string>(value);
            const size_t dot = directive.find('.');
            const std::string widthDirective = directive.substr(0, dot) + "s";
            // Formatting an empty text measures the width: "%-10s" yields 10, so "abc" gets 7
            // blanks after it. The width counts bytes, so a letter of two UTF-8 bytes uses up two.
            // The text itself bypasses the buffer and may be longer than it.
            written = std::snprintf(buffer, sizeof buffer, widthDirective.c_str(), "");
            if (written < 0) {
                return std::nullopt;
            }
            const size_t pad = size_t(written) > text.size() ? size_t(written) - text.size() : 0;
            if (widthDirective.find('-') != std::string::npos) {
                out += text + std::string(pad, ' ');
            } else {
                out += std::string(pad, ' ') + text;
            }
            continue;
        } else {
            return std::nullopt;
        }
        if (written < 0 || size_t(written) >= sizeof buffer) {
            return std::nullopt;
        }
        out.append(buffer, size_t(written));
    }
    // Values left over mean that the text lost a directive, which is refused just like one too
    // many.
    if (next != values.size()) {
        return std::nullopt;
    }
    return out;
}
