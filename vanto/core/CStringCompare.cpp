// PENDING: placeholder bodies, to be replaced by the real operations.
#include <stdexcept>

#include "vanto/core/CString.h"

namespace vanto {

std::int32_t CString::compareTo(const IBase*) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const char16_t* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const char16_t* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const char* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const char* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const IString& text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compare(const IString& text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const char16_t* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const char16_t* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const char* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const char* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const IString& text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::compareIgnoreCase(const IString& text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
std::int32_t CString::collate(const char16_t* text) const { throw std::logic_error("pending"); }
std::int32_t CString::collate(const char* text) const { throw std::logic_error("pending"); }
std::int32_t CString::collate(const IString& text) const { throw std::logic_error("pending"); }
std::int32_t CString::collateIgnoreCase(const char16_t* text) const { throw std::logic_error("pending"); }
std::int32_t CString::collateIgnoreCase(const char* text) const { throw std::logic_error("pending"); }
std::int32_t CString::collateIgnoreCase(const IString& text) const { throw std::logic_error("pending"); }
bool CString::equals(const char16_t* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equals(const char16_t* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equals(const char* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equals(const char* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equals(const IString& text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equals(const IString& text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const char16_t* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const char16_t* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const char* text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const char* text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const IString& text, StringPosition from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::equalsIgnoreCase(const IString& text, std::int32_t from, std::int32_t count) const { throw std::logic_error("pending"); }
bool CString::startsWith(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWith(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::startsWith(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWith(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::startsWith(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWith(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const char16_t* text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const char16_t* text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const char* text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const char* text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const IString& text, StringPosition from) const { throw std::logic_error("pending"); }
bool CString::startsWithIgnoreCase(const IString& text, std::int32_t from) const { throw std::logic_error("pending"); }
bool CString::endsWith(const char16_t* text) const { throw std::logic_error("pending"); }
bool CString::endsWith(const char* text) const { throw std::logic_error("pending"); }
bool CString::endsWith(const IString& text) const { throw std::logic_error("pending"); }
bool CString::endsWithIgnoreCase(const char16_t* text) const { throw std::logic_error("pending"); }
bool CString::endsWithIgnoreCase(const char* text) const { throw std::logic_error("pending"); }
bool CString::endsWithIgnoreCase(const IString& text) const { throw std::logic_error("pending"); }

}  // namespace vanto
