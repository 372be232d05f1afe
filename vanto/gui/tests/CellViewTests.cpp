#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/CellViewTestSupport.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

class CellViews : public ::testing::Test {
protected:
    P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    P<CTestCellContent> content = newObject<CTestCellContent>(2);

    P<CTestTextColumn> column(std::int32_t id, const STestColumnOptions& options = {}) {
        const auto made = newObject<CTestTextColumn>(id, options);
        view->addColumn(made.get());
        return made;
    }
    std::vector<P<IWindow>> headerWindows() {
        std::vector<P<IWindow>> windows;
        const P<IEnum> children = view->getScrollPanel()->getTopPanel()->getChildren();
        while (children->hasMore()) {
            windows.emplace_back(strictCast<IWindow>(children->next().get()));
        }
        return windows;
    }
    P<CCellViewColumnHeader> headerAt(std::size_t index) {
        return P<CCellViewColumnHeader>(
            dynamic_cast<CCellViewColumnHeader*>(headerWindows().at(index).get()));
    }
    void layOut(CRect rect) {
        view->setRect(rect);
        view->relayout();
    }
};

TEST_F(CellViews, ColourSlotsAnswerForTheLowestBitOfTheMask) {
    const CColor c = CColor::fromRGB(1, 2, 3);
    CColor out;
    EXPECT_FALSE(view->getColor(3, out)) << "every slot starts at default";
    view->setColor(3, c);
    EXPECT_TRUE(view->getColor(3, out));
    EXPECT_EQ(out, c);
    EXPECT_TRUE(view->getColor(2, out));
    view->resetColor(1);
    EXPECT_FALSE(view->getColor(1, out));
    EXPECT_FALSE(view->getColor(3, out)) << "the lowest bit decides";
    out = CColor();
    EXPECT_TRUE(view->getColor(2, out));
    EXPECT_EQ(out, c);

    // No bit below 17: nothing is set and nothing is answered.
    view->setColor(1 << 17, c);
    EXPECT_FALSE(view->getColor(1 << 17, out));
    EXPECT_FALSE(view->getColor(0, out));
    EXPECT_FALSE(view->getColor(cellcolor::kHeaderSortDark, out));
    view->setColor(cellcolor::kHeaderSortDark | (1 << 20), c);
    EXPECT_TRUE(view->getColor(cellcolor::kHeaderSortDark, out));
}

TEST_F(CellViews, ColumnIndexesOutsideTheirRangeRaiseAndChangeNothing) {
    const auto first = column(7);
    const auto other = newObject<CTestTextColumn>(8);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"getColumn -1", [&] { view->getColumn(-1); }},
        {"getColumn count", [&] { view->getColumn(1); }},
        {"removeColumnAt -1", [&] { view->removeColumnAt(-1); }},
        {"removeColumnAt count", [&] { view->removeColumnAt(1); }},
        {"insertColumn -2", [&] { view->insertColumn(-2, other.get()); }},
        {"insertColumn count + 1", [&] { view->insertColumn(2, other.get()); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_THROW(call(), CInvalidArgError) << name;
        EXPECT_EQ(view->getColumnCount(), 1) << name;
        EXPECT_EQ(view->getColumn(0).get(), first.get()) << name;
        EXPECT_FALSE(other->getCellView()) << name;
    }
    view->insertColumn(1, other.get());  // count itself is a valid place to insert
    EXPECT_EQ(view->indexOfColumn(other.get()), 1);
}

TEST_F(CellViews, ColumnsJoinAndLeaveTheView) {
    const auto a = column(1);
    const auto b = newObject<CTestTextColumn>(2);
    view->insertColumn(0, b.get());
    EXPECT_EQ(view->indexOfColumn(b.get()), 0);
    EXPECT_EQ(view->findColumnById(1), 1);
    EXPECT_EQ(view->findColumnById(-1), -1) << "the filler column is not a column";
    EXPECT_EQ(view->indexOfColumn(view->getEmptyColumn().get()), -1);
    EXPECT_EQ(b->getCellView().get(), static_cast<ICellView*>(view.get()));
    EXPECT_EQ(b->getCanvas().get(), static_cast<ICanvasWindow*>(view.get()));

    const auto stranger = newObject<CTestTextColumn>(3);
    view->removeColumn(stranger.get());
    EXPECT_EQ(view->getColumnCount(), 2);
    b->setWidth(40);
    view->removeColumn(b.get());
    EXPECT_EQ(view->getColumnCount(), 1);
    EXPECT_FALSE(b->getCellView());
    EXPECT_FALSE(b->getCanvas());
    EXPECT_EQ(b->getWidth(), 40) << "a removed column keeps its state";
    view->removeAllColumns();
    EXPECT_EQ(view->getColumnCount(), 0);
    EXPECT_FALSE(a->getCellView());
}

TEST_F(CellViews, TheHeaderRowAppearsOnceAColumnHasAHeader) {
    const auto a = column(1);
    const auto b = column(2);
    EXPECT_TRUE(headerWindows().empty());
    const auto title = newObject<CTestTitleHeader>("Name");
    b->setHeader(title.get());
    EXPECT_EQ(title->getColumn().get(), static_cast<ICellViewColumn*>(b.get()));
    view->removeColumn(b.get());
    view->addColumn(b.get());  // the row is rebuilt on column changes
    const auto windows = headerWindows();
    ASSERT_EQ(windows.size(), 3u) << "one per column and the filler's";
    EXPECT_EQ(headerAt(0)->getColumn().get(), static_cast<ICellViewColumn*>(a.get()));
    EXPECT_EQ(windows[1].get(), static_cast<IWindow*>(title.get()));
    EXPECT_EQ(headerAt(2)->getColumn().get(), view->getEmptyColumn().get());
    EXPECT_EQ(title->getPreferredSize(), (CSize{1 + 8 + 28 + 10, 19}));
    EXPECT_EQ(headerAt(0)->getPreferredSize(), (CSize{19, 11}));
}

TEST_F(CellViews, HeadersAreAsWideAsTheirColumns) {
    const auto a = column(1);
    a->setHeader(newObject<CTestTitleHeader>("A").get());
    view->removeColumn(a.get());
    view->addColumn(a.get());
    a->setWidth(60);
    const auto header = headerAt(0);
    EXPECT_EQ(header->getSizeOfType(kPreferredSize).width, 60);
    a->setWidth(75);
    EXPECT_EQ(header->getSizeOfType(kMinimumSize).width, 75);
    EXPECT_EQ(header->getSizeOfType(kMaximumSize).height, -1);
    EXPECT_EQ(header->getSizeOfType(kPreferredSize).height, 19);
}

TEST_F(CellViews, SortingLeavesOneSortedColumn) {
    const auto a = column(0, {.sortable = true});
    const auto b = column(1, {.sortable = true});
    a->setSortState(2);
    view->sortByColumn(b.get(), true);
    EXPECT_EQ(a->getSortState(), 0);
    EXPECT_EQ(b->getSortState(), 1);
    EXPECT_EQ(view->getSortColumnIndex(), 1);
    view->setContent(content.get());
    content->addFlatRows(3);
    view->sortByColumn(b.get(), false);
    EXPECT_EQ(b->getSortState(), 2);
    EXPECT_NE(std::find(content->log.begin(), content->log.end(), "sortRows 1 down"),
              content->log.end());
    EXPECT_EQ(content->shownRows(), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
    view->sortByColumn(b.get(), true);
    EXPECT_EQ(content->shownRows(), (std::vector<std::string>{"row 2", "row 1", "row 0"}));
}

TEST_F(CellViews, ContentsAreToldWhenTheyComeAndGo) {
    view->setContent(content.get());
    EXPECT_EQ(content->view, static_cast<ICellView*>(view.get()));
    EXPECT_EQ(content->visibleRangeCalls, 1) << "forced, even when unchanged";
    const auto second = newObject<CTestCellContent>(1);
    view->setContent(second.get());
    EXPECT_EQ(content->view, nullptr);
    EXPECT_EQ(content->log.back(), "setCellView none");
    view->setContent(nullptr);
    EXPECT_FALSE(view->getContent());
    EXPECT_EQ(second->view, nullptr);
}

TEST_F(CellViews, TheLayoutStaysTheViewsOwn) {
    const P<ILayout> own = view->getLayout();
    view->setLayout(newObject<CGrowLayout>(1));
    EXPECT_EQ(view->getLayout().get(), own.get());
}

// Header clicks and border drags.
class CellViewHeaders : public CellViews {
protected:
    P<CTestTextColumn> a = column(0, {.sortable = true});
    P<CTestTextColumn> b = column(1, {.sortable = true});
    std::vector<std::string> resized;

    void SetUp() override {
        a->setHeader(newObject<CTestTitleHeader>("Name").get());
        view->removeAllColumns();
        view->addColumn(a.get());
        view->addColumn(b.get());
        view->setContent(content.get());
        content->addFlatRows(5);
        a->setWidth(100);
        b->setWidth(80);
        view->getColumnResizeCallbacks().add([this](ICellView*, ICellViewColumn* column) {
            resized.push_back(std::to_string(column->getId()) + ":" +
                              std::to_string(column->getWidth()));
        });
        layOut(CRect{0, 0, 400, 300});
    }
    void click(CCellViewColumnHeader& header, CPoint point) {
        for (const std::int32_t action : {kButtonPressed, kButtonReleased, kButtonClicked}) {
            const auto event = newObject<CMouseButtonEvent>(
                static_cast<ICellViewColumnHeader*>(&header), action, kLeftButton, point);
            header.handleMouseButton(*event);
        }
    }
    void drag(CCellViewColumnHeader& header, CPoint from, std::int32_t dx) {
        const auto source = static_cast<ICellViewColumnHeader*>(&header);
        const CPoint to{from.x + dx, from.y};
        header.handleDragStart(*newObject<CMouseDragEvent>(source, from, from, kLeftButton));
        header.handleDrag(*newObject<CMouseDragEvent>(source, from, to, kLeftButton));
        header.handleDragEnd(*newObject<CMouseDragEvent>(source, from, to, kLeftButton), false);
    }
};

TEST_F(CellViewHeaders, ClicksSortUpDownAndUpAgain) {
    const auto header = headerAt(1);
    ASSERT_EQ(header->getSize().width, 80);
    click(*header, CPoint{40, 10});
    EXPECT_EQ(b->getSortState(), 1);
    click(*header, CPoint{40, 10});
    EXPECT_EQ(b->getSortState(), 2);
    click(*header, CPoint{40, 10});
    EXPECT_EQ(b->getSortState(), 1);
    std::vector<std::string> sorts;
    for (const std::string& entry : content->log) {
        if (entry.rfind("sortRows", 0) == 0) {
            sorts.push_back(entry);
        }
    }
    EXPECT_EQ(sorts,
              (std::vector<std::string>{"sortRows 1 up", "sortRows 1 down", "sortRows 1 up"}));
    // A click on the border, or one whose press fell outside the content area, does not sort.
    click(*header, CPoint{1, 10});
    EXPECT_EQ(b->getSortState(), 1);
}

TEST_F(CellViewHeaders, BorderDragsResizeTheirColumn) {
    struct SCase {
        const char* name;
        std::size_t header;
        CPoint from;
        std::int32_t dx;
        std::int32_t widthA;
        std::int32_t widthB;
    };
    const SCase cases[] = {
        {"right border +30 widens", 0, CPoint{98, 5}, 30, 130, 80},
        {"right border -500 stops at 12", 0, CPoint{98, 5}, -500, 12, 80},
        {"left border of the first column does nothing", 0, CPoint{1, 5}, 40, 100, 80},
        {"left border of the second resizes the first", 1, CPoint{2, 5}, 25, 125, 80},
        {"the filler's left border resizes the last column", 2, CPoint{0, 5}, 15, 100, 95},
        {"the middle of a header does not resize", 1, CPoint{40, 5}, 30, 100, 80},
    };
    for (const SCase& c : cases) {
        a->setWidth(100);
        b->setWidth(80);
        view->setColumnWidth(a.get(), 100);
        resized.clear();
        drag(*headerAt(c.header), c.from, c.dx);
        EXPECT_EQ(a->getWidth(), c.widthA) << c.name;
        EXPECT_EQ(b->getWidth(), c.widthB) << c.name;
        EXPECT_EQ(headerAt(c.header)->getResizeMode(), -1) << c.name;
        if (c.widthA != 100 || c.widthB != 80) {
            ASSERT_FALSE(resized.empty()) << c.name;
            EXPECT_EQ(resized.back(), c.widthA != 100 ? "0:" + std::to_string(c.widthA)
                                                      : "1:" + std::to_string(c.widthB))
                << c.name;
        } else {
            EXPECT_TRUE(resized.empty()) << c.name;
        }
    }
    EXPECT_FALSE(a->isSizeToContent());
    EXPECT_EQ(headerAt(0)->getSize().width, 100) << "the header row follows the widths";
}

TEST_F(CellViewHeaders, ALeftBorderDragFollowsTheMovingHeader) {
    const auto header = headerAt(1);
    const auto source = static_cast<ICellViewColumnHeader*>(header.get());
    header->handleDragStart(*newObject<CMouseDragEvent>(source, CPoint{2, 5}, CPoint{2, 5}, 0));
    header->handleDrag(*newObject<CMouseDragEvent>(source, CPoint{2, 5}, CPoint{-150, 5}, 0));
    EXPECT_EQ(a->getWidth(), 12);
    // The header moved 88 pixels left with the border, so the pointer is now at -62 in its
    // coordinates; 10 pixels further right the first column grows by 10.
    header->handleDrag(*newObject<CMouseDragEvent>(source, CPoint{2, 5}, CPoint{-52, 5}, 0));
    EXPECT_EQ(a->getWidth(), 22);
}

TEST_F(CellViewHeaders, OnlyResizableBordersShowTheResizeCursor) {
    const auto fixed = newObject<CTestTextColumn>(2, STestColumnOptions{.resizable = false});
    fixed->setWidth(50);
    view->insertColumn(1, fixed.get());
    layOut(CRect{0, 0, 400, 300});
    const auto moved = [](CCellViewColumnHeader& header, CPoint p) {
        header.handleMouseMove(
            *newObject<CMouseMoveEvent>(static_cast<ICellViewColumnHeader*>(&header), p));
        return header.isResizeCursorShown();
    };
    EXPECT_TRUE(moved(*headerAt(0), CPoint{97, 5}));
    EXPECT_FALSE(moved(*headerAt(0), CPoint{50, 5}));
    EXPECT_FALSE(moved(*headerAt(1), CPoint{47, 5})) << "the fixed column's right border";
    EXPECT_FALSE(moved(*headerAt(2), CPoint{1, 5})) << "its border seen from the next header";
    EXPECT_TRUE(moved(*headerAt(1), CPoint{2, 5})) << "the left border resizes the first";
    drag(*headerAt(1), CPoint{47, 5}, 20);
    EXPECT_EQ(fixed->getWidth(), 50);
}

// A header must never reach a column that is gone.
TEST_F(CellViews, HeadersThatOutliveTheirColumnsLeaveThemAlone) {
    auto gone = newObject<CTestTextColumn>(1);
    const auto own = newObject<CTestTitleHeader>("Own");
    gone->setHeader(own.get());
    view->addColumn(gone.get());
    auto plain = column(2);
    plain->setWidth(50);
    layOut(CRect{0, 0, 300, 200});
    const P<CCellViewColumnHeader> made = headerAt(1);
    ASSERT_EQ(made->getColumn().get(), static_cast<ICellViewColumn*>(plain.get()));

    view->removeAllColumns();
    gone = nullptr;
    plain = nullptr;
    EXPECT_FALSE(own->getColumn()) << "the column told its own header";
    EXPECT_FALSE(made->getColumn()) << "the view let go of the header it made";

    CShapeDraw draw;
    made->paint(*made, draw);
    EXPECT_EQ(draw.starting("fill").size(), 1u) << "only the plain box";
    EXPECT_EQ(made->getSizeOfType(kPreferredSize).width, 0);
    const auto source = static_cast<ICellViewColumnHeader*>(made.get());
    made->handleDragStart(*newObject<CMouseDragEvent>(source, CPoint{48, 5}, CPoint{48, 5}, 0));
    made->handleDrag(*newObject<CMouseDragEvent>(source, CPoint{48, 5}, CPoint{90, 5}, 0));
    EXPECT_EQ(made->getResizeMode(), -1);
    for (const std::int32_t action : {kButtonPressed, kButtonClicked}) {
        made->handleMouseButton(
            *newObject<CMouseButtonEvent>(source, action, kLeftButton, CPoint{20, 5}));
    }
}

// The view's callback on its scroll panel goes with the view.
TEST(CellViewLifetime, AScrollPanelKeptLongerNeverCallsIntoTheView) {
    P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    const P<IScrollPanel> panel = view->getScrollPanel();
    EXPECT_EQ(panel->getScrollCallbacks().count(), 1u);
    std::int32_t told = 0;
    panel->getScrollCallbacks().add([&](IScrollPanel&) { ++told; });
    view = nullptr;
    EXPECT_EQ(panel->getScrollCallbacks().count(), 1u) << "only the caller's own callback";
    panel->setScrollPosition(CPoint{0, 40});
    EXPECT_EQ(told, 1);
}

TEST(CellViewBuilder, TheElementSetsLinesPaddingsAndColours) {
    setDpiSource([] { return std::int64_t{96}; });
    const auto system = newObject<CRecordingWindowSystem>();
    getWindowSystemRegistry()->put(String(u"default"), system);
    const auto builder = newObject<CGUIBuilder>();
    builder->loadFromString(
        String(u"<gui><frame id=\"f\" layout=\"growvert\"><cellview id=\"rows\" hlines=\"TRUE\" "
               u"vlines=\"false\" hpad=\"6\" vpad=\"1\" linehighlightsize=\"3\" "
               u"selbackcolor=\"#102030\" headertextcolor=\"#ff0000\"/>"
               u"<cellview id=\"plain\" hlines=\"maybe\"/></frame></gui>"));
    const P<IWindow> frame = builder->build(String(u"f"), nullptr, nullptr, true);
    const auto* view = dynamic_cast<CCellView*>(frame->findChild(String(u"rows"), true).get());
    ASSERT_NE(view, nullptr);
    auto& v = const_cast<CCellView&>(*view);
    EXPECT_TRUE(v.hasHorizontalLines());
    EXPECT_FALSE(v.hasVerticalLines());
    EXPECT_EQ(v.getHorizontalPadding(), 6);
    EXPECT_EQ(v.getVerticalPadding(), 1);
    EXPECT_EQ(v.getLineHighlightSize(), 3);
    CColor out;
    EXPECT_TRUE(v.getColor(cellcolor::kSelOddBack, out));
    EXPECT_EQ(out, CColor::fromRGB(0x10, 0x20, 0x30));
    EXPECT_TRUE(v.getColor(cellcolor::kHeaderText, out));
    EXPECT_EQ(out, CColor::fromRGB(0xff, 0, 0));
    EXPECT_FALSE(v.getColor(cellcolor::kSelEvenText, out));
    auto* plain = dynamic_cast<CCellView*>(frame->findChild(String(u"plain"), true).get());
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->hasHorizontalLines()) << "an unknown word leaves the default";
    EXPECT_TRUE(plain->hasVerticalLines());
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::test
