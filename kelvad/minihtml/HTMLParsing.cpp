/*
 * Turns attribute strings and text node bytes into colours, numbers, UTF-16 and word pieces. The
 * attribute readers take null for an absent attribute and answer with no value, so a caller can
 * keep what it already has. No state is kept between calls: SplitTextRuns carries its context in
 * the caller's afterBlank flag, so text nodes have to be passed in document order. Its words are
 * views into the text passed in, which must outlive them.
 */
#include "kelvad/minihtml/HTMLParsing.h"

#include <tinyxml.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tw::minihtml {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::string_view kBreakAfter = ".,:-+!?";
constexpr std::string_view kBreakBefore = " \t\r\n/";

}  // namespace

std::optional<std::uint32_t> ParseColour(const char* text) {
    if (text == nullptr || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    // The loop ends at a terminator, so "#12" is rejected at i = 3 without reading past its end.
    for (int i = 1; i <= 6; ++i) {
        const int digit = text[i] == '\0' ? -1 : hexValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    // Red and blue change places: "#FF8000" gives rgb 0xFF8000 and the result 0x000080FF.
    const std::uint32_t red = rgb >> 16 & 0xFF;
    const std::uint32_t green = rgb >> 8 & 0xFF;
    const std::uint32_t blue = rgb & 0xFF;
    return red | green << 8 | blue << 16;
}

std::optional<std::int32_t> ParseInteger(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Only text that does not begin with a number is rejected; "50%" reads as 50.
    if (end == text) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

std::optional<std::int32_t> ParseFontSize(const char* text, std::int32_t current) {
    if (text == nullptr) {
        return std::nullopt;
    }
    const char sign = text[0];
    const char* digits = sign == '+' || sign == '-' ? text + 1 : text;
    const std::int32_t n = std::clamp<std::int32_t>(std::atoi(digits), -1000, 1000);
    if (n == 0) {
        return std::nullopt;
    }
    // With current 3, "+2" gives 5, while "-9" gives -6 and ends as 1.
    const std::int32_t size = sign == '+' ? current + n : sign == '-' ? current - n : n;
    return std::clamp(size, 1, 7);
}

std::int32_t FontHeightForSize(std::int32_t baseHeight, std::int32_t size) {
    static constexpr double kFactors[] = {0.6, 0.85, 1.0, 1.2, 1.5, 2.0, 3.0};
    const double factor = kFactors[std::clamp(size, 1, 7) - 1];
    const auto height = static_cast<std::int32_t>(std::lround(baseHeight * factor));
    // The sign of the base height is kept: -10 at size 1 scales to -6 and is held at -7.
    return height < 0 ? std::min(height, -7) : std::max(height, 7);
}

std::u16string DecodeRunText(std::string_view bytes) {
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        // A lead byte that matched no range left length at 0, and a sequence cut off by the end of
        // the text fails here before its bytes are read.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
        valid = valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            // Only the lead byte is skipped, so the bytes after it get their own chance: E2 41
            // still yields "A".
            ++i;
            continue;
        }
        i += length;
        if (code == 0xA0) {
            out.push_back(u' ');
        } else if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Starting with afterBlank false, "a  b/c, d" gives "a", blank, "b", "/c,", blank, "d".
std::vector<STextPiece> SplitTextRuns(std::string_view text, bool& afterBlank) {
    std::vector<STextPiece> pieces;
    const auto addBlank = [&] {
        pieces.push_back(STextPiece{true, {}});
        afterBlank = true;
    };
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && isWhitespace(text[at])) {
            if (!afterBlank) {
                addBlank();
            }
            ++at;
        }
        if (at >= text.size()) {
            break;
        }
        std::size_t end = at;
        while (end < text.size()) {
            const char c = text[end];
            if (kBreakAfter.find(c) != std::string_view::npos) {
                ++end;
                break;
            }
            // The test end > at lets a word begin with a slash; without it the word would be empty
            // and the outer loop would never advance.
            if (end > at && kBreakBefore.find(c) != std::string_view::npos) {
                break;
            }
            ++end;
        }
        pieces.push_back(STextPiece{false, text.substr(at, end - at)});
        afterBlank = false;
        at = end;
        if (at < text.size() && isWhitespace(text[at])) {
            addBlank();
            ++at;
        }
    }
    return pieces;
}

// Follows the numbering rules of AddListItem and CloseElement without building boxes, and must
// change together with them. Starting at 1, three items of which the second has value 10 count 1,
// 10, 11 and give 11.
std::int32_t HighestItemNumber(const TiXmlElement& element, std::int32_t start) {
    std::int32_t running = start;
    std::int32_t highest = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* name = child->Value();
        if (strcasecmp(name, "ul") == 0 || strcasecmp(name, "ol") == 0) {
            continue;
        }
        if (strcasecmp(name, "li") == 0) {
            if (const auto value = ParseInteger(child->Attribute("value")); value && *value != -1) {
                running = *value;
            }
            highest = std::max(highest, running);
            ++running;
        }
        // The item's own content may hold further items (of lists written without ul).
        if (const std::int32_t inner = HighestItemNumber(*child, running); inner != 0) {
            // The count goes on after the inner items, as CloseElement hands nextNumber outward
            // within one list level.
            running = inner + 1;
            highest = std::max(highest, inner);
        }
    }
    return highest;
}

}  // namespace tw::minihtml
