/*
 * Checks how a split panel divides its length between two panes and a bar, mostly without any
 * window system. A stored position, either a share or a pixel length of one pane, is turned by a
 * layout into pane lengths within the panes' minimums; dragging goes the other way, from a bar
 * place to a stored position. Setting a size does not lay out by itself, so tests call relayout()
 * after it. The helpers build panels, force pane sizes through filters and write an arrangement as
 * one string, and the last tests cover the bar's painting and cursor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/InputEvents.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/ControlTestSupport.h"
#include "vanto/gui/tests/RecordingDraw.h"

namespace vanto::gui::test {
namespace {

// Gives a window a size of one type, whatever its content asks for.
class CFixedSize : public CObject, public virtual ISizeFilter {
public:
    explicit CFixedSize(SLayoutSize size) : m_size(size) {}
    // Replaces the whole record, both flags included, so nothing of the size worked out before
    // gets through.
    void filterSize(IWindow&, SLayoutSize& size) override { size = m_size; }

private:
    SLayoutSize m_size;
};

// Only the given size type is affected, and a later call for the same type takes the earlier
// filter's place. The filter comes from a temporary pointer, so it lives on through the window's
// own reference.
void limit(IWindow& window, ESizeType type, SLayoutSize size) {
    window.setSizeFilter(type, newObject<CFixedSize>(size).get());
}

// Writes down fills and lines with their colour, besides the images the base records.
class CLineDraw : public CRecordingDraw {
public:
    void fillRect(const CRect& r) override { calls.push_back("fill " + colour() + " " + text(r)); }
    void drawLine(CPoint from, CPoint to) override {
        calls.push_back("line " + colour() + " " + std::to_string(from.x) + "," +
                        std::to_string(from.y) + "-" + std::to_string(to.x) + "," +
                        std::to_string(to.y));
    }

private:
    // Reads the draw's text colour at the moment of the call, so an entry shows the colour the
    // painter had set just before, written as red/green/blue.
    std::string colour() const {
        const CColor c = getTextColor();
        return std::to_string(c.getRed()) + "/" + std::to_string(c.getGreen()) + "/" +
               std::to_string(c.getBlue());
    }
};

struct SPanel {
    std::int32_t orientation;
    std::int32_t mode;
    // Its unit depends on the mode: a share from 0 to 1 when proportional, otherwise the pixel
    // length of the fixed pane.
    double position;
    CSize size;
};

// The mode is set before the position because it decides what the number means. The panel gets no
// frame, and the explicit relayout() is what places the panes.
P<CSplitPanel> newPanel(const SPanel& p) {
    const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
    panel->setOrientation(p.orientation);
    panel->setPositionMode(p.mode);
    panel->setSplitPosition(p.position);
    panel->setSize(p.size);
    panel->relayout();
    return panel;
}

// The reference is good only as long as the panel lives, since the local pointers to the child are
// gone on return.
IWindow& barOf(CSplitPanel& panel) {
    // The first pane, the second pane and the bar, in the order they were made.
    const P<IEnum> children = panel.getChildren();
    children->next();
    children->next();
    return *dynamic_cast<IWindow*>(children->next().get());
}

// "first second @bar @second" along the split axis.
std::string arrangement(CSplitPanel& panel) {
    // Orientation 1 stacks the panes, so heights and y count; with 0 they stand side by side, and
    // widths and x count. A stacked panel 200 high, split in half, reads "95 95 @95 @105": 95 + 10
    // for the bar + 95.
    const bool vertical = panel.getOrientation() == 1;
    const auto length = [vertical](IWindow& w) {
        return std::to_string(vertical ? w.getSize().height : w.getSize().width);
    };
    const auto at = [vertical](IWindow& w) {
        return std::to_string(vertical ? w.getPosition().y : w.getPosition().x);
    };
    return length(*panel.getFirstPane()) + " " + length(*panel.getSecondPane()) + " @" +
           at(barOf(panel)) + " @" + at(*panel.getSecondPane());
}

TEST(SplitPanels, LayoutTurnsThePositionIntoPaneLengthsWithinTheMinimums) {
    struct Case {
        SPanel panel;
        std::int32_t firstMinimum, secondMinimum;
        const char* arrangement;
        double written;
    };
    const std::int32_t p = ISplitPanel::proportional, f1 = ISplitPanel::fixedFirst,
                       f2 = ISplitPanel::fixedSecond;
    // The room is the length along the split less 10 for the bar. At 200 high it is 190: half is
    // 95, a first minimum of 120 raises that to 120 and leaves 70, and a second minimum of 120
    // then cuts the first pane to 70. With the second pane fixed at 50 in a width of 300, the
    // first gets 290 - 50 = 240. In the last row the room is 40 and the second pane needs 60: it
    // overflows, and the written value stops at 40.
    const Case cases[] = {
        {{1, p, 0.5, {300, 200}}, 0, 0, "95 95 @95 @105", 0.5},
        {{1, p, 0.5, {300, 200}}, 120, 0, "120 70 @120 @130", 120.0 / 190},
        {{1, p, 0.5, {300, 200}}, 120, 120, "70 120 @70 @80", 70.0 / 190},
        {{0, f2, 50, {300, 200}}, 0, 0, "240 50 @240 @250", 50},
        {{0, f2, 50, {400, 200}}, 0, 0, "340 50 @340 @350", 50},
        {{0, f1, 80, {300, 200}}, 0, 0, "80 210 @80 @90", 80},
        {{0, f1, 280, {300, 200}}, 0, 40, "250 40 @250 @260", 250},
        {{0, p, 0.25, {110, 200}}, 0, 0, "25 75 @25 @35", 0.25},
        // No room beside the bar: the stored share stays; nothing is negative.
        {{1, p, 0.3, {300, 8}}, 0, 0, "0 0 @0 @10", 0.3},
        // Minimums beyond the room: the second pane's wins, the written value stays in range.
        {{1, p, 0.3, {300, 50}}, 60, 0, "40 0 @40 @50", 1.0},
        {{1, p, 0.3, {300, 50}}, 60, 60, "0 60 @0 @10", 0.0},
        {{0, f2, 20, {50, 50}}, 0, 60, "0 60 @0 @10", 40},
    };
    for (const Case& c : cases) {
        const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
        const bool vertical = c.panel.orientation == 1;
        // Puts the minimum along the split and leaves the other direction at 0, so it cannot
        // affect the check across the split.
        const auto minimum = [vertical](std::int32_t length) {
            return vertical ? SLayoutSize{0, length, true, true}
                            : SLayoutSize{length, 0, true, true};
        };
        // Minimums go in before the first layout, because the panel keeps settled ones until its
        // layout is reset.
        limit(*panel->getFirstPane(), kMinimumSize, minimum(c.firstMinimum));
        limit(*panel->getSecondPane(), kMinimumSize, minimum(c.secondMinimum));
        panel->setOrientation(c.panel.orientation);
        panel->setPositionMode(c.panel.mode);
        panel->setSplitPosition(c.panel.position);
        panel->setSize(c.panel.size);
        panel->relayout();
        EXPECT_EQ(arrangement(*panel), c.arrangement)
            << c.panel.size.width << "x" << c.panel.size.height;
        // A layout writes back the position in effect: a share of 0.5 held at 120 pixels by a
        // minimum reads as 120 / 190 afterwards.
        EXPECT_DOUBLE_EQ(panel->getSplitPosition(), c.written) << c.arrangement;
        // Across the split the panes and the bar fill the panel.
        const CSize bar = barOf(*panel).getSize();
        EXPECT_EQ(vertical ? bar.width : bar.height,
                  vertical ? c.panel.size.width : c.panel.size.height);
    }
}

TEST(SplitPanels, AShareSurvivesLayoutsAtOtherSizes) {
    // Laid out first while the window is still tiny, as a toolkit does before it shows it.
    const P<CSplitPanel> panel = newPanel({1, ISplitPanel::proportional, 0.5, {300, 11}});
    // At 11 high a single pixel was left beside the bar, and half of it is no whole pixel; a share
    // worked back from the pane lengths would have become 0 or 1. The room of 749 here is odd as
    // well. Only a share that is kept as it was set gives an exact 0.5 at the end.
    panel->setSize(CSize{300, 759});
    panel->relayout();
    panel->setSize(CSize{300, 200});
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "95 95 @95 @105");
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 0.5);
}

TEST(SplitPanels, ALayoutAtTheMinimumLengthDoesNotMoveTheBarForGood) {
    // A window's first layout pass offers the panel no more than its minimum: the second pane's
    // minimum pushes the bar to the start then, and back to its share at the real size.
    const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
    limit(*panel->getSecondPane(), kMinimumSize, SLayoutSize{0, 64, true, true});
    panel->setOrientation(1);
    panel->setSplitPosition(0.5);
    // 74 is the bar's 10 plus the second pane's 64, so nothing is left for the first pane.
    panel->setSize(CSize{300, 74});
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "0 64 @0 @10");
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 0.0);
    panel->setSize(CSize{300, 200});
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "95 95 @95 @105");
    // The position reads 0.0 after the tight layout and 0.5 again now, with no setter call
    // between. The panel therefore has to remember the position asked for apart from the one in
    // effect.
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 0.5);
}

TEST(SplitPanels, TheSizeLimitGrowsTheRecordOfTheFixedPane) {
    struct Case {
        std::int32_t orientation, mode;
        SLayoutSize first, second;
        SLayoutSize expected;
    };
    const std::int32_t p = ISplitPanel::proportional, f1 = ISplitPanel::fixedFirst,
                       f2 = ISplitPanel::fixedSecond;
    // Across the split the larger size counts; along it the two lengths and the bar's 10 are
    // added. A fixed pane counts with at least the split position of 150: 150 + 30 + 10 = 190, but
    // a pane of 160 keeps its 160 and gives 40 + 160 + 10 = 210. A fixed pane of -1 is not raised,
    // and a -1 enters the sum as it is: 40 - 1 + 10 = 49. A flag of the result is true only when
    // both panes have it true.
    const Case cases[] = {
        {1, p, {50, 40, true, true}, {70, 30, true, false}, {70, 80, true, false}},
        {1, f1, {50, 40, true, true}, {70, 30, true, true}, {70, 190, true, true}},
        {1, f2, {50, 40, true, true}, {70, 30, true, true}, {70, 200, true, true}},
        // An unbounded first pane does not keep the second one from its fixed length.
        {1, f2, {50, -1, true, true}, {70, 30, true, true}, {70, 159, true, true}},
        {1, f2, {50, 40, true, true}, {70, -1, true, true}, {70, 49, true, true}},
        {0, f1, {40, -1, false, true}, {30, 70, true, true}, {190, 70, false, true}},
        {0, f1, {-1, 50, true, true}, {30, 70, true, true}, {39, 70, true, true}},
        {0, f2, {40, 50, true, true}, {30, 70, true, true}, {200, 70, true, true}},
        {0, f2, {40, 50, true, true}, {160, 70, true, true}, {210, 70, true, true}},
    };
    for (const Case& c : cases) {
        const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
        panel->setOrientation(c.orientation);
        panel->setPositionMode(c.mode);
        // A pixel length for the two fixed modes; the proportional sum, 40 + 30 + 10 = 80, does
        // not use it.
        panel->setSplitPosition(150);
        // The same rule holds for both types. Each type's limits are set before its size is asked
        // for, as a settled minimum would otherwise be kept from the earlier read.
        for (const ESizeType type : {kMinimumSize, kPreferredSize}) {
            limit(*panel->getFirstPane(), type, c.first);
            limit(*panel->getSecondPane(), type, c.second);
            EXPECT_EQ(panel->getSizeOfType(type), c.expected)
                << "type " << type << " orientation " << c.orientation << " mode " << c.mode
                << " first " << c.first.width << "x" << c.first.height;
        }
    }
}

TEST(SplitPanels, MinimumsAreReadOncePerLayoutInvalidation) {
    const P<CSplitPanel> panel = newPanel({1, ISplitPanel::proportional, 0.5, {300, 200}});
    // Empty panes need nothing, so the bar's 10 is the whole minimum. This read also settles the
    // panes' minimums, which is why the limit of 150 set next has no effect on the layout or on
    // the size until resetLayout().
    EXPECT_EQ(panel->getSizeOfType(kMinimumSize).height, 10);
    limit(*panel->getFirstPane(), kMinimumSize, SLayoutSize{0, 150, true, true});
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "95 95 @95 @105");
    EXPECT_EQ(panel->getSizeOfType(kMinimumSize).height, 10);
    panel->resetLayout();
    // 150 for the first pane plus 10 for the bar; the layout after it gives that pane 150 of the
    // 190 pixels and leaves 40.
    EXPECT_EQ(panel->getSizeOfType(kMinimumSize).height, 160);
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "150 40 @150 @160");
    // A minimum that was not settled is read again by every layout pass.
    limit(*panel->getFirstPane(), kMinimumSize, SLayoutSize{0, 100, true, false});
    panel->resetLayout();
    panel->relayout();
    // No resetLayout() follows this limit on purpose: the 100 read before had its height flag
    // false, so the next layout has to ask again.
    limit(*panel->getFirstPane(), kMinimumSize, SLayoutSize{0, 120, true, true});
    // A tenth of 190 is 19, below either minimum, so the minimum alone decides the result. Had the
    // 100 been kept, the arrangement would read "100 90 @100 @110".
    panel->setSplitPosition(0.1);
    panel->relayout();
    EXPECT_EQ(arrangement(*panel), "120 70 @120 @130");
}

TEST(SplitPanels, DraggingPutsTheBarUnderThePointer) {
    struct Case {
        std::int32_t mode;
        std::int32_t y;
        double stored;
        std::int32_t barAt;
    };
    const std::int32_t p = ISplitPanel::proportional, f1 = ISplitPanel::fixedFirst,
                       f2 = ISplitPanel::fixedSecond;
    // A panel 200 high (bar 10): 190 pixels of room for the panes.
    const Case cases[] = {
        {p, 100, 100.0 / 190, 100}, {p, -20, 0, 0},      {p, 300, 1, 190}, {p, 57, 57.0 / 190, 57},
        {f1, 100, 100, 100},        {f1, 250, 190, 190}, {f1, -5, 0, 0},   {f2, 100, 90, 100},
        {f2, -5, 190, 0},           {f2, 300, 0, 190},
    };
    for (const Case& c : cases) {
        // In all three modes the bar starts at 95, as half of 190 is 95 too. No case leads back
        // there, so each move is a real change and must fire exactly once.
        const P<CSplitPanel> panel = newPanel({1, c.mode, c.mode == p ? 0.5 : 95, {300, 200}});
        std::vector<double> told;
        // Reads the position inside the callback, which shows that the new value is stored before
        // the listeners are told.
        panel->getCallbacks().add(
            [&told](ISplitPanel& split) { told.push_back(split.getSplitPosition()); });
        panel->moveBarTo(CPoint{40, c.y});
        EXPECT_DOUBLE_EQ(panel->getSplitPosition(), c.stored) << c.mode << " " << c.y;
        ASSERT_EQ(told.size(), 1u) << c.mode << " " << c.y;
        EXPECT_DOUBLE_EQ(told[0], c.stored);
        // No relayout() was called here: moveBarTo() has to place the bar itself.
        EXPECT_EQ(barOf(*panel).getPosition().y, c.barAt) << c.mode << " " << c.y;
    }
}

TEST(SplitPanels, TheBarFollowsItsDragsAndAnUnchangedValueNeitherFiresNorLaysOut) {
    const P<CSplitPanel> panel = newPanel({1, ISplitPanel::proportional, 0.5, {300, 200}});
    std::int32_t told = 0;
    panel->getCallbacks().add([&told](ISplitPanel&) { ++told; });
    IWindow& bar = barOf(*panel);
    // The events are handed straight to the bar, which is its own drag listener, so no peer or
    // real pointer is needed.
    auto& drags = dynamic_cast<IMouseDragListener&>(bar);
    // The pointer took the bar 3 pixels below its top edge and moved 40 down.
    drags.handleDragStart(*newObject<CMouseDragEvent>(&bar, CPoint{5, 3}, CPoint{5, 43}, 0));
    // The bar started at 95 and the pointer moved from 3 to 43, so its top is now 95 + 40 = 135.
    // The start event alone already moves it.
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 135.0 / 190);
    EXPECT_EQ(bar.getPosition().y, 135);
    EXPECT_EQ(told, 1);
    // The bar moved with the pointer: the pointer is where it took the bar again.
    drags.handleDrag(*newObject<CMouseDragEvent>(&bar, CPoint{5, 3}, CPoint{5, 3}, 0));
    // The end event's point is 87 pixels beyond where the bar was taken, yet it must not move the
    // bar: only the start and drag events do.
    drags.handleDragEnd(*newObject<CMouseDragEvent>(&bar, CPoint{5, 3}, CPoint{5, 90}, 0), false);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(bar.getPosition().y, 135);
    // No room beside the bar: the drag keeps the stored share.
    panel->setSize(CSize{300, 10});
    panel->moveBarTo(CPoint{0, 5});
    EXPECT_EQ(told, 1);
    EXPECT_DOUBLE_EQ(panel->getSplitPosition(), 135.0 / 190);

    // The same value after the panel grew: no new layout.
    const P<CSplitPanel> fixed = newPanel({1, ISplitPanel::fixedFirst, 95, {300, 200}});
    fixed->getCallbacks().add([&told](ISplitPanel&) { ++told; });
    fixed->setSize(CSize{300, 400});
    fixed->moveBarTo(CPoint{0, 95});
    EXPECT_EQ(told, 1);
    // With the new height of 400 a layout would make this pane 400 - 10 - 95 = 295. The old 95
    // shows that neither setSize() nor the unchanged move laid the panel out.
    EXPECT_EQ(fixed->getSecondPane()->getSize().height, 95);
}

TEST(SplitPanels, TheBarPaintsItsFaceAndGripOrTheImages) {
    struct Case {
        std::int32_t orientation;
        CSize bar;
        bool ownColour;
        std::vector<std::string> calls;
    };
    // The light line runs along the bar's left or top edge and the dark one along the opposite
    // edge, ending on the last pixel, 299 for a length of 300. The grip is a light and a dark line
    // side by side from the middle, reaching 5 pixels each way: 145 to 155 around 150. On the bar
    // 12 wide it reaches only 3 each way, from 3 to 9.
    const Case cases[] = {
        {0,
         {10, 300},
         false,
         {"fill 192/192/192 0,0,10,300", "line 255/255/255 0,0-0,299", "line 128/128/128 9,0-9,299",
          "line 255/255/255 5,145-5,155", "line 128/128/128 6,145-6,155"}},
        {1,
         {300, 8},
         true,
         {"fill 10/20/30 0,0,300,8", "line 255/255/255 0,0-299,0", "line 128/128/128 0,7-299,7",
          "line 255/255/255 145,4-155,4", "line 128/128/128 145,5-155,5"}},
        {1,
         {12, 8},
         false,
         {"fill 192/192/192 0,0,12,8", "line 255/255/255 0,0-11,0", "line 128/128/128 0,7-11,7",
          "line 255/255/255 3,4-9,4", "line 128/128/128 3,5-9,5"}},
    };
    for (const Case& c : cases) {
        const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
        panel->setOrientation(c.orientation);
        IWindow& bar = barOf(*panel);
        // Sized by hand with no layout after it, so the painter sees just this size.
        bar.setSize(c.bar);
        if (c.ownColour) {
            // Only the face takes this colour; the edge and grip lines keep theirs.
            bar.setBackgroundColor(CColor::fromRGB(10, 20, 30));
        }
        const P<CLineDraw> draw = newObject<CLineDraw>();
        // The bar is both the painter and the window to paint, so it can be painted without a
        // peer.
        dynamic_cast<ICanvasWindowPainter&>(bar).paint(dynamic_cast<ICanvasWindow&>(bar), *draw);
        EXPECT_EQ(draw->calls, c.calls) << c.orientation;
    }

    // With images: the back image over the whole bar, the centre image in the middle.
    setDpiSource([] { return std::int64_t{96}; });
    const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
    IWindow& bar = barOf(*panel);
    bar.setSize(CSize{10, 300});
    panel->setBackImage(newObject<CRGBAImage>(CSize{10, 40}, CRGBAPixelFormat::bgra32()).get());
    // Rows 0 to 3 and the last 4 of the back image are margins, which leaves 32 of its 40 rows to
    // be stretched.
    panel->setBackImageMargins(0, 4, 0, 4);
    panel->setCenterImage(newObject<CRGBAImage>(CSize{6, 17}, CRGBAPixelFormat::bgra32()).get());
    const P<CLineDraw> draw = newObject<CLineDraw>();
    dynamic_cast<ICanvasWindowPainter&>(bar).paint(dynamic_cast<ICanvasWindow&>(bar), *draw);
    ASSERT_FALSE(draw->calls.empty());
    // Centred with whole pixels: (10 - 6) / 2 = 2 and (300 - 17) / 2 = 141, the half dropped.
    // Being the last call, it lies on top of the back image.
    EXPECT_EQ(draw->calls.back(), "image 2,141 whole 6x17");
    for (const std::string& call : draw->calls) {
        EXPECT_EQ(call.find("fill"), std::string::npos) << call;
        EXPECT_EQ(call.find("line"), std::string::npos) << call;
    }
    // The middle 32 rows are stretched to the bar's 300 less both margins, 292.
    EXPECT_NE(std::find(draw->calls.begin(), draw->calls.end(), "scaled 0,4,10,32 -> 0,4,10,292"),
              draw->calls.end());
    // The source is set for the whole process, so it is cleared for the tests that run later.
    setDpiSource(nullptr);
}

TEST(SplitPanels, TheBarShowsTheResizeCursorOfTheOrientation) {
    const P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    // A panel without a frame takes its cursors from the system registered under this name, so it
    // is registered before the panel is made.
    getWindowSystemRegistry()->put(String(u"default"), system);
    const P<CSplitPanel> panel = newObject<CSplitPanel>(nullptr, true, 0, nullptr);
    IWindow& bar = barOf(*panel);
    EXPECT_EQ(bar.getMouseCursor().get(), system->cursors[4].get());
    panel->setOrientation(1);
    EXPECT_EQ(bar.getMouseCursor().get(), system->cursors[5].get());
    // Clears the process-wide entry for other tests; a cursor found after this can only come from
    // the frame's own system.
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
    // Realized under a frame of another window system, the bar takes that system's cursor.
    const P<CRecordingWindowSystem> other = newObject<CRecordingWindowSystem>();
    const P<CFrameWindow> frame = newTestFrame(*other);
    frame->addChild(panel.get(), nullptr);
    // The orientation is still 1, so the index is the same as before and only the system differs.
    EXPECT_EQ(bar.getMouseCursor().get(), other->cursors[5].get());
    EXPECT_TRUE(bar.hasCoreWindow());
    frame->unrealize();
}

}  // namespace
}  // namespace vanto::gui::test
