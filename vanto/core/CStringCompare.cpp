// Comparison of string objects: ordinal (code point by code point, exactly or folded to
// lower case) and through the C library's collation.
#include <cwchar>
#include <string>
#include <typeinfo>

#include "vanto/core/CString.h"
#include "vanto/core/Cast.h"
#include "vanto/core/StringCompare.h"

namespace vanto {
namespace {

using detail::TextView;

// A terminated wide (UTF-32) copy of a text for wcscoll, folded to lower case on request.
std::wstring wideCopy(CharCursor text, bool lowerCase) {
    std::wstring wide;
    if (text.knowsLength()) {
        wide.reserve(static_cast<std::size_t>(text.length()));
    }
    while (text.read()) {
        const std::uint32_t c = lowerCase ? foldCase(text.current()) : text.current();
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wide;
}

std::int32_t collateWide(const IString& self, CharCursor other, bool lowerCase) {
    const std::wstring left = wideCopy(CharCursor::over(self), lowerCase);
    const std::wstring right = wideCopy(other, lowerCase);
    return std::wcscoll(left.c_str(), right.c_str());
}

// A narrow collation argument is code-page text, unlike the narrow texts of the other
// operations (Latin-1).
std::int32_t collateCodePage(const IString& self, const char* text, bool lowerCase) {
    const CCPString codePage(text ? text : "", -1, -1, StorageMode::reference);
    return collateWide(self, CharCursor::over(codePage), lowerCase);
}

}  // namespace

std::int32_t CString::compareTo(const IBase* other) const {
    if (const IString* text = interfaceCast<IString>(other)) {
        return compare(*text, 0, -1);
    }
    // Not a string: order by type, never equal. A null other fails in the type lookup.
    return typeid(*this).before(typeid(*other)) ? -1 : 1;
}

std::int32_t CString::compare(const char16_t* text, StringPosition from, std::int32_t count) const {
    return detail::compareText<false>(TextView(*this), text, from, count);
}
std::int32_t CString::compare(const char16_t* text, std::int32_t from, std::int32_t count) const {
    return compare(text, positionAt(from), count);
}
std::int32_t CString::compare(const char* text, StringPosition from, std::int32_t count) const {
    return detail::compareText<false>(TextView(*this), text, from, count);
}
std::int32_t CString::compare(const char* text, std::int32_t from, std::int32_t count) const {
    return compare(text, positionAt(from), count);
}
std::int32_t CString::compare(const IString& text, StringPosition from, std::int32_t count) const {
    return detail::compareText<false>(TextView(*this), text, from, count);
}
std::int32_t CString::compare(const IString& text, std::int32_t from, std::int32_t count) const {
    return compare(text, positionAt(from), count);
}
std::int32_t CString::compareIgnoreCase(const char16_t* text, StringPosition from,
                                        std::int32_t count) const {
    return detail::compareText<true>(TextView(*this), text, from, count);
}
std::int32_t CString::compareIgnoreCase(const char16_t* text, std::int32_t from,
                                        std::int32_t count) const {
    return compareIgnoreCase(text, positionAt(from), count);
}
std::int32_t CString::compareIgnoreCase(const char* text, StringPosition from,
                                        std::int32_t count) const {
    return detail::compareText<true>(TextView(*this), text, from, count);
}
std::int32_t CString::compareIgnoreCase(const char* text, std::int32_t from,
                                        std::int32_t count) const {
    return compareIgnoreCase(text, positionAt(from), count);
}
std::int32_t CString::compareIgnoreCase(const IString& text, StringPosition from,
                                        std::int32_t count) const {
    return detail::compareText<true>(TextView(*this), text, from, count);
}
std::int32_t CString::compareIgnoreCase(const IString& text, std::int32_t from,
                                        std::int32_t count) const {
    return compareIgnoreCase(text, positionAt(from), count);
}

std::int32_t CString::collate(const char16_t* text) const {
    return collateWide(*this, CharCursor::over(text), false);
}
std::int32_t CString::collate(const char* text) const {
    return collateCodePage(*this, text, false);
}
std::int32_t CString::collate(const IString& text) const {
    return collateWide(*this, CharCursor::over(text), false);
}
std::int32_t CString::collateIgnoreCase(const char16_t* text) const {
    return collateWide(*this, CharCursor::over(text), true);
}
std::int32_t CString::collateIgnoreCase(const char* text) const {
    return collateCodePage(*this, text, true);
}
std::int32_t CString::collateIgnoreCase(const IString& text) const {
    return collateWide(*this, CharCursor::over(text), true);
}

bool CString::equals(const char16_t* text, StringPosition from, std::int32_t count) const {
    return detail::equalsText<false>(TextView(*this), text, from, count);
}
bool CString::equals(const char16_t* text, std::int32_t from, std::int32_t count) const {
    return equals(text, positionAt(from), count);
}
bool CString::equals(const char* text, StringPosition from, std::int32_t count) const {
    return detail::equalsText<false>(TextView(*this), text, from, count);
}
bool CString::equals(const char* text, std::int32_t from, std::int32_t count) const {
    return equals(text, positionAt(from), count);
}
bool CString::equals(const IString& text, StringPosition from, std::int32_t count) const {
    return detail::equalsText<false>(TextView(*this), text, from, count);
}
bool CString::equals(const IString& text, std::int32_t from, std::int32_t count) const {
    return equals(text, positionAt(from), count);
}
bool CString::equalsIgnoreCase(const char16_t* text, StringPosition from,
                               std::int32_t count) const {
    return detail::equalsText<true>(TextView(*this), text, from, count);
}
bool CString::equalsIgnoreCase(const char16_t* text, std::int32_t from, std::int32_t count) const {
    return equalsIgnoreCase(text, positionAt(from), count);
}
bool CString::equalsIgnoreCase(const char* text, StringPosition from, std::int32_t count) const {
    return detail::equalsText<true>(TextView(*this), text, from, count);
}
bool CString::equalsIgnoreCase(const char* text, std::int32_t from, std::int32_t count) const {
    return equalsIgnoreCase(text, positionAt(from), count);
}
bool CString::equalsIgnoreCase(const IString& text, StringPosition from, std::int32_t count) const {
    return detail::equalsText<true>(TextView(*this), text, from, count);
}
bool CString::equalsIgnoreCase(const IString& text, std::int32_t from, std::int32_t count) const {
    return equalsIgnoreCase(text, positionAt(from), count);
}
bool CString::startsWith(const char16_t* text, StringPosition from) const {
    return detail::startsWithText<false>(TextView(*this), text, from);
}
bool CString::startsWith(const char16_t* text, std::int32_t from) const {
    return startsWith(text, positionAt(from));
}
bool CString::startsWith(const char* text, StringPosition from) const {
    return detail::startsWithText<false>(TextView(*this), text, from);
}
bool CString::startsWith(const char* text, std::int32_t from) const {
    return startsWith(text, positionAt(from));
}
bool CString::startsWith(const IString& text, StringPosition from) const {
    return detail::startsWithText<false>(TextView(*this), text, from);
}
bool CString::startsWith(const IString& text, std::int32_t from) const {
    return startsWith(text, positionAt(from));
}
bool CString::startsWithIgnoreCase(const char16_t* text, StringPosition from) const {
    return detail::startsWithText<true>(TextView(*this), text, from);
}
bool CString::startsWithIgnoreCase(const char16_t* text, std::int32_t from) const {
    return startsWithIgnoreCase(text, positionAt(from));
}
bool CString::startsWithIgnoreCase(const char* text, StringPosition from) const {
    return detail::startsWithText<true>(TextView(*this), text, from);
}
bool CString::startsWithIgnoreCase(const char* text, std::int32_t from) const {
    return startsWithIgnoreCase(text, positionAt(from));
}
bool CString::startsWithIgnoreCase(const IString& text, StringPosition from) const {
    return detail::startsWithText<true>(TextView(*this), text, from);
}
bool CString::startsWithIgnoreCase(const IString& text, std::int32_t from) const {
    return startsWithIgnoreCase(text, positionAt(from));
}
bool CString::endsWith(const char16_t* text) const {
    return detail::endsWithText<false>(TextView(*this), text);
}
bool CString::endsWith(const char* text) const {
    return detail::endsWithText<false>(TextView(*this), text);
}
bool CString::endsWith(const IString& text) const {
    return detail::endsWithText<false>(TextView(*this), text);
}
bool CString::endsWithIgnoreCase(const char16_t* text) const {
    return detail::endsWithText<true>(TextView(*this), text);
}
bool CString::endsWithIgnoreCase(const char* text) const {
    return detail::endsWithText<true>(TextView(*this), text);
}
bool CString::endsWithIgnoreCase(const IString& text) const {
    return detail::endsWithText<true>(TextView(*this), text);
}

}  // namespace vanto
