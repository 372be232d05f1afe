#pragma once

// The decoding and encoding steps behind the encoding objects and the stand-alone converters.
// Internal to the encodings: everything here is inline, allocation-free and never throws.
// Conventions as in ICharEncoding: positions are byte offsets, -1 means none. A failed
// decode leaves the code point untouched. Positions outside [0, length] never read memory.

#include <cstdint>

namespace vanto::charcodec {

using Byte = unsigned char;
using std::int32_t;

// ---- UTF-8 ----

// 1 for 0x00-0x7F, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, -1 otherwise.
constexpr int32_t utf8LeadLength(Byte lead) noexcept {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC0) {
        return -1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    return lead < 0xF8 ? 4 : -1;
}

// Strict decode of the sequence at pos, which must end at or before end. 0xC0 as a lead
// byte and values above 0x10FFFF are malformed; 0xC1, longer overlong forms and surrogate
// values are accepted.
inline int32_t utf8DecodeAt(int32_t& codePoint, const Byte* data, int32_t end,
                            int32_t pos) noexcept {
    if (pos < 0 || pos >= end) {
        return -1;
    }
    const Byte lead = data[pos];
    if (lead < 0x80) {
        codePoint = lead;
        return pos + 1;
    }
    const int32_t length = utf8LeadLength(lead);
    if (length < 0 || length > end - pos || lead == 0xC0) {
        return -1;
    }
    int32_t value = lead & (0x7F >> length);
    for (int32_t i = 1; i < length; ++i) {
        const Byte next = data[pos + i];
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value > 0x10FFFF) {
        return -1;
    }
    codePoint = value;
    return pos + length;
}

// Lenient: the first character that decodes at or after pos; start receives where it begins.
inline int32_t utf8ReadNext(int32_t& codePoint, const Byte* data, int32_t end, int32_t pos,
                            int32_t& start) noexcept {
    for (pos = pos < 0 ? end : pos; pos < end; ++pos) {
        const int32_t next = utf8DecodeAt(codePoint, data, end, pos);
        if (next >= 0) {
            start = pos;
            return next;
        }
    }
    return -1;
}

// Strict backwards: steps back over continuation bytes; an ASCII byte found that way is the
// character, a lead byte must decode to a sequence that ends exactly at pos.
inline int32_t utf8DecodeBefore(int32_t& codePoint, const Byte* data, int32_t end,
                                int32_t pos) noexcept {
    if (pos <= 0 || pos > end) {
        return -1;
    }
    int32_t at = pos - 1;
    while (at >= 0 && (data[at] & 0xC0) == 0x80) {
        --at;
    }
    if (at < 0) {
        return -1;
    }
    int32_t value = 0;
    if (utf8DecodeAt(value, data, pos, at) != (data[at] < 0x80 ? at + 1 : pos)) {
        return -1;
    }
    codePoint = value;
    return at;
}

// Lenient backwards: the nearest start before pos whose character decodes completely in the
// bytes before pos.
inline int32_t utf8ReadBefore(int32_t& codePoint, const Byte* data, int32_t end,
                              int32_t pos) noexcept {
    if (pos > end) {
        return -1;
    }
    for (int32_t at = pos - 1; at >= 0; --at) {
        if (utf8DecodeAt(codePoint, data, pos, at) >= 0) {
            return at;
        }
    }
    return -1;
}

// 1 to 4, or 0 for negative values and values above 0x10FFFF.
constexpr int32_t utf8Size(int32_t codePoint) noexcept {
    if (codePoint < 0) {
        return 0;
    }
    if (codePoint < 0x80) {
        return 1;
    }
    if (codePoint < 0x800) {
        return 2;
    }
    if (codePoint < 0x10000) {
        return 3;
    }
    return codePoint <= 0x10FFFF ? 4 : 0;
}

inline int32_t utf8Write(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                         int32_t pos) noexcept {
    const int32_t size = utf8Size(codePoint);
    if (size == 0 || pos < 0 || pos > bufferSize || size > bufferSize - pos) {
        return pos;
    }
    const auto value = static_cast<std::uint32_t>(codePoint);
    Byte* out = buffer + pos;
    switch (size) {
        case 1:
            out[0] = static_cast<Byte>(value);
            break;
        case 2:
            out[0] = static_cast<Byte>(0xC0 | (value >> 6));
            out[1] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
        case 3:
            out[0] = static_cast<Byte>(0xE0 | (value >> 12));
            out[1] = static_cast<Byte>(0x80 | ((value >> 6) & 0x3F));
            out[2] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
        default:
            out[0] = static_cast<Byte>(0xF0 | (value >> 18));
            out[1] = static_cast<Byte>(0x80 | ((value >> 12) & 0x3F));
            out[2] = static_cast<Byte>(0x80 | ((value >> 6) & 0x3F));
            out[3] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
    }
    return pos + size;
}

// ---- UTF-16, little-endian 16-bit units ----

constexpr bool isHighSurrogate(int32_t unit) noexcept {
    return (unit & 0xFC00) == 0xD800;
}
constexpr bool isLowSurrogate(int32_t unit) noexcept {
    return (unit & 0xFC00) == 0xDC00;
}
constexpr bool isSurrogate(int32_t value) noexcept {
    return value >= 0xD800 && value <= 0xDFFF;
}

// The unit at pos; pos + 2 must not pass the end.
inline int32_t unit16At(const Byte* data, int32_t pos) noexcept {
    return data[pos] | (data[pos + 1] << 8);
}

// Strict decode at pos: a non-surrogate unit, or a high surrogate followed within end by a
// low one.
inline int32_t utf16DecodeAt(int32_t& codePoint, const Byte* data, int32_t end,
                             int32_t pos) noexcept {
    if (pos < 0 || pos >= end || end - pos < 2) {
        return -1;
    }
    const int32_t unit = unit16At(data, pos);
    if (!isSurrogate(unit)) {
        codePoint = unit;
        return pos + 2;
    }
    if (isLowSurrogate(unit) || end - pos < 4) {
        return -1;
    }
    const int32_t low = unit16At(data, pos + 2);
    if (!isLowSurrogate(low)) {
        return -1;
    }
    codePoint = (((unit - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
    return pos + 4;
}

inline int32_t utf16ReadNext(int32_t& codePoint, const Byte* data, int32_t end, int32_t pos,
                             int32_t& start) noexcept {
    for (pos = pos < 0 ? end : pos; pos < end && end - pos >= 2; pos += 2) {
        const int32_t next = utf16DecodeAt(codePoint, data, end, pos);
        if (next >= 0) {
            start = pos;
            return next;
        }
    }
    return -1;
}

// Strict backwards: a low surrogate before pos needs a high one before it; any other unit,
// a lone high surrogate included, is the character.
inline int32_t utf16DecodeBefore(int32_t& codePoint, const Byte* data, int32_t end,
                                 int32_t pos) noexcept {
    if (pos < 2 || pos > end) {
        return -1;
    }
    const int32_t unit = unit16At(data, pos - 2);
    if (!isLowSurrogate(unit)) {
        codePoint = unit;
        return pos - 2;
    }
    if (pos < 4) {
        return -1;
    }
    const int32_t high = unit16At(data, pos - 4);
    if (!isHighSurrogate(high)) {
        return -1;
    }
    codePoint = (((high - 0xD800) << 10) | (unit - 0xDC00)) + 0x10000;
    return pos - 4;
}

// Lenient backwards: the nearest unit before pos at which a strict forward decode succeeds;
// the low half of a pair may lie at or after pos, within end.
inline int32_t utf16ReadBefore(int32_t& codePoint, const Byte* data, int32_t end,
                               int32_t pos) noexcept {
    if (pos > end) {
        return -1;
    }
    for (int32_t at = pos - 2; at >= 0; at -= 2) {
        if (utf16DecodeAt(codePoint, data, end, at) >= 0) {
            return at;
        }
    }
    return -1;
}

// The unit before pos unless it is a low surrogate; then the high surrogate before it, or
// the search goes on past the lone low surrogate.
inline int32_t utf16SyncBefore(const Byte* data, int32_t end, int32_t pos) noexcept {
    if (pos > end) {
        return -1;
    }
    for (int32_t at = pos - 2; at >= 0; at -= 2) {
        if (!isLowSurrogate(unit16At(data, at))) {
            return at;
        }
        if (at >= 2 && isHighSurrogate(unit16At(data, at - 2))) {
            return at - 2;
        }
    }
    return -1;
}

// 2 or 4, or 0 for surrogate values, negative values and values above 0x10FFFF.
constexpr int32_t utf16Size(int32_t codePoint) noexcept {
    if (codePoint < 0 || isSurrogate(codePoint) || codePoint > 0x10FFFF) {
        return 0;
    }
    return codePoint < 0x10000 ? 2 : 4;
}

inline void putUnit16(Byte* out, std::uint32_t unit) noexcept {
    out[0] = static_cast<Byte>(unit & 0xFF);
    out[1] = static_cast<Byte>(unit >> 8);
}

inline int32_t utf16Write(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                          int32_t pos) noexcept {
    const int32_t size = utf16Size(codePoint);
    if (size == 0 || pos < 0 || pos > bufferSize || size > bufferSize - pos) {
        return pos;
    }
    if (size == 2) {
        putUnit16(buffer + pos, static_cast<std::uint32_t>(codePoint));
    } else {
        const auto value = static_cast<std::uint32_t>(codePoint - 0x10000);
        putUnit16(buffer + pos, (value >> 10) | 0xD800);
        putUnit16(buffer + pos + 2, (value & 0x3FF) | 0xDC00);
    }
    return pos + size;
}

// ---- UTF-32, little-endian 32-bit units, unchecked ----

inline int32_t unit32At(const Byte* data, int32_t pos) noexcept {
    return static_cast<int32_t>(static_cast<std::uint32_t>(data[pos]) |
                                (static_cast<std::uint32_t>(data[pos + 1]) << 8) |
                                (static_cast<std::uint32_t>(data[pos + 2]) << 16) |
                                (static_cast<std::uint32_t>(data[pos + 3]) << 24));
}

inline bool hasRoom(int32_t pos, int32_t end, int32_t size) noexcept {
    return pos >= 0 && pos < end && end - pos >= size;
}

// ---- Windows-1252, the code page ----

// Code points of the bytes 0x80-0x9F. The five bytes that the code page leaves unassigned
// stand for the C1 control of the same value, so every byte has a character.
inline constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int32_t cp1252Decode(Byte byte) noexcept {
    return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : byte;
}

// The byte of the code point, or -1 when the code page has none.
constexpr int32_t cp1252Encode(int32_t codePoint) noexcept {
    if ((codePoint >= 0 && codePoint < 0x80) || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return codePoint;
    }
    for (int32_t i = 0; i < 32; ++i) {
        if (kCp1252High[i] == codePoint) {
            return 0x80 + i;
        }
    }
    return -1;
}

// ---- Operations shared by the encodings, over the encoding's lenient steps ----
// readNext(codePoint, data, end, pos, start) -> position after the character or -1;
// readBefore(codePoint, data, end, pos) -> start of the character or -1.

template <auto readNext>
int32_t countChars(const Byte* data, int32_t end, int32_t pos) noexcept {
    int32_t count = 0;
    int32_t codePoint = 0;
    int32_t start = 0;
    while (pos >= 0 && pos < end) {
        pos = readNext(codePoint, data, end, pos, start);
        if (pos < 0) {
            break;
        }
        ++count;
    }
    return count;
}

template <auto readNext>
int32_t offsetOfChar(const Byte* data, int32_t end, int32_t n) noexcept {
    if (n < 0) {
        return -1;
    }
    int32_t pos = 0;
    int32_t codePoint = 0;
    int32_t start = 0;
    for (; n > 0 && pos >= 0; --n) {
        pos = readNext(codePoint, data, end, pos, start);
    }
    return pos;
}

template <auto readNext>
int32_t readChars(int32_t* codePoints, int32_t maximum, int32_t& count, const Byte* data,
                  int32_t end, int32_t pos, int32_t* positions) noexcept {
    count = 0;
    int32_t start = 0;
    while (count < maximum) {
        const int32_t next = readNext(codePoints[count], data, end, pos, start);
        if (next < 0) {
            break;
        }
        if (positions) {
            positions[count] = start;
        }
        ++count;
        pos = next;
    }
    return pos;
}

template <auto readBefore>
int32_t readCharsBackward(int32_t* codePoints, int32_t maximum, int32_t& count, const Byte* data,
                          int32_t end, int32_t pos, int32_t* positions) noexcept {
    count = 0;
    while (count < maximum) {
        const int32_t start = readBefore(codePoints[count], data, end, pos);
        if (start < 0) {
            break;
        }
        if (positions) {
            positions[count] = start;
        }
        ++count;
        pos = start;
    }
    return pos;
}

}  // namespace vanto::charcodec
