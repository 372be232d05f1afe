/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. The code-page functions go character by
 * character, and the way back to Windows-1252 passes through UTF-16 first.
 */
#include "bckprj/TextConversions.h"

#include <algorithm>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/String.h"

namespace bckprj {

std::u16string utf8ToWide(std::string_view utf8) {
    return vanto::String::fromUTF8Bytes(utf8).toStdU16String();
}

std::string wideToUtf8(std::u16string_view utf16) {
    return vanto::String(utf16.data(), static_cast<std::int32_t>(utf16.size())).toStdString();
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string utf8;
    utf8.reserve(ansi.size());
    for (const char byte : ansi) {
        vanto::charcodec::Byte buffer[4];
        // Writing starts at offset 0, so the returned end offset is also the length: byte 0xE9
        // becomes C3 A9 and gives 2.
        const std::int32_t end = vanto::charcodec::utf8Write(
            vanto::charcodec::cp1252Decode(static_cast<vanto::charcodec::Byte>(byte)), buffer,
            sizeof buffer, 0);
        utf8.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(end));
    }
    return utf8;
}

std::string utf8ToAnsi(std::string_view utf8) {
    std::string ansi;
    for (const char16_t unit : utf8ToWide(utf8)) {
        const std::int32_t byte = vanto::charcodec::cp1252Encode(unit);
        // Decided per UTF-16 unit, so a character beyond U+FFFF, being two surrogates, gives two
        // question marks.
        ansi += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return ansi;
}

std::string replaceChar(std::string_view text, char find, char replacement) {
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), find, replacement);
    return copy;
}

}  // namespace bckprj
