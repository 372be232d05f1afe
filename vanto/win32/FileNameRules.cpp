/*
 * Replaces characters that may not stand in file names, in one pass over the UTF-16 text. Both
 * public functions call sanitize and differ in what they let through besides the ordinary
 * characters. sanitize joins surrogate pairs into code points, asks isRefused about each, and
 * appends the character, the replacement or an escape to a new string; a null text is returned as
 * it is.
 */
#include "vanto/win32/FileNameRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::win32 {
namespace {

bool isRefused(char32_t c) {
    if (c < 32 || c == 127) {
        return true;
    }
    return c < 128 && std::u16string_view(u"<>:\"/\\|?*").find(static_cast<char16_t>(c)) !=
                          std::u16string_view::npos;
}

// Splits code points from 0x10000 up into a surrogate pair: 0x1F3B5 less 0x10000 is 0xF3B5, which
// gives 0xD83C and 0xDFB5.
void appendCodePoint(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

void appendEscaped(std::u16string& out, char32_t c) {
    // Every refused character is ASCII: one byte of UTF-8.
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    // "?" has the code 0x3F and becomes "%3F".
    out += u'%';
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
}

String sanitize(const String& text, const String& replacement, bool keepSlash,
                bool allowDriveColon) {
    if (text.isNull()) {
        return text;
    }
    const std::u16string source = text.toStdU16String();
    const std::u16string replacementText =
        replacement.isNull() ? std::u16string() : replacement.toStdU16String();
    const bool leadingSlash = !source.empty() && source.front() == u'/';
    std::u16string result;
    result.reserve(source.size());
    std::int32_t position = 0;  // in characters
    // i counts UTF-16 units and position counts characters, so a surrogate pair advances them
    // differently.
    for (std::size_t i = 0; i < source.size(); ++position) {
        char32_t c = source[i++];
        // A surrogate without its partner is not joined and passes through unchanged.
        if (c >= 0xD800 && c < 0xDC00 && i < source.size() && source[i] >= 0xDC00 &&
            source[i] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (source[i++] - 0xDC00);
        }
        bool passes = !isRefused(c);
        if (!passes && keepSlash && c == U'/') {
            passes = true;
        }
        if (!passes && allowDriveColon && c == U':' && position == (leadingSlash ? 2 : 1)) {
            passes = true;
        }
        if (passes) {
            appendCodePoint(result, c);
        } else if (replacement.isNull()) {
            appendEscaped(result, c);
        } else {
            result += replacementText;
        }
    }
    return String(result.data(), static_cast<std::int32_t>(result.size()));
}

}  // namespace

String makeValidFileName(const String& name, const String& replacement) {
    return sanitize(name, replacement, false, false);
}

String makeValidPath(const String& path, const String& replacement, bool allowDriveColon) {
    return sanitize(path, replacement, true, allowDriveColon);
}

}  // namespace vanto::win32
