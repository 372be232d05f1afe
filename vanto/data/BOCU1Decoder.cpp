#include <cstdint>

#include "vanto/data/MarkedTextDecoders.h"

namespace vanto {
namespace {

// BOCU-1 encodes the difference of each code point to a state derived from the previous one.
// Lead bytes select the length of a difference; trail bytes carry digits of base 243 (the
// bytes 0x21-0xFF and twenty control bytes that are no C0 control used in text).
constexpr std::int32_t kAsciiPrev = 0x40;
constexpr std::int32_t kMin = 0x21;
constexpr std::int32_t kMiddle = 0x90;
constexpr std::int32_t kReset = 0xFF;
constexpr std::int32_t kTrailControls = 20;
constexpr std::int32_t kTrailByteOffset = kMin - kTrailControls;
constexpr std::int32_t kTrailCount = (0xFF - kMin + 1) + kTrailControls;  // 243
constexpr std::int32_t kSingle = 64;
constexpr std::int32_t kLead2 = 43;
constexpr std::int32_t kLead3 = 3;
constexpr std::int32_t kReachPos1 = kSingle - 1;
constexpr std::int32_t kReachNeg1 = -kSingle;
constexpr std::int32_t kReachPos2 = kReachPos1 + kLead2 * kTrailCount;
constexpr std::int32_t kReachNeg2 = kReachNeg1 - kLead2 * kTrailCount;
constexpr std::int32_t kReachPos3 = kReachPos2 + kLead3 * kTrailCount * kTrailCount;
constexpr std::int32_t kReachNeg3 = kReachNeg2 - kLead3 * kTrailCount * kTrailCount;
constexpr std::int32_t kStartPos2 = kMiddle + kReachPos1 + 1;
constexpr std::int32_t kStartPos3 = kStartPos2 + kLead2;
constexpr std::int32_t kStartPos4 = kStartPos3 + kLead3;
constexpr std::int32_t kStartNeg2 = kMiddle + kReachNeg1;
constexpr std::int32_t kStartNeg3 = kStartNeg2 - kLead2;

// The trail digit of the bytes 0x00-0x20, -1 for those that cannot trail.
constexpr std::int8_t kControlTrail[kMin] = {
    -1,   0x00, 0x01, 0x02, 0x03, 0x04, 0x05, -1,   -1,   -1, -1, -1,   -1,   -1,   -1,   -1, 0x06,
    0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, -1, -1, 0x10, 0x11, 0x12, 0x13, -1};

// The state after a code point: the middle of its small script block, or a fixed point for the
// large blocks of Hiragana, CJK ideographs and Hangul syllables.
std::int32_t nextPrev(std::int32_t c) {
    if (c >= 0x3040 && c <= 0x309F) {
        return 0x3070;
    }
    if (c >= 0x4E00 && c <= 0x9FA5) {
        return 0x4E00 - kReachNeg2;
    }
    if (c >= 0xAC00 && c <= 0xD7A3) {
        return (0xD7A3 + 0xAC00) / 2;
    }
    return (c & ~0x7F) + kAsciiPrev;
}

}  // namespace

void decodeBOCU1(const std::uint8_t* data, std::size_t size, std::u16string& out) {
    std::int32_t prev = kAsciiPrev;
    std::int32_t diff = 0;
    std::int32_t trailsLeft = 0;
    std::size_t i = 0;
    while (i < size) {
        const std::int32_t b = data[i];
        if (trailsLeft == 0) {
            ++i;
            if (b <= 0x20) {
                // C0 controls and space stand for themselves; a control resets the state.
                if (b != 0x20) {
                    prev = kAsciiPrev;
                }
                out += static_cast<char16_t>(b);
            } else if (b >= kStartNeg2 && b < kStartPos2) {
                const std::int32_t c = prev + (b - kMiddle);
                appendCodePoint(out, static_cast<std::uint32_t>(c));
                prev = nextPrev(c);
            } else if (b == kReset) {
                prev = kAsciiPrev;
            } else if (b >= kStartNeg2) {
                if (b < kStartPos3) {
                    diff = (b - kStartPos2) * kTrailCount + kReachPos1 + 1;
                    trailsLeft = 1;
                } else if (b < kStartPos4) {
                    diff = (b - kStartPos3) * kTrailCount * kTrailCount + kReachPos2 + 1;
                    trailsLeft = 2;
                } else {
                    diff = kReachPos3 + 1;
                    trailsLeft = 3;
                }
            } else if (b >= kStartNeg3) {
                diff = (b - kStartNeg2) * kTrailCount + kReachNeg1;
                trailsLeft = 1;
            } else if (b > kMin) {
                diff = (b - kStartNeg3) * kTrailCount * kTrailCount + kReachNeg2;
                trailsLeft = 2;
            } else {
                diff = -kTrailCount * kTrailCount * kTrailCount + kReachNeg3;
                trailsLeft = 3;
            }
            continue;
        }
        const std::int32_t t = b <= 0x20 ? kControlTrail[b] : b - kTrailByteOffset;
        if (t < 0) {
            // Not a trail byte: drop the sequence and read this byte afresh.
            prev = kAsciiPrev;
            trailsLeft = 0;
            continue;
        }
        ++i;
        if (trailsLeft == 1) {
            const std::int32_t c = prev + diff + t;
            trailsLeft = 0;
            if (c >= 0 && c <= 0x10FFFF) {
                appendCodePoint(out, static_cast<std::uint32_t>(c));
                prev = nextPrev(c);
            } else {
                prev = kAsciiPrev;
            }
            continue;
        }
        diff += t * (trailsLeft == 2 ? kTrailCount : kTrailCount * kTrailCount);
        --trailsLeft;
    }
}

}  // namespace vanto
