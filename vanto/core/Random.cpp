/*
 * Produces 32-bit pseudo-random words from a state of 624 words. Seeding fills the state and marks
 * it used up, so the next draw first runs the twist, which renews the words in place. Draws then
 * hand them out in order, each scrambled by shifts and masks, until the index reaches the end
 * again.
 */
#include "vanto/core/Random.h"

#include "vanto/core/TimeManager.h"

namespace vanto {
namespace {

constexpr std::uint32_t kMiddle = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr std::uint32_t kDefaultSeed = 5489;

}  // namespace

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator() {
    seed(static_cast<std::uint32_t>(getTimeManager()->getCurrentTimeMs()));
}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(std::uint32_t value) {
    seed(value);
}

void CMersenneTwisterRandomNumberGenerator::seed(std::uint32_t value) {
    m_state[0] = value;
    for (std::uint32_t i = 1; i < kStateSize; ++i) {
        const std::uint32_t previous = m_state[i - 1];
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
    }
    // An index at the end makes the next draw twist first, so raw seed words are not handed out.
    m_index = kStateSize;
}

void CMersenneTwisterRandomNumberGenerator::twist() {
    for (std::uint32_t i = 0; i < kStateSize; ++i) {
        const std::uint32_t y =
            (m_state[i] & kUpperMask) | (m_state[(i + 1) % kStateSize] & kLowerMask);
        // Ascending order matters: from i = 227 on, (227 + 397) % 624 = 0, so words already
        // renewed in this pass are mixed in.
        m_state[i] = m_state[(i + kMiddle) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    m_index = 0;
}

std::uint32_t CMersenneTwisterRandomNumberGenerator::nextUInt32() {
    if (m_index >= kStateSize) {
        if (m_index == kNeverSeeded) {
            seed(kDefaultSeed);
        }
        twist();
    }
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void TGlobalObjectCreator<CMersenneTwisterRandomNumberGenerator>::create(
    P<CMersenneTwisterRandomNumberGenerator>& out) {
    out = newObject<CMersenneTwisterRandomNumberGenerator>();
}

}  // namespace vanto
