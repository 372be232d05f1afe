// Range edits (append, prepend, replaceRange) and case conversion: each measures the new
// text first, allocates its buffer once and wraps it in a new string.
#include "vanto/core/CString.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/StringEditing.h"
#include "vanto/core/UnicodeTable.h"

namespace vanto {
namespace {

using detail::Byte;

// count characters from `from` replaced by the text. The end marker (and any position
// outside the string) stands for the end; a negative count, or one that passes the end,
// replaces everything up to the end.
template <class Text>
P<IString> replaceRangeOf(const CString& self, StringPosition from, std::int32_t count,
                          const Text& text) {
    const std::int32_t length = self.getLength();
    const std::int32_t byteLength = self.getByteLength();
    if (from.charIndex < 0 || from.charIndex > length || from.byteOffset < 0 ||
        from.byteOffset > byteLength) {
        from = {length, byteLength};
    }
    const std::int32_t rest = length - from.charIndex;
    if (count < 0 || count > rest) {
        count = rest;
    }
    const P<ICharEncoding> encoding = self.getEncoding();
    const detail::InsertSize inserted = detail::measureInsert(text, *encoding);
    if (inserted.widen) {
        return detail::onUTF8Copy(self, [&](const IString& copy) {
            return copy.replaceRange(from.charIndex, count, text);
        });
    }
    const StringPosition to = self.offsetPosition(from, count);
    const std::int64_t newBytes = from.byteOffset + inserted.bytes + (byteLength - to.byteOffset);
    const std::int64_t newChars =
        std::int64_t{length} - (to.charIndex - from.charIndex) + inserted.chars;
    const auto* bytes = static_cast<const Byte*>(self.getData());
    return detail::buildString(encoding, newBytes, newChars, [&](Byte* out) {
        const auto size = static_cast<std::int32_t>(newBytes);
        std::int32_t at = detail::copyBytes(out, 0, bytes, from.byteOffset);
        at = detail::writeInsert(text, *encoding, out, size, at);
        detail::copyBytes(out, at, bytes + to.byteOffset, byteLength - to.byteOffset);
    });
}

template <class Text>
P<IString> appendTo(const CString& self, const Text& text) {
    return replaceRangeOf(self, {self.getLength(), self.getByteLength()}, 0, text);
}

template <class Text>
P<IString> prependTo(const CString& self, const Text& text) {
    return replaceRangeOf(self, {}, 0, text);
}

// Every code point mapped through the lower- or upper-case table, in the string's own
// encoding; this same string when no code point changes. A mapped code point that the
// encoding cannot hold (a code-page string) is dropped, and the character count is that of
// the characters written.
template <bool Upper>
P<IString> mapCase(const CString& self) {
    if (self.getLength() == 0) {
        return detail::sameString(self);
    }
    const auto map = [](std::uint32_t c) {
        const auto codePoint = static_cast<std::int32_t>(c);
        return Upper ? unicodeTable.toUpper(codePoint) : unicodeTable.toLower(codePoint);
    };
    const P<ICharEncoding> encoding = self.getEncoding();
    bool changed = false;
    std::int64_t bytes = 0;
    std::int64_t chars = 0;
    CharCursor cursor = CharCursor::over(self);
    while (cursor.read()) {
        const std::int32_t mapped = map(cursor.current());
        changed = changed || mapped != static_cast<std::int32_t>(cursor.current());
        const std::int32_t size = encoding->getEncodedSize(mapped);
        bytes += size;
        chars += size > 0 ? 1 : 0;
    }
    if (!changed) {
        return detail::sameString(self);
    }
    return detail::buildString(encoding, bytes, chars, [&](Byte* out) {
        const auto size = static_cast<std::int32_t>(bytes);
        std::int32_t at = 0;
        cursor.rewind();
        while (cursor.read()) {
            at = encoding->encode(map(cursor.current()), out, size, at);
        }
    });
}

}  // namespace

P<IString> CString::append(const char16_t* text) const {
    return appendTo(*this, text);
}
P<IString> CString::append(const char* text) const {
    return appendTo(*this, text);
}
P<IString> CString::append(const IString& text) const {
    return appendTo(*this, text);
}
P<IString> CString::prepend(const char16_t* text) const {
    return prependTo(*this, text);
}
P<IString> CString::prepend(const char* text) const {
    return prependTo(*this, text);
}
P<IString> CString::prepend(const IString& text) const {
    return prependTo(*this, text);
}

P<IString> CString::replaceRange(StringPosition from, std::int32_t count,
                                 const char16_t* text) const {
    return replaceRangeOf(*this, from, count, text);
}
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count,
                                 const char16_t* text) const {
    return replaceRangeOf(*this, positionAt(from), count, text);
}
P<IString> CString::replaceRange(StringPosition from, std::int32_t count, const char* text) const {
    return replaceRangeOf(*this, from, count, text);
}
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count, const char* text) const {
    return replaceRangeOf(*this, positionAt(from), count, text);
}
P<IString> CString::replaceRange(StringPosition from, std::int32_t count,
                                 const IString& text) const {
    return replaceRangeOf(*this, from, count, text);
}
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count, const IString& text) const {
    return replaceRangeOf(*this, positionAt(from), count, text);
}

P<IString> CString::toLowerCase() const {
    return mapCase<false>(*this);
}
P<IString> CString::toUpperCase() const {
    return mapCase<true>(*this);
}

}  // namespace vanto
