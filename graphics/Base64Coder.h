#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace graphics {

// The base64 form of the resources of graphic documents: the standard alphabet (A-Z, a-z, 0-9,
// "+", "/"), no "=" padding, no line breaks. n bytes give (8 n + 5) / 6 characters: every 3
// bytes give 4, a last group of 1 byte gives 2 and of 2 bytes gives 3. Plain functions over
// caller-owned buffers; any thread.

// The number of characters encodeBase64 writes for byteCount bytes.
constexpr std::size_t base64EncodedLength(std::size_t byteCount) {
    return byteCount / 3 * 4 + (byteCount % 3 == 0 ? 0 : byteCount % 3 + 1);
}

// The largest number of bytes decodeBase64 writes for charCount characters.
constexpr std::size_t base64DecodedLength(std::size_t charCount) {
    return charCount / 4 * 3 + (charCount % 4 == 0 ? 0 : charCount % 4 - 1);
}

// Writes base64EncodedLength(count) characters to out (no terminator).
void encodeBase64(const std::uint8_t* bytes, std::size_t count, char* out);

// Decodes count characters into out, which has room for base64DecodedLength(count) bytes, and
// gives the number of bytes written. Up to two "=" at the end of the text (padding written by
// other base64 coders) are ignored; a single character left after the last full group gives no
// byte. A character outside the alphabet anywhere else gives no result, so that damaged text
// never turns into wrong bytes; out may then hold partial data.
std::optional<std::size_t> decodeBase64(const char* text, std::size_t count, std::uint8_t* out);

}  // namespace graphics
