#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Decoders of the Unicode encodings that a byte-order mark may announce, beyond UTF-8 and
// UTF-16. Each appends the UTF-16 units of the decoded text to out. Malformed input never
// raises: a byte that starts no valid sequence is skipped, code points outside Unicode and
// lone surrogates of the code-point forms are dropped, and an incomplete sequence at the end is
// ignored.
namespace vanto {

// Appends a code point as one or two UTF-16 units; surrogates and values above U+10FFFF are
// dropped.
void appendCodePoint(std::u16string& out, std::uint32_t codePoint);

// UTF-32 in the given byte order; trailing bytes that make no whole unit are ignored.
void decodeUTF32(const std::uint8_t* data, std::size_t size, bool bigEndian, std::u16string& out);

// UTF-1, the withdrawn transformation format of ISO 10646 (one to five bytes per character).
void decodeUTF1(const std::uint8_t* data, std::size_t size, std::u16string& out);

// UTF-EBCDIC: UTF-8-Mod (five payload bits per trail byte) under the EBCDIC byte permutation.
void decodeUTFEBCDIC(const std::uint8_t* data, std::size_t size, std::u16string& out);

// The Standard Compression Scheme for Unicode, from its initial state.
void decodeSCSU(const std::uint8_t* data, std::size_t size, std::u16string& out);

// BOCU-1, the binary ordered compression of Unicode, from its initial state.
void decodeBOCU1(const std::uint8_t* data, std::size_t size, std::u16string& out);

// Any encoding that the C library's converters know by the given name (UTF-7, GB18030).
// Raises CError when the C library has no converter of that name.
void decodeWithCharset(const char* charset, const std::uint8_t* data, std::size_t size,
                       std::u16string& out);

}  // namespace vanto
