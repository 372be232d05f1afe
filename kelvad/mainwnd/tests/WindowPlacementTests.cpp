// The main window's sizes on monitors of several sizes and DPIs, and its placement restored
// from and saved to the settings.
#include <gtest/gtest.h>

#include "kelvad/mainwnd/WindowPlacement.h"
#include "kelvad/mainwnd/tests/MainWindowTestSupport.h"

namespace {

struct SSizeCase {
    std::int32_t width;
    std::int32_t height;
    std::int32_t dpi;
    SMainWindowSizes expected;
};

TEST(MainWindowSizes, FollowTheMonitorAndItsDpi) {
    const SSizeCase cases[] = {
        // A 1920 x 1080 monitor: 1458 x 972 of aspect 1.5 fit into 90 percent.
        {1920, 1080, 96, {1024, 738, 1458, 942, false}},
        {2560, 1440, 96, {1024, 738, 1944, 1266, false}},
        {1280, 1024, 96, {1024, 738, 1152, 738, false}},
        {1024, 768, 96, {1024, 738, 1024, 738, false}},
        {1366, 720, 96, {800, 570, 800, 570, true}},
        // At 144 DPI the same monitor is 1280 x 720 logical pixels: a small screen.
        {1920, 1080, 144, {1120, 798, 1120, 798, true}},
        // 570 x 120 / 96 x 1.4 / 1.5 is just below 665 in double arithmetic.
        {1280, 800, 120, {933, 664, 933, 664, true}},
        {2400, 1800, 120, {1194, 861, 2016, 1308, false}},
    };
    for (const SSizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "@" << c.dpi);
        // The system information's monitor, as the window asks it at its corner.
        const mainwndtest::CPinnedMonitors pinned({{0, 0, c.width, c.height, 32, c.dpi}});
        const SMainWindowSizes sizes = mainWindowSizesAt(10, 10);
        EXPECT_EQ(sizes.minWidth, c.expected.minWidth);
        EXPECT_EQ(sizes.minHeight, c.expected.minHeight);
        EXPECT_EQ(sizes.defaultWidth, c.expected.defaultWidth);
        EXPECT_EQ(sizes.defaultHeight, c.expected.defaultHeight);
        EXPECT_EQ(sizes.smallScreen, c.expected.smallScreen);
    }
}

TEST(MainWindowSizes, TakeTheMonitorUnderTheCorner) {
    const mainwndtest::CPinnedMonitors pinned(
        {{0, 0, 1024, 768, 32, 96}, {1024, 0, 2560, 1440, 32, 96}});
    EXPECT_EQ(mainWindowSizesAt(1100, 20).defaultWidth, 1944);
    EXPECT_EQ(mainWindowSizesAt(20, 20).defaultWidth, 1024);
    // Off every monitor: the first one.
    EXPECT_EQ(mainWindowSizesAt(-500, 20).defaultWidth, 1024);
}

struct SPlacementCase {
    const char* what;
    SStoredPlacement stored;
    SWindowPlacement expected;
};

TEST(MainWindowPlacement, RestoresWhatTheSettingsHold) {
    const SMainWindowSizes sizes = mainWindowSizes(1920, 1080, 96);
    // A second monitor right of the first, lower down.
    const std::vector<SMonitorRect> monitors = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    const SPlacementCase cases[] = {
        {"first start: default size, centred", {}, {1, 231, 69, 1458, 942}},
        {"stored normal", {1, 1200, 800, 100, 50}, {1, 100, 50, 1200, 800}},
        {"stored maximised", {3, 1200, 800, 100, 50}, {3, 100, 50, 1200, 800}},
        {"too small: the minimum", {1, 500, 300, 100, 50}, {1, 100, 50, 1024, 738}},
        {"on the second monitor", {1, 1100, 800, 2000, 300}, {1, 2000, 300, 1100, 800}},
        // Left of every monitor: centred on the monitor of the window's corner, its origin
        // added.
        {"off every monitor", {1, 1100, 800, 5000, 300}, {1, 410, 140, 1100, 800}},
        {"above the second monitor", {1, 1100, 800, 2000, 100}, {1, 410, 140, 1100, 800}},
        {"only a sliver on screen", {1, 1100, 800, 1880, 10}, {1, 410, 140, 1100, 800}},
        {"no position", {1, 1100, 800, -1, 300}, {1, 410, 140, 1100, 800}},
    };
    for (const SPlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SWindowPlacement placement = restoredPlacement(c.stored, sizes, monitors, 0, 0);
        EXPECT_EQ(placement.showCommand, c.expected.showCommand);
        EXPECT_EQ(placement.x, c.expected.x);
        EXPECT_EQ(placement.y, c.expected.y);
        EXPECT_EQ(placement.width, c.expected.width);
        EXPECT_EQ(placement.height, c.expected.height);
    }
}

TEST(MainWindowPlacement, CentresOnTheMonitorOfTheWindowWithItsOrigin) {
    const SMainWindowSizes sizes = mainWindowSizes(1280, 1024, 96);
    const std::vector<SMonitorRect> monitors = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    const SWindowPlacement placement = restoredPlacement({}, sizes, monitors, 2000, 300);
    EXPECT_EQ(placement.x, 1920 + (1280 - 1152) / 2);
    EXPECT_EQ(placement.y, 200 + (1024 - 738) / 2);
}

TEST(MainWindowPlacement, MinimisedComesBackNormal) {
    const std::pair<std::int32_t, std::int32_t> commands[] = {{1, 1}, {2, 1}, {3, 3}, {4, 1},
                                                              {5, 5}, {6, 1}, {8, 1}};
    for (const auto& [shown, stored] : commands) {
        const SStoredPlacement kept = storedPlacement({shown, 10, 20, 1100, 800});
        EXPECT_EQ(kept.showCommand, stored) << shown;
        EXPECT_EQ(kept.x, 10);
        EXPECT_EQ(kept.y, 20);
        EXPECT_EQ(kept.width, 1100);
        EXPECT_EQ(kept.height, 800);
    }
}

}  // namespace
