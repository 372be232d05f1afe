/*
 * Runs the start page and the disc image page inside a real main window and checks what they show
 * and which commands leave them. Each test builds its own start window, which installs the skin,
 * the menus and the pages and takes them down again at its end. Painting, posted commands and menu
 * slides finish only while events are handled, so the tests wait or yield before they look at a
 * result.
 */
#include <gtest/gtest.h>

#include <wx/modalhook.h>

#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/PaintedTextCtrl.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startmenu/MenuItem.h"
#include "kelvad/startmenu/SubMenuMoving.h"
#include "kelvad/startpage/BurgerMenuDescription.h"
#include "kelvad/startpage/tests/StartPageTestSupport.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using startpagetest::CStartWindow;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

TEST(StartPage, HandsOutNoMasterBackgroundBeforeItsFirstPaint) {
    CStartWindow start;
    // The page is made but not added to the window or shown, so no paint can have given it a
    // background yet.
    CSelectProjectTypeDlg& page = start.Make<CSelectProjectTypeDlg>("CSelectProjectTypeDlg");
    EXPECT_FALSE(page.getMasterBackground(2));
    EXPECT_TRUE(page.WantsFullArea());
    EXPECT_FALSE(page.HasTitlebar());
}

TEST(StartPage, ShowsTheStartMenuAndTheOptionButtonsOverItsBackground) {
    CStartWindow start;
    CSelectProjectTypeDlg& page = start.ShowStartPage();
    // The background appears only with a paint, so this has to be waited for before anything reads
    // it.
    ASSERT_TRUE(waitFor([&page] { return bool(page.getMasterBackground(2)); }));
    // The page's background serves every kind the main window forwards.
    EXPECT_EQ(page.getMasterBackground(2)->getWindow(), &page);
    // The window is asked for another kind than the page, yet both must hand out the same image.
    ASSERT_TRUE(start.window->getMasterBackground(3));
    EXPECT_EQ(start.window->getMasterBackground(3)->getImage(),
              page.getMasterBackground(2)->getImage());

    // With every task of this build the menu stays longer than 9 entries, so every group is
    // folded into a submenu; the menu is hosted in its placeholder.
    const auto& entries = page.GetTaskMenu().GetItems();
    // Folding stops once the menu has 9 entries or fewer, so a longer menu proves that it ran to
    // its end.
    ASSERT_GT(entries.size(), 9u);
    int submenus = 0;
    for (const auto& entry : entries) {
        submenus += entry->GetSubmenu() ? 1 : 0;
    }
    // The groups in their fully folded state are data, music, movie, image, backup, expert and
    // service.
    EXPECT_EQ(submenus, 7);
    // The application keeps the start page's menu.
    EXPECT_EQ(start.app->GetStartMenu().get(), static_cast<vanto::IBase*>(&page.GetTaskMenu()));
    ASSERT_NE(page.GetMenuHostWindow(), nullptr);
    EXPECT_TRUE(page.GetMenuHostWindow()->IsShown());

    // Option buttons from the skin's "optionButtonMenu": 40 x 40 in a panel at the top-right
    // corner; without a help file Help Contents is switched off.
    EXPECT_EQ(page.GetVisibleOptionButtons(), 4);
    const wxSize client = page.GetClientSize();
    const wxRect panel = page.GetOptionPanel()->GetRect();
    // GetRight() is the last column inside the rectangle, hence the + 1 to reach the client's
    // width.
    EXPECT_EQ(panel.GetRight() + 1, client.GetWidth());
    EXPECT_EQ(panel.GetTop(), 0);
    // Four visible buttons of 40 plus a padding of 8 on either side make 176.
    EXPECT_EQ(panel.GetWidth(), 4 * 40 + 16);
    const wxRect about = page.GetOptionButton(EOptionButton::About)->GetRect();
    EXPECT_EQ(about, wxRect(client.GetWidth() - 8 - 40, 4, 40, 40));
    EXPECT_FALSE(page.GetOptionButton(EOptionButton::HelpContents)->IsShown());
    // Languages takes the place directly beside About because the hidden Help Contents keeps no
    // room.
    EXPECT_EQ(page.GetOptionButton(EOptionButton::Languages)->GetPosition().x, about.x - 40);
    EXPECT_TRUE(page.GetOptionButton(EOptionButton::About)->IsPainted());

    // The start page shows only Exit.
    EXPECT_EQ(start.window->GetVisibleButtons(), wizard::kExit);
    saveScreenshot(captureWindow(*start.window), "start-page-window");
}

// The dialogs the main window opens for the option buttons' commands end at once, unseen.
class CCancelledDialogs : public wxModalDialogHook {
public:
    CCancelledDialogs() { Register(); }
    // Any answer other than wxID_NONE makes ShowModal() return it at once, so no test hangs in a
    // modal loop.
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

TEST(StartPage, OptionButtonsPostTheirCommandsToTheMainWindow) {
    CCancelledDialogs cancelled;
    CStartWindow start;
    CSelectProjectTypeDlg& page = start.ShowStartPage();
    // The dialogs the commands open are answered at once.
    startpagetest::CDialogRecorder dialogs;
    // Watching starts after the main window is shown: windows open at this moment count as known,
    // while one that appears later is closed by the recorder's timer.
    dialogs.Watch();
    std::vector<int> expected;
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        CPaintedButtonCtrl* const button = page.GetOptionButton(info.button);
        // A hidden button is not clicked and adds nothing to the expected list, which here leaves
        // out Help Contents and its 1012.
        if (!button->IsShown()) {
            continue;
        }
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        expected.push_back(info.command);
    }
    // The commands are posted and arrive later, so the count is awaited first; the comparison then
    // checks their order too.
    ASSERT_TRUE(waitFor([&] { return start.received.size() == expected.size(); }));
    EXPECT_EQ(start.received, expected);
    dialogs.Stop();
}

TEST(StartPage, OpensASubmenuAndTheBurgerMenuOverItself) {
    CStartWindow start;
    CSelectProjectTypeDlg& page = start.ShowStartPage();
    ASSERT_TRUE(waitFor([&page] { return bool(page.getMasterBackground(2)); }));
    diraredezu4::CMenu& menu = *page.GetTaskMenu().GetBuiltMenu();
    // The first entry is the data group, which is a submenu item only because the long menu was
    // folded.
    auto* const group = dynamic_cast<diraredezu4::CSubMenuItem*>(
        dynamic_cast<diraredezu4::CMenuBase&>(menu).getItems().front().get());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->openSubMenu());
    auto* const submenu = dynamic_cast<diraredezu4::CSubMenuMoving*>(group->getSubMenu().get());
    ASSERT_TRUE(waitFor([submenu] { return submenu->isVisible(); }));
    // The slide takes 700 ms.
    for (int round = 0; round < 40; ++round) {
        // 40 rounds of 25 ms make at least 1000 ms, longer than the slide; yielding in each round
        // lets its timer events run.
        wxMilliSleep(25);
        yieldToEvents();
    }
    saveScreenshot(captureWindow(*start.window), "start-menu-submenu");
    group->getSubMenu()->hide();
    // The submenu must be gone before the burger menu opens, or it could still stand in the second
    // picture.
    ASSERT_TRUE(waitFor([submenu] { return !submenu->isVisible(); }));
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(20);
        yieldToEvents();
    }

    vanto::P<CBurgerMenu> burger = makeBurgerMenu(
        start.window, std::make_unique<CBurgerMenuDescription>(start.menus->GetBurgerMenu()));
    burger->Open();
    EXPECT_TRUE(burger->IsOpen());
    saveScreenshot(captureWindow(*burger->GetFrame()), "burger-menu-start-page");
    burger->Close(false);
    EXPECT_FALSE(burger->IsOpen());
}

TEST(ImageProjectPage, OffersTheDiscImageTasksAndMarksTheProjectForAnImage) {
    CStartWindow start;
    CSelectProjectTypeDlg& first = start.ShowStartPage();
    // The start window keeps the page alive until its own end, after the main window has been
    // destroyed, so the reference stays valid throughout the test.
    CSelectImageProjectDlg& page = start.Make<CSelectImageProjectDlg>("CSelectImageProjectDlg");
    const int index = start.window->AddPage(&page);
    ASSERT_TRUE(start.window->ShowPage(index, true));
    yieldToEvents();
    EXPECT_EQ(page.GetPageTitle(), "What kind of disc image would you like to create?");
    EXPECT_GT(page.GetTaskMenu().GetItemCount(), 2);
    EXPECT_EQ(start.window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    // Both calls return false, so the return value does not tell the commands apart. Only the
    // project state does: 1012, the command of Help Contents, leaves the mark unset, and the disc
    // image task 32781 sets it.
    EXPECT_FALSE(page.OnMainCommand(1012));
    EXPECT_FALSE(start.app->GetProjectState().writeToImagePending);
    EXPECT_FALSE(page.OnMainCommand(32781));
    EXPECT_TRUE(start.app->GetProjectState().writeToImagePending);
    (void)first;
    saveScreenshot(captureWindow(*start.window), "image-project-page");
}

}  // namespace
