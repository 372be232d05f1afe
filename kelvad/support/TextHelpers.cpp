/*
 * Converts text between UTF-8 and UTF-16 and makes it fit for XML, error texts and file URLs.
 * decodeUtf8 is the common base: utf8ToWstring and both XML cleaners step through their input with
 * it. sanitizeXmlName first runs its text through sanitizeXmlText and then relies on getting
 * well-formed UTF-8. In the other direction wstringToUtf8 encodes through appendUtf8. The
 * functions share no state between calls, and the conversions drop malformed input instead of
 * failing.
 */
#include "kelvad/support/TextHelpers.h"

#include <cstdio>
#include <ctime>

namespace {

// One decoded UTF-8 sequence: its code point and length, or length 0 when the bytes at the
// position start no well-formed sequence (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF).
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// pos must lie inside text, since the lead byte is read unchecked. For E2 82 AC the lead gives 2,
// then 2 << 6 | 0x02 = 0x82 and 0x82 << 6 | 0x2C = 0x20AC, the euro sign, with length 3.
Decoded decodeUtf8(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0, C1 and F5 to FF are left out of the ranges: they could only start overlong forms or
    // values above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (pos + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        value = (value << 6) | (next & 0x3F);
    }
    // minimum catches the overlong forms that the lead byte lets through: E0 80 80 gives 0, which
    // is below 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length};
}

bool isXmlChar(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The name characters of XML 1.0 (fifth edition), colon aside.
bool isNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// Tests a character after the first one: digits, "-" and "." may stand here but not at the start
// of a name.
bool isNameChar(char32_t c) {
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// c must be at most U+10FFFF and no surrogate. Nothing is checked here; wstringToUtf8 passes only
// such values.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utcTimestampText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char buffer[100];
    // std::tm counts years from 1900 and months from 0.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

std::string wstringToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i passes
            // over the low half just used; a high half without a partner adds nothing.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                                    (char32_t(text[i + 1]) - 0xDC00));
                ++i;
            }
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8ToWstring(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded decoded = decodeUtf8(text, pos);
        if (decoded.length == 0) {
            // Only one byte is passed over, so that a good sequence right after a bad byte is
            // still found.
            ++pos;
            continue;
        }
        if (decoded.codePoint >= 0x10000) {
            // For U+1F600 v is 0xF600; its upper ten bits 0x3D and lower ten bits 0x200 give the
            // pair D83D DE00.
            const char32_t v = decoded.codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(decoded.codePoint);
        }
        pos += decoded.length;
    }
    return out;
}

// Stretches are copied only when something has to go; otherwise the text comes back whole. For the
// bytes "a", 0x01, "b" and the replacement "_", the bad byte puts "a" and "_" into out and moves
// clean to 2, and the end adds "b": "a_b".
std::string sanitizeXmlText(std::string_view text, char replacement, bool* changed) {
    std::string out;
    bool anything = false;
    std::size_t clean = 0;  // start of the stretch not yet copied
    std::size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[pos]);
        if (lead >= 0x20 && lead < 0x80) {
            ++pos;  // the common case: printable ASCII
            continue;
        }
        const Decoded decoded = decodeUtf8(text, pos);
        if (decoded.length != 0 && isXmlChar(decoded.codePoint)) {
            pos += decoded.length;
            continue;
        }
        if (!anything) {
            out.reserve(text.size());
            anything = true;
        }
        out.append(text.substr(clean, pos - clean));
        if (replacement != 0) {
            out += replacement;
        }
        // Malformed bytes are replaced one by one, while a well-formed but forbidden character
        // such as U+FFFE goes with all three bytes for one replacement.
        pos += decoded.length == 0 ? 1 : decoded.length;
        clean = pos;
    }
    if (changed != nullptr) {
        *changed = anything;
    }
    if (!anything) {
        return std::string(text);
    }
    out.append(text.substr(clean));
    return out;
}

std::string sanitizeXmlName(std::string_view text, bool* changed) {
    bool anything = false;
    const std::string clean = sanitizeXmlText(text, '_', &anything);
    std::string out;
    out.reserve(clean.size());
    bool seenColon = false;
    bool partStart = true;  // at the start of the name or of the part after the colon
    for (std::size_t pos = 0; pos < clean.size();) {
        // The text is well-formed after sanitizeXmlText, so the length is never 0 here; with 0 the
        // loop would not move on.
        const Decoded decoded = decodeUtf8(clean, pos);
        const char32_t c = decoded.codePoint;
        const bool last = pos + decoded.length == clean.size();
        // Only the first colon can stay, and only after a name part and before the end: "1a:b:c"
        // becomes "_a:b_c" and "a:" becomes "a_".
        if (c == ':' && !partStart && !last && !seenColon) {
            out += ':';
            seenColon = true;
            partStart = true;
        } else if (c != ':' && (partStart ? isNameStartChar(c) : isNameChar(c))) {
            out.append(clean, pos, decoded.length);
            partStart = false;
        } else {
            out += '_';
            anything = true;
            partStart = false;
        }
        pos += decoded.length;
    }
    if (out.empty()) {
        out = "_";
        anything = true;
    }
    if (changed != nullptr) {
        *changed = anything;
    }
    return out;
}

std::u16string percentEscapeText(std::u16string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        const bool plain =
            (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
            (unit >= u'A' && unit <= u'Z') ||
            std::u16string_view(u"-_.!~*'() /:").find(unit) != std::u16string_view::npos;
        if (unit == u'\\') {
            out += u'/';
        } else if (plain) {
            out += unit;
        } else {
            out += u'%';
            // The digits are those of the UTF-16 unit, not of UTF-8 bytes, and their number grows
            // with the value: U+00E9 gives "%E9", U+0142 "%142" and U+20AC "%20AC".
            if (unit > 0xFFF) {
                out += static_cast<char16_t>(kHex[unit >> 12]);
            }
            if (unit > 0xFF) {
                out += static_cast<char16_t>(kHex[(unit >> 8) & 0xF]);
            }
            out += static_cast<char16_t>(kHex[(unit >> 4) & 0xF]);
            out += static_cast<char16_t>(kHex[unit & 0xF]);
        }
    }
    return out;
}

std::u16string pathToFileUrl(std::u16string_view path) {
    if (!path.empty() && path[0] == u'/') {
        // An absolute POSIX path: a backslash is a character of its names.
        return u"file://" + std::u16string(path);
    }
    if (path.size() < 2) {
        return std::u16string(path);
    }
    std::u16string out;
    if (path[0] == u'\\' && path[1] == u'\\') {
        out = u"file:/";
        out.append(path.substr(1));
    } else if (path[1] == u':') {
        out = u"file:///";
        out.append(path);
    } else {
        out.assign(path);
    }
    for (char16_t& c : out) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    return out;
}
