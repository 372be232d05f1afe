#include <algorithm>
#include <array>

#include "vanto/core/CaseFolding.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIText.h"

namespace vanto {
namespace uri_detail {
namespace {

constexpr std::u16string_view kMarks = u"-_.!~*'()";
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool isAlphaNumeric(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// The byte of the escape triple at i ("%" and two hex digits), or -1 when there is none.
int escapedByteAt(std::u16string_view text, std::size_t i) {
    if (i + 2 >= text.size() || text[i] != u'%') {
        return -1;
    }
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    return (high < 0 || low < 0) ? -1 : high * 16 + low;
}

void appendByteEscape(std::u16string& out, unsigned value) {
    out.push_back(u'%');
    out.push_back(kHexDigits[(value >> 4) & 0xF]);
    out.push_back(kHexDigits[value & 0xF]);
}

void appendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The character of the escaped UTF-8 sequence whose lead triple is at i, and the number of
// triples it takes; 0 triples when the triples that follow do not form a valid sequence.
std::size_t decodeEscapedSequence(std::u16string_view text, std::size_t i, unsigned lead,
                                  char32_t& character) {
    const std::int32_t length = utf8SequenceLength(static_cast<unsigned char>(lead));
    if (length < 2) {
        return 0;
    }
    std::array<unsigned char, 4> bytes{static_cast<unsigned char>(lead)};
    for (std::int32_t k = 1; k < length; ++k) {
        const int next = escapedByteAt(text, i + 3 * static_cast<std::size_t>(k));
        if (next < 0 || (next & 0xC0) != 0x80) {
            return 0;
        }
        bytes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(next);
    }
    // Every byte after the lead is a continuation byte, so the decoder either reads the
    // whole sequence from its start or finds no character at all.
    std::int32_t codePoint = 0;
    if (utf8DecodeNext(codePoint, bytes.data(), length, 0) != length ||
        isSurrogate(static_cast<char32_t>(codePoint))) {
        return 0;
    }
    character = static_cast<char32_t>(codePoint);
    return static_cast<std::size_t>(length);
}

// The code point that starts at i of a UTF-16 text and the units it takes; a lone surrogate
// takes one unit and gives no character (returns false).
bool readCodePoint(std::u16string_view text, std::size_t& i, char32_t& c) {
    const char16_t unit = text[i++];
    if (unit < 0xD800 || unit > 0xDFFF) {
        c = unit;
        return true;
    }
    if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i++] - 0xDC00);
        return true;
    }
    return false;
}

// The code points of a UTF-16 text; lone surrogates are skipped.
std::u32string codePointsOf(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (readCodePoint(text, i, c)) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::u16string escape(std::u16string_view text, std::u16string_view allowed) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c >= 0x80 || isAlphaNumeric(c) || kMarks.find(c) != std::u16string_view::npos ||
            allowed.find(c) != std::u16string_view::npos) {
            out.push_back(c);
        } else {
            appendByteEscape(out, c);
        }
    }
    return out;
}

std::u16string unescape(std::u16string_view text, char32_t lowerBound) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const int byte = escapedByteAt(text, i);
        if (byte >= 0) {
            char32_t character = static_cast<char32_t>(byte);
            std::size_t triples = 1;
            if (byte >= 0x80) {
                // A valid escaped UTF-8 sequence is one character; any other byte of 128 and
                // above is read as Latin-1.
                char32_t decodedCharacter = 0;
                if (const std::size_t n = decodeEscapedSequence(
                        text, i, static_cast<unsigned>(byte), decodedCharacter)) {
                    character = decodedCharacter;
                    triples = n;
                }
            }
            if (character >= lowerBound) {
                appendCodePoint(out, character);
            } else {
                // Left as written, the whole run of triples.
                out.append(text.substr(i, 3 * triples));
            }
            i += 3 * triples;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

void appendUTF8Escapes(std::u16string& out, char32_t codePoint) {
    std::array<unsigned char, 4> bytes{};
    const std::int32_t end = utf8Encode(static_cast<std::int32_t>(codePoint), bytes.data(), 4, 0);
    for (std::int32_t k = 0; k < end; ++k) {
        appendByteEscape(out, bytes[static_cast<std::size_t>(k)]);
    }
}

std::u16string escapeNonASCII(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        char32_t c = 0;
        if (readCodePoint(text, i, c)) {
            appendUTF8Escapes(out, c);
        }
    }
    return out;
}

Text escaped(const Text& text, std::u16string_view allowed) {
    return text ? Text(escape(*text, allowed)) : Text();
}

Text decoded(const Text& text) {
    return text ? Text(unescape(*text, 0)) : Text();
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    // Two ASCII texts (schemes, hosts, nearly every name) compare unit by unit; a text with
    // any other character goes the full way, since characters outside ASCII can fold onto ASCII
    // letters (the Kelvin sign onto "k").
    const auto isAscii = [](std::u16string_view text) {
        return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    };
    if (isAscii(a) && isAscii(b)) {
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        };
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
    }
    const std::u32string x = codePointsOf(a);
    const std::u32string y = codePointsOf(b);
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i] && foldCase(x[i]) != foldCase(y[i])) {
            return false;
        }
    }
    return true;
}

Text textOf(const String& text) {
    return text.isNull() ? Text() : Text(text.toStdU16String());
}

String stringOf(const Text& text) {
    return text ? makeString(*text) : String(null);
}

String makeString(std::u16string_view text) {
    return String(text.data() ? text.data() : u"", static_cast<std::int32_t>(text.size()));
}

}  // namespace uri_detail

String CURI::escape(const String& text, const String& allowed) {
    if (text.isNull()) {
        return String(null);
    }
    return uri_detail::makeString(
        uri_detail::escape(text.toStdU16String(), allowed.toStdU16String()));
}

String CURI::escapeAll(const String& text) {
    return escape(text, String(null));
}

String CURI::escapeCodePoint(std::uint32_t codePoint) {
    std::u16string out;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        uri_detail::appendUTF8Escapes(out, codePoint);
    }
    return uri_detail::makeString(out);
}

String CURI::escapeNonASCII(const String& text) {
    if (text.isNull()) {
        return String(null);
    }
    return uri_detail::makeString(uri_detail::escapeNonASCII(text.toStdU16String()));
}

String CURI::unescape(const String& text) {
    if (text.isNull()) {
        return String(null);
    }
    return uri_detail::makeString(uri_detail::unescape(text.toStdU16String(), 0));
}

String CURI::unescapeNonASCII(const String& text) {
    if (text.isNull()) {
        return String(null);
    }
    return uri_detail::makeString(uri_detail::unescape(text.toStdU16String(), 0x80));
}

}  // namespace vanto
