/*
 * Checks the real-input transform against three references: a direct double-precision sum for
 * short lengths, the original samples after a forward and inverse pass, and numpy's result for
 * lengths up to 65536. Both the direct sum and the tests rely on one packed layout, in which n
 * real samples give exactly n values. Inputs come from seeded generators, so a failing length
 * fails again with the same samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "kuv2/RealFft.h"

namespace kuv2::testing {
namespace {

using audio::RealFft;

// The same n and seed give the same samples on each run with one standard library. The float
// distribution's exact values may differ between libraries, so no test should hard-code them.
std::vector<float> randomSamples(int32_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(static_cast<size_t>(n));
    for (float& s : samples) {
        s = value(random);
    }
    return samples;
}

// The packed spectrum by the definition, in double precision.
std::vector<double> directSpectrum(const std::vector<float>& x) {
    const size_t n = x.size();
    std::vector<double> out(n);
    // Cosine sums fill slots 0 to n/2 and sine sums fill n/2+1 to n-1. For n = 8 that is 0..4 and
    // 5..7. For n = 1 the loop runs once, for k = 0.
    for (size_t k = 0; k <= n / 2; ++k) {
        double c = 0;
        double s = 0;
        for (size_t i = 0; i < n; ++i) {
            // Reducing k * i modulo n first keeps the angle within one turn, where sine and cosine
            // lose no precision to a large argument. With n = 8, k = 3 and i = 5, 15 becomes 7, or
            // 7/8 of a turn.
            const double angle = 2 * M_PI * static_cast<double>(k * i % n) / static_cast<double>(n);
            c += x[i] * std::cos(angle);
            s += x[i] * std::sin(angle);
        }
        out[k] = c;
        // The sine sums for k = 0 and k = n/2 are zero by definition, so the layout has no slot
        // for them. The sum is stored with a plus sign, which is the negated imaginary part under
        // the usual exp(-i...) convention.
        if (k > 0 && k < n / 2) {
            out[n / 2 + k] = s;
        }
    }
    return out;
}

TEST(RealFft, ConstantInputHasOnlyItsDirectComponent) {
    RealFft fft(8);
    const std::vector<float> input(8, 0.25f);
    // Prefilled with -1 so that a slot the transform fails to write shows up as an error. The
    // expected direct component is the plain sum, 8 * 0.25 = 2, with no division by n.
    std::vector<float> output(8, -1.0f);
    fft.forward(output.data(), input.data());
    EXPECT_FLOAT_EQ(output[0], 2.0f);
    for (size_t i = 1; i < 8; ++i) {
        EXPECT_NEAR(output[i], 0.0f, 1e-6) << i;
    }
}

TEST(RealFft, SmallLengthsFollowTheDefinition) {
    // 1, 2 and 4 are done directly; 8 and 16 are the first lengths with passes and a table.
    for (const int32_t n : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(n);
        const std::vector<float> input = randomSamples(n, static_cast<unsigned>(n));
        RealFft fft(n);
        std::vector<float> output(static_cast<size_t>(n));
        fft.forward(output.data(), input.data());
        const std::vector<double> expected = directSpectrum(input);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(output[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-5)
                << i;
        }
    }
}

TEST(RealFft, InverseOfForwardRescaledGivesTheSamplesBack) {
    for (const int32_t n : {1, 2, 4, 8, 16, 64, 1024}) {
        SCOPED_TRACE(n);
        const std::vector<float> input = randomSamples(n, 7u + static_cast<unsigned>(n));
        RealFft fft(n);
        std::vector<float> spectrum(static_cast<size_t>(n));
        std::vector<float> back(static_cast<size_t>(n));
        fft.forward(spectrum.data(), input.data());
        // Copied before the inverse so the next check can compare exactly, without a tolerance.
        // The samples themselves are compared only after rescale().
        const std::vector<float> kept = spectrum;
        fft.inverse(spectrum.data(), back.data());
        EXPECT_EQ(spectrum, kept);  // the spectrum is left as it was
        fft.rescale(back.data());
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(back[static_cast<size_t>(i)], input[static_cast<size_t>(i)], 2e-6) << i;
        }
    }
}

TEST(RealFft, SpectraAgreeWithNumpy) {
    const std::string python = "/usr/bin/python3";
    // A missing numpy fails the test instead of skipping it, and GTEST_FAIL leaves the test body
    // at once.
    if (run(python + " -c 'import numpy' >/dev/null 2>&1") != 0) {
        GTEST_FAIL() << "python3-numpy is missing (scripts/debian-packages.txt)";
    }
    CTempFolder folder;
    for (const int32_t n : {8, 16, 256, 4096, 65536}) {
        SCOPED_TRACE(n);
        const std::vector<float> input = randomSamples(n, 100u + static_cast<unsigned>(n));
        writeFile(folder.file("in.f32"), input.data(), input.size() * sizeof(float));
        ASSERT_EQ(run(python + " " + KUV2_TEST_SCRIPTS + "/peers/rfft_peer.py " +
                      folder.file("in.f32") + " " + folder.file("out.f64")),
                  0);
        const std::vector<std::uint8_t> bytes = readFile(folder.file("out.f64"));
        // Guards the memcpy below: expected holds exactly n doubles, so a longer file would write
        // past its end and a shorter one would leave zeros to compare against.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(n) * sizeof(double));
        std::vector<double> expected(static_cast<size_t>(n));
        std::memcpy(expected.data(), bytes.data(), bytes.size());
        RealFft fft(n);
        std::vector<float> output(static_cast<size_t>(n));
        fft.forward(output.data(), input.data());
        // Single precision: errors grow with the log of the length and the root of the
        // magnitude's spread; random samples of +-1 give bins about sqrt(n / 3).
        const double tolerance = 2e-6 * std::sqrt(static_cast<double>(n)) * std::log2(n);
        double largest = 0;
        for (int32_t i = 0; i < n; ++i) {
            largest = std::max(largest, std::abs(output[static_cast<size_t>(i)] -
                                                 expected[static_cast<size_t>(i)]));
        }
        // One limit covers the whole spectrum. For n = 256 it is 2e-6 * 16 * 8 = 2.56e-4, and for
        // n = 65536 it is 2e-6 * 256 * 16, about 8.2e-3.
        EXPECT_LT(largest, tolerance);
    }
}

}  // namespace
}  // namespace kuv2::testing
