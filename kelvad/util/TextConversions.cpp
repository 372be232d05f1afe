/*
 * Converts texts and times between representations. Lower-casing and comparison walk the UTF-16
 * text by code points, so a surrogate pair is mapped as one character. The GUID text and the file
 * times stand apart from this: a GUID that cannot be made gives an empty text, and a FILETIME out
 * of range is clamped.
 */
#include "kelvad/util/TextConversions.h"

#include <cwchar>

#include "vanto/core/UnicodeTable.h"
#include "vanto/win32/GUID.h"

namespace {

// FILETIME counts units of 100 ns from 1601-01-01; 1900-01-01 lies 109,207 days later, at
// 864,000,000,000 units a day.
constexpr std::int64_t kFileTimeOf1900 = 94'354'848'000'000'000;
// The largest count of 100-ns units whose nanoseconds fit a signed 64-bit integer.
constexpr std::int64_t kLargestUnits = 92'233'720'368'547'758;

// Calls visit with each code point of the UTF-16 text; unpaired surrogates are skipped.
template <class Visit>
void forEachCodePoint(const std::u16string& text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The low half is then skipped, as it has been used.
                visit(0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
                ++i;
            }
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            visit(unit);
        }
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
        // give D83D and lower bits 0x200 give DE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

std::wstring collationCopy(const std::u16string& text, bool lowerCase) {
    std::wstring wide;
    wide.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        const char32_t mapped =
            lowerCase
                ? static_cast<char32_t>(vanto::unicodeTable.toLower(static_cast<std::int32_t>(c)))
                : c;
        // One wchar_t takes a whole code point, which for characters above U+FFFF relies on the
        // 32-bit wchar_t of POSIX systems.
        wide.push_back(static_cast<wchar_t>(mapped));
    });
    return wide;
}

}  // namespace

std::u16string cstringFromString(const vanto::String& text) {
    return text.isNull() ? std::u16string() : text.toStdU16String();
}

std::u16string toLowerUnicode(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        appendUtf16(
            out, static_cast<char32_t>(vanto::unicodeTable.toLower(static_cast<std::int32_t>(c))));
    });
    return out;
}

int compareTextLocale(const std::u16string& a, const std::u16string& b, bool caseSensitive) {
    const std::wstring left = collationCopy(a, !caseSensitive);
    const std::wstring right = collationCopy(b, !caseSensitive);
    // wcscoll reads up to the first null character, so text behind an embedded one does not count.
    // Only the sign of its result has a meaning, hence the reduction to -1, 0 or 1.
    const int order = std::wcscoll(left.c_str(), right.c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::u16string createGuidString() {
    try {
        std::u16string text = vanto::win32::CGUID::create()->toString().toStdU16String();
        // 38 characters are the 36 of the GUID and its two braces, which the cut from index 1
        // removes.
        if (text.size() != 38) {
            return {};
        }
        text = text.substr(1, 36);
        for (char16_t& c : text) {
            if (c >= u'A' && c <= u'F') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
        }
        return text;
    } catch (...) {
        return {};
    }
}

std::int64_t fileTimeToNs1900(FileTimeValue fileTime) {
    std::int64_t units = static_cast<std::int64_t>(fileTime) - kFileTimeOf1900;
    // A result of 0 stands for 1900-01-01 itself as well as for any earlier time.
    if (units < 0) {
        return 0;
    }
    // Clamped before the multiplication, which would otherwise overflow; the largest result is
    // 9,223,372,036,854,775,800.
    if (units > kLargestUnits) {
        units = kLargestUnits;
    }
    return units * 100;
}

FileTimeValue ns1900ToFileTime(std::int64_t nanoseconds) {
    // The division drops what is below 100 ns: 250 gives 2 units. Negative input gives times
    // before 1900, which fileTimeToNs1900 does not give back.
    return static_cast<FileTimeValue>(nanoseconds / 100 + kFileTimeOf1900);
}
