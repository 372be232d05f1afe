/*
 * Checks the 32-bit Mersenne Twister generator against fixed outputs and std::mt19937, then its
 * reseeding and its seeding from the clock, and last the helpers gcd and toNearestInt against
 * tables of cases. The generator tests rest on the seed alone deciding the sequence: equal seeds
 * are stepped side by side, and the clock test finds an unknown seed by trying candidates. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "vanto/core/Numeric.h"
#include "vanto/core/Random.h"
#include "vanto/core/TimeManager.h"

namespace vanto {
namespace {

TEST(MersenneTwister, FollowsTheReferenceSequence) {
    CMersenneTwisterRandomNumberGenerator generator(5489);
    EXPECT_EQ(generator.nextUInt32(), 3499211612u);
    EXPECT_EQ(generator.nextUInt32(), 581869302u);
    EXPECT_EQ(generator.nextUInt32(), 3890346734u);

    // The standard library's engine is the same generator; compare across several refills of
    // the state and for other seeds.
    for (const std::uint32_t seed : {5489u, 0u, 1u, 19650218u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        CMersenneTwisterRandomNumberGenerator ours(seed);
        std::mt19937 reference(seed);
        // The engine's state is 624 words, so 2000 outputs go past its end three times and a fault
        // in the refill cannot hide behind a correct first block.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(ours.nextUInt32(), reference()) << "output " << i;
        }
    }
    // The 10000th output of the default seed, as the C++ standard gives it.
    CMersenneTwisterRandomNumberGenerator tenThousand(5489);
    // Drops outputs 1 to 9999, so that the call after the loop returns number 10000.
    for (int i = 1; i < 10000; ++i) {
        tenThousand.nextUInt32();
    }
    EXPECT_EQ(tenThousand.nextUInt32(), 4123659995u);
}

TEST(MersenneTwister, ReseedingRestartsTheSequence) {
    CMersenneTwisterRandomNumberGenerator first(42);
    CMersenneTwisterRandomNumberGenerator second(42);
    // 700 outputs run past the 624 words of state, so the seed call below meets a generator in the
    // middle of its second block and must reset the read position as well as the words.
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(first.nextUInt32(), second.nextUInt32());
    }
    first.seed(5489);
    EXPECT_EQ(first.nextUInt32(), 3499211612u);
}

TEST(MersenneTwister, UnseededGeneratorsAreSeededWithTheClock) {
    // The two clock readings bracket the construction, so the seed is one of the milliseconds from
    // before to after. The loop seeds a candidate with the low 32 bits of each and looks for the
    // same first output.
    const std::int64_t before = getTimeManager()->getCurrentTimeMs();
    CMersenneTwisterRandomNumberGenerator timed;
    const std::int64_t after = getTimeManager()->getCurrentTimeMs();
    const std::uint32_t first = timed.nextUInt32();
    bool found = false;
    for (std::int64_t time = before; time <= after && !found; ++time) {
        CMersenneTwisterRandomNumberGenerator candidate(static_cast<std::uint32_t>(time));
        found = candidate.nextUInt32() == first;
    }
    EXPECT_TRUE(found) << "seeded with the low 32 bits of a time between " << before << " and "
                       << after;
}

TEST(Numeric, GreatestCommonDivisor) {
    // A zero operand gives 1, not the other operand. For 12 and -18 the remainders run 12, -6, 0,
    // which leaves -6. INT32_MIN with -1 is a case of its own because that remainder overflows in
    // plain 32-bit arithmetic.
    const struct {
        std::int32_t a;
        std::int32_t b;
        std::int32_t gcd;
    } cases[] = {
        {12, 18, 6},
        {18, 12, 6},
        {0, 5, 1},
        {5, 0, 1},
        {7, 13, 1},
        {-12, 18, 6},
        {12, -18, -6},  // the sign follows the truncating remainders
        {INT32_MIN, -1, -1},
        {INT32_MIN, INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(gcd(c.a, c.b), c.gcd);
    }
}

TEST(Numeric, NearestInteger) {
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2. Values beyond the 32-bit
    // range stop at its limits, and NaN gives 0.
    const struct {
        double x;
        std::int32_t nearest;
    } cases[] = {
        {2.5, 3},           {-2.5, -2},
        {2.49, 2},          {-0.5, 0},
        {-0.51, -1},        {1e12, INT32_MAX},
        {-1e12, INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(toNearestInt(c.x), c.nearest);
    }
}

}  // namespace
}  // namespace vanto
