// Replacing every occurrence of a text, a character, or any text of a list or character of a
// set. Two passes over the same searches: the first counts and measures, the second writes
// into the one buffer allocated in between. Nothing found answers this same string.
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/StringEditing.h"

namespace vanto {
namespace {

using detail::Byte;
using detail::charCount;

// One occurrence: where it starts and where it ends. No occurrence: start is the end marker.
struct Occurrence {
    // The defaults make an empty Occurrence mean "nothing found", which is what the next functions
    // return to end the loops.
    StringPosition start = StringPosition::end();
    StringPosition end = StringPosition::end();

    // The end must lie beyond the start. A match of no characters would make next(o.end) search
    // from the same place again, and the loop would not finish.
    bool found() const { return !start.isEnd() && end.charIndex > start.charIndex; }
};

// The engine. next(from) finds the next occurrence at or after from; occurrences never
// overlap and are replaced left to right. redo(copy) makes the same edit on a UTF-8 copy when
// the replacement holds a character that this string's encoding cannot encode.
template <class Next, class Replacement, class Redo>
P<IString> replaceOccurrences(const CString& self, Next next, const Replacement& replacement,
                              Redo redo) {
    // The totals are 64-bit because the product of occurrences and replacement size can pass the
    // 32-bit range: 1,000,000 occurrences of a 3,000-byte replacement need 3,000,000,000 bytes.
    std::int64_t occurrences = 0;
    std::int64_t removedBytes = 0;
    std::int64_t removedChars = 0;
    // The search resumes at the end of the last occurrence, so "aa" is found twice in "aaaa", not
    // three times. Lengths are added up one by one because the texts of a list can differ in
    // length, and characters equal but for case can differ in bytes.
    for (Occurrence o = next(StringPosition{}); o.found(); o = next(o.end)) {
        ++occurrences;
        removedBytes += o.end.byteOffset - o.start.byteOffset;
        removedChars += o.end.charIndex - o.start.charIndex;
    }
    // This is decided before the replacement is measured, so a replacement that the encoding
    // cannot hold does not cause a UTF-8 copy when there is nothing to replace.
    if (occurrences == 0) {
        return detail::sameString(self);
    }
    const P<ICharEncoding> encoding = self.getEncoding();
    const detail::InsertSize inserted = detail::measureInsert(replacement, *encoding);
    // The totals gathered so far belong to this encoding and are dropped. The edit starts over on
    // the copy, with its own counting pass.
    if (inserted.widen) {
        return detail::onUTF8Copy(self, redo);
    }
    const std::int32_t byteLength = self.getByteLength();
    // Replacing "an" by "xyz" in a single-byte "banana" finds 2 occurrences and removes 4 bytes: 6
    // + 2 * 3 - 4 = 8, the size of "bxyzxyza".
    const std::int64_t newBytes = byteLength + occurrences * inserted.bytes - removedBytes;
    const std::int64_t newChars = self.getLength() + occurrences * inserted.chars - removedChars;
    const auto* bytes = static_cast<const Byte*>(self.getData());
    // The buffer has exactly the measured size, so this pass must meet the same occurrences as the
    // first one. That is why next may depend on nothing but its start position and data that stays
    // unchanged between the passes.
    return detail::buildString(encoding, newBytes, newChars, [&](Byte* out) {
        const auto size = static_cast<std::int32_t>(newBytes);
        const auto replacementBytes = static_cast<std::int32_t>(inserted.bytes);
        std::int32_t at = 0;
        std::int32_t copied = 0;  // bytes of this string taken over so far
        std::int32_t first = -1;  // where the replacement was encoded the first time
        for (Occurrence o = next(StringPosition{}); o.found(); o = next(o.end)) {
            // The untouched text between the previous occurrence and this one. In "banana" that is
            // "b" before the first "an" and zero bytes before the second, which follows directly.
            at = detail::copyBytes(out, at, bytes + copied, o.start.byteOffset - copied);
            if (first < 0) {
                first = at;
                at = detail::writeInsert(replacement, *encoding, out, size, at);
            } else {
                // The replacement is encoded once and then copied from the output itself. The
                // source ends at or before at, so the two ranges do not overlap. In the "banana"
                // example, bytes 1 to 3 are copied to 4 to 6.
                at = detail::copyBytes(out, at, out + first, replacementBytes);
            }
            copied = o.end.byteOffset;
        }
        // The tail after the last occurrence, which is zero bytes long when that occurrence ends
        // the string.
        detail::copyBytes(out, at, bytes + copied, byteLength - copied);
    });
}

// Every occurrence of a text (or a code point) old.
template <bool IgnoreCase, class Text>
P<IString> replaceAllOf(const CString& self, const Text& old, const Text& replacement) {
    // The length is taken in characters, not bytes, because the pattern may be stored in another
    // encoding than this string.
    const std::int32_t oldChars = charCount(old);
    if (oldChars == 0) {
        return detail::sameString(self);  // an empty text replaces nothing
    }
    const auto next = [&](StringPosition from) {
        const StringPosition at =
            IgnoreCase ? self.findIgnoreCase(old, from) : self.find(old, from);
        // The end is found by stepping oldChars characters through this string, which gives the
        // byte length of the match as stored here. An "ab" passed as char text covers 4 bytes when
        // this string is UTF-16.
        return at.isEnd() ? Occurrence{} : Occurrence{at, self.offsetPosition(at, oldChars)};
    };
    // The copy is edited through its public method with the original arguments, so the overload
    // and the case rule stay the same as in the first call.
    const auto redo = [&](const IString& copy) {
        return IgnoreCase ? copy.replaceAllIgnoreCase(old, replacement)
                          : copy.replaceAll(old, replacement);
    };
    return replaceOccurrences(self, next, replacement, redo);
}

// The texts of a list that can match: the list itself, or a copy without its empty texts
// (an empty text never matches).
template <class T>
class MatchableTexts {
public:
    // A list without empty texts is used in place, with no allocation. The first loop stops at the
    // first empty text, since one is enough to require the filtered copy.
    explicit MatchableTexts(const TTextList<T>& texts) : m_list(&texts) {
        const std::int32_t count = texts.getCount();
        bool hasEmpty = false;
        for (std::int32_t i = 0; i < count && !hasEmpty; ++i) {
            hasEmpty = charCount(texts.items[i]) == 0;
        }
        if (hasEmpty) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (charCount(texts.items[i]) > 0) {
                    m_kept.push_back(texts.items[i]);
                }
            }
            // The count is taken before the closing null entry is added, so that entry is not part
            // of the list. It also keeps the vector from being empty when all texts were dropped.
            m_filtered.count = static_cast<std::int32_t>(m_kept.size());
            m_kept.push_back(T{});
            // The address is taken after the last push_back, because growing the vector may move
            // its elements.
            m_filtered.items = m_kept.data();
            m_list = &m_filtered;
        }
    }
    // m_list may point at this object's own m_filtered, so a memberwise copy would refer to the
    // object it was copied from.
    MatchableTexts(const MatchableTexts&) = delete;
    MatchableTexts& operator=(const MatchableTexts&) = delete;

    const TTextList<T>& list() const { return *m_list; }

private:
    // Either the caller's list or m_filtered. The caller's list must therefore outlive this
    // object.
    const TTextList<T>* m_list;
    // Holds the pointers that m_filtered.items refers to. The texts themselves are not copied.
    std::vector<T> m_kept;
    TTextList<T> m_filtered;
};

// Every occurrence of any text of a list; at one position the earlier text of the list wins.
template <bool IgnoreCase, class T, class Replacement>
P<IString> replaceAnyText(const CString& self, const TTextList<T>& texts,
                          const Replacement& replacement) {
    // Must stay alive until the replacement is done, since list may refer to storage inside it.
    const MatchableTexts<T> matchable(texts);
    const TTextList<T>& list = matchable.list();
    // A list that was empty, or that held nothing but empty texts, ends here without a search.
    if (list.getCount() == 0) {
        return detail::sameString(self);
    }
    const auto next = [&](StringPosition from) {
        std::int32_t which = -1;
        const StringPosition at = IgnoreCase ? self.findFirstOfTextsIgnoreCase(list, from, &which)
                                             : self.findFirstOfTexts(list, from, &which);
        // which is used as an index below, so a negative value is treated as nothing found.
        if (at.isEnd() || which < 0) {
            return Occurrence{};
        }
        // which counts within the filtered list, so the length is looked up there and not in
        // texts. With {"", "ab"}, the text "ab" has index 0 in list but index 1 in texts.
        return Occurrence{at, self.offsetPosition(at, charCount(list.items[which]))};
    };
    // The unfiltered texts are passed on; the call on the copy filters them again.
    const auto redo = [&](const IString& copy) {
        return IgnoreCase ? copy.replaceAnyOfIgnoreCase(texts, replacement)
                          : copy.replaceAnyOf(texts, replacement);
    };
    return replaceOccurrences(self, next, replacement, redo);
}

// Every character of a set, each replaced by a text or by one code point.
template <bool IgnoreCase, class T, class Replacement>
P<IString> replaceAnyChar(const CString& self, const TCharList<T>& chars,
                          const Replacement& replacement) {
    const auto next = [&](StringPosition from) {
        const StringPosition at = IgnoreCase ? self.findFirstOfCharsIgnoreCase(chars, from, nullptr)
                                             : self.findFirstOfChars(chars, from, nullptr);
        // An occurrence is one character of this string, however many bytes it takes: a surrogate
        // pair in UTF-16 gives a 4-byte occurrence. Which member matched does not matter, so the
        // searches get nullptr for it.
        return at.isEnd() ? Occurrence{} : Occurrence{at, self.offsetPosition(at, 1)};
    };
    const auto redo = [&](const IString& copy) {
        return IgnoreCase ? copy.replaceAnyOfIgnoreCase(chars, replacement)
                          : copy.replaceAnyOf(chars, replacement);
    };
    return replaceOccurrences(self, next, replacement, redo);
}

}  // namespace

// Pattern and replacement share one type in each replaceAll overload, because replaceAllOf deduces
// a single Text type from both.
P<IString> CString::replaceAll(const char16_t* pattern, const char16_t* replacement) const {
    return replaceAllOf<false>(*this, pattern, replacement);
}
P<IString> CString::replaceAll(const char* pattern, const char* replacement) const {
    return replaceAllOf<false>(*this, pattern, replacement);
}
P<IString> CString::replaceAll(const IString& pattern, const IString& replacement) const {
    return replaceAllOf<false>(*this, pattern, replacement);
}
P<IString> CString::replaceAll(std::uint32_t pattern, std::uint32_t replacement) const {
    return replaceAllOf<false>(*this, pattern, replacement);
}
// The flag must match the method's name here too: redo uses it to choose the method called on the
// UTF-8 copy, so a wrong flag would change the case rule there as well.
P<IString> CString::replaceAllIgnoreCase(const char16_t* pattern,
                                         const char16_t* replacement) const {
    return replaceAllOf<true>(*this, pattern, replacement);
}
P<IString> CString::replaceAllIgnoreCase(const char* pattern, const char* replacement) const {
    return replaceAllOf<true>(*this, pattern, replacement);
}
P<IString> CString::replaceAllIgnoreCase(const IString& pattern, const IString& replacement) const {
    return replaceAllOf<true>(*this, pattern, replacement);
}
P<IString> CString::replaceAllIgnoreCase(std::uint32_t pattern, std::uint32_t replacement) const {
    return replaceAllOf<true>(*this, pattern, replacement);
}

// A list of texts takes a replacement of the same kind as its elements, while the character sets
// below take a string object or a single code point.
P<IString> CString::replaceAnyOf(const TTextList<const char16_t*>& texts,
                                 const char16_t* replacement) const {
    return replaceAnyText<false>(*this, texts, replacement);
}
P<IString> CString::replaceAnyOf(const TTextList<const char*>& texts,
                                 const char* replacement) const {
    return replaceAnyText<false>(*this, texts, replacement);
}
P<IString> CString::replaceAnyOf(const TTextList<IString*>& texts,
                                 const IString& replacement) const {
    return replaceAnyText<false>(*this, texts, replacement);
}
// A replacement of zero bytes deletes the matched characters: removing "-" from a single-byte
// "a-b-c" gives 5 + 2 * 0 - 2 = 3 bytes.
P<IString> CString::replaceAnyOf(const TCharList<char16_t>& chars,
                                 const IString& replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOf(const TCharList<char>& chars, const IString& replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOf(const TCharList<std::uint32_t>& chars,
                                 const IString& replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}
// The replacement is one code point for the whole set. Members are not paired with replacements by
// their index.
P<IString> CString::replaceAnyOf(const TCharList<char16_t>& chars,
                                 std::uint32_t replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOf(const TCharList<char>& chars, std::uint32_t replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOf(const TCharList<std::uint32_t>& chars,
                                 std::uint32_t replacement) const {
    return replaceAnyChar<false>(*this, chars, replacement);
}

// Case is ignored in finding the texts alone; the replacement is written as given and does not
// take on the case of what it replaces.
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<const char16_t*>& texts,
                                           const char16_t* replacement) const {
    return replaceAnyText<true>(*this, texts, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<const char*>& texts,
                                           const char* replacement) const {
    return replaceAnyText<true>(*this, texts, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<IString*>& texts,
                                           const IString& replacement) const {
    return replaceAnyText<true>(*this, texts, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                           const IString& replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                           const IString& replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                           const IString& replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}
// A code point that this string's encoding cannot hold still works: measureInsert reports it and
// the edit is repeated on a UTF-8 copy, so the result may have another encoding than this string.
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                           std::uint32_t replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                           std::uint32_t replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                           std::uint32_t replacement) const {
    return replaceAnyChar<true>(*this, chars, replacement);
}

}  // namespace vanto
