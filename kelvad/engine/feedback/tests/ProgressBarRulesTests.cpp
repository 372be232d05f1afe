// The progress bar's rules without a window: when the marquee is due, how it advances, and
// where the chunks of fills and marquees lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kelvad/engine/feedback/ProgressBarRules.h"

namespace {

using progressbar::SIdleState;

// Left edges and widths of the chunks.
using Chunks = std::vector<std::pair<int, int>>;

// Checks the vertical place of the chunks here, so that the case tables need to list only x and
// width.
Chunks spans(const std::vector<wxRect>& rects, int top, int height) {
    Chunks out;
    for (const wxRect& rect : rects) {
        EXPECT_EQ(rect.y, top);
        EXPECT_EQ(rect.height, height);
        out.emplace_back(rect.x, rect.width);
    }
    return out;
}

// lastChange and now are unsigned tick counts in milliseconds, so now may be the smaller number.
// From 0xFFFFFF00 to 0x300 is 0x400, or 1024 ms, just past 1 s. From 5010 to 5000 the unsigned
// difference would be 4294967286, yet it has to count as no idle time.
struct SDueCase {
    const char* name;
    int mode;
    std::uint32_t lastChange;
    std::uint32_t now;
    int position;
    bool due;
};

TEST(ProgressBarRules, TheMarqueeIsDueAfterTheIdleTimeThatApplies) {
    // Idle time 5 s once there was progress, 1 s while the position is 0.
    const SDueCase cases[] = {
        {"mode 0 never", progressbar::kModeNoMarquee, 0, 100000, 0, false},
        {"at zero, 1 s is not more", progressbar::kModeMarquee, 1000, 2000, 0, false},
        {"at zero, just past 1 s", progressbar::kModeMarquee, 1000, 2001, 0, true},
        {"with progress, 1 s is not enough", progressbar::kModeMarquee, 1000, 2001, 10, false},
        {"with progress, 5 s is not more", progressbar::kModeMarquee, 1000, 6000, 10, false},
        {"with progress, just past 5 s", progressbar::kModeMarquee, 1000, 6001, 10, true},
        {"negative position counts as zero", progressbar::kModeMarquee, 1000, 2001, -3, true},
        {"across the wrap of the tick", progressbar::kModeMarquee, 0xFFFFFF00u, 0x300, 0, true},
        {"a change just after the tick read", progressbar::kModeMarquee, 5010, 5000, 0, false},
    };
    for (const SDueCase& c : cases) {
        SIdleState state;
        state.mode = c.mode;
        state.lastChange = c.lastChange;
        state.now = c.now;
        state.position = c.position;
        state.idleDelay = 5000;
        state.idleDelayAtZero = 1000;
        EXPECT_EQ(progressbar::isMarqueeDue(state), c.due) << c.name;
    }
}

TEST(ProgressBarRules, TheMarqueeAdvancesAndWraps) {
    // What goes past 100 is kept: 97 + 5 = 102 gives 2, not 0.
    const std::pair<int, int> steps[] = {{0, 5}, {5, 10}, {90, 95}, {95, 0}, {97, 2}};
    for (const auto& [from, to] : steps) {
        EXPECT_EQ(progressbar::nextMarqueePosition(from, 5), to) << from;
    }
}

TEST(ProgressBarRules, TheFillIsAShareOfTheRange) {
    struct SCase {
        int position, lower, upper;
        double fraction;
    };
    // The position is divided by the size of the range: 50 in 10 to 110 gives 50 / 100 = 0.5,
    // where 40 / 100 would be 0.4. A reversed range such as 10 to 5 counts as empty.
    const SCase cases[] = {
        {50, 0, 100, 0.5}, {100, 0, 100, 1.0},
        {0, 0, 100, 0.0},  {5, 0, 0, 0.0},      // an empty range shows an empty bar
        {5, 10, 5, 0.0},   {50, 10, 110, 0.5},  // the lower bound is not taken off the position
    };
    for (const SCase& c : cases) {
        EXPECT_DOUBLE_EQ(progressbar::fillFraction(c.position, c.lower, c.upper), c.fraction)
            << c.position << " in " << c.lower << "-" << c.upper;
    }
}

TEST(ProgressBarRules, ClassicContentLeavesTheEdgesFree) {
    // One pixel stays free at the left, top and bottom, two at the right: 1 + 97 = 98 leaves
    // columns 98 and 99.
    EXPECT_EQ(progressbar::classicContent(wxRect(0, 0, 100, 16)), wxRect(1, 1, 97, 14));
}

TEST(ProgressBarRules, ClassicFillsAreWholeChunksClippedToTheContent) {
    struct SCase {
        int clientWidth;
        double fraction;
        Chunks chunks;
    };
    // Chunks start every 14 pixels, and the one in which the fill ends is drawn whole: half of 97
    // is 48.5 pixels, so the chunk at 43 still gets its 12. In the narrow bar the content ends at
    // x 48, which leaves that chunk 5.
    const SCase cases[] = {
        {100, 0.0, {}},
        // 1 percent of 97 pixels does not reach past the first pixel.
        {100, 0.01, {}},
        {100, 0.02, {{1, 12}}},
        {100, 0.5, {{1, 12}, {15, 12}, {29, 12}, {43, 12}}},
        {100, 1.0, {{1, 12}, {15, 12}, {29, 12}, {43, 12}, {57, 12}, {71, 12}, {85, 12}}},
        // The last chunk of a full narrow bar is cut at the content's right edge.
        {50, 1.0, {{1, 12}, {15, 12}, {29, 12}, {43, 5}}},
    };
    for (const SCase& c : cases) {
        const wxRect content = progressbar::classicContent(wxRect(0, 0, c.clientWidth, 16));
        EXPECT_EQ(spans(progressbar::classicFillChunks(content, c.fraction), 1, 14), c.chunks)
            << c.clientWidth << " at " << c.fraction;
    }
}

TEST(ProgressBarRules, ClassicMarqueesRunFromTheirStartAndWrapAtTheRight) {
    struct SCase {
        int position;
        Chunks chunks;
    };
    // The position is a percentage of the content's width, and the run begins at the next place on
    // the fill's 14-pixel grid: 50 percent is about x 49, so the first chunk is at 57. At 95
    // percent the next place would be 99, past the content's end at 98, so the whole run starts
    // over at x 1.
    const SCase cases[] = {
        {0, {{1, 12}, {15, 12}, {29, 12}, {43, 12}}},
        {50, {{57, 12}, {71, 12}, {85, 12}, {1, 12}}},
        {80, {{85, 12}, {1, 12}, {15, 12}, {29, 12}}},
        {95, {{1, 12}, {15, 12}, {29, 12}, {43, 12}}},
    };
    const wxRect content = progressbar::classicContent(wxRect(0, 0, 100, 16));
    for (const SCase& c : cases) {
        EXPECT_EQ(spans(progressbar::classicMarqueeChunks(content, c.position, 4), 1, 14), c.chunks)
            << c.position;
    }
}

TEST(ProgressBarRules, ABarWithoutRoomDrawsNothing) {
    // The edges alone take three columns, so a client 2 pixels wide leaves no content.
    const wxRect content = progressbar::classicContent(wxRect(0, 0, 2, 2));
    EXPECT_TRUE(progressbar::classicFillChunks(content, 1.0).empty());
    EXPECT_TRUE(progressbar::classicMarqueeChunks(content, 50, 4).empty());
}

}  // namespace
