#pragma once

// The searching and counting algorithms behind the string objects, written once for every
// argument kind (see StringCompare.h). Nothing here allocates.

#include <cstdint>

#include "vanto/core/StringCompare.h"

namespace vanto::detail {

// Cursors over the items of a text list; a null item reads as an empty text.
inline CharCursor cursorOfItem(const char* text) {
    return CharCursor::over(text);
}
inline CharCursor cursorOfItem(const char16_t* text) {
    return CharCursor::over(text);
}
inline CharCursor cursorOfItem(const IString* text) {
    return text ? CharCursor::over(*text) : CharCursor::over(static_cast<const char*>(nullptr));
}

inline bool isEmptyText(CharCursor& text) {
    const bool empty = !text.read();
    text.rewind();
    return empty;
}

// ---- Forward searches ----

template <bool IgnoreCase>
StringPosition findChar(const TextView& s, std::uint32_t c, StringPosition from) {
    const std::uint32_t folded = foldedIf<IgnoreCase>(c);
    CharCursor self = s.cursor(from);
    while (self.read()) {
        if (matches<IgnoreCase>(self.current(), c, folded)) {
            return self.currentPosition();
        }
    }
    return StringPosition::end();
}

// The first occurrence of the needle at or after from. Each candidate start whose first
// character matches is followed by a copy of the string's cursor while the needle restarts
// (a seek within its first batch for needles of up to 16 characters).
template <bool IgnoreCase>
StringPosition findCursor(const TextView& s, CharCursor& needle, StringPosition from) {
    needle.rewind();
    if (needle.knowsLength() && s.lengthFrom(from) < needle.length()) {
        return StringPosition::end();
    }
    if (!needle.read()) {
        return from;
    }
    const std::uint32_t first = needle.current();
    const std::uint32_t firstFolded = foldedIf<IgnoreCase>(first);
    CharCursor self = s.cursor(from);
    while (self.read()) {
        if (!matches<IgnoreCase>(self.current(), first, firstFolded)) {
            continue;
        }
        CharCursor candidate = self;
        needle.rewind();
        needle.read();
        for (;;) {
            if (!needle.read()) {
                return self.currentPosition();
            }
            if (!candidate.read()) {
                return StringPosition::end();  // later candidates are shorter still
            }
            const std::uint32_t a = candidate.current();
            const std::uint32_t b = needle.current();
            if (a != b && foldedIf<IgnoreCase>(a) != foldedIf<IgnoreCase>(b)) {
                break;
            }
        }
    }
    return StringPosition::end();
}

template <bool IgnoreCase, class Text>
StringPosition findText(const TextView& s, const Text& text, StringPosition from) {
    CharCursor needle = CharCursor::over(text);
    return findCursor<IgnoreCase>(s, needle, from);
}

// The index of c in the set, or -1.
template <bool IgnoreCase>
std::int32_t indexInSet(CharCursor& set, std::uint32_t c) {
    const std::uint32_t folded = foldedIf<IgnoreCase>(c);
    set.rewind();
    for (std::int32_t i = 0; set.read(); ++i) {
        if (matches<IgnoreCase>(set.current(), c, folded)) {
            return i;
        }
    }
    return -1;
}

inline StringPosition answer(StringPosition pos, std::int32_t index, std::int32_t* which) {
    if (which) {
        *which = index;
    }
    return pos;
}

template <bool IgnoreCase, class Set>
StringPosition findFirstOfSet(const TextView& s, const Set& chars, StringPosition from,
                              std::int32_t* which) {
    CharCursor set = CharCursor::over(chars);
    CharCursor self = s.cursor(from);
    while (self.read()) {
        const std::int32_t index = indexInSet<IgnoreCase>(set, self.current());
        if (index >= 0) {
            return answer(self.currentPosition(), index, which);
        }
    }
    return answer(StringPosition::end(), -1, which);
}

// The earliest occurrence of any text of the list; the earlier text wins a tie. With
// skipEmpty an empty text never matches (the counting loops need progress).
template <bool IgnoreCase, class T>
StringPosition findFirstOfList(const TextView& s, const TTextList<T>& texts, StringPosition from,
                               std::int32_t* which, bool skipEmpty = false) {
    StringPosition best = StringPosition::end();
    std::int32_t bestIndex = -1;
    const std::int32_t n = texts.getCount();
    for (std::int32_t i = 0; i < n; ++i) {
        CharCursor needle = cursorOfItem(texts.items[i]);
        if (skipEmpty && isEmptyText(needle)) {
            continue;
        }
        const StringPosition found = findCursor<IgnoreCase>(s, needle, from);
        if (!found.isEnd() && (best.isEnd() || found.charIndex < best.charIndex)) {
            best = found;
            bestIndex = i;
            if (best.charIndex == from.charIndex) {
                break;  // nothing can start earlier
            }
        }
    }
    return answer(best, bestIndex, which);
}

// ---- Backward searches ----

// The last occurrence of the needle that starts at or before the limit from, built from
// forward searches that each start one character after the previous occurrence.
template <bool IgnoreCase>
StringPosition findLastCursor(const TextView& s, CharCursor& needle, StringPosition from) {
    const std::int32_t n = needle.length();
    const std::int32_t tail = s.length - n;
    const std::int32_t limit = (!from.isEnd() && from.charIndex < tail) ? from.charIndex : tail;
    if (limit < 0) {
        return StringPosition::end();
    }
    if (limit == s.length) {
        return s.endPosition();
    }
    StringPosition last = StringPosition::end();
    StringPosition at{};
    for (;;) {
        const StringPosition found = findCursor<IgnoreCase>(s, needle, at);
        if (found.isEnd() || found.charIndex > limit) {
            return last;
        }
        if (found.charIndex == limit) {
            return found;
        }
        last = found;
        at = s.self.offsetPosition(found, 1);
    }
}

template <bool IgnoreCase, class Text>
StringPosition findLastText(const TextView& s, const Text& text, StringPosition from) {
    CharCursor needle = CharCursor::over(text);
    return findLastCursor<IgnoreCase>(s, needle, from);
}

// The last character at or before from for which indexOf answers an index of 0 or more.
// Reads backwards from just after from where the encoding allows it, else forwards from the
// start, remembering the last match.
template <class IndexOf>
StringPosition findLastWhere(const TextView& s, StringPosition from, std::int32_t* which,
                             IndexOf indexOf) {
    if (s.encoding->canReadBackward()) {
        const bool toEnd = from.isEnd() || from.charIndex >= s.length;
        CharCursor self =
            s.cursor(toEnd ? StringPosition::end() : s.self.offsetPosition(from, 1), false);
        while (self.read()) {
            const std::int32_t index = indexOf(self.current());
            if (index >= 0) {
                return answer(self.currentPosition(), index, which);
            }
        }
        return answer(StringPosition::end(), -1, which);
    }
    StringPosition last = StringPosition::end();
    std::int32_t lastIndex = -1;
    CharCursor self = s.cursor();
    for (std::int32_t i = 0; self.read(); ++i) {
        const std::int32_t index = indexOf(self.current());
        if (index >= 0) {
            last = self.currentPosition();
            lastIndex = index;
        }
        if (!from.isEnd() && i >= from.charIndex) {
            break;
        }
    }
    return answer(last, lastIndex, which);
}

template <bool IgnoreCase>
StringPosition findLastChar(const TextView& s, std::uint32_t c, StringPosition from) {
    const std::uint32_t folded = foldedIf<IgnoreCase>(c);
    return findLastWhere(s, from, nullptr, [c, folded](std::uint32_t x) {
        return matches<IgnoreCase>(x, c, folded) ? 0 : -1;
    });
}

template <bool IgnoreCase, class Set>
StringPosition findLastOfSet(const TextView& s, const Set& chars, StringPosition from,
                             std::int32_t* which) {
    CharCursor set = CharCursor::over(chars);
    return findLastWhere(s, from, which,
                         [&set](std::uint32_t x) { return indexInSet<IgnoreCase>(set, x); });
}

// The latest occurrence of any text of the list; the earlier text wins a tie.
template <bool IgnoreCase, class T>
StringPosition findLastOfList(const TextView& s, const TTextList<T>& texts, StringPosition from,
                              std::int32_t* which) {
    StringPosition best = StringPosition::end();
    std::int32_t bestIndex = -1;
    const std::int32_t n = texts.getCount();
    for (std::int32_t i = 0; i < n; ++i) {
        CharCursor needle = cursorOfItem(texts.items[i]);
        const StringPosition found = findLastCursor<IgnoreCase>(s, needle, from);
        if (!found.isEnd() && (best.isEnd() || found.charIndex > best.charIndex)) {
            best = found;
            bestIndex = i;
        }
    }
    return answer(best, bestIndex, which);
}

// ---- Counting ----

template <bool IgnoreCase>
std::int32_t countChar(const TextView& s, std::uint32_t c) {
    const std::uint32_t folded = foldedIf<IgnoreCase>(c);
    std::int32_t count = 0;
    CharCursor self = s.cursor();
    while (self.read()) {
        count += matches<IgnoreCase>(self.current(), c, folded) ? 1 : 0;
    }
    return count;
}

// Non-overlapping occurrences. An empty text counts 0: it would be found at the same place
// again and again.
template <bool IgnoreCase, class Text>
std::int32_t countText(const TextView& s, const Text& text) {
    CharCursor needle = CharCursor::over(text);
    const std::int32_t n = needle.length();
    if (n == 0) {
        return 0;
    }
    std::int32_t count = 0;
    StringPosition at{};
    for (;;) {
        const StringPosition found = findCursor<IgnoreCase>(s, needle, at);
        if (found.isEnd()) {
            return count;
        }
        ++count;
        at = s.self.offsetPosition(found, n);
    }
}

template <bool IgnoreCase, class Set>
std::int32_t countOfSet(const TextView& s, const Set& chars) {
    CharCursor set = CharCursor::over(chars);
    std::int32_t count = 0;
    CharCursor self = s.cursor();
    while (self.read()) {
        count += indexInSet<IgnoreCase>(set, self.current()) >= 0 ? 1 : 0;
    }
    return count;
}

// Matches of any text of the list, each search starting after the previous match; empty
// texts of the list never match.
template <bool IgnoreCase, class T>
std::int32_t countOfList(const TextView& s, const TTextList<T>& texts) {
    std::int32_t count = 0;
    StringPosition at{};
    for (;;) {
        std::int32_t which = -1;
        const StringPosition found = findFirstOfList<IgnoreCase>(s, texts, at, &which, true);
        if (found.isEnd()) {
            return count;
        }
        ++count;
        CharCursor matched = cursorOfItem(texts.items[which]);
        at = s.self.offsetPosition(found, matched.length());
    }
}

}  // namespace vanto::detail
