#include <gtest/gtest.h>

#include "vanto/gui/DpiScaling.h"

namespace vanto::gui {
namespace {

// Pins the DPI for one test and restores the system's source afterwards.
class DpiScaling : public ::testing::Test {
protected:
    void TearDown() override { setDpiSource(nullptr); }

    static void pin(std::int64_t dpi) {
        setDpiSource([dpi] { return dpi; });
    }
};

TEST_F(DpiScaling, ScalesAndTruncatesTowardZero) {
    struct Case {
        std::int64_t dpi;
        std::int32_t value;
        std::int32_t want;
    };
    const Case cases[] = {
        {96, 20, 20}, {96, -7, -7},  {144, 20, 30}, {144, 4, 6},
        {120, 1, 1},  {120, -3, -3}, {144, -1, -1},
    };
    for (const Case& c : cases) {
        pin(c.dpi);
        EXPECT_EQ(scaleToDpi(c.value), c.want) << c.dpi << " " << c.value;
    }
    pin(144);
    EXPECT_EQ(scaleSizeToDpi({-1, -1}), (CSize{-1, -1}));
    EXPECT_EQ(scaleSizeToDpi({20, 10}), (CSize{30, 15}));
}

TEST_F(DpiScaling, AsksTheSourceOnceAndKeepsTheAnswer) {
    int calls = 0;
    std::int64_t dpi = 120;
    setDpiSource([&] {
        ++calls;
        return dpi;
    });
    EXPECT_EQ(scaleToDpi(96), 120);
    dpi = 144;  // a later change of the display is not seen
    EXPECT_EQ(scaleToDpi(96), 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(getScreenDpi(), 120);
}

TEST_F(DpiScaling, TheSystemSourceGivesAPositiveDpi) {
    // Without DPI awareness (the default of a process here) the system source answers 96.
    setDpiSource(nullptr);
    EXPECT_GT(readSystemDpi(), 0);
    EXPECT_EQ(scaleToDpi(96), readSystemDpi());
}

}  // namespace
}  // namespace vanto::gui
