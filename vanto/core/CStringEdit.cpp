// PENDING: placeholder bodies, to be replaced by the real operations.
#include <stdexcept>

#include "vanto/core/CString.h"

namespace vanto {

P<IString> CString::append(const char16_t* text) const { throw std::logic_error("pending"); }
P<IString> CString::append(const char* text) const { throw std::logic_error("pending"); }
P<IString> CString::append(const IString& text) const { throw std::logic_error("pending"); }
P<IString> CString::prepend(const char16_t* text) const { throw std::logic_error("pending"); }
P<IString> CString::prepend(const char* text) const { throw std::logic_error("pending"); }
P<IString> CString::prepend(const IString& text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(StringPosition from, std::int32_t count, const char16_t* text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count, const char16_t* text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(StringPosition from, std::int32_t count, const char* text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count, const char* text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(StringPosition from, std::int32_t count, const IString& text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceRange(std::int32_t from, std::int32_t count, const IString& text) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAll(const char16_t* pattern, const char16_t* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAll(const char* pattern, const char* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAll(const IString& pattern, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAll(std::uint32_t pattern, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAllIgnoreCase(const char16_t* pattern, const char16_t* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAllIgnoreCase(const char* pattern, const char* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAllIgnoreCase(const IString& pattern, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAllIgnoreCase(std::uint32_t pattern, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TTextList<const char16_t*>& texts, const char16_t* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TTextList<const char*>& texts, const char* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TTextList<IString*>& texts, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<char16_t>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<char>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<std::uint32_t>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<char16_t>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<char>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOf(const TCharList<std::uint32_t>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<const char16_t*>& texts, const char16_t* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<const char*>& texts, const char* replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TTextList<IString*>& texts, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars, const IString& replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<char>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars, std::uint32_t replacement) const { throw std::logic_error("pending"); }
P<IString> CString::toLowerCase() const { throw std::logic_error("pending"); }
P<IString> CString::toUpperCase() const { throw std::logic_error("pending"); }

}  // namespace vanto
