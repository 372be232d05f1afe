/*
 * Moves and clicks the simulated pointer over a core window and compares the text lines that an
 * event log collects from the listener callbacks. The set-up registers the log for button events,
 * and single tests add the same log for drags, moves or crossings, so lines of different kinds can
 * share one list and are picked out by their prefix. Input passes through the display before it
 * reaches a listener, so tests wait for the expected entries first. The caption tests compare the
 * frame's screen position instead, and the last test checks where a listener's exception ends up.
 */
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <stdexcept>

#include "vanto/gui/win32/tests/CoreWindowFixture.h"
#include "vanto/win32/DebugOutput.h"

// The input of core windows, driven through the display with the UI action simulator.
namespace vanto::gui::win32 {
namespace {

using Lines = std::vector<std::string>;

class CoreWindowInput : public CoreWindowTest {
protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        window->addMouseButtonListener(log.get());
        frame->Raise();
        step();
    }
};

TEST_F(CoreWindowInput, ClickReachesTheButtonListenersInOrder) {
    const P<CEventLog> first = newObject<CEventLog>();
    window->addMouseButtonListener(first.get());
    moveTo(window->native(), CPoint{20, 20});
    simulator.MouseClick();
    // The log was added earlier and so hears each event after the other listener; once it has
    // three entries, the other has them too.
    waitForEntries(3);
    // The last added listener hears each event first.
    EXPECT_EQ(first->entries, (Lines{"pressed 0", "released 0", "clicked 0"}));
    EXPECT_EQ(log->entries, first->entries);
    window->removeMouseButtonListener(first.get());
}

TEST_F(CoreWindowInput, DoubleClickGivesPressReleaseClickThenPressDoubleClickReleaseClick) {
    moveTo(window->native(), CPoint{30, 30});
    simulator.MouseDblClick();
    waitForEntries(7);
    // The first click gives three entries and the second gives four, since its press is followed
    // by the double click and its release still counts as a click.
    EXPECT_EQ(log->entries, (Lines{"pressed 0", "released 0", "clicked 0", "pressed 0",
                                   "double-clicked 0", "released 0", "clicked 0"}));
}

TEST_F(CoreWindowInput, RightAndMiddleButtons) {
    moveTo(window->native(), CPoint{30, 30});
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    waitForEntries(3);
    simulator.MouseClick(wxMOUSE_BTN_MIDDLE);
    waitForEntries(6);
    // Buttons are numbered 0 for left, 1 for right and 2 for middle, unlike the wx button
    // constants, where middle comes before right.
    EXPECT_EQ(log->entries, (Lines{"pressed 1", "released 1", "clicked 1", "pressed 2",
                                   "released 2", "clicked 2"}));
}

TEST_F(CoreWindowInput, DragStartsWithTheFirstMoveAndEndsWithTheRelease) {
    window->addMouseDragListener(log.get());
    moveTo(window->native(), CPoint{20, 20});
    simulator.MouseDown();
    // The press has to be handled at 20,20 before the pointer moves on, because the drag start
    // reports that point.
    step();
    moveTo(window->native(), CPoint{40, 30});
    moveTo(window->native(), CPoint{60, 45});
    simulator.MouseUp();
    // Three drag lines and three button lines make six entries.
    waitForEntries(6);
    // The start line holds the press point and the first point moved to; the later lines hold just
    // the current point.
    EXPECT_EQ(log->starting("drag"),
              (Lines{"drag start 20,20 40,30", "drag 60,45", "drag end 60,45"}));
    EXPECT_FALSE(window->native().HasCapture());
}

TEST_F(CoreWindowInput, NoDragWithoutMovement) {
    window->addMouseDragListener(log.get());
    moveTo(window->native(), CPoint{20, 20});
    simulator.MouseClick();
    waitForEntries(3);
    // A drag line that came late would show up after this extra step and raise the count above
    // three.
    step();
    EXPECT_TRUE(log->starting("drag").empty());
    EXPECT_EQ(log->entries.size(), 3u);
}

TEST_F(CoreWindowInput, CapturedPointerLeftOfTheWindowHasNegativeX) {
    window->addMouseDragListener(log.get());
    window->addMouseMoveListener(log.get());
    log->recordMoves = true;
    moveTo(window->native(), CPoint{10, 40});
    simulator.MouseDown();
    step();
    moveTo(window->native(), CPoint{-20, 40});
    simulator.MouseUp();
    // The number of drag lines can vary here, so the wait is for the end line and not for a count.
    testing::waitFor([&] { return !log->starting("drag end").empty(); });
    // Taking the pointer may repeat the last motion: only the positions matter.
    const Lines drags = log->starting("drag");
    // With at least two lines, the first and the last are different entries.
    ASSERT_GE(drags.size(), 2u);
    EXPECT_EQ(drags.front(), "drag start 10,40 -20,40");
    EXPECT_EQ(drags.back(), "drag end -20,40");
    // Checks the lines between start and end. Writing i + 1 < size() avoids a subtraction on an
    // unsigned size, and with two lines the loop does not run.
    for (std::size_t i = 1; i + 1 < drags.size(); ++i) {
        EXPECT_EQ(drags[i], "drag -20,40");
    }
    // Outside the client area a drag gives no move events.
    EXPECT_TRUE(log->starting("move -").empty());
}

TEST_F(CoreWindowInput, PointerCrossingsReachTheCrossListeners) {
    window->addMouseCrossListener(log.get());
    // The pointer starts outside, so that the next move is a real crossing into the window.
    moveTo(window->native(), CPoint{-10, -10});
    moveTo(window->native(), CPoint{50, 50});
    EXPECT_TRUE(window->core().isMouseInside());
    moveTo(window->native(), CPoint{-10, 50});
    EXPECT_TRUE(testing::waitFor([&] { return !window->core().isMouseInside(); }));
    EXPECT_EQ(log->starting("entered").size(), 1u);
    EXPECT_EQ(log->starting("left").size(), 1u);
    window->removeMouseCrossListener(log.get());
}

TEST_F(CoreWindowInput, CaptionAreaMovesTheFrameWithThePointer) {
    window->getProperties()->setString(String(CCoreWindow::kCaptionProperty), String(u"30"));
    const wxPoint before = frame->GetScreenPosition();
    // With a caption height of 30, rows 0 to 29 belong to the caption, so 29 is the last row that
    // moves the frame.
    moveTo(window->native(), CPoint{50, 29});
    simulator.MouseDown();
    step();
    moveTo(window->native(), CPoint{65, 39});
    simulator.MouseUp();
    waitForEntries(3);
    // The window moved with the pointer: the same client point is under it again.
    EXPECT_EQ(frame->GetScreenPosition(), before + wxPoint(15, 10));
    EXPECT_EQ(log->entries, (Lines{"pressed 0", "released 0", "clicked 0"}));
}

TEST_F(CoreWindowInput, PressBelowTheCaptionAreaDoesNotMoveTheFrame) {
    window->getProperties()->setString(String(CCoreWindow::kCaptionProperty), String(u"30"));
    const wxPoint before = frame->GetScreenPosition();
    // Row 30 is the first one below the caption area.
    moveTo(window->native(), CPoint{50, 30});
    simulator.MouseDown();
    step();
    moveTo(window->native(), CPoint{70, 45});
    simulator.MouseUp();
    waitForEntries(3);
    EXPECT_EQ(frame->GetScreenPosition(), before);
}

TEST_F(CoreWindowInput, ACaptionThatIsNoNumberIsIgnored) {
    window->getProperties()->setString(String(CCoreWindow::kCaptionProperty), String(u"top"));
    const wxPoint before = frame->GetScreenPosition();
    // Row 5 would lie inside a caption of height 30, so a frame that stays put shows that the text
    // gave no caption at all.
    moveTo(window->native(), CPoint{50, 5});
    simulator.MouseDown();
    step();
    moveTo(window->native(), CPoint{70, 15});
    simulator.MouseUp();
    waitForEntries(3);
    EXPECT_EQ(frame->GetScreenPosition(), before);
    EXPECT_EQ(log->entries, (Lines{"pressed 0", "released 0", "clicked 0"}));
}

// A listener that fails.
class CFailingListener : public CObject, public virtual IMouseButtonListener {
public:
    void handleMouseButton(IMouseButtonEvent&) override { throw std::runtime_error("broken"); }
};

TEST_F(CoreWindowInput, AListenerErrorGoesToTheDebugOutput) {
    std::vector<std::string> output;
    // The handler writes to a local vector by reference, so it has to be cleared before the test
    // returns.
    vanto::win32::setDebugOutputHandler(
        [&output](const String& text) { output.push_back(text.toStdString()); });
    const P<CFailingListener> failing = newObject<CFailingListener>();
    // Added after the log, so it hears each event first and throws before the log's turn.
    window->addMouseButtonListener(failing.get());
    moveTo(window->native(), CPoint{20, 20});
    simulator.MouseClick();
    waitForEntries(3);
    vanto::win32::setDebugOutputHandler({});
    window->removeMouseButtonListener(failing.get());
    // Asserted only after the clean-up above, because a failing ASSERT leaves the test at once.
    ASSERT_FALSE(output.empty());
    // The exception's text may stand within a longer line, so it is searched for and not compared
    // whole.
    EXPECT_NE(output.front().find("broken"), std::string::npos);
}

}  // namespace
}  // namespace vanto::gui::win32
