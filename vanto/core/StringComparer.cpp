#include "vanto/core/StringComparer.h"

#include <string_view>
#include <vector>

#include "vanto/core/CaseFolding.h"

namespace vanto {
namespace {

using CodePoints = std::u32string_view;

// The code points of a text (a UTF-32 view that shares or converts the text).
struct Decoded {
    explicit Decoded(const String& text) : utf32(text.asUTF32()) {}
    CodePoints view() const {
        const auto* data = static_cast<const char32_t*>(utf32->getData());
        const auto count = static_cast<std::size_t>(utf32->getByteLength()) / 4;
        return data ? CodePoints(data, count) : CodePoints();
    }
    String utf32;
};

// -1, 0 or 1: code point by code point; when ignoring case, a pair that differs is folded to
// lower case and only a difference that survives decides.
std::int32_t compareTexts(CodePoints a, CodePoints b, bool ignoreCase) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        char32_t x = a[i];
        char32_t y = b[i];
        if (x != y && ignoreCase) {
            x = foldCase(x);
            y = foldCase(y);
        }
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// -1, 0 or 1 by numeric value, for digit runs of any length: leading zeros are skipped, then
// the longer run is the larger number, and runs of equal length compare digit by digit.
std::int32_t compareNumbers(CodePoints a, CodePoints b) {
    a.remove_prefix(std::min(a.find_first_not_of(U'0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of(U'0'), b.size()));
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int order = a.compare(b);
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

struct Chunk {
    CodePoints text;
    bool digits;
};

// Maximal runs of digits and of other characters, in order.
std::vector<Chunk> chunksOf(CodePoints text) {
    std::vector<Chunk> chunks;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const bool digits = isDigit(text[begin]);
        std::size_t end = begin + 1;
        while (end < text.size() && isDigit(text[end]) == digits) {
            ++end;
        }
        chunks.push_back({text.substr(begin, end - begin), digits});
        begin = end;
    }
    return chunks;
}

}  // namespace

CNumericBasedStringComparer::CNumericBasedStringComparer(bool ignoreCase)
    : m_ignoreCase(ignoreCase) {}

std::int32_t CNumericBasedStringComparer::compare(const String& first, const String& second) const {
    const Decoded firstText(first);
    const Decoded secondText(second);
    if (compareTexts(firstText.view(), secondText.view(), m_ignoreCase) == 0) {
        return 0;
    }
    const std::vector<Chunk> a = chunksOf(firstText.view());
    const std::vector<Chunk> b = chunksOf(secondText.view());
    const std::size_t pairs = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        std::int32_t order = 0;
        if (a[i].digits != b[i].digits) {
            order = a[i].digits ? -1 : 1;
        } else if (a[i].digits) {
            order = compareNumbers(a[i].text, b[i].text);
        } else {
            order = compareTexts(a[i].text, b[i].text, m_ignoreCase);
        }
        if (order != 0) {
            return order;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

IStringComparer& CNumericBasedStringComparer::instance() {
    static CNumericBasedStringComparer shared(true);
    return shared;
}

}  // namespace vanto
