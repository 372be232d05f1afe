#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/TabView.h"
#include "vanto/gui/tests/ControlTestSupport.h"
#include "vanto/gui/testsupport/RecordingTabView.h"

namespace vanto::gui::test {
namespace {

// A tab view with pages "A", "B", ... and a log of the current index at every callback.
class TabViews : public ::testing::Test, public ControlFixture {
protected:
    P<CTabView> view = newObject<CTabView>(nullptr, true, 0, nullptr);
    std::vector<std::int32_t> fired;

    TabViews() {
        view->getCallbacks().add(
            [this](ITabView& tabs) { fired.push_back(tabs.getCurrentPageIndex()); });
    }

    std::vector<P<ITabViewPage>> addPages(ITabView& tabs, std::int32_t count) {
        std::vector<P<ITabViewPage>> pages;
        for (std::int32_t i = 0; i < count; ++i) {
            const char name[] = {static_cast<char>('A' + tabs.getPageCount()), 0};
            pages.push_back(tabs.createPage(String::fromUTF8(name)));
            tabs.addPage(pages.back().get());
        }
        return pages;
    }
    // The titles in tab order, the current one in brackets.
    static std::string titles(ITabView& tabs) {
        std::string text;
        for (std::int32_t i = 0; i < tabs.getPageCount(); ++i) {
            const std::string title = tabs.getPage(i)->getTitle().toStdString();
            text += i == tabs.getCurrentPageIndex() ? "[" + title + "]" : title;
        }
        return text;
    }
    // Which page windows are visible, in tab order ("1" visible, "0" hidden).
    std::string visibility() {
        std::string text;
        for (std::int32_t i = 0; i < view->getPageCount(); ++i) {
            text += view->getPage(i)->getWindow()->isVisible() ? "1" : "0";
        }
        return text;
    }
    CRecordingTabViewPeer* peer() { return peerOf<CRecordingTabViewPeer>(*view); }
};

TEST_F(TabViews, AddingPagesSelectsNoneAndKeepsTheirWindowsHiddenInTheContentWindow) {
    const auto pages = addPages(*view, 3);
    EXPECT_EQ(titles(*view), "ABC");
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_FALSE(view->getCurrentPage());
    EXPECT_EQ(visibility(), "000");
    // The content window is the view's only child and holds every page's window.
    EXPECT_EQ(view->getChildren()->getCount(), 1);
    EXPECT_EQ(view->getContentWindow()->getChildren()->getCount(), 3);
    EXPECT_EQ(pages[1]->getWindow()->getParentWindow(), view->getContentWindow().get());
    EXPECT_EQ(pages[1]->getTabView().get(), static_cast<ITabView*>(view.get()));

    view->setCurrentPageIndex(1);
    EXPECT_EQ(visibility(), "010");
    EXPECT_EQ(fired, std::vector<std::int32_t>{1});
    EXPECT_EQ(view->getCurrentPage().get(), pages[1].get());
    EXPECT_EQ(view->setCurrentPage(pages[2].get()), 2);
    EXPECT_EQ(visibility(), "001");
    EXPECT_EQ(fired, (std::vector<std::int32_t>{1, 2}));

    // The enumeration gives the pages in tab order.
    const P<IEnum> all = view->getPages();
    for (const auto& page : pages) {
        ASSERT_TRUE(all->hasMore());
        EXPECT_EQ(all->next().get(), static_cast<IBase*>(page.get()));
    }
    EXPECT_FALSE(all->hasMore());
}

TEST_F(TabViews, InsertingAndRemovingKeepTheCurrentPage) {
    struct Case {
        const char* change;
        std::int32_t index;
        const char* titles;
        std::int32_t current;
    };
    // Four pages, "C" (index 2) current, before each change.
    const Case cases[] = {
        {"insert", 0, "EAB[C]D", 3}, {"insert", 2, "ABE[C]D", 3}, {"insert", 3, "AB[C]ED", 2},
        {"insert", 4, "AB[C]DE", 2}, {"remove", 0, "B[C]D", 1},   {"remove", 2, "ABD", -1},
        {"remove", 3, "AB[C]", 2},
    };
    for (const Case& c : cases) {
        const P<CTabView> tabs = newObject<CTabView>(nullptr, true, 0, nullptr);
        std::int32_t callbacks = 0;
        tabs->getCallbacks().add([&callbacks](ITabView&) { ++callbacks; });
        const auto pages = addPages(*tabs, 4);
        tabs->setCurrentPageIndex(2);
        callbacks = 0;
        if (std::string(c.change) == "insert") {
            tabs->insertPage(c.index, tabs->createPage("E").get());
        } else {
            tabs->removePageAt(c.index);
            EXPECT_FALSE(pages[static_cast<std::size_t>(c.index)]->getTabView());
            EXPECT_FALSE(pages[static_cast<std::size_t>(c.index)]->getWindow()->getParentWindow());
        }
        EXPECT_EQ(titles(*tabs), c.titles) << c.change << " " << c.index;
        EXPECT_EQ(tabs->getCurrentPageIndex(), c.current) << c.change << " " << c.index;
        // Neither inserting nor removing fires the callbacks, not even for the current page.
        EXPECT_EQ(callbacks, 0) << c.change << " " << c.index;
        EXPECT_EQ(pages[2]->getWindow()->isVisible(), c.current != -1);
    }
}

TEST_F(TabViews, IndexesOutOfRangeRaiseAndChangeNothing) {
    shown(view);
    const auto pages = addPages(*view, 3);
    view->setCurrentPageIndex(1);
    const std::size_t logged = system->callLog->entries.size();
    const P<ITabViewPage> extra = view->createPage("X");
    const std::function<void()> calls[] = {
        [&] { view->getPage(-1); },
        [&] { view->getPage(3); },
        [&] { view->removePageAt(3); },
        [&] { view->removePageAt(-1); },
        [&] { view->setCurrentPageIndex(3); },
        [&] { view->setCurrentPageIndex(-2); },
        [&] { view->insertPage(4, extra.get()); },
        [&] { view->insertPage(-1, extra.get()); },
        [&] { view->insertPage(0, nullptr); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_THROW(calls[i](), CInvalidArgError) << "call " << i;
    }
    EXPECT_EQ(titles(*view), "A[B]C");
    EXPECT_EQ(visibility(), "010");
    EXPECT_FALSE(extra->getTabView());
    EXPECT_EQ(system->callLog->entries.size(), logged);
    EXPECT_EQ(fired, std::vector<std::int32_t>{1});
}

TEST_F(TabViews, SelectingTheCurrentPageOrAForeignOneDoesNothing) {
    const auto pages = addPages(*view, 3);
    const P<CTabView> other = newObject<CTabView>(nullptr, true, 0, nullptr);
    const auto foreign = addPages(*other, 1);
    view->setCurrentPageIndex(-1);  // none is current: nothing to do
    EXPECT_TRUE(fired.empty());
    view->setCurrentPageIndex(0);
    view->setCurrentPage(pages[0].get());
    view->onPageSelected(pages[0].get(), 0);
    EXPECT_EQ(view->setCurrentPage(foreign[0].get()), -1);
    EXPECT_EQ(fired, std::vector<std::int32_t>{0});
    EXPECT_EQ(other->getPageCount(), 1);
    EXPECT_EQ(visibility(), "100");
    // Removing a page that is not the view's changes nothing either.
    view->removePage(foreign[0].get());
    EXPECT_EQ(titles(*view), "[A]BC");
    // None: the current page is hidden and the callbacks are told.
    view->setCurrentPage(nullptr);
    EXPECT_EQ(visibility(), "000");
    EXPECT_EQ(fired, (std::vector<std::int32_t>{0, -1}));
}

TEST_F(TabViews, APageMovesBetweenViewsAndWithinOne) {
    const auto pages = addPages(*view, 3);
    view->setCurrentPageIndex(2);
    const P<CTabView> other = newObject<CTabView>(nullptr, true, 0, nullptr);
    other->addPage(pages[2].get());
    EXPECT_EQ(titles(*view), "AB");
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_EQ(titles(*other), "C");
    EXPECT_EQ(pages[2]->getTabView().get(), static_cast<ITabView*>(other.get()));
    EXPECT_EQ(pages[2]->getWindow()->getParentWindow(), other->getContentWindow().get());
    EXPECT_FALSE(pages[2]->getWindow()->isVisible());

    // Inserting a page at the front of its own view moves its tab there.
    view->setCurrentPageIndex(1);
    view->insertPage(0, pages[1].get());
    EXPECT_EQ(titles(*view), "BA");
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    // At the end of its own view: the index of the end before it left.
    view->insertPage(2, pages[1].get());
    EXPECT_EQ(titles(*view), "AB");
}

TEST_F(TabViews, ThePeerFollowsThePagesAndReportsTheUsersChoice) {
    const auto pages = addPages(*view, 2);
    view->setCurrentPageIndex(1);
    view->setId("tabs");
    shown(view);
    // A new peer shows the pages the view already had.
    EXPECT_EQ(peer()->tabs, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(peer()->selected, 1);
    system->callLog->entries.clear();

    addPages(*view, 1);
    pages[0]->setTitle("Audio");
    pages[0]->setId("audio");
    view->setCurrentPageIndex(0);
    view->removePageAt(2);
    EXPECT_EQ(system->callLog->matching("tabs."),
              (std::vector<std::string>{"tabs.beforeInsertPage 2 C", "tabs.insertPage 2 C",
                                        "tabs.updatePageTitle Audio", "tabs.updatePageImage Audio",
                                        "tabs.selectPage Audio 0", "tabs.beforeRemovePage C 2",
                                        "tabs.removePage C 2"}));
    EXPECT_EQ(peer()->tabs, (std::vector<std::string>{"Audio", "B"}));

    // The user's choice shows the page and fires the callbacks without a call back to the peer.
    system->callLog->entries.clear();
    fired.clear();
    peer()->choose(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(visibility(), "01");
    EXPECT_EQ(fired, std::vector<std::int32_t>{1});
    peer()->choose(1);
    peer()->choose(-1);
    EXPECT_EQ(visibility(), "00");
    EXPECT_EQ(fired, (std::vector<std::int32_t>{1, -1}));
    EXPECT_TRUE(system->callLog->matching("selectPage").empty());

    // A page taken out only stores its title.
    view->removeAllPages();
    EXPECT_EQ(system->callLog->matching("RemoveAllPages").size(), 1u);
    EXPECT_EQ(system->callLog->matching("removeAllPages").size(), 1u);
    EXPECT_TRUE(peer()->tabs.empty());
    pages[1]->setTitle("Video");
    EXPECT_EQ(pages[1]->getTitle().toStdString(), "Video");
    EXPECT_TRUE(system->callLog->matching("Video").empty());
    EXPECT_EQ(view->getPageCount(), 0);
    EXPECT_EQ(view->getContentWindow()->getChildren()->getCount(), 0);
}

TEST_F(TabViews, TheContentWindowGetsTheDisplayAreaAndGivesTheLimits) {
    const auto pages = addPages(*view, 2);
    system->configure = [&pages](CRecordingCoreWindow& peer) {
        if (dynamic_cast<CRecordingTabViewPeer*>(&peer)) {
            // Tabs and frame: 5 pixels on every side; the tab row alone wants 150 x 20.
            peer.frameWidth = 5;
            peer.sizes[kMinimumSize] = SLayoutSize{150, 20, true, false};
        } else if (peer.owner == pages[1]->getWindow().get()) {
            peer.sizes[kMinimumSize] = SLayoutSize{120, 80, true, true};
        }
    };
    // Without a peer the content window gets the whole size.
    view->setAssignedSize(SLayoutSize{200, 100, true, false});
    EXPECT_EQ(view->getContentWindow()->getAssignedSize(), (SLayoutSize{200, 100, true, false}));
    shown(view);
    view->setAssignedSize(SLayoutSize{200, 100, true, true});
    EXPECT_EQ(view->getContentWindow()->getAssignedSize(), (SLayoutSize{190, 90, true, true}));
    // The largest page (130 x 90 with the frame) raised to the tab row's own minimum.
    EXPECT_EQ(view->getSizeOfType(kMinimumSize), (SLayoutSize{150, 90, true, false}));
}

TEST_F(TabViews, APageKeptAfterItsViewIsGoneBelongsToNone) {
    const auto pages = addPages(*view, 2);
    view->setCurrentPageIndex(0);
    view = nullptr;
    EXPECT_FALSE(pages[0]->getTabView());
    EXPECT_FALSE(pages[0]->getWindow()->isVisible());
    pages[0]->setTitle("Still here");
    const P<CTabView> next = newObject<CTabView>(nullptr, true, 0, nullptr);
    next->addPage(pages[0].get());
    EXPECT_EQ(next->getPageCount(), 1);
}

}  // namespace
}  // namespace vanto::gui::test
