/*
 * Checks the anchor arithmetic first on plain rectangles and then on real windows. The first test
 * turns a client rectangle and a design rectangle into deltas and applies them to one item under
 * different flags. The window tests attach a layout to a 400 x 300 panel, register children,
 * resize the panel and compare where the children end up. Design sizes are recorded per window
 * outside the layout object, so the fixture clears them before and after each test.
 */
#include "kelvad/controls/AnchorLayout.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

TEST(AnchorRules, PlaceTheRectangleForTheFlags) {
    // A dialog designed at 400 x 300, now 500 x 350.
    const SAnchorDeltas grown = anchorDeltas({0, 0, 500, 350}, {0, 0, 400, 300});
    EXPECT_EQ(grown.dx, 100);
    EXPECT_EQ(grown.dy, 50);
    // The centre moves by half the growth: 100 / 2 = 50 across and 50 / 2 = 25 down.
    EXPECT_EQ(grown.cx, 50);
    EXPECT_EQ(grown.cy, 25);
    const SEdges item{20, 30, 120, 80};
    struct Case {
        std::int32_t flags;
        SEdges expected;
    };
    // Bits 1, 2, 4 and 8 tie the left, right, top and bottom edges; 0x10 and 0x20 centre across
    // and down. 0x200 and 0x400 scale left and right, 0x80 and 0x100 top and bottom. When only one
    // edge of a pair scales, the other follows at the item's size: under 0x200 left becomes 25 and
    // right 25 + 100 = 125.
    const Case cases[] = {
        {0x0F, {20, 30, 220, 130}},   // stretches both ways
        {0x0A, {120, 80, 220, 130}},  // follows right and bottom
        {0x30, {70, 55, 170, 105}},   // keeps its offset from the centre: half the change
        {0x00, {20, 30, 120, 80}},    // no rule: left and top fixed
        {0x05, {20, 30, 120, 80}},   {0x09, {20, 80, 120, 130}},  // left fixed, follows the bottom
        {0x13, {70, 30, 170, 80}},   // the centre rule wins over stretching
        {0x600, {25, 30, 150, 80}},  // 20 / 400 x 500, 120 / 400 x 500
        {0x200, {25, 30, 125, 80}},  // width kept
        {0x400, {50, 30, 150, 80}},  {0x180, {20, 35, 120, 93}},  // 80 / 300 x 350 = 93.3 truncated
        {0x080, {20, 35, 120, 85}},  {0x100, {20, 43, 120, 93}},
        {0x602, {120, 30, 220, 80}},  // a move rule wins over the proportional ones
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applyAnchors(item, c.flags, grown), c.expected) << std::hex << c.flags;
    }

    // Without a design size the proportional rules have nothing to scale by.
    const SAnchorDeltas empty = anchorDeltas({0, 0, 500, 350}, {0, 0, 0, 0});
    // 0x780 sets all four proportional bits, so both axes meet the empty design size.
    EXPECT_EQ(applyAnchors(item, 0x780, empty), item);

    // Halves truncate toward zero: a dialog grown by one pixel keeps its centre items.
    const SAnchorDeltas oneMore = anchorDeltas({0, 0, 401, 301}, {0, 0, 400, 300});
    EXPECT_EQ(oneMore.cx, 0);
    EXPECT_EQ(applyAnchors(item, 0x30, oneMore), item);
    // A negative sum tells truncation from rounding down, which would give -2.
    const SAnchorDeltas offset = anchorDeltas({-3, -3, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(offset.cx, -1) << "(-3 + 0) / 2 truncates to -1";
}

class AnchorLayoutWindows : public ::testing::Test {
protected:
    AnchorLayoutWindows() {
        clearAnchorDesignRects();
        frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(40, 40), wxSize(700, 500));
        // A frame stretches its only child over its client area. The holder takes that place, so
        // the dialog inside it keeps its 400 x 300.
        auto* const holder = new wxPanel(frame);
        dialog = new wxPanel(holder, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
        yieldToEvents();
    }
    ~AnchorLayoutWindows() override {
        // Destroying a frame is put off until idle time, so events must run before the records are
        // cleared.
        frame->Destroy();
        yieldToEvents();
        clearAnchorDesignRects();
    }

    wxWindow* child(const SEdges& rect, wxWindowID id = wxID_ANY) {
        return new wxPanel(dialog, id, wxPoint(rect.left, rect.top),
                           wxSize(rect.width(), rect.height()));
    }
    static SEdges placeOf(const wxWindow& window) {
        const wxRect rect = window.GetRect();
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    // Runs the layout by hand, so the new places can be read right after the call without waiting
    // for a size event.
    void resizeDialog(int width, int height) {
        dialog->SetSize(width, height);
        layout.OnSize();
    }

    wxFrame* frame = nullptr;
    wxPanel* dialog = nullptr;
    CAnchorLayout layout;
};

TEST_F(AnchorLayoutWindows, MovesWindowsAndRectanglesWithTheDialog) {
    layout.Attach(dialog);
    wxWindow* const stretching = child({20, 30, 120, 80});
    wxWindow* const corner = child({300, 250, 380, 280});
    wxWindow* const centred = child({150, 130, 250, 170});
    EXPECT_EQ(layout.AddWindow(stretching, 0x0F), 0);
    EXPECT_EQ(layout.AddWindow(corner, 0x0A), 1);
    EXPECT_EQ(layout.AddWindow(centred, 0x30), 2);
    // Windows and bare rectangles share one sequence of ids. Flags 0x09 hold the left edge and
    // follow the bottom: 260 + 50 = 310 after the resize.
    const int place = layout.AddRect({10, 260, 90, 283}, 0x09);
    EXPECT_EQ(place, 3);

    resizeDialog(500, 350);
    EXPECT_EQ(placeOf(*stretching), (SEdges{20, 30, 220, 130}));
    EXPECT_EQ(placeOf(*corner), (SEdges{400, 300, 480, 330}));
    EXPECT_EQ(placeOf(*centred), (SEdges{200, 155, 300, 195}));
    SEdges rect;
    EXPECT_TRUE(layout.GetItemRect(place, rect));
    EXPECT_EQ(rect, (SEdges{10, 310, 90, 333}));

    // Registering a window again keeps its id and replaces its item.
    EXPECT_EQ(layout.AddWindow(corner, 0x0A | anchor::kCurrentCoordinates), 1);
    EXPECT_EQ(layout.FindId(corner), 1);
    EXPECT_EQ(layout.FindId(nullptr), -1);
    EXPECT_EQ(layout.AddRect({0, 0, 10, 10}, 0), 4) << "a bare rectangle always gets a new id";

    // Distinct values show that a failed lookup leaves the caller's rectangle alone.
    SEdges untouched{1, 2, 3, 4};
    EXPECT_FALSE(layout.GetItemRect(42, untouched));
    EXPECT_EQ(untouched, (SEdges{1, 2, 3, 4}));

    layout.RemoveWindow(centred);
    EXPECT_EQ(layout.FindId(centred), -1);
    layout.RemoveItem(place);
    EXPECT_FALSE(layout.GetItemRect(place, rect));
    EXPECT_EQ(layout.AddDlgItem(4711, 0x0F), -1) << "no child of that id";
}

TEST_F(AnchorLayoutWindows, CurrentCoordinatesGoBackToTheDesignSize) {
    layout.Attach(dialog);
    resizeDialog(500, 350);
    // Given at the grown size: it lies at (120, 80) in the 400 x 300 design.
    wxWindow* const button = child({220, 130, 320, 160}, 1016);
    // The flag says the button's place belongs to the present size, so the growth is taken off:
    // 220 - 100 = 120 and 130 - 50 = 80. The button itself must not move on being added.
    EXPECT_EQ(layout.AddDlgItem(1016, 0x0A | anchor::kCurrentCoordinates), 0);
    EXPECT_EQ(placeOf(*button), (SEdges{220, 130, 320, 160}));
    resizeDialog(400, 300);
    EXPECT_EQ(placeOf(*button), (SEdges{120, 80, 220, 110}));
}

TEST_F(AnchorLayoutWindows, ADestroyedWindowIsSkippedButStillComputed) {
    layout.Attach(dialog);
    wxWindow* const gone = child({300, 250, 380, 280});
    wxWindow* const kept = child({20, 30, 120, 80});
    const int goneId = layout.AddWindow(gone, 0x0A);
    layout.AddWindow(kept, 0x0F);
    // A child window is deleted at once, so the layout already holds an item without a window when
    // it is resized. Its rectangle is still worked out, 300 + 100 = 400, and the items after it
    // are still placed.
    gone->Destroy();
    resizeDialog(500, 350);
    SEdges rect;
    ASSERT_TRUE(layout.GetItemRect(goneId, rect));
    EXPECT_EQ(rect, (SEdges{400, 300, 480, 330}));
    EXPECT_EQ(placeOf(*kept), (SEdges{20, 30, 220, 130}));
}

TEST_F(AnchorLayoutWindows, TheDesignSizeIsRecordedOnceUntilCleared) {
    layout.Attach(dialog);
    EXPECT_EQ(layout.GetDesignRect(), (SEdges{0, 0, 400, 300}));
    // Only the panel grows here; the second layout attaches at 500 x 350 and must still find the
    // first record.
    dialog->SetSize(500, 350);
    CAnchorLayout second;
    second.Attach(dialog);
    EXPECT_EQ(second.GetDesignRect(), (SEdges{0, 0, 400, 300})) << "the first record stays";

    // Registering a window records its client size at that moment as its own design size.
    wxWindow* const page = child({0, 0, 200, 100});
    layout.AddWindow(page, 0x0F);
    SEdges recorded;
    ASSERT_TRUE(findAnchorDesignRect(page, recorded));
    EXPECT_EQ(recorded, (SEdges{0, 0, 200, 100})) << "before it is placed for the grown dialog";

    // With the records gone, the next Attach takes the client size of that moment, now 500 x 350.
    clearAnchorDesignRects();
    EXPECT_FALSE(findAnchorDesignRect(page, recorded));
    CAnchorLayout third;
    third.Attach(dialog);
    EXPECT_EQ(third.GetDesignRect(), (SEdges{0, 0, 500, 350}));
}

}  // namespace
