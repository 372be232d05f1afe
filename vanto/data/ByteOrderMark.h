#pragma once

#include <cstddef>
#include <cstdint>

#include "vanto/core/String.h"

namespace vanto {

// The byte-order marks that text files may begin with.
enum ByteOrderMark : std::int32_t {
    kBomNone = 0,
    kBomUTF8 = 1,       // EF BB BF
    kBomUTF16BE = 2,    // FE FF
    kBomUTF16LE = 3,    // FF FE
    kBomUTF32BE = 4,    // 00 00 FE FF
    kBomUTF32LE = 5,    // FF FE 00 00
    kBomUTF7 = 6,       // 2B 2F 76 and one of 38 39 2B 2F ("+/v8", "+/v9", "+/v+", "+/v/")
    kBomUTF1 = 7,       // F7 64 4C
    kBomUTFEBCDIC = 8,  // DD 73 66 73
    kBomSCSU = 9,       // 0E FE FF
    kBomBOCU1 = 10,     // FB EE
    kBomGB18030 = 11,   // 84 31 95 33
};

// Text encodings of files without a mark, and of written text.
enum TextEncoding : std::int32_t {
    kTextCodePage = 0,
    kTextLatin1 = 1,
    kTextUTF8 = 2,
    kTextUTF16LE = 3,
    kTextUTF32LE = 4,
};

// The mark that the first bytes (count of them, at most 4 are looked at) begin with.
ByteOrderMark detectByteOrderMark(const std::uint8_t* bytes, std::size_t count);

// The number of bytes of the mark that the reader passes over (0 for kBomNone).
std::int32_t byteOrderMarkLength(ByteOrderMark mark);

// The text of a file's whole content that begins with the given mark, decoded in the encoding
// the mark announces; the mark itself is not part of the text, and the text ends before its
// first zero unit. Malformed bytes are skipped. kBomNone gives the empty text.
String decodeMarkedText(ByteOrderMark mark, std::uint8_t* bytes, std::size_t count);

// The text of bytes without a mark in one of the TextEncoding values (any other value: the
// code page). UTF-32 and UTF-16 are little-endian; the text ends before its first zero unit.
String decodeUnmarkedText(std::int32_t encoding, const std::uint8_t* bytes, std::size_t count);

}  // namespace vanto
