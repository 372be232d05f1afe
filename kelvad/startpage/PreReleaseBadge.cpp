/*
 * Draws the badge pixel by pixel in two passes over a zeroed buffer. The first pass lays down the
 * ribbon, with the covered share of each pixel as its alpha; the second writes the letters in
 * opaque white, each glyph bit as a square of kScale pixels. Since put overwrites and does not
 * blend, the letters must come second.
 */
#include "kelvad/startpage/PreReleaseBadge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// A 5 × 7 letter: one row per entry, the five low bits from the left.
using Glyph = std::array<std::uint8_t, 7>;

// A letter without a case here gives an empty glyph, which leaves a blank space in the text.
Glyph glyphOf(char letter) {
    switch (letter) {
        case 'B':
            return {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
        case 'E':
            return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
        case 'T':
            return {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
        case 'A':
            return {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
        default:
            return {};
    }
}

struct SColour {
    std::uint8_t r, g, b;
};

constexpr SColour kSlate{58, 74, 94};
constexpr SColour kAccent{47, 111, 208};
constexpr SColour kWhite{255, 255, 255};
constexpr int kRadius = 12;
constexpr int kMargin = 6;
constexpr int kScale = 4;

// The caller keeps x and y inside the badge and coverage between 0 and 1; a coverage of 0.5 gives
// 127.5, rounded to alpha 128.
void put(std::vector<std::uint8_t>& pixels, int x, int y, SColour colour, double coverage) {
    std::uint8_t* const pixel = pixels.data() + y * kBadgeStride + x * 4;
    const auto alpha = static_cast<std::uint8_t>(std::lround(coverage * 255.0));
    pixel[0] = colour.b;
    pixel[1] = colour.g;
    pixel[2] = colour.r;
    pixel[3] = alpha;
}

// How much of the pixel lies inside the ribbon: a rounded rectangle inset by the margin.
double ribbonCoverage(int x, int y) {
    const double left = kMargin + kRadius;
    const double right = kBadgeWidth - kMargin - kRadius;
    const double top = kMargin + kRadius;
    const double bottom = kBadgeHeight - kMargin - kRadius;
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double dx = px < left ? left - px : (px > right ? px - right : 0.0);
    const double dy = py < top ? top - py : (py > bottom ? py - bottom : 0.0);
    // The distance runs from the pixel's centre to the inner rectangle whose corners are the
    // centres of the rounding. Pixel (6, 30) is 11.5 away and fully covered, (5, 30) is 12.5 away
    // and gets 0, and (9, 9) near the corner is about 12.02 away and gets 0.48.
    const double distance = std::sqrt(dx * dx + dy * dy);
    return std::clamp(kRadius + 0.5 - distance, 0.0, 1.0);
}

}  // namespace

std::vector<std::uint8_t> MakePreReleaseBadge() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kBadgeStride) * kBadgeHeight, 0);
    for (int y = 0; y < kBadgeHeight; ++y) {
        for (int x = 0; x < kBadgeWidth; ++x) {
            const double coverage = ribbonCoverage(x, y);
            if (coverage > 0.0) {
                // The accent stripe along the ribbon's left end.
                put(pixels, x, y, x < kMargin + 8 ? kAccent : kSlate, coverage);
            }
        }
    }
    constexpr std::string_view kText = "BETA";
    constexpr int kAdvance = 6 * kScale;
    // The last letter needs no gap after it: 4 * 24 - 4 = 92, which puts the text at x 55 and y
    // 16.
    const int textWidth = static_cast<int>(kText.size()) * kAdvance - kScale;
    const int left = (kBadgeWidth - textWidth) / 2 + 4;
    const int top = (kBadgeHeight - 7 * kScale) / 2;
    for (std::size_t i = 0; i < kText.size(); ++i) {
        const Glyph glyph = glyphOf(kText[i]);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Bit 4 is the leftmost column, so 0x1E fills four columns and leaves the fifth
                // empty.
                if (((glyph[row] >> (4 - column)) & 1) == 0) {
                    continue;
                }
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        put(pixels, left + static_cast<int>(i) * kAdvance + column * kScale + dx,
                            top + row * kScale + dy, kWhite, 1.0);
                    }
                }
            }
        }
    }
    return pixels;
}
