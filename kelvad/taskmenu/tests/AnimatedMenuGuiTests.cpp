// The animated task menus in their hosts on the test display: what the menus hold, clicks that
// reach the main window, and the hosts' placement, showing and hiding.
#include <chrono>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/startmenu/CategoryMenuItem.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/tests/PictureLoaders.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuBarParent.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/tests/FakeTaskMenuHost.h"
#include "kelvad/taskmenu/tests/MenuTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Wraps a UTF-16 literal, so that the calls below can write their texts in place.
vanto::String str(const char16_t* text) {
    return vanto::String(text);
}

// A main window that records the commands it receives, in order, and whether each came while
// another was being handled.
class CRecordingMainWindow : public wxFrame {
public:
    CRecordingMainWindow() : wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", {40, 40}, {900, 640}) {
        // The binding names no id, so it takes every menu command that reaches the frame. Only the
        // id is kept, and the position in the vector is the order of arrival that the tests
        // compare.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { received.push_back(event.GetId()); });
        page = new wxPanel(this, wxID_ANY, {0, 0}, {900, 640});
        page->SetBackgroundColour(wxColour(246, 247, 250));
        Show();
    }
    // Command ids without the style offset, oldest first; it is never cleared, so a test with
    // several clicks compares the whole list.
    std::vector<int> received;
    wxPanel* page;
};

// The fake host installs itself when the member is constructed, before the constructor body makes
// a window or a test builds a menu. The destructor body runs while the host and the layout still
// exist, so the window can let go of both.
struct AnimatedMenuTest : ::testing::Test {
    static void SetUpTestSuite() { startmenutest::registerPictureLoaders(); }

    AnimatedMenuTest() {
        window = new CRecordingMainWindow;
        host.mainWindow = window;
        // The fake starts with no feature on, so IsFeatureEnabled answers true for exactly these
        // numbers. They have to be set before a test fills a CMainMenus.
        host.features = {1, 2, 3, 5, 7, 8, 10, 11, 12, 13, 15, 16, 17, 19, 24, 31, 52};
        layout.Attach(window->page);
        yieldToEvents();
    }
    ~AnimatedMenuTest() override {
        // Destroy only queues the deletion of a top-level window, so events must run once more
        // before the layout and the host go.
        window->Destroy();
        yieldToEvents();
    }

    // The menu shown in a start-page placeholder.
    CMenuBarStatic& place(IMenuDescriptor& menu) {
        // The page is the parent and deletes the placeholder with itself, so nothing here deletes
        // it. The returned reference holds until the window is destroyed.
        auto* const bar = new CMenuBarStatic(window->page, 1060, {40, 60, 320, 500}, &layout);
        bar->SetMenu(&menu, anchor::kLeft | anchor::kTop, window->page, {8, 8, 8, 8});
        yieldToEvents();
        return *bar;
    }

    // Gives access to getItems for a top menu as well as for a submenu's list. The cast is to a
    // reference, so a menu of another kind throws instead of yielding null.
    static diraredezu4::CMenuBase& items(diraredezu4::IMenuBase& menu) {
        return dynamic_cast<diraredezu4::CMenuBase&>(menu);
    }

    static void click(diraredezu4::CMenu& menu, diraredezu4::IMenuItem& item) {
        menutest::click(menu, item);
    }

    static vanto::P<diraredezu4::IMenuItem> itemWithId(diraredezu4::CMenu& menu, int id) {
        // Searches one level only and compares the menu id, style offset included. The result is
        // null when nothing matches, so check it before use.
        for (const auto& item : items(menu).getItems()) {
            if (item->getId() == id) {
                return item;
            }
        }
        return nullptr;
    }

    CFakeTaskMenuHost host;
    CRecordingMainWindow* window;
    CAnchorLayout layout;
};

TEST_F(AnimatedMenuTest, AClickClosesTheBurgerMenuThenPostsTheCommandWithoutTheStyle) {
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleBurger);
    // Of the two entries only this one counts as a notice: it carries a badge of 1 until it is
    // clicked, and CountNoticeItems sees one.
    menu->AddItem(32847, str(u"New skin files available"), str(u""), str(u"skin"), str(u"skin"));
    menu->AddItem(40000, str(u"Languages..."), str(u""), str(u"burger_menu_Languages"),
                  str(u"menu_Languages"));
    place(*menu);
    diraredezu4::CMenu& built = *menu->GetBuiltMenu();
    const auto notice = itemWithId(built, taskmenu::menuIdOf(32847, taskmenu::kStyleBurger));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getBadgeCount(), 1);
    // A menu id is the command plus the style times 65536. The burger style is 3 here, so 32847 is
    // registered as 32847 + 196608 = 229455, while the window must receive plain 32847.
    EXPECT_EQ(host.GetMenuItem(32847 + 3 * 65536), notice);
    EXPECT_EQ(menu->CountNoticeItems(), 1);

    click(built, *notice);
    // The close command is handled before the click returns; the item's command is queued.
    EXPECT_EQ(window->received, std::vector<int>{1275});
    EXPECT_EQ(notice->getBadgeCount(), 0);
    // The item's own command arrives only when the event loop runs, so the test waits for the
    // second entry instead of reading it straight after the click.
    ASSERT_TRUE(waitFor([&] { return window->received.size() == 2; }));
    EXPECT_EQ(window->received, (std::vector<int>{1275, 32847}));

    // A second click adds a second pair, which shows that the close command precedes each command
    // and not just the first.
    click(built, *itemWithId(built, taskmenu::menuIdOf(40000, taskmenu::kStyleBurger)));
    ASSERT_TRUE(waitFor([&] { return window->received.size() == 4; }));
    EXPECT_EQ(window->received, (std::vector<int>{1275, 32847, 1275, 40000}));
}

TEST_F(AnimatedMenuTest, ItemsWithoutACommandAndHeadingsDoNothing) {
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
    menu->AddCategory(str(u"TOOLS"), str(u"menu_category_line"), false, true);
    menu->AddItem(0, str(u"Nothing"), str(u""), str(u""), str(u""));
    place(*menu);
    diraredezu4::CMenu& built = *menu->GetBuiltMenu();
    // Makes sure that the heading and the entry with command 0 both exist; otherwise the loop
    // below could pass without clicking anything.
    ASSERT_EQ(items(built).getItems().size(), 2u);
    for (const auto& item : items(built).getItems()) {
        click(built, *item);
    }
    // Commands are posted, so one sent by mistake would show up only after events have run. The
    // list must stay empty, without even the close command 1275.
    yieldToEvents();
    EXPECT_TRUE(window->received.empty());
}

TEST_F(AnimatedMenuTest, TheAnimatedMenuShowsHeadingsButNoSeparatorsNorNestedSubmenus) {
    // The inner menu goes into a submenu of the top menu, one level deeper than the animated menu
    // shows.
    const vanto::P<IMenuDescriptor> inner = makeMenuDescriptor(taskmenu::kStyleMain);
    inner->AddItem(32781, str(u"Deep"), str(u""), str(u""), str(u""));
    const vanto::P<IMenuDescriptor> sub = makeMenuDescriptor(taskmenu::kStyleMain);
    sub->AddItem(32782, str(u"Update Disc"), str(u""), str(u"updatedata"), str(u""));
    sub->AddSeparator();
    sub->AddSubmenu(inner, str(u"Nested"), str(u""), str(u""), str(u""));
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
    menu->AddCategory(str(u""), str(u"menu_category_line"), false, true);
    menu->AddItem(32786, str(u"Copy Disc"), str(u""), str(u"copy"), str(u"menu_copy"));
    menu->AddSeparator();
    menu->AddSubmenu(sub, str(u"Burn Data"), str(u""), str(u"files"), str(u"submenu_files"));
    place(*menu);
    const auto& top = items(*menu->GetBuiltMenu()).getItems();
    // Four entries were added and the separator is dropped, which leaves the heading, the task and
    // the submenu at indexes 0, 1 and 2.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_TRUE(dynamic_cast<diraredezu4::ICategoryMenuItem*>(top[0].get()));
    // The main style adds nothing to the command, so the menu id is the plain number.
    EXPECT_EQ(top[1]->getId(), 32786);
    ASSERT_TRUE(top[2]->isSubMenuItem());
    auto& entry = dynamic_cast<diraredezu4::CSubMenuItem&>(*top[2]);
    const auto& inside = items(*entry.getSubMenuItems()).getItems();
    // Of the task, the separator and the nested submenu only the task remains.
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->getId(), 32782);
}

TEST_F(AnimatedMenuTest, EveryEntryWidensTheMenuAndTextsTakeAtMostHalfTheMainWindow) {
    // Builds a fresh menu of equal entries straight on the page, without a placeholder, and
    // returns the width it chose for itself. Entries have no pictures, so the text and the 4 pixel
    // margins decide the result.
    const auto widthOf = [&](int entries, const char16_t* text) {
        const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
        for (int i = 0; i < entries; ++i) {
            menu->AddItem(32786, str(text), str(u""), str(u""), str(u""));
        }
        menu->CreatePrettyMenu(window->page, 0, window->page, {4, 4, 4, 4});
        return menu->GetBuiltMenu()->getNativeWindow()->GetSize().GetWidth();
    };
    // Equal entries: each adds its 4 pixels to the running width.
    EXPECT_EQ(widthOf(3, u"Copy Disc"), widthOf(1, u"Copy Disc") + 8);
    const char16_t* const longText =
        u"A task whose name is far longer than any menu would want to show in one line";
    // Measured while the window still has its first width; the order matters, because the next
    // line narrows it for the comparison.
    const int wide = widthOf(1, longText);
    window->SetClientSize(300, 640);
    // Half of the 300 pixel client width is 150, and the single entry adds its 4 pixels: 154.
    EXPECT_EQ(widthOf(1, longText), 150 + 4);
    // Shows that the text really was cut by the limit, since the same menu was wider in the wide
    // window.
    EXPECT_LT(150 + 4, wide);
}

TEST_F(AnimatedMenuTest, HoveringASubmenuEntryOpensItsSubmenu) {
    CMainMenus menus(host);
    menus.FillMainMenus();
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
    menus.AddMusicGroup(*menu, true);
    place(*menu);
    EXPECT_FALSE(menu->HasOpenSubmenu());
    diraredezu4::CMenu& built = *menu->GetBuiltMenu();
    const auto& entry = items(built).getItems().at(0);
    const vanto::CRect box = entry->getBounds();
    // A made-up motion event at the middle of the entry, handed directly to the menu's window. It
    // is handled before ProcessEvent returns, so the open submenu can be checked at once and the
    // real pointer plays no part.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition({box.x + box.width / 2, box.y + box.height / 2});
    built.getNativeWindow()->GetEventHandler()->ProcessEvent(move);
    EXPECT_TRUE(menu->HasOpenSubmenu());
}

TEST_F(AnimatedMenuTest, AnEmptyMenuIsZeroWideAndFileEntriesFollowTheProject) {
    const vanto::P<IMenuDescriptor> empty = makeMenuDescriptor(taskmenu::kStyleMain);
    empty->CreatePrettyMenu(window->page, 0, window->page, {4, 4, 4, 4});
    EXPECT_EQ(empty->GetBuiltMenu()->getNativeWindow()->GetSize().GetWidth(), 0);
    EXPECT_FALSE(empty->HasOpenSubmenu());

    // Set before the menu is filled and built, so that the first answers already offer 57601 but
    // not 57603 and 57604.
    host.availableFileCommands = {57601};
    CMainMenus menus(host);
    menus.FillBurgerMenu();
    menus.GetBurgerMenu()->CreatePrettyMenu(window->page, 0, window->page, {4, 4, 4, 4});
    // Finds the entry through the host's item map, under its burger menu id. The result is
    // dereferenced unchecked, so the command must belong to a menu that is already built.
    const auto visible = [&](int command) {
        const auto item = host.GetMenuItem(taskmenu::menuIdOf(command, taskmenu::kStyleBurger));
        return dynamic_cast<diraredezu4::IMenuItem&>(*item).isVisible();
    };
    EXPECT_TRUE(visible(57601));
    EXPECT_FALSE(visible(57603));
    EXPECT_FALSE(visible(57604));
    // Changing the set tells the built menu nothing; UpdateFileCommands makes it ask the host
    // again and show the entries.
    host.availableFileCommands = {57601, 57603, 57604};
    menus.GetBurgerMenu()->UpdateFileCommands();
    EXPECT_TRUE(visible(57603));
    EXPECT_TRUE(visible(57604));
}

TEST_F(AnimatedMenuTest, AMenuThatGoesLeavesTheFileEntryOfALaterMenuRegistered) {
    // Both menus have the same style and command, so both register under 57601 and the second
    // build replaces the first entry in the host's map.
    const auto build = [&] {
        vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
        menu->AddItem(57601, str(u"&Open Project..."), str(u""), str(u"burger_menu_openProject"),
                      str(u""));
        menu->CreatePrettyMenu(window->page, 0, window->page, {4, 4, 4, 4});
        return menu;
    };
    vanto::P<IMenuDescriptor> first = build();
    const vanto::P<IMenuDescriptor> second = build();
    // Holding a reference keeps this item alive, so the comparison after the first menu is gone is
    // with a living object.
    const vanto::P<vanto::IBase> registered = host.GetMenuItem(57601);
    ASSERT_TRUE(registered);
    // Drops the test's reference to the first menu. Its cleanup may remove only its own
    // registration, or the second menu would lose its entry and file updates would no longer reach
    // it.
    first = nullptr;
    EXPECT_EQ(host.GetMenuItem(57601), registered);
    host.availableFileCommands = {57601};
    second->UpdateFileCommands();
    EXPECT_TRUE(dynamic_cast<diraredezu4::IMenuItem&>(*registered).isVisible());
}

TEST_F(AnimatedMenuTest, TheHostCarriesTheMenuOnePixelBeyondItAndFollowsThePlaceholder) {
    const vanto::P<IMenuDescriptor> first = makeMenuDescriptor(taskmenu::kStyleMain);
    first->AddItem(32786, str(u"Copy Disc"), str(u""), str(u"copy"), str(u"menu_copy"));
    CMenuBarStatic& bar = place(*first);
    CMenuBarParent* const hostWindow = bar.GetHost();
    ASSERT_TRUE(hostWindow);
    wxWindow* const native = first->GetBuiltMenu()->getNativeWindow();
    EXPECT_EQ(native->GetParent(), hostWindow);
    // The menu starts one pixel left of and above the host's client area and is two pixels larger
    // each way, so its outer pixel falls outside on all four sides. With a client width of 300 it
    // would be 302 wide, from -1 to 300.
    EXPECT_EQ(native->GetPosition(), wxPoint(-1, -1));
    EXPECT_EQ(native->GetSize().GetWidth(), hostWindow->GetClientSize().GetWidth() + 2);
    EXPECT_EQ(native->GetSize().GetHeight(), hostWindow->GetClientSize().GetHeight() + 2);
    // The host takes the menu's height and the placeholder fits around it.
    EXPECT_EQ(
        hostWindow->GetClientSize().GetHeight(),
        first->GetBuiltMenu()->getPreferredHeight(hostWindow->GetClientSize().GetWidth(), nullptr));
    EXPECT_EQ(bar.GetRect(), hostWindow->GetRect());
    // FindId gives -1 for a window that the layout does not hold, so this says that the host was
    // attached.
    EXPECT_NE(layout.FindId(hostWindow), -1);

    bar.Show(false);
    EXPECT_FALSE(native->IsShown());
    bar.Show(true);
    EXPECT_TRUE(native->IsShown());

    // Another description reuses the host; none takes the host out of the layout.
    const vanto::P<IMenuDescriptor> second = makeMenuDescriptor(taskmenu::kStyleMain);
    second->AddItem(32781, str(u"New Disc"), str(u""), str(u"newdata"), str(u"menu_newdata"));
    second->AddItem(32782, str(u"Update Disc"), str(u""), str(u"updatedata"), str(u""));
    bar.SetMenu(second.get(), anchor::kLeft | anchor::kTop, window->page, {8, 8, 8, 8});
    EXPECT_EQ(bar.GetHost(), hostWindow);
    EXPECT_EQ(hostWindow->GetHostedMenu(), second->GetBuiltMenu());
    EXPECT_NE(layout.FindId(hostWindow), -1);
    // A null description detaches the host and empties it but does not destroy it, which is why
    // hostWindow can still be asked afterwards.
    bar.SetMenu(nullptr, 0, window->page, {});
    EXPECT_EQ(layout.FindId(hostWindow), -1);
    EXPECT_FALSE(hostWindow->GetHostedMenu());
}

TEST_F(AnimatedMenuTest, StatusPagePlaceholdersCentreOneMenuOrAPair) {
    // Returns the owning pointer, because SetMenus below takes plain pointers and the caller has
    // to keep the description.
    const auto oneItem = [](int command, const char16_t* text) {
        const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleLastPage);
        menu->AddItem(command, vanto::String(text), vanto::String(u""), vanto::String(u"copy"),
                      vanto::String(u""));
        return menu;
    };
    const vanto::P<IMenuDescriptor> first = oneItem(32786, u"Copy another Disc");
    const vanto::P<IMenuDescriptor> second = oneItem(32781, u"New Disc");
    auto* const bar = new CMenuBarStaticEx(window->page, 1083, {100, 400, 600, 120});
    bar->SetMenus(first.get(), nullptr, window->page, {4, 4, 4, 4});
    yieldToEvents();
    const wxRect r = bar->GetRect();
    const wxRect one = bar->GetFirstHost()->GetRect();
    // Half the free space, rounded down. If the placeholder is 600 wide at x 100 and the host 251
    // wide, 349 >> 1 is 174 and the host starts at 274.
    EXPECT_EQ(one.x, r.x + ((r.width - one.width) >> 1));
    EXPECT_EQ(one.y, r.y + ((r.height - one.height) >> 1));

    bar->SetMenus(first.get(), second.get(), window->page, {4, 4, 4, 4});
    yieldToEvents();
    const wxRect left = bar->GetFirstHost()->GetRect();
    const wxRect right = bar->GetSecondHost()->GetRect();
    // The pair touches without a gap and is centred as one block. For widths 200 and 150 in 600
    // pixels at x 100, the free 250 is halved to 125, so the left host starts at 225 and the right
    // one at 425.
    EXPECT_EQ(right.x, left.x + left.width);
    EXPECT_EQ(left.x, r.x + ((r.width - left.width - right.width) >> 1));
    EXPECT_TRUE(first->GetBuiltMenu()->getNativeWindow()->IsShown());
    bar->Show(false);
    EXPECT_FALSE(second->GetBuiltMenu()->getNativeWindow()->IsShown());
}

TEST_F(AnimatedMenuTest, TheMainMenuInItsHost) {
    host.UseDefaultSkinLooks();
    // UseDefaultSkinLooks returns silently when the skin's XML cannot be loaded, so this check
    // keeps the test from going on with plain looks.
    ASSERT_TRUE(host.skin);
    CMainMenus menus(host);
    menus.FillMainMenus();
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
    menutest::fillFoldedStartMenu(menus, *menu);
    menu->SetItemSpacing(3);
    place(*menu);
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "task-menu");
    diraredezu4::CMenu& built = *menu->GetBuiltMenu();
    EXPECT_EQ(items(built).getItems().size(), 12u);
    // The pointer on the first group: its submenu slides in beside the menu.
    vanto::gui::win32::testing::CInputLock input;
    // From here the display's real pointer is moved, so the input lock is held until the test
    // ends.
    const vanto::CRect box = items(built).getItems().at(0)->getBounds();
    wxUIActionSimulator pointer;
    // The simulator takes screen positions, while the entry's box is in the menu window's client
    // coordinates.
    pointer.MouseMove(
        built.getNativeWindow()->ClientToScreen({box.x + box.width / 2, box.y + box.height / 2}));
    ASSERT_TRUE(waitFor([&] { return menu->HasOpenSubmenu(); }));
    const auto started = std::chrono::steady_clock::now();
    // Used as a timer: events keep running for about a second, so the slide can finish before the
    // picture is taken. The result is ignored on purpose, and the submenu must still be open
    // afterwards.
    waitFor([&] { return std::chrono::steady_clock::now() - started > std::chrono::seconds(1); });
    EXPECT_TRUE(menu->HasOpenSubmenu());
    saveScreenshot(captureWindow(*window), "task-menu-submenu");
}

}  // namespace
