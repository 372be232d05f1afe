// PENDING: placeholder bodies, to be replaced by the real operations.
#include <stdexcept>

#include "vanto/core/CString.h"

namespace vanto {

StringPosition CString::find(std::uint32_t c, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::find(std::uint32_t c, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::find(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(std::uint32_t c, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(std::uint32_t c, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findIgnoreCase(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<const char16_t*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<const char*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<const char*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<IString*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTexts(const TTextList<IString*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<char16_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<char16_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<char>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<char>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<std::uint32_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(std::uint32_t c, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLast(std::uint32_t c, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(std::uint32_t c, StringPosition from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastIgnoreCase(std::uint32_t c, std::int32_t from) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<const char16_t*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<const char*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<const char*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<IString*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTexts(const TTextList<IString*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<char16_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<char16_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<char>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<char>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<std::uint32_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<const char*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<IString*>& texts, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfTextsIgnoreCase(const TTextList<IString*>& texts, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars, StringPosition from, std::int32_t* which) const { throw std::logic_error("pending"); }
StringPosition CString::findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars, std::int32_t from, std::int32_t* which) const { throw std::logic_error("pending"); }
std::int32_t CString::count(const char16_t* text) const { throw std::logic_error("pending"); }
std::int32_t CString::count(const char* text) const { throw std::logic_error("pending"); }
std::int32_t CString::count(const IString& text) const { throw std::logic_error("pending"); }
std::int32_t CString::count(std::uint32_t c) const { throw std::logic_error("pending"); }
std::int32_t CString::countIgnoreCase(const char16_t* text) const { throw std::logic_error("pending"); }
std::int32_t CString::countIgnoreCase(const char* text) const { throw std::logic_error("pending"); }
std::int32_t CString::countIgnoreCase(const IString& text) const { throw std::logic_error("pending"); }
std::int32_t CString::countIgnoreCase(std::uint32_t c) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TTextList<const char16_t*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TTextList<const char*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TTextList<IString*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAny(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<const char16_t*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<const char*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TTextList<IString*>& texts) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
std::int32_t CString::countOfAnyIgnoreCase(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }

}  // namespace vanto
