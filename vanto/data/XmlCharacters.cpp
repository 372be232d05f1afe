/*
 * Sorts code points into the classes that XML names allow, decodes UTF-8 strictly and searches
 * UTF-16 text for characters XML refuses. isXmlName walks its text with decodeUTF8, holding the
 * first code point to the start class and later ones to the wider class. findNonXmlChar joins
 * surrogate pairs itself and leaves the verdict to isXmlChar. Nothing is kept between calls; only
 * the caller's index moves.
 */
#include "vanto/data/XmlCharacters.h"

namespace vanto {

bool isXmlNameStartChar(std::uint32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    }
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(std::uint32_t c) {
    if (c < 0x80) {
        return isXmlNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    return isXmlNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

bool isXmlName(std::string_view utf8) {
    std::size_t index = 0;
    bool first = true;
    while (index < utf8.size()) {
        const std::optional<std::uint32_t> c = decodeUTF8(utf8, index);
        if (!c || !(first ? isXmlNameStartChar(*c) : isXmlNameChar(*c))) {
            return false;
        }
        first = false;
    }
    // Still true when the loop never ran, so an empty text is no name.
    return !first;
}

std::optional<std::uint32_t> decodeUTF8(std::string_view text, std::size_t& index) {
    // The caller must make sure that index is below text.size(); it is not tested here.
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither is
    // a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - index < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below 0x800, and is refused as overlong; ED
    // A0 80 gives the surrogate 0xD800.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    index += length;
    return codePoint;
}

std::optional<std::uint32_t> findNonXmlChar(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t codePoint = text[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate
            // skips this step and is refused by isXmlChar as it stands.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!isXmlChar(codePoint)) {
            return codePoint;
        }
    }
    return std::nullopt;
}

}  // namespace vanto
