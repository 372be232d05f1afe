#pragma once

// The ordinal comparison behind the string objects, written once for every argument kind:
// each kind is read through its own CharCursor, so the engine never knows the encodings of the
// texts it reads. Nothing here allocates. IgnoreCase selects the forms that fold both sides to
// lower case, only where the code points differ.

#include <cstdint>

#include "vanto/core/CaseFolding.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/IString.h"

namespace vanto::detail {

// The string an operation runs on: its bytes, encoding and length, read once.
struct TextView {
    const IString& self;
    const CharCursor::Byte* data;
    std::int32_t byteLength;
    const ICharEncoding* encoding;  // the string holds a reference for its whole life
    std::int32_t length;

    explicit TextView(const IString& text)
        : self(text),
          data(static_cast<const CharCursor::Byte*>(text.getData())),
          byteLength(text.getByteLength()),
          encoding(text.getEncoding().get()),
          length(text.getLength()) {}

    CharCursor cursor(StringPosition from = {}, bool forward = true) const {
        return CharCursor(data, byteLength, encoding, length, from, forward);
    }
    // Characters from from to the end (none from the end marker).
    std::int32_t lengthFrom(StringPosition from) const {
        return from.isEnd() ? 0 : length - from.charIndex;
    }
    // {length, byteLength}: the place just past the last character.
    StringPosition endPosition() const { return {length, byteLength}; }
};

// Whether a character of this string matches an argument character: equal, or for the
// ignore-case forms equal after folding (wantedFolded is the argument character folded once).
template <bool IgnoreCase>
inline bool matches(std::uint32_t c, std::uint32_t wanted, std::uint32_t wantedFolded) {
    if (c == wanted) {
        return true;
    }
    if constexpr (IgnoreCase) {
        return foldCase(c) == wantedFolded;
    }
    return false;
}

template <bool IgnoreCase>
inline std::uint32_t foldedIf(std::uint32_t c) {
    if constexpr (IgnoreCase) {
        return foldCase(c);
    }
    return c;
}

// The ordinal engine: compares the characters of self with those of text, at most count
// pairs (-1: no limit). With prefix, text running out first means equal. -1, 0 or 1.
template <bool IgnoreCase>
std::int32_t compareCursors(CharCursor& self, CharCursor& text, std::int32_t count, bool prefix) {
    for (std::int32_t i = 0; count < 0 || i < count; ++i) {
        if (!text.read()) {
            return (prefix || !self.read()) ? 0 : 1;
        }
        if (!self.read()) {
            return -1;
        }
        std::uint32_t a = self.current();
        std::uint32_t b = text.current();
        if (a != b) {
            a = foldedIf<IgnoreCase>(a);
            b = foldedIf<IgnoreCase>(b);
            if (a != b) {
                return a < b ? -1 : 1;
            }
        }
    }
    return 0;
}

template <bool IgnoreCase, class Text>
std::int32_t compareText(const TextView& s, const Text& text, StringPosition from,
                         std::int32_t count) {
    CharCursor self = s.cursor(from);
    CharCursor other = CharCursor::over(text);
    return compareCursors<IgnoreCase>(self, other, count, false);
}

template <bool IgnoreCase, class Text>
bool equalsText(const TextView& s, const Text& text, StringPosition from, std::int32_t count) {
    CharCursor other = CharCursor::over(text);
    // Without a limit equal texts have equal lengths: decide at once when both are known.
    if (count == -1 && other.knowsLength() && s.lengthFrom(from) != other.length()) {
        return false;
    }
    CharCursor self = s.cursor(from);
    return compareCursors<IgnoreCase>(self, other, count, false) == 0;
}

template <bool IgnoreCase, class Text>
bool startsWithText(const TextView& s, const Text& text, StringPosition from) {
    CharCursor other = CharCursor::over(text);
    if (other.knowsLength() && s.lengthFrom(from) < other.length()) {
        return false;
    }
    CharCursor self = s.cursor(from);
    return compareCursors<IgnoreCase>(self, other, -1, true) == 0;
}

template <bool IgnoreCase, class Text>
bool endsWithText(const TextView& s, const Text& text) {
    CharCursor other = CharCursor::over(text);
    const std::int32_t n = other.length();
    if (s.length < n) {
        return false;
    }
    CharCursor self = s.cursor(s.self.positionAt(s.length - n));
    return compareCursors<IgnoreCase>(self, other, n, false) == 0;
}

}  // namespace vanto::detail
