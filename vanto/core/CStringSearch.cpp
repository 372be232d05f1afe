// Forward searches of string objects: characters, texts, any text of a list, any character
// of a set.
#include "vanto/core/CString.h"
#include "vanto/core/StringSearch.h"

namespace vanto {

using detail::TextView;

// The searches come in pairs. The form taking a StringPosition does the work through a helper
// template, whose flag is false for exact and true for case-insensitive comparison. The form
// taking an index converts it and calls the first.
StringPosition CString::find(std::uint32_t c, StringPosition from) const {
    return detail::findChar<false>(TextView(*this), c, from);
}
// An index must first be turned into a byte offset by the encoding. A loop that already holds a
// StringPosition, as the replacing code does, spares that step by passing it on.
StringPosition CString::find(std::uint32_t c, std::int32_t from) const {
    return find(c, positionAt(from));
}
// The result is the start of the match; its end is not reported. A caller that needs the end steps
// over the text's characters with offsetPosition, as replaceAllOf does.
StringPosition CString::find(const char16_t* text, StringPosition from) const {
    return detail::findText<false>(TextView(*this), text, from);
}
// The converted position is what selects the other overload. Passing from unchanged would call
// this same method again without end.
StringPosition CString::find(const char16_t* text, std::int32_t from) const {
    return find(text, positionAt(from));
}
// A repeated search may start exactly at the end of the string, when the previous match was the
// last thing in it. The replacing loops rely on getting the end marker back in that case.
StringPosition CString::find(const char* text, StringPosition from) const {
    return detail::findText<false>(TextView(*this), text, from);
}
StringPosition CString::find(const char* text, std::int32_t from) const {
    return find(text, positionAt(from));
}
// The two strings need not share an encoding: when a replacement is redone on a UTF-8 copy, the
// pattern is still the caller's original string.
StringPosition CString::find(const IString& text, StringPosition from) const {
    return detail::findText<false>(TextView(*this), text, from);
}
// An index of -1 becomes the end marker in positionAt, so it means the end of the string and not
// the position before the first character.
StringPosition CString::find(const IString& text, std::int32_t from) const {
    return find(text, positionAt(from));
}
// A negative char passed as c is sign-extended on its way to the unsigned type and becomes a value
// near 0xFFFFFFFF. Convert through unsigned char first where char is signed.
StringPosition CString::findIgnoreCase(std::uint32_t c, StringPosition from) const {
    return detail::findChar<true>(TextView(*this), c, from);
}
StringPosition CString::findIgnoreCase(std::uint32_t c, std::int32_t from) const {
    return findIgnoreCase(c, positionAt(from));
}
// Replacing without regard to case takes the match to have as many characters as the text searched
// for, so the comparison behind this has to pair characters one to one.
StringPosition CString::findIgnoreCase(const char16_t* text, StringPosition from) const {
    return detail::findText<true>(TextView(*this), text, from);
}
StringPosition CString::findIgnoreCase(const char16_t* text, std::int32_t from) const {
    return findIgnoreCase(text, positionAt(from));
}
StringPosition CString::findIgnoreCase(const char* text, StringPosition from) const {
    return detail::findText<true>(TextView(*this), text, from);
}
StringPosition CString::findIgnoreCase(const char* text, std::int32_t from) const {
    return findIgnoreCase(text, positionAt(from));
}
// As with find, the position returned belongs to this string, and its byte offset has no meaning
// in text.
StringPosition CString::findIgnoreCase(const IString& text, StringPosition from) const {
    return detail::findText<true>(TextView(*this), text, from);
}
StringPosition CString::findIgnoreCase(const IString& text, std::int32_t from) const {
    return findIgnoreCase(text, positionAt(from));
}
// which receives the index of the text that matched. Since the texts can differ in length, a
// caller needs it to know where the match ends: replaceAnyText reads list.items[which] for that
// purpose.
StringPosition CString::findFirstOfTexts(const TTextList<const char16_t*>& texts,
                                         StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfTexts(texts, positionAt(from), which);
}
// The index stored in which refers to the list passed in this call. A caller that filters its list
// first must look the text up in the filtered list.
StringPosition CString::findFirstOfTexts(const TTextList<const char*>& texts, StringPosition from,
                                         std::int32_t* which) const {
    return detail::findFirstOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfTexts(texts, positionAt(from), which);
}
// At one position the earlier text of the list wins, so order matters: {"ab", "abc"} matches "ab"
// in "abcd", and a search continued from its end starts at "c".
StringPosition CString::findFirstOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                         std::int32_t* which) const {
    return detail::findFirstOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfTexts(texts, positionAt(from), which);
}
// Each match is a single character, so its end is known without which; the replacing code passes
// nullptr here.
StringPosition CString::findFirstOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                         std::int32_t* which) const {
    return detail::findFirstOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findFirstOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfChars(chars, positionAt(from), which);
}
// The set's element type is independent of how this string is stored; the same set serves a string
// in any encoding.
StringPosition CString::findFirstOfChars(const TCharList<char>& chars, StringPosition from,
                                         std::int32_t* which) const {
    return detail::findFirstOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findFirstOfChars(const TCharList<char>& chars, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfChars(chars, positionAt(from), which);
}
// The element type for sets with code points above 0xFFFF, which one char16_t cannot hold.
StringPosition CString::findFirstOfChars(const TCharList<std::uint32_t>& chars, StringPosition from,
                                         std::int32_t* which) const {
    return detail::findFirstOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findFirstOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from,
                                         std::int32_t* which) const {
    return findFirstOfChars(chars, positionAt(from), which);
}
// which is again an index into texts and tells which entry matched, not how it is written in this
// string. The matched spelling has to be read from the string at the returned position.
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                   std::int32_t from, std::int32_t* which) const {
    return findFirstOfTextsIgnoreCase(texts, positionAt(from), which);
}
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                   std::int32_t from, std::int32_t* which) const {
    return findFirstOfTextsIgnoreCase(texts, positionAt(from), which);
}
// The list holds plain pointers to the strings, which must stay alive during the search.
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                   std::int32_t from, std::int32_t* which) const {
    return findFirstOfTextsIgnoreCase(texts, positionAt(from), which);
}
// Set members may be given in either case, so one entry per letter is enough. which then gives the
// index of the member that matched, whatever the case of the character found.
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfSet<true>(TextView(*this), chars, from, which);
}
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                   std::int32_t from, std::int32_t* which) const {
    return findFirstOfCharsIgnoreCase(chars, positionAt(from), which);
}
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char>& chars,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfSet<true>(TextView(*this), chars, from, which);
}
// Like the other index forms, this passes which through untouched, so its meaning is that of the
// position form.
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from,
                                                   std::int32_t* which) const {
    return findFirstOfCharsIgnoreCase(chars, positionAt(from), which);
}
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                   StringPosition from, std::int32_t* which) const {
    return detail::findFirstOfSet<true>(TextView(*this), chars, from, which);
}
// The index is not checked against the length here or in positionAt; a caller with an unverified
// index has to check it first.
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                   std::int32_t from, std::int32_t* which) const {
    return findFirstOfCharsIgnoreCase(chars, positionAt(from), which);
}

}  // namespace vanto
