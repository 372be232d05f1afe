// Counting in string objects: occurrences of a character or text, members of a set and
// matches of any text of a list.
#include "vanto/core/CString.h"
#include "vanto/core/StringSearch.h"

namespace vanto {

using detail::TextView;

// The counting methods hold no logic of their own: each wraps this string in a fresh TextView and
// passes it to a helper template. The template flag is the case rule, false for an exact
// comparison and true for one that ignores case, so it must agree with the method's name.
std::int32_t CString::count(const char16_t* text) const {
    return detail::countText<false>(TextView(*this), text);
}
std::int32_t CString::count(const char* text) const {
    return detail::countText<false>(TextView(*this), text);
}
std::int32_t CString::count(const IString& text) const {
    return detail::countText<false>(TextView(*this), text);
}
// The argument is one code point. A literal 0 converts equally well to this type and to both
// pointer types, so count(0) does not compile; a typed value such as std::uint32_t{0} selects this
// overload.
std::int32_t CString::count(std::uint32_t c) const {
    return detail::countChar<false>(TextView(*this), c);
}
std::int32_t CString::countIgnoreCase(const char16_t* text) const {
    return detail::countText<true>(TextView(*this), text);
}
std::int32_t CString::countIgnoreCase(const char* text) const {
    return detail::countText<true>(TextView(*this), text);
}
std::int32_t CString::countIgnoreCase(const IString& text) const {
    return detail::countText<true>(TextView(*this), text);
}
std::int32_t CString::countIgnoreCase(std::uint32_t c) const {
    return detail::countChar<true>(TextView(*this), c);
}
// The type of the list decides what is counted: a TTextList goes to countOfList, which compares
// whole texts, and a TCharList goes to countOfSet, which compares single characters.
std::int32_t CString::countOfAny(const TTextList<const char16_t*>& texts) const {
    return detail::countOfList<false>(TextView(*this), texts);
}
std::int32_t CString::countOfAny(const TTextList<const char*>& texts) const {
    return detail::countOfList<false>(TextView(*this), texts);
}
// The list holds plain pointers, so the caller keeps the strings alive for the length of the call.
std::int32_t CString::countOfAny(const TTextList<IString*>& texts) const {
    return detail::countOfList<false>(TextView(*this), texts);
}
std::int32_t CString::countOfAny(const TCharList<char16_t>& chars) const {
    return detail::countOfSet<false>(TextView(*this), chars);
}
std::int32_t CString::countOfAny(const TCharList<char>& chars) const {
    return detail::countOfSet<false>(TextView(*this), chars);
}
// Elements of this width can name code points above 0xFFFF, which do not fit in one char16_t
// element.
std::int32_t CString::countOfAny(const TCharList<std::uint32_t>& chars) const {
    return detail::countOfSet<false>(TextView(*this), chars);
}
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<const char16_t*>& texts) const {
    return detail::countOfList<true>(TextView(*this), texts);
}
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<const char*>& texts) const {
    return detail::countOfList<true>(TextView(*this), texts);
}
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<IString*>& texts) const {
    return detail::countOfList<true>(TextView(*this), texts);
}
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<char16_t>& chars) const {
    return detail::countOfSet<true>(TextView(*this), chars);
}
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<char>& chars) const {
    return detail::countOfSet<true>(TextView(*this), chars);
}
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<std::uint32_t>& chars) const {
    return detail::countOfSet<true>(TextView(*this), chars);
}

}  // namespace vanto
