#include "legacy/fs/ZeroRunPacking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> run(size_t count, uint8_t value) {
    return std::vector<uint8_t>(count, value);
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<uint8_t> counting(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i % 251 + 1);
    }
    return bytes;
}

}  // namespace

// Whatever the packer makes must unpack to the same bytes, and it packs only where that is
// shorter; run lengths past one count byte and zero runs too short for a group of their own are
// where an encoder slips.
TEST(ZeroRunPacking, UnpacksToTheSameBytes) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        bool packs;
    } cases[] = {
        {"empty", {}, false},
        {"no zeros", counting(300), false},
        {"short zero runs only",
         join({counting(10), run(2, 0), counting(10), run(1, 0), counting(5)}), false},
        {"descriptor-like", join({counting(16), run(20, 0), counting(12), run(16, 0), counting(8)}),
         true},
        {"leading zeros", join({run(40, 0), counting(3)}), true},
        {"trailing zeros", join({counting(3), run(40, 0)}), true},
        {"zero run past one count", join({counting(4), run(700, 0), counting(4)}), true},
        {"literal run past one count", join({counting(600), run(30, 0), counting(2)}), true},
        {"all zeros, long", run(2048, 0), true},
        {"zero run of exactly 255", join({counting(1), run(255, 0), counting(1)}), true},
        {"literal of exactly 255", join({counting(255), run(10, 0), counting(1)}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto packed = fs::PackZeroRuns(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(!packed.empty(), c.packs);
        if (packed.empty()) {
            continue;
        }
        EXPECT_LT(packed.size(), c.bytes.size());
        std::vector<uint8_t> back(c.bytes.size(), 0xEE);
        fs::UnpackZeroRuns(packed.data(), packed.size(), back.data(), back.size());
        EXPECT_EQ(back, c.bytes);
    }
}

// A packed form cut short reads as zeros where its bytes are missing, never beyond its end.
TEST(ZeroRunPacking, ShortPackedFormFillsWithZeros) {
    const auto bytes = join({counting(8), run(40, 0), counting(8)});
    const auto packed = fs::PackZeroRuns(bytes.data(), bytes.size());
    ASSERT_FALSE(packed.empty());
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> back(bytes.size(), 0xEE);
        fs::UnpackZeroRuns(packed.data(), cut, back.data(), back.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_TRUE(back[i] == bytes[i] || back[i] == 0) << i;
        }
    }
}
