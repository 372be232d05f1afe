/*
 * Parses match lines, takes the title out of "artist / title" texts and decides whether matches
 * name one album. The similarity test sends both titles through normalizeFreeDBTitle, which drops
 * the artist and walks the rest by code point, and then compares lengths and looks for one result
 * inside the other. The list form applies that test to each pair. No state is kept between calls,
 * and the results own their strings, so the input views need only outlive the call.
 */
#include "freedb/protocol/FreeDBMatch.h"

#include "vanto/core/UnicodeTable.h"

namespace {

// The blanks belong to the separator, so a name such as "AC/DC" is not split.
constexpr std::u16string_view kArtistTitleSeparator = u" / ";

std::optional<std::uint32_t> parseHexIdentity(std::u16string_view text) {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : text) {
        int digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Testing after each digit keeps the 64-bit value from overflowing however long the text
        // is. "123456789" reaches 0x123456789 at its ninth digit and is refused, while extra
        // leading zeros do no harm.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Unicode major classes of the character table's category byte.
constexpr std::uint8_t kLetterClass = 0x10;
constexpr std::uint8_t kNumberClass = 0x30;

template <class Visit>
void forEachCodePoint(std::u16string_view text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
            // without its partner goes to the visitor unchanged through the other branch.
            visit(0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            visit(unit);
        }
    }
}

void appendCodePoint(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

std::optional<CFreeDBMatch> parseFreeDBMatchLine(std::u16string_view line) {
    const std::size_t firstBlank = line.find(u' ');
    if (line.empty() || firstBlank == std::u16string_view::npos)
        return std::nullopt;
    const std::size_t secondBlank = line.find(u' ', firstBlank + 1);
    if (secondBlank == std::u16string_view::npos)
        return std::nullopt;
    // Two blanks in a row leave an empty identity, which parseHexIdentity refuses. Blanks after
    // the second one stay in the title.
    const auto discId = parseHexIdentity(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
    if (!discId)
        return std::nullopt;
    return CFreeDBMatch{std::u16string(line.substr(0, firstBlank)), *discId,
                        std::u16string(line.substr(secondBlank + 1))};
}

SFreeDBArtistTitle splitFreeDBArtistTitle(std::u16string_view value) {
    const std::size_t at = value.find(kArtistTitleSeparator);
    if (at == std::u16string_view::npos)
        return {std::u16string(), std::u16string(value)};
    return {std::u16string(value.substr(0, at)),
            std::u16string(value.substr(at + kArtistTitleSeparator.size()))};
}

std::u16string normalizeFreeDBTitle(std::u16string_view matchTitle) {
    const std::u16string title = splitFreeDBArtistTitle(matchTitle).title;
    std::u16string out;
    forEachCodePoint(title, [&](char32_t c) {
        const auto code = static_cast<std::int32_t>(c);
        const std::uint8_t major = vanto::unicodeTable.category(code) & 0xF0;
        if (major == kLetterClass || major == kNumberClass) {
            appendCodePoint(out, static_cast<char32_t>(vanto::unicodeTable.toLower(code)));
        }
    });
    return out;
}

bool areFreeDBMatchesSimilar(const CFreeDBMatch& first, const CFreeDBMatch& second) {
    const std::u16string a = normalizeFreeDBTitle(first.title);
    const std::u16string b = normalizeFreeDBTitle(second.title);
    // Two empty titles give 0/0, which is no number and so lies in no range.
    const double ratio = static_cast<double>(a.size()) / static_cast<double>(b.size());
    // The negated form matters: a comparison with NaN is false, so two empty titles are refused
    // here. One empty title gives 0 or infinity and fails too. Lengths 11 and 24 give 0.46 and
    // also fail.
    if (!(ratio >= 0.5 && ratio <= 2.0))
        return false;
    return a.find(b) != std::u16string::npos || b.find(a) != std::u16string::npos;
}

bool areFreeDBMatchesSimilar(const std::vector<CFreeDBMatch>& matches) {
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Similarity does not carry over from pair to pair, so comparing neighbours would not do:
        // "blue" and "rain" each match "bluerain" at a ratio of 0.5 or 2, but not each other.
        // Fewer than two matches give true.
        for (std::size_t j = i + 1; j < matches.size(); ++j) {
            if (!areFreeDBMatchesSimilar(matches[i], matches[j]))
                return false;
        }
    }
    return true;
}
