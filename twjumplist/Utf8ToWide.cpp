/*
 * Turns UTF-8 bytes into UTF-16 in two passes: the first decodes code points and counts the UTF-16
 * units they need, the second writes them into a string reserved to that size. decodeAt advances
 * the shared position by at least one byte per call, which ends the first loop on malformed input
 * too.
 */
#include "twjumplist/Utf8ToWide.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace twjumplist {
namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

// Decodes the sequence at bytes[at] and moves at past it; kNone for a malformed sequence, of
// which only the lead byte is passed.
char32_t decodeAt(const unsigned char* bytes, std::size_t size, std::size_t& at) {
    const unsigned char lead = bytes[at++];
    if (lead < 0x80) {
        return lead;
    }
    std::size_t following = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        following = 1;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return kNone;
    }
    // at is already past the lead and does not exceed size, so the subtraction cannot wrap.
    if (size - at < following) {
        return kNone;
    }
    for (std::size_t i = 0; i < following; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80) {
            return kNone;
        }
        value = (value << 6) | (bytes[at + i] & 0x3F);
    }
    // C0 AF gives 0x2F, below 0x80, and is refused; at still points to AF, which is then refused
    // as a lead.
    if (value < smallest || value > 0x10FFFF) {
        return kNone;
    }
    at += following;
    return value;
}

// Zero for surrogates makes the second pass skip them.
std::size_t unitsOf(char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) {
        return 0;
    }
    return c > 0xFFFF ? 2 : 1;
}

}  // namespace

std::u16string utf8ToWide(const char* text) {
    if (text == nullptr) {
        return {};
    }
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t size = std::strlen(text);
    std::vector<char32_t> points;
    std::size_t units = 0;
    for (std::size_t at = 0; at < size;) {
        const char32_t c = decodeAt(bytes, size, at);
        if (c != kNone) {
            points.push_back(c);
            units += unitsOf(c);
        }
    }
    std::u16string out;
    out.reserve(units);
    for (const char32_t c : points) {
        if (unitsOf(c) == 1) {
            out += static_cast<char16_t>(c);
        } else if (unitsOf(c) == 2) {
            // U+1F600: 0xF600 >> 10 is 0x3D, giving D83D; the low ten bits 0x200 give DE00.
            out += static_cast<char16_t>(((c - 0x10000) >> 10) | 0xD800);
            out += static_cast<char16_t>((c & 0x3FF) | 0xDC00);
        }
    }
    return out;
}

}  // namespace twjumplist
