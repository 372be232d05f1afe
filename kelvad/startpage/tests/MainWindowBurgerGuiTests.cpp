/*
 * Follows the burger menu through the program's own main window, from the title bar button to an
 * entry's command. The start page is shown first, then the disc-image page, and the button is
 * clicked on that page's title bar. The window makes its menu at the first click and lets go of it
 * at the close command, so the test asks for the current menu again after each step that may
 * replace it.
 */
#include "kelvad/startpage/MainWindowBurger.h"

#include <gtest/gtest.h>

#include "kelvad/controls/Titlebar.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startpage/BurgerMenuDescription.h"
#include "kelvad/startpage/tests/StartPageTestSupport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using startpagetest::CStartWindow;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

void clickMenuButton(CTitlebar& bar) {
    const vanto::CRect& button = bar.GetMenuButtonRect();
    wxMouseEvent up(wxEVT_LEFT_UP);
    // The centre of the button: x 10 and width 40 give 30. The release alone is sent, straight to
    // the title bar's handler, and is enough to open the menu.
    up.SetPosition(wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    up.SetEventObject(&bar);
    bar.GetEventHandler()->ProcessEvent(up);
}

TEST(MainWindowBurger, TheTitlebarButtonOpensItAndAnEntryClosesItBeforeItsCommand) {
    CStartWindow start;
    CSelectProjectTypeDlg& first = start.ShowStartPage();
    CSelectImageProjectDlg& page = start.Make<CSelectImageProjectDlg>("CSelectImageProjectDlg");
    ASSERT_TRUE(start.window->ShowPage(start.window->AddPage(&page), true));
    yieldToEvents();
    CTitlebar* const bar = start.window->GetTitlebar();
    ASSERT_NE(bar, nullptr);
    // The title bar must be on screen before its button can be clicked.
    ASSERT_TRUE(waitFor([bar] { return bar->IsShownOnScreen(); }));
    // No menu exists until the button is used for the first time.
    EXPECT_EQ(getMainWindowBurger(*start.window), nullptr);

    clickMenuButton(*bar);
    CBurgerMenu* const burger = getMainWindowBurger(*start.window);
    ASSERT_NE(burger, nullptr);
    EXPECT_TRUE(burger->IsOpen());
    EXPECT_FALSE(start.window->IsEnabled());
    saveScreenshot(captureWindow(*burger->GetFrame()), "burger-menu");

    // The first task entry: the close command releases the menu, then the entry's command
    // reaches the main window.
    const auto& entries = dynamic_cast<CMenuDescriptor&>(*start.menus->GetBurgerMenu()).GetItems();
    // Skips entries of another kind, submenu entries and entries without a command, since a click
    // on one of these wouldn't send a command of its own.
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const auto& item) {
        return item->GetKind() == 0 && !item->GetSubmenu() && item->GetCommand() != 0;
    });
    ASSERT_NE(entry, entries.end());
    const int command = (*entry)->GetCommand();
    diraredezu4::CMenu& built =
        *dynamic_cast<CBurgerMenuDescription&>(*burger->GetContent()).GetMenu();
    vanto::P<diraredezu4::IMenuItem> item;
    for (const auto& candidate : dynamic_cast<diraredezu4::CMenuBase&>(built).getItems()) {
        // The built item is matched by the id made from command and style, as the menu doesn't use
        // the bare command as its id.
        if (candidate->getId() == taskmenu::menuIdOf(command, taskmenu::kStyleBurger)) {
            item = candidate;
        }
    }
    ASSERT_TRUE(item);
    // The dialogs the entry's command opens end at once, unseen.
    const startpagetest::CDialogRecorder dialogs;
    start.received.clear();
    startpagetest::clickMenuItem(built.getNativeWindow(), *item);
    // At least two, since running the entry's command may send further commands to the window;
    // only the order of the first two matters.
    ASSERT_TRUE(waitFor([&start] { return start.received.size() >= 2; }));
    EXPECT_EQ(start.received[0], CBurgerMenu::kCloseMenusCommand);
    EXPECT_EQ(start.received[1], command);
    // The window has released the menu by now, so burger and built must not be used any more.
    EXPECT_EQ(getMainWindowBurger(*start.window), nullptr);
    EXPECT_TRUE(start.window->IsEnabled());

    // The button opens a fresh menu again.
    clickMenuButton(*bar);
    ASSERT_NE(getMainWindowBurger(*start.window), nullptr);
    EXPECT_TRUE(getMainWindowBurger(*start.window)->IsOpen());
    // Leaves the window without an open menu before it's taken down.
    getMainWindowBurger(*start.window)->Close(false);
    (void)first;
}

}  // namespace
