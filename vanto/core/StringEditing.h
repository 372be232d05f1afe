#pragma once

// Internal helpers of the string operations that cut and build texts: lengths of the argument
// kinds, measuring and writing inserted text in a target encoding, and the construction of
// the resulting string objects. Not part of the public interface.

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "vanto/core/CString.h"
#include "vanto/core/CharCursor.h"

namespace vanto::detail {

using Byte = ICharEncoding::Byte;

// Characters of a text argument as the cursor decodes them (malformed units not counted).
inline std::int32_t charCount(const char* text) {
    return CharCursor::over(text).totalLength();
}
inline std::int32_t charCount(const char16_t* text) {
    return CharCursor::over(text).totalLength();
}
inline std::int32_t charCount(const IString& text) {
    return text.getLength();
}
inline std::int32_t charCount(const IString* text) {
    return text ? text->getLength() : 0;
}
inline std::int32_t charCount(std::uint32_t) {
    return 1;
}

// Calls f with every code point of a text argument (or with the one code point), in order.
template <class Text, class F>
void forEachCodePoint(const Text& text, F&& f) {
    if constexpr (std::is_same_v<Text, std::uint32_t>) {
        f(text);
    } else {
        CharCursor cursor = CharCursor::over(text);
        while (cursor.read()) {
            f(cursor.current());
        }
    }
}

// Bytes that a code point takes when it is written into text of the encoding. 0 when it is
// dropped (UTF-8 cannot hold it either: negative values and values above U+10FFFF); -1 when
// the encoding cannot hold it but UTF-8 can, so the edit has to be made on a UTF-8 copy.
// A UTF-8 string is therefore never widened.
inline std::int32_t insertedSize(const ICharEncoding& encoding, std::uint32_t c) {
    const auto codePoint = static_cast<std::int32_t>(c);
    const std::int32_t size = encoding.getEncodedSize(codePoint);
    if (size == 0 && utf8EncodedSize(codePoint) > 0) {
        return -1;
    }
    return size;
}

// The size of a text once written into the encoding.
struct InsertSize {
    std::int64_t bytes = 0;
    std::int32_t chars = 0;
    bool widen = false;  // a code point needs UTF-8
};

template <class Text>
InsertSize measureInsert(const Text& text, const ICharEncoding& encoding) {
    InsertSize size;
    forEachCodePoint(text, [&](std::uint32_t c) {
        const std::int32_t bytes = insertedSize(encoding, c);
        if (bytes < 0) {
            size.widen = true;
        } else if (bytes > 0) {
            size.bytes += bytes;
            ++size.chars;
        }
    });
    return size;
}

// Encodes the text at `at`; returns the offset after it. Dropped code points write nothing.
template <class Text>
std::int32_t writeInsert(const Text& text, const ICharEncoding& encoding, Byte* buffer,
                         std::int32_t bufferSize, std::int32_t at) {
    forEachCodePoint(text, [&](std::uint32_t c) {
        at = encoding.encode(static_cast<std::int32_t>(c), buffer, bufferSize, at);
    });
    return at;
}

// This same string, one more reference.
inline P<IString> sameString(const IString& s) {
    return P<IString>(const_cast<IString*>(&s));
}

// A new terminated string of the encoding that adopts a buffer of byteLength bytes plus the
// terminator; fill(buffer) writes the byteLength text bytes. The buffer is allocated once.
template <class Fill>
P<IString> buildString(const P<ICharEncoding>& encoding, std::int64_t byteLength,
                       std::int64_t charLength, Fill&& fill) {
    const std::int32_t terminator = encoding->getEncodedSize(0);
    if (byteLength < 0 || charLength < 0 ||
        byteLength > std::numeric_limits<std::int32_t>::max() - terminator) {
        throw std::bad_array_new_length();
    }
    const auto length = static_cast<std::int32_t>(byteLength);
    std::unique_ptr<Byte[]> buffer(new Byte[static_cast<std::size_t>(length + terminator)]);
    fill(buffer.get());
    encoding->encode(0, buffer.get(), length + terminator, length);
    P<IString> result =
        newObject<CString>(buffer.get(), length, static_cast<std::int32_t>(charLength), true,
                           encoding, StorageMode::adopt);
    buffer.release();  // owned by the string now
    return result;
}

// The edit made on a UTF-8 copy of the string, for inserted text its own encoding cannot hold.
// The copy is released afterwards.
template <class Edit>
P<IString> onUTF8Copy(const IString& s, Edit&& edit) {
    const P<IString> copy = newObject<CUTF8String>(s);
    return edit(*copy);
}

// Copies n raw bytes to out + at; returns the offset after them.
inline std::int32_t copyBytes(Byte* out, std::int32_t at, const Byte* from, std::int32_t n) {
    if (n > 0) {
        std::memcpy(out + at, from, static_cast<std::size_t>(n));
        return at + n;
    }
    return at;
}

}  // namespace vanto::detail
