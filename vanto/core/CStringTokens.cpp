// PENDING: placeholder bodies, to be replaced by the real operations.
#include <stdexcept>

#include "vanto/core/CString.h"

namespace vanto {

P<IString> CString::slice(StringPosition start, StringPosition end) const { throw std::logic_error("pending"); }
P<IString> CString::slice(std::int32_t start, std::int32_t end) const { throw std::logic_error("pending"); }
P<IString> CString::nextToken(StringPosition& cursor, const char16_t* separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextToken(StringPosition& cursor, const char* separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextToken(StringPosition& cursor, const IString& separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextToken(StringPosition& cursor, std::uint32_t separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const char16_t* separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const char* separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, const IString& separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenIgnoreCase(StringPosition& cursor, std::uint32_t separator) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<const char16_t*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<const char*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TTextList<IString*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<char16_t>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<char>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAny(StringPosition& cursor, const TCharList<std::uint32_t>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TTextList<const char16_t*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TTextList<const char*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TTextList<IString*>& texts, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<char16_t>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<char>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<std::uint32_t>& chars, std::int32_t* which) const { throw std::logic_error("pending"); }
P<IString> CString::trim(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trimIgnoreCase(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trimStart(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trimStartIgnoreCase(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trimEnd(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trimEndIgnoreCase(std::uint32_t c) const { throw std::logic_error("pending"); }
P<IString> CString::trim(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trim(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trim(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimIgnoreCase(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimIgnoreCase(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimIgnoreCase(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStart(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStart(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStart(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStartIgnoreCase(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStartIgnoreCase(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimStartIgnoreCase(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEnd(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEnd(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEnd(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEndIgnoreCase(const TCharList<char16_t>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEndIgnoreCase(const TCharList<char>& chars) const { throw std::logic_error("pending"); }
P<IString> CString::trimEndIgnoreCase(const TCharList<std::uint32_t>& chars) const { throw std::logic_error("pending"); }

}  // namespace vanto
