/*
 * Checks two parts of the start page that need no window: the choice of commands that mark a
 * project for a disc image, and the pixels of the badge.
 */
#include <gtest/gtest.h>

#include "kelvad/startpage/ImageProjectCommands.h"
#include "kelvad/startpage/PreReleaseBadge.h"

TEST(StartPageModelTests, ImagePageMarksOnlyDiscImageTasks) {
    for (const int command : {32778, 32799, 32818, 32844}) {
        EXPECT_TRUE(IsImageProjectCommand(command)) << command;
    }
    // Several of these lie right beside accepted numbers, such as 32843 and 32845 around 32844, so
    // a range drawn too wide fails here.
    for (const int command : {0, 1012, 32777, 32780, 32843, 32845}) {
        EXPECT_FALSE(IsImageProjectCommand(command)) << command;
    }
}

TEST(StartPageModelTests, PreReleaseBadgeIsARibbonWithClearCorners) {
    const std::vector<std::uint8_t> pixels = MakePreReleaseBadge();
    ASSERT_EQ(pixels.size(), 46560u);
    // Each pixel takes four bytes with alpha last, so 46560 bytes hold 11640 pixels.
    const auto alphaAt = [&pixels](int x, int y) { return pixels[y * kBadgeStride + x * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(kBadgeWidth - 1, kBadgeHeight - 1), 0);
    EXPECT_EQ(alphaAt(kBadgeWidth / 2, 8), 255);
    // Some white letter pixels stand on the slate ribbon.
    int white = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255 ? 1 : 0;
    }
    EXPECT_GT(white, 200);
}
