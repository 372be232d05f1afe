/*
 * Converts whole texts between UTF-16 and UTF-8 and offers single-character steps of both on plain
 * buffers. Each converter settles the input length, walks the text once to add up the output size,
 * allocates that plus a terminator, then walks it again to write. Both walks use the same lenient
 * reader, so they see the same characters, and malformed input is dropped without an error.
 */
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncoding.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

static_assert(std::endian::native == std::endian::little,
              "char16_t text is read as little-endian UTF-16 units");

namespace {

// A byte count that must fit the signed 32-bit lengths of the converters.
int32_t checkedLength(std::int64_t length) {
    // The margin of 2 keeps a size plus its terminator, one or two bytes, within the signed 32-bit
    // range.
    if (length > std::numeric_limits<int32_t>::max() - 2) {
        throw std::length_error("converted text is longer than 2 GiB");
    }
    return static_cast<int32_t>(length);
}

}  // namespace

char* convertUTF16ToUTF8(const char16_t* text, int32_t byteLength, int32_t* byteCount) {
    if (text == nullptr) {
        byteLength = 0;
    } else if (byteLength < 0) {
        std::int64_t units = 0;
        while (text[units] != 0) {
            ++units;
        }
        byteLength = checkedLength(2 * units);
    }
    const auto* data = reinterpret_cast<const cc::Byte*>(text);

    // 64-bit because output can outgrow input: the 2-byte unit 0x20AC becomes 3 bytes.
    std::int64_t total = 0;
    int32_t codePoint = 0;
    int32_t start = 0;
    for (int32_t pos = 0;
         (pos = cc::utf16ReadNext(codePoint, data, byteLength, pos, start)) >= 0;) {
        total += cc::utf8Size(codePoint);
    }
    const int32_t size = checkedLength(total);

    char* result = new char[static_cast<std::size_t>(size) + 1];
    auto* out = reinterpret_cast<cc::Byte*>(result);
    int32_t written = 0;
    for (int32_t pos = 0;
         (pos = cc::utf16ReadNext(codePoint, data, byteLength, pos, start)) >= 0;) {
        written = cc::utf8Write(codePoint, out, size, written);
    }
    result[written] = '\0';
    if (byteCount) {
        *byteCount = written;
    }
    return result;
}

char16_t* convertUTF8ToUTF16(const char* text, int32_t byteLength, int32_t* byteCount) {
    if (text == nullptr) {
        byteLength = 0;
    } else if (byteLength < 0) {
        byteLength = checkedLength(static_cast<std::int64_t>(std::strlen(text)));
    }
    const auto* data = reinterpret_cast<const cc::Byte*>(text);

    std::int64_t total = 0;
    int32_t codePoint = 0;
    int32_t start = 0;
    for (int32_t pos = 0; (pos = cc::utf8ReadNext(codePoint, data, byteLength, pos, start)) >= 0;) {
        // A surrogate value that the UTF-8 reader accepts has size 0 here and is not written by
        // utf16Write below, so both walks still agree.
        total += cc::utf16Size(codePoint);
    }
    const int32_t size = checkedLength(total);

    // size is in bytes and even: "a" and U+20AC give 2 + 2 = 4, so 3 units are allocated and the
    // terminator goes to index 2.
    char16_t* result = new char16_t[static_cast<std::size_t>(size) / 2 + 1];
    auto* out = reinterpret_cast<cc::Byte*>(result);
    int32_t written = 0;
    for (int32_t pos = 0; (pos = cc::utf8ReadNext(codePoint, data, byteLength, pos, start)) >= 0;) {
        written = cc::utf16Write(codePoint, out, size, written);
    }
    result[written / 2] = 0;
    if (byteCount) {
        *byteCount = written;
    }
    return result;
}

int32_t utf8Encode(int32_t codePoint, unsigned char* buffer, int32_t bufferSize, int32_t position) {
    return cc::utf8Write(codePoint, buffer, bufferSize, position);
}

int32_t utf8EncodedSize(int32_t codePoint) {
    return cc::utf8Size(codePoint);
}

// Lenient, unlike decodeNext of ICharEncoding: from position 0 in the bytes FF 41 it skips FF,
// yields 0x41 and returns 2.
int32_t utf8DecodeNext(int32_t& codePoint, const unsigned char* data, int32_t byteLength,
                       int32_t position) {
    int32_t start = 0;
    return cc::utf8ReadNext(codePoint, data, byteLength, position, start);
}

// Surrogate values leave the position unchanged, whereas utf8Encode writes them as three bytes.
int32_t utf16Encode(int32_t codePoint, unsigned char* buffer, int32_t bufferSize,
                    int32_t position) {
    return cc::utf16Write(codePoint, buffer, bufferSize, position);
}

int32_t utf16EncodedSize(int32_t codePoint) {
    return cc::utf16Size(codePoint);
}

// Malformed units are skipped two bytes at a time, so an odd position stays odd.
int32_t utf16DecodeNext(int32_t& codePoint, const unsigned char* data, int32_t byteLength,
                        int32_t position) {
    int32_t start = 0;
    return cc::utf16ReadNext(codePoint, data, byteLength, position, start);
}

int32_t utf8SequenceLength(unsigned char leadByte) {
    return cc::utf8LeadLength(leadByte);
}

}  // namespace vanto
