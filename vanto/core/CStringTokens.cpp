// Slices and tokens: pieces of a string that share its bytes and keep it alive.
#include "vanto/core/CString.h"
#include "vanto/core/StringEditing.h"

namespace vanto {
namespace {

using detail::charCount;

// The forward search of one separator, exact or folded.
template <bool IgnoreCase, class Separator>
StringPosition findSeparator(const CString& self, const Separator& separator, StringPosition from) {
    if constexpr (IgnoreCase) {
        return self.findIgnoreCase(separator, from);
    } else {
        return self.find(separator, from);
    }
}

// The forward search of any separator of a list or set; which receives its index or -1.
template <bool IgnoreCase, class T>
StringPosition findAnySeparator(const CString& self, const TTextList<T>& texts, StringPosition from,
                                std::int32_t* which) {
    if constexpr (IgnoreCase) {
        return self.findFirstOfTextsIgnoreCase(texts, from, which);
    } else {
        return self.findFirstOfTexts(texts, from, which);
    }
}

template <bool IgnoreCase, class T>
StringPosition findAnySeparator(const CString& self, const TCharList<T>& chars, StringPosition from,
                                std::int32_t* which) {
    if constexpr (IgnoreCase) {
        return self.findFirstOfCharsIgnoreCase(chars, from, which);
    } else {
        return self.findFirstOfChars(chars, from, which);
    }
}

// Characters of the separator that matched: its own length for a text, 1 for a character.
template <class T>
std::int32_t separatorLength(const TTextList<T>& texts, std::int32_t which) {
    return charCount(texts.items[which]);
}

template <class T>
std::int32_t separatorLength(const TCharList<T>&, std::int32_t) {
    return 1;
}

// The piece from the cursor up to the separator found at p (or to the end); the cursor moves
// past the separator, or becomes the end marker after the last piece.
P<IString> cutPiece(const CString& self, StringPosition& cursor, StringPosition p,
                    std::int32_t separatorChars) {
    P<IString> piece = self.slice(cursor, p);
    cursor = p.isEnd() ? p : self.offsetPosition(p, separatorChars);
    return piece;
}

template <bool IgnoreCase, class Separator>
P<IString> nextTokenOf(const CString& self, StringPosition& cursor, const Separator& separator) {
    if (cursor.isEnd()) {
        return {};
    }
    const StringPosition p = findSeparator<IgnoreCase>(self, separator, cursor);
    return cutPiece(self, cursor, p, p.isEnd() ? 0 : charCount(separator));
}

template <bool IgnoreCase, class Separators>
P<IString> nextTokenOfAnyOf(const CString& self, StringPosition& cursor,
                            const Separators& separators, std::int32_t* which) {
    std::int32_t found = -1;
    P<IString> piece;
    if (!cursor.isEnd()) {
        const StringPosition p = findAnySeparator<IgnoreCase>(self, separators, cursor, &found);
        if (p.isEnd()) {
            found = -1;
        }
        piece = cutPiece(self, cursor, p, found < 0 ? 0 : separatorLength(separators, found));
    }
    if (which) {
        *which = found;
    }
    return piece;
}

}  // namespace

P<IString> CString::slice(StringPosition start, StringPosition end) const {
    // Positions outside this string (not validated by the callers) are taken as its end, and
    // an end before the start gives an empty slice, so a slice never reads outside the bytes.
    const auto inside = [this](StringPosition pos) {
        return pos.charIndex >= 0 && pos.charIndex <= charLength() && pos.byteOffset >= 0 &&
               pos.byteOffset <= m_byteLength;
    };
    const StringPosition last{charLength(), m_byteLength};
    if (!inside(start)) {
        start = last;
    }
    if (!inside(end)) {
        end = last;
    }
    if (end.charIndex < start.charIndex || end.byteOffset < start.byteOffset) {
        end = start;
    }
    return newObject<CStringSlice>(*this, start, end);
}

P<IString> CString::slice(std::int32_t start, std::int32_t end) const {
    const StringPosition from = positionAt(start);
    if (end == -1) {
        return slice(from, StringPosition::end());
    }
    // Decode only the characters of the slice when the start is a real position before end.
    const bool fromStart = start >= 0 && end >= start && from.byteOffset >= 0;
    return slice(from, fromStart ? offsetPosition(from, end - start) : positionAt(end));
}

P<IString> CString::nextToken(StringPosition& cursor, const char16_t* separator) const {
    return nextTokenOf<false>(*this, cursor, separator);
}
P<IString> CString::nextToken(StringPosition& cursor, const char* separator) const {
    return nextTokenOf<false>(*this, cursor, separator);
}
P<IString> CString::nextToken(StringPosition& cursor, const IString& separator) const {
    return nextTokenOf<false>(*this, cursor, separator);
}
P<IString> CString::nextToken(StringPosition& cursor, std::uint32_t separator) const {
    return nextTokenOf<false>(*this, cursor, separator);
}
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const char16_t* separator) const {
    return nextTokenOf<true>(*this, cursor, separator);
}
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const char* separator) const {
    return nextTokenOf<true>(*this, cursor, separator);
}
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const IString& separator) const {
    return nextTokenOf<true>(*this, cursor, separator);
}
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, std::uint32_t separator) const {
    return nextTokenOf<true>(*this, cursor, separator);
}

P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<const char16_t*>& texts,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<const char*>& texts,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<IString*>& texts,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<char16_t>& chars,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, chars, which);
}
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<char>& chars,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, chars, which);
}
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<std::uint32_t>& chars,
                                   std::int32_t* which) const {
    return nextTokenOfAnyOf<false>(*this, cursor, chars, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                             const TTextList<const char16_t*>& texts,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                             const TTextList<const char*>& texts,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                             const TTextList<IString*>& texts,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, texts, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                             const TCharList<char16_t>& chars,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, chars, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<char>& chars,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, chars, which);
}
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                             const TCharList<std::uint32_t>& chars,
                                             std::int32_t* which) const {
    return nextTokenOfAnyOf<true>(*this, cursor, chars, which);
}

}  // namespace vanto
