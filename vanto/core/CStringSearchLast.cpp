// Backward searches of string objects: the last occurrence that starts at or before a limit.
#include "vanto/core/CString.h"
#include "vanto/core/StringSearch.h"

namespace vanto {

using detail::TextView;

StringPosition CString::findLast(const char16_t* text, StringPosition from) const {
    return detail::findLastText<false>(TextView(*this), text, from);
}
StringPosition CString::findLast(const char16_t* text, std::int32_t from) const {
    return findLast(text, positionAt(from));
}
StringPosition CString::findLast(const char* text, StringPosition from) const {
    return detail::findLastText<false>(TextView(*this), text, from);
}
StringPosition CString::findLast(const char* text, std::int32_t from) const {
    return findLast(text, positionAt(from));
}
StringPosition CString::findLast(const IString& text, StringPosition from) const {
    return detail::findLastText<false>(TextView(*this), text, from);
}
StringPosition CString::findLast(const IString& text, std::int32_t from) const {
    return findLast(text, positionAt(from));
}
StringPosition CString::findLast(std::uint32_t c, StringPosition from) const {
    return detail::findLastChar<false>(TextView(*this), c, from);
}
StringPosition CString::findLast(std::uint32_t c, std::int32_t from) const {
    return findLast(c, positionAt(from));
}
StringPosition CString::findLastIgnoreCase(const char16_t* text, StringPosition from) const {
    return detail::findLastText<true>(TextView(*this), text, from);
}
StringPosition CString::findLastIgnoreCase(const char16_t* text, std::int32_t from) const {
    return findLastIgnoreCase(text, positionAt(from));
}
StringPosition CString::findLastIgnoreCase(const char* text, StringPosition from) const {
    return detail::findLastText<true>(TextView(*this), text, from);
}
StringPosition CString::findLastIgnoreCase(const char* text, std::int32_t from) const {
    return findLastIgnoreCase(text, positionAt(from));
}
StringPosition CString::findLastIgnoreCase(const IString& text, StringPosition from) const {
    return detail::findLastText<true>(TextView(*this), text, from);
}
StringPosition CString::findLastIgnoreCase(const IString& text, std::int32_t from) const {
    return findLastIgnoreCase(text, positionAt(from));
}
StringPosition CString::findLastIgnoreCase(std::uint32_t c, StringPosition from) const {
    return detail::findLastChar<true>(TextView(*this), c, from);
}
StringPosition CString::findLastIgnoreCase(std::uint32_t c, std::int32_t from) const {
    return findLastIgnoreCase(c, positionAt(from));
}
StringPosition CString::findLastOfTexts(const TTextList<const char16_t*>& texts,
                                        StringPosition from, std::int32_t* which) const {
    return detail::findLastOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfTexts(texts, positionAt(from), which);
}
StringPosition CString::findLastOfTexts(const TTextList<const char*>& texts, StringPosition from,
                                        std::int32_t* which) const {
    return detail::findLastOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfTexts(texts, positionAt(from), which);
}
StringPosition CString::findLastOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                        std::int32_t* which) const {
    return detail::findLastOfList<false>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfTexts(texts, positionAt(from), which);
}
StringPosition CString::findLastOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                        std::int32_t* which) const {
    return detail::findLastOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfChars(chars, positionAt(from), which);
}
StringPosition CString::findLastOfChars(const TCharList<char>& chars, StringPosition from,
                                        std::int32_t* which) const {
    return detail::findLastOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfChars(const TCharList<char>& chars, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfChars(chars, positionAt(from), which);
}
StringPosition CString::findLastOfChars(const TCharList<std::uint32_t>& chars, StringPosition from,
                                        std::int32_t* which) const {
    return detail::findLastOfSet<false>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from,
                                        std::int32_t* which) const {
    return findLastOfChars(chars, positionAt(from), which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                  StringPosition from, std::int32_t* which) const {
    return detail::findLastOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                  std::int32_t from, std::int32_t* which) const {
    return findLastOfTextsIgnoreCase(texts, positionAt(from), which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                  StringPosition from, std::int32_t* which) const {
    return detail::findLastOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                  std::int32_t from, std::int32_t* which) const {
    return findLastOfTextsIgnoreCase(texts, positionAt(from), which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                  StringPosition from, std::int32_t* which) const {
    return detail::findLastOfList<true>(TextView(*this), texts, from, which);
}
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                  std::int32_t from, std::int32_t* which) const {
    return findLastOfTextsIgnoreCase(texts, positionAt(from), which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                  StringPosition from, std::int32_t* which) const {
    return detail::findLastOfSet<true>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                  std::int32_t from, std::int32_t* which) const {
    return findLastOfCharsIgnoreCase(chars, positionAt(from), which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char>& chars, StringPosition from,
                                                  std::int32_t* which) const {
    return detail::findLastOfSet<true>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from,
                                                  std::int32_t* which) const {
    return findLastOfCharsIgnoreCase(chars, positionAt(from), which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                  StringPosition from, std::int32_t* which) const {
    return detail::findLastOfSet<true>(TextView(*this), chars, from, which);
}
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                  std::int32_t from, std::int32_t* which) const {
    return findLastOfCharsIgnoreCase(chars, positionAt(from), which);
}

}  // namespace vanto
