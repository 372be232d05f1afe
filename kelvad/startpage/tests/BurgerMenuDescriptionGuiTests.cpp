/*
 * Clicks through the real burger menu of a small main window and checks which commands arrive, and
 * in what order. The fixture fills the menus from a fake host and shows the window; the test then
 * opens the burger menu, finds the built item for each plain task entry and clicks it. The window
 * records each command it receives and drops its burger menu on the close command, so a later
 * opening has to build a new one.
 */
#include "kelvad/startpage/BurgerMenuDescription.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startpage/tests/StartPageTestSupport.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "kelvad/taskmenu/tests/FakeTaskMenuHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// A main window that keeps its burger menu as the program's does: made on demand, released by
// the close command every click sends first.
class CBurgerMainWindow : public wxFrame {
public:
    explicit CBurgerMainWindow(CMainMenus& menus)
        : wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", {40, 40}, {1000, 640}), m_menus(menus) {
        SetBackgroundColour(wxColour(247, 249, 251));
        // The id is recorded before the menu is dropped, so the received list shows the close
        // command as well as the entry's own.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            received.push_back(event.GetId());
            if (event.GetId() == CBurgerMenu::kCloseMenusCommand) {
                burger = nullptr;
            }
        });
    }
    // Reuses the menu while the window still holds one. The returned reference is good only until
    // the close command arrives, since the handler then drops the window's pointer.
    CBurgerMenu& OpenBurgerMenu() {
        if (!burger) {
            burger = makeBurgerMenu(
                this, std::make_unique<CBurgerMenuDescription>(m_menus.GetBurgerMenu()));
        }
        burger->Open();
        return *burger;
    }

    std::vector<int> received;
    vanto::P<CBurgerMenu> burger;

private:
    CMainMenus& m_menus;
};

struct BurgerMenuDescriptionTest : ::testing::Test {
    BurgerMenuDescriptionTest() {
        // The host is set up before the menus are filled, because the builders decide from its
        // features and settings which entries to add.
        host.features = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 24, 31, 52, 80};
        // The default skin's burger-menu margins: around the menu and around each entry.
        host.margins = {{1, {6, 6, 6, 6}}, {4, {14, 6, 14, 6}}};
        host.availableFileCommands = {taskmenu::kCmdFileOpen, taskmenu::kCmdFileSave,
                                      taskmenu::kCmdFileSaveAs};
        menus.FillMainMenus();
        window = new CBurgerMainWindow(menus);
        host.mainWindow = window;
        window->Show();
        waitFor([this] { return window->IsShownOnScreen(); });
        yieldToEvents();
    }
    ~BurgerMenuDescriptionTest() override {
        // The burger menu goes first, while its main window still exists. Destroying a frame is
        // deferred in wxWidgets, so events must run once more before the members go away.
        window->burger = nullptr;
        window->Destroy();
        yieldToEvents();
    }

    controlstest::CShippedSkin skin;
    CFakeTaskMenuHost host;
    // Built from the host, so it's declared after it and destroyed before it.
    CMainMenus menus{host};
    CBurgerMainWindow* window = nullptr;
};

TEST_F(BurgerMenuDescriptionTest, EveryEntryClosesTheMenuThenPostsItsCommand) {
    CBurgerMenu& first = window->OpenBurgerMenu();
    ASSERT_NE(first.GetView(), nullptr);
    EXPECT_EQ(first.GetView()->GetPosition(), wxPoint(0, 48));
    // The panel takes a quarter of the client width and starts below the 48-pixel title strip.
    EXPECT_EQ(first.GetView()->GetSize().GetWidth(), window->GetClientSize().GetWidth() / 4);
    const auto& entries = dynamic_cast<CMenuDescriptor&>(*menus.GetBurgerMenu()).GetItems();
    ASSERT_FALSE(entries.empty());
    window->burger->Close(false);

    // Each task entry clicked once in a freshly opened menu: the close command, then the
    // entry's own command; submenu entries open their submenu and post nothing.
    int tasks = 0;
    for (const vanto::P<CMenuItem>& entry : entries) {
        // Only plain tasks are clicked: entries of another kind, submenu entries and entries
        // without a command would never bring the two commands awaited below.
        if (entry->GetKind() != 0 || entry->GetSubmenu() || entry->GetCommand() == 0) {
            continue;
        }
        CBurgerMenu& burger = window->OpenBurgerMenu();
        auto* const description = dynamic_cast<CBurgerMenuDescription*>(burger.GetContent());
        diraredezu4::CMenu& built = *description->GetMenu();
        // Built items carry an id derived from the command and the menu style, so the entry's bare
        // command wouldn't find them.
        const int id = taskmenu::menuIdOf(entry->GetCommand(), taskmenu::kStyleBurger);
        vanto::P<diraredezu4::IMenuItem> item;
        for (const auto& candidate : dynamic_cast<diraredezu4::CMenuBase&>(built).getItems()) {
            if (candidate->getId() == id) {
                item = candidate;
            }
        }
        ASSERT_TRUE(item) << entry->GetText().toStdString();
        // Drops what earlier rounds left, so that the wait for two commands counts this click
        // alone.
        window->received.clear();
        startpagetest::clickMenuItem(built.getNativeWindow(), *item);
        ASSERT_TRUE(waitFor([this] { return window->received.size() == 2; }))
            << entry->GetText().toStdString();
        // The close command's id is written out as a number, so changing the constant makes this
        // comparison fail. From here on burger and built must not be used, as the window has let
        // go of the menu.
        EXPECT_EQ(window->received, (std::vector<int>{1275, entry->GetCommand()}))
            << entry->GetText().toStdString();
        EXPECT_FALSE(window->burger);
        EXPECT_TRUE(window->IsEnabled());
        ++tasks;
    }
    // Guards against a menu in which the filter skips nearly everything and the loop proves
    // nothing.
    EXPECT_GT(tasks, 3);
}

}  // namespace
