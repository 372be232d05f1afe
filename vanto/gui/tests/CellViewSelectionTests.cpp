/*
 * Checks how presses, drags and drops on the rows of a cell view change the selection, reach
 * listeners and scroll the view. The selection tests hand mouse events to the row panel and
 * compare three traces: the calls logged by the content, the repaints in the system's call log and
 * the events seen by the row callback. The forwarding tests call the view itself and record which
 * source the receivers are given. The scroll tests use a view whose clock they set and whose waits
 * are recorded. Steps inside a test build on each other, because selection, anchor, held keys and
 * scroll position carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/gui/tests/CellViewTestSupport.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

constexpr std::int32_t kRow = 18;  // 14 pixels of text and twice the vertical padding

// A realized view of ten rows "row 0" to "row 9" (190 pixels wide beside the scroll bar);
// presses go straight to the row panel.
class CellViewSelection : public ::testing::Test, public ControlFixture {
protected:
    P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    P<CCellViewContentPanel> panel = view->getContentPanel();
    // Stands in for the modifier keys: what hold() sets stays down until the next call of hold().
    CKeyboardScope keys;
    std::vector<std::string> rowEvents;

    // The selection mode is fixed when the content is created, so the content is made here and
    // handed back through the reference. In these tests 0 selects nothing, 1 a single row and 2
    // several rows.
    void open(std::int32_t mode, P<CTestCellContent>& content) {
        content = newObject<CTestCellContent>(mode);
        panel->setId(String(u"rows"));
        shown(view);
        const auto a = newObject<CTestTextColumn>(0);
        a->setWidth(100);
        view->addColumn(a.get());
        view->setContent(content.get());
        content->addFlatRows(10);
        view->setRect(CRect{0, 0, 200, 300});
        view->relayout();
        view->getRowMouseCallbacks().add(
            [this](ICellViewContent*, ICellViewRow* row, IMouseButtonEvent& event) {
                // A null row, or one of another type, makes the cast yield null and is noted as
                // "none".
                auto* cursor = dynamic_cast<CTestRowCursor*>(row);
                rowEvents.push_back(std::to_string(event.getAction()) + " " +
                                    (cursor ? cursor->cell(0) : std::string("none")));
            });
        // Setting up logs calls and repaints too. Both logs are emptied last, so a test sees only
        // what its own events cause.
        content->log.clear();
        system->callLog->entries.clear();
    }
    // The default x of 50 lies inside the only column that open() adds, which is 100 wide.
    void button(std::int32_t action, std::int32_t y, std::int32_t button = kLeftButton,
                std::int32_t x = 50) {
        panel->handleMouseButton(*newObject<CMouseButtonEvent>(
            static_cast<ICanvasWindow*>(panel.get()), action, button, CPoint{x, y}));
    }
    // Aims 5 pixels below the top of the row: press(2) hits y 41. A number past the last row hits
    // the empty area, as press(12) does at 221 when ten rows end at 180. The keys are set on each
    // press and stay held, so the matching release still sees them.
    void press(std::int32_t row, bool control = false, bool shift = false) {
        keys.hold(control, shift);
        button(kButtonPressed, row * kRow + 5);
    }
    // A button that goes up delivers two events, the release and then the click. The keys are let
    // go only after both.
    void release(std::int32_t row) {
        button(kButtonReleased, row * kRow + 5);
        button(kButtonClicked, row * kRow + 5);
        keys.hold(false, false);
    }
    // Sends a single drag event carrying the start and the current point. It does not touch the
    // keys, so those of the last press still count.
    void dragTo(std::int32_t fromRow, std::int32_t toRow) {
        panel->handleDrag(*newObject<CMouseDragEvent>(static_cast<ICanvasWindow*>(panel.get()),
                                                      CPoint{50, fromRow * kRow + 5},
                                                      CPoint{50, toRow * kRow + 5}, kLeftButton));
    }
    std::vector<std::string> redraws() const {
        return system->callLog->matching("rows.repaintNow");
    }
};

TEST_F(CellViewSelection, MultipleSelectionFollowsControlAndShift) {
    P<CTestCellContent> content;
    open(2, content);
    struct SStep {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> selected;
        std::vector<std::string> log;
        std::vector<std::string> redraws;
    };
    const std::vector<std::string> all = {"rows.repaintNow all"};
    // The steps run in order and each starts from the selection the previous one left. The plain
    // press on row 2 sets the anchor, from which Shift reaches to row 5. A change of one row
    // repaints only its strip, such as row 3 at 3 * 18 = 54, while a cleared selection repaints
    // everything. A press on a selected row leaves the others selected, and the reduction to that
    // row comes with the release.
    const std::vector<SStep> steps = {
        {"a plain press selects one row",
         [&] { press(2); },
         {"row 2"},
         {"clearSelection", "setSelected row 2 on", "notify row 2"},
         all},
        {"its release changes nothing more", [&] { release(2); }, {"row 2"}, {}, {}},
        {"Shift selects from the anchor",
         [&] { press(5, false, true); },
         {"row 2", "row 3", "row 4", "row 5"},
         {"clearSelection", "selectRangeTo row 5 on 4"},
         all},
        {"", [&] { release(5); }, {"row 2", "row 3", "row 4", "row 5"}, {}, {}},
        {"Control toggles one row and redraws its strip",
         [&] { press(3, true); },
         {"row 2", "row 4", "row 5"},
         {"setSelected row 3 off", "notify row 3"},
         {"rows.repaintNow 0,54,190x18"}},
        {"", [&] { release(3); }, {"row 2", "row 4", "row 5"}, {}, {}},
        {"a press on a selected row keeps the selection",
         [&] { press(4); },
         {"row 2", "row 4", "row 5"},
         {"setSelected row 4 on", "notify row 4"},
         {"rows.repaintNow 0,72,190x18"}},
        {"and its release reduces it to that row",
         [&] { release(4); },
         {"row 4"},
         {"clearSelection", "setSelected row 4 on"},
         all},
        {"a press below the rows clears the selection",
         [&] { press(12); },
         {},
         {"clearSelection"},
         all},
        {"", [&] { release(12); }, {}, {}, {}},
    };
    for (const SStep& step : steps) {
        // Emptied before each step, so that the expected lists hold the calls of that step alone,
        // and an empty list means that nothing was called.
        content->log.clear();
        system->callLog->entries.clear();
        step.act();
        EXPECT_EQ(content->selectedRows(), step.selected) << step.name;
        EXPECT_EQ(content->log, step.log) << step.name;
        EXPECT_EQ(redraws(), step.redraws) << step.name;
    }
}

TEST_F(CellViewSelection, ADragSelectsTheRowsItCrossesAndTheReleaseKeepsThem) {
    P<CTestCellContent> content;
    open(2, content);
    press(3);
    release(3);
    press(3);  // already selected: the key waits for the release
    dragTo(3, 6);
    EXPECT_EQ(content->selectedRows(),
              (std::vector<std::string>{"row 3", "row 4", "row 5", "row 6"}));
    // The second press left a reduction to row 3 pending. The drag must cancel it, otherwise this
    // release would shrink the four rows to one.
    content->log.clear();
    release(6);
    EXPECT_TRUE(content->log.empty()) << "the drag already made the selection";
    EXPECT_EQ(content->selectedRows().size(), 4u);

    // Control keeps what was selected; a press that deselected drags deselection.
    press(8, true);
    // Control is down for the drag, so rows 3 to 6 survive while 8 and 9 are added. Without it the
    // drag would not have to keep them.
    keys.hold(true, false);
    dragTo(8, 9);
    EXPECT_EQ(content->selectedRows(),
              (std::vector<std::string>{"row 3", "row 4", "row 5", "row 6", "row 8", "row 9"}));
    release(9);
    // The press decides what the drag does: it turned row 9 off, so dragging on to row 8 turns
    // that off as well. Rows 3 to 6 are not crossed and stay.
    press(9, true);  // deselects row 9 and becomes the anchor
    keys.hold(true, false);
    dragTo(9, 8);
    EXPECT_EQ(content->selectedRows(),
              (std::vector<std::string>{"row 3", "row 4", "row 5", "row 6"}));
}

TEST_F(CellViewSelection, SingleSelectionMovesWithThePress) {
    P<CTestCellContent> content;
    open(1, content);
    press(2);
    release(2);
    press(4);
    release(4);
    EXPECT_EQ(content->selectedRows(), std::vector<std::string>{"row 4"});
    press(6, false, true);  // Shift means nothing here
    release(6);
    EXPECT_EQ(content->selectedRows(), std::vector<std::string>{"row 6"});
    // Control works in this mode too: on the selected row it takes the selection away and leaves
    // none.
    press(6, true);
    release(6);
    EXPECT_TRUE(content->selectedRows().empty());
    content->log.clear();
    // The same press in mode 2 logs "clearSelection"; here the content must not be called.
    press(12);
    EXPECT_TRUE(content->log.empty()) << "a press below the rows does nothing in mode 1";
}

TEST_F(CellViewSelection, WithoutSelectionPressesStillReachTheCallbacksAndTakeTheFocus) {
    P<CTestCellContent> content;
    open(0, content);
    press(1);
    release(1);
    // A press without a release: the right button has to reach the callback and take the focus
    // just as the left one does.
    button(kButtonPressed, 2 * kRow + 5, kRightButton);
    EXPECT_TRUE(content->selectedRows().empty());
    EXPECT_TRUE(content->log.empty());
    // The leading numbers are the actions: 0 for the press, 1 for the release and 2 for the click
    // that release() sends after it.
    EXPECT_EQ(rowEvents, (std::vector<std::string>{"0 row 1", "1 row 1", "2 row 1", "0 row 2"}));
    // One request for each of the two presses; the release and the click ask for none.
    EXPECT_EQ(system->callLog->matching("rows.requestFocus").size(), 2u);
}

TEST_F(CellViewSelection, RowsThatCannotBeSelectedStayAsTheyAre) {
    P<CTestCellContent> content;
    open(2, content);
    content->rows[3].selectable = false;
    press(3);
    EXPECT_TRUE(content->selectedRows().empty());
    // Not even "clearSelection" is logged, although a plain press on a selectable row starts with
    // it. The panel repaints all the same.
    EXPECT_TRUE(content->log.empty());
    EXPECT_EQ(redraws(), std::vector<std::string>{"rows.repaintNow all"});
    button(kButtonPressed, 5 * kRow + 5, kRightButton);
    EXPECT_TRUE(content->selectedRows().empty()) << "only the left button selects";
}

TEST_F(CellViewSelection, ExpandersTakeTheirEventsAway) {
    // Does not use open(), because it needs an expander column, a second column and nested rows.
    const auto content = newObject<CTestCellContent>(2);
    panel->setId(String(u"rows"));
    shown(view);
    const auto tree =
        newObject<CTestTextColumn>(0, STestColumnOptions{.indentation = 16, .expander = true});
    tree->setWidth(150);
    const auto other = newObject<CTestTextColumn>(1);
    other->setWidth(50);
    view->addColumn(tree.get());
    view->addColumn(other.get());
    content->addRow({"root"});
    // The 0 makes this a child of the first row. It is hidden until "root" is expanded, so its
    // presence in shownRows() below shows that the click worked.
    content->addRow({"child"}, 0);
    content->addRow({"second"});
    view->setContent(content.get());
    view->setRect(CRect{0, 0, 200, 300});
    view->relayout();
    view->getRowMouseCallbacks().add(
        [this](ICellViewContent*, ICellViewRow*, IMouseButtonEvent& event) {
            rowEvents.push_back(std::to_string(event.getAction()));
        });
    system->callLog->entries.clear();

    // The expander box of "root" lies at x 3..11 of the row's inner rectangle.
    for (const std::int32_t action : {kButtonPressed, kButtonReleased, kButtonClicked}) {
        // All three events fall into the box. The click opens the row, and the press and the
        // release must be swallowed too, or the row would be selected and the focus taken.
        button(action, 9, kLeftButton, 8);
    }
    EXPECT_EQ(content->shownRows(), (std::vector<std::string>{"root", "child", "second"}));
    EXPECT_TRUE(rowEvents.empty());
    EXPECT_TRUE(content->selectedRows().empty());
    EXPECT_TRUE(system->callLog->matching("rows.requestFocus").empty());
    // Although the events were swallowed, the panel remembers the column under the pointer, so
    // that it can tell the column later when the pointer leaves it.
    EXPECT_EQ(view->getContentPanel()->getTrackedColumn().get(),
              static_cast<ICellViewColumn*>(tree.get()));
    // A drag that starts on an expander selects nothing.
    panel->handleDrag(*newObject<CMouseDragEvent>(nullptr, CPoint{8, 9}, CPoint{8, 40}, 0));
    EXPECT_TRUE(content->selectedRows().empty());

    // Moving to the other column stops the tracking; the column hears of it.
    panel->handleMouseMove(*newObject<CMouseMoveEvent>(nullptr, CPoint{170, 9}));
    EXPECT_FALSE(view->getContentPanel()->getTrackedColumn());
    EXPECT_EQ(tree->deactivations, 1);
    // A press on the text of the row selects it, and leaving the panel stops the tracking.
    button(kButtonPressed, 9, kLeftButton, 60);
    // At x 60 the press is well right of the box, so it counts as a press on the row. It also
    // makes the panel track the column again, which is why leaving the panel below brings a second
    // deactivation.
    EXPECT_EQ(content->selectedRows(), std::vector<std::string>{"root"});
    panel->handleMouseCross(*newObject<CMouseCrossEvent>(nullptr, kPointerLeft));
    EXPECT_EQ(tree->deactivations, 2);
}

// Drops and drags on the rows, forwarded with the view as the source.
class CRecordingTarget : public CObject, public virtual IDragDropTarget {
public:
    explicit CRecordingTarget(IBase* expected) : m_expected(expected) {}
    // Differs on purpose from the kDropCopy that the forwarding test's event carries, so the
    // answer can only come from this target.
    std::int32_t getAcceptedEffects(IMultiFormatData*) override { return kDropMove; }
    void dragEnter(IDragDropTargetEvent& e) override { note("enter", e); }
    void dragOver(IDragDropTargetEvent& e) override { note("over", e); }
    void dragLeave(IDragDropTargetEvent& e) override { note("leave", e); }
    void drop(IDragDropTargetEvent& e) override { note("drop", e); }
    std::vector<std::string> events;

private:
    // Writes one line per event, such as "enter 4,9 1 view": the position, the effect as a number,
    // and whether the source is the expected object.
    void note(const char* what, IDragDropTargetEvent& e) {
        events.push_back(std::string(what) + " " + std::to_string(e.getPosition().x) + "," +
                         std::to_string(e.getPosition().y) + " " +
                         std::to_string(e.getDropEffect()) +
                         (e.getSource().get() == m_expected ? " view" : " other"));
    }
    // Used only to compare addresses; it is never called and holds no reference. The scroll tests
    // pass null, since they do not look at the events.
    IBase* m_expected;
};

class CRecordingDragListener : public CObject, public virtual IMouseDragListener {
public:
    explicit CRecordingDragListener(IBase* expected) : m_expected(expected) {}
    void handleDragStart(IMouseDragEvent& e) override { note("start", e); }
    void handleDrag(IMouseDragEvent& e) override { note("drag", e); }
    void handleDragEnd(IMouseDragEvent& e, bool cancelled) override {
        note(cancelled ? "cancel" : "end", e);
    }
    std::vector<std::string> events;

private:
    void note(const char* what, IMouseDragEvent& e) {
        // Takes the current position and not the start: a drag from y 2 to y 30 is noted as 30.
        events.push_back(std::string(what) + " " + std::to_string(e.getPosition().y) +
                         (e.getSource().get() == m_expected ? " view" : " other"));
    }
    // Compared by address only, so it needs no reference.
    IBase* m_expected;
};

TEST(CellViewForwarding, DropsReachTheTargetAsTheViewsOwn) {
    const auto view = newObject<CClockedCellView>();
    view->setAutoScroll(false);
    // An object with several interfaces can have more than one IBase address. Going through
    // ICellView fixes which one the recorded source is compared with.
    IBase* const self = static_cast<ICellView*>(view.get());
    const auto target = newObject<CRecordingTarget>(self);
    const auto event = newObject<CDragDropTargetEvent>(nullptr, nullptr, CPoint{4, 9}, kDropCopy);
    // Without a target the view accepts nothing, has to bear a dragEnter() all the same, and
    // leaves its panel without a drop target.
    EXPECT_EQ(view->getAcceptedEffects(nullptr), kDropNone);
    view->dragEnter(*event);
    EXPECT_FALSE(view->getContentPanel()->getDragDropTarget(nullptr));

    // Taken before the view gets the target, so that the one reference added by the strong setter,
    // and its return at the end, can be counted.
    const std::int32_t base = target->getRefCount();
    view->setDragDropTargetStrong(target.get());
    bool held = false;
    EXPECT_EQ(view->getDragDropTarget(&held), target.get());
    EXPECT_TRUE(held);
    EXPECT_EQ(target->getRefCount(), base + 1);
    // The panel is given the view and not the target itself. Drops on the rows therefore pass
    // through the view, which puts itself in as the source.
    EXPECT_EQ(view->getContentPanel()->getDragDropTarget(nullptr),
              static_cast<IDragDropTarget*>(view.get()));
    EXPECT_EQ(view->getAcceptedEffects(nullptr), kDropMove);
    view->dragEnter(*event);
    view->dragOver(*event);
    view->dragLeave(*event);
    view->drop(*event);
    EXPECT_EQ(target->events, (std::vector<std::string>{"enter 4,9 1 view", "over 4,9 1 view",
                                                        "leave 4,9 1 view", "drop 4,9 1 view"}));
    // Taking the target away must give back the strong reference and also detach the view from the
    // panel.
    view->setDragDropTarget(nullptr);
    EXPECT_EQ(target->getRefCount(), base);
    EXPECT_FALSE(view->getContentPanel()->getDragDropTarget(nullptr));
}

TEST(CellViewForwarding, DragsOnTheRowsReachTheViewsListeners) {
    const auto view = newObject<CCellView>(nullptr, true, 0, nullptr);
    IBase* const self = static_cast<ICellView*>(view.get());
    const auto first = newObject<CRecordingDragListener>(self);
    const auto second = newObject<CRecordingDragListener>(self);
    const P<IWindow> rows = view->getContentPanel();
    const auto count = [&rows] { return rows->getMouseDragListeners()->getCount(); };
    const std::int32_t own = count();  // the panel's own selection listener
    view->addMouseDragListener(first.get());
    view->addMouseDragListenerStrong(second.get());
    EXPECT_EQ(count(), own + 1) << "the view listens once for all its listeners";
    EXPECT_EQ(view->getMouseDragListeners()->getCount(), 2);

    // The event has no source of its own, so the "view" in the recorded lines can only have been
    // put in by the view.
    const auto event = newObject<CMouseDragEvent>(nullptr, CPoint{1, 2}, CPoint{1, 30}, 0);
    view->handleDragStart(*event);
    view->handleDrag(*event);
    view->handleDragEnd(*event, true);
    EXPECT_EQ(first->events,
              (std::vector<std::string>{"start 30 view", "drag 30 view", "cancel 30 view"}));
    EXPECT_EQ(second->events, first->events);

    // The second removal finds nothing and returns false. The view keeps listening on the panel
    // while one listener is left and withdraws with the last, which brings the count back to where
    // it began.
    EXPECT_TRUE(view->removeMouseDragListener(first.get()));
    EXPECT_FALSE(view->removeMouseDragListener(first.get()));
    EXPECT_EQ(count(), own + 1);
    EXPECT_TRUE(view->removeMouseDragListener(second.get()));
    EXPECT_EQ(count(), own);
}

// The automatic scroll during a drag over the rows: 50 rows of 18 pixels in 300.
class CellViewAutoScroll : public ::testing::Test {
protected:
    P<CClockedCellView> view = newObject<CClockedCellView>();
    P<CTestCellContent> content = newObject<CTestCellContent>(2);
    P<CRecordingTarget> target = newObject<CRecordingTarget>(nullptr);

    void SetUp() override {
        const auto a = newObject<CTestTextColumn>(0);
        a->setWidth(100);
        view->addColumn(a.get());
        view->setContent(content.get());
        content->addFlatRows(50);
        view->setRect(CRect{0, 0, 200, 300});
        view->relayout();
        view->setDragDropTarget(target.get());
    }
    // Returns the scroll position after the event. The points are in row coordinates, not relative
    // to the visible part: once scrolled by 20, y 310 lies 290 below the visible top.
    std::int32_t over(CPoint point) {
        view->dragOver(*newObject<CDragDropTargetEvent>(nullptr, nullptr, point, kDropMove));
        return view->getScrollPanel()->getScrollPosition().y;
    }
};

TEST_F(CellViewAutoScroll, StepsComeAtMostOnceEveryHundredMilliseconds) {
    EXPECT_EQ(over(CPoint{50, 150}), 0) << "far from the edges nothing scrolls";
    EXPECT_EQ(over(CPoint{50, 10}), 0) << "the square is cut at the top of the rows";
    // The numbers fit a square reaching 30 pixels from the pointer that is scrolled into view: 290
    // + 30 = 320 is 20 past the bottom at 300. At y 150 the square is wholly visible, and at y 10
    // it would start above the rows, where there is nothing to scroll to.
    EXPECT_EQ(over(CPoint{50, 290}), 20) << "the first step comes at once";
    EXPECT_TRUE(view->sleeps.empty());
    // Half of the 100 milliseconds has passed since the first step, so the view must wait for the
    // other 50.
    view->now += 50;
    EXPECT_EQ(over(CPoint{50, 310}), 40);
    EXPECT_EQ(view->sleeps, std::vector<std::uint32_t>{50}) << "the second waits the rest";
    // More than a whole interval has passed, so this step adds no wait and the list keeps its
    // single entry.
    view->now += 250;
    EXPECT_EQ(over(CPoint{50, 330}), 60);
    EXPECT_EQ(view->sleeps.size(), 1u);
    // The clock has not moved since the last step, hence the full wait of 100. The square would
    // reach 929, but the 50 rows end at 900, so the position stops at 600.
    EXPECT_EQ(over(CPoint{50, 899}), 900 - 300) << "the square is cut at the last row";
    EXPECT_EQ(view->sleeps.back(), 100u);

    view->setAutoScroll(false);
    // With the position at 600 the square would begin at 590 and pull the rows up by 10; switched
    // off, the position stays.
    EXPECT_EQ(over(CPoint{50, 620}), 600);
    view->setAutoScroll(true);
    // Taken at face value, the time since the last step is now negative and the rest to wait would
    // exceed ten seconds. The wait must be capped at 100.
    view->now -= 10000;  // a clock that went back never waits longer than one step
    over(CPoint{50, 610});
    EXPECT_EQ(view->sleeps.back(), 100u);
}

}  // namespace
}  // namespace vanto::gui::test
