#include "vanto/core/String.h"

#include <cstring>

namespace vanto {
namespace {

// Windows-1252 code points of the bytes 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

String::String(const char* codePageText) {
    if (!codePageText) {
        m_null = true;
        return;
    }
    for (const char* p = codePageText; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        const char32_t cp = (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : byte;
        if (cp != 0) {
            appendUtf8(m_utf8, cp);
        }
    }
}

String::String(const char16_t* utf16Text) {
    if (!utf16Text) {
        m_null = true;
        return;
    }
    for (const char16_t* p = utf16Text; *p; ++p) {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;  // a lone surrogate is malformed and skipped
        }
        appendUtf8(m_utf8, cp);
    }
}

String String::fromUTF8(const char* bytes, int byteLength) {
    if (!bytes) {
        return String(null);
    }
    String result;
    result.m_utf8.assign(bytes, byteLength < 0 ? std::strlen(bytes) : std::size_t(byteLength));
    return result;
}

std::int32_t String::getLength() const noexcept {
    std::int32_t count = 0;
    for (const char c : m_utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

String String::replaceAll(const String& pattern, const String& replacement) const {
    if (pattern.m_utf8.empty() || m_utf8.find(pattern.m_utf8) == std::string::npos) {
        return *this;
    }
    String result;
    std::size_t from = 0;
    for (std::size_t at; (at = m_utf8.find(pattern.m_utf8, from)) != std::string::npos;) {
        result.m_utf8.append(m_utf8, from, at - from).append(replacement.m_utf8);
        from = at + pattern.m_utf8.size();
    }
    result.m_utf8.append(m_utf8, from, std::string::npos);
    return result;
}

String& String::operator+=(const String& other) {
    m_utf8 += other.m_utf8;
    m_null = false;
    return *this;
}

String operator+(const String& left, const String& right) {
    String result(left);
    result += right;
    return result;
}

}  // namespace vanto
