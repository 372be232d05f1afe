// Every entry of the start menu, of its submenus and of the burger menu clicked once on the
// start page of a main window: what each one did is written into one table. A task command
// must start its flow, open its dialog or say that the task is not available; the other
// commands go on to the main window's own command handling.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "kelvad/app/TaskCommands.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startmenu/MenuItem.h"
#include "kelvad/startmenu/SubMenuMoving.h"
#include "kelvad/startpage/BurgerMenuDescription.h"
#include "kelvad/startpage/tests/StartPageTestSupport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using startpagetest::CStartWindow;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

struct StartMenuEntries : ::testing::Test {
    StartMenuEntries() {
        // The commands go on through the main window's own command path.
        start.window->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            if (event.GetId() == CBurgerMenu::kCloseMenusCommand) {
                burger = nullptr;
            } else {
                lastCommand = event.GetId();
            }
            event.Skip();
        });
        ShowStart();
    }
    ~StartMenuEntries() override { burger = nullptr; }

    // The start page as the application shows it at the start of every flow.
    void ShowStart() {
        start.app->StartRequestedProject();
        startPage = &start.ShowStartPage();
    }

    // What the click did, as one word and a detail.
    std::string Outcome(std::size_t messagesBefore, std::size_t dialogsBefore) {
        for (int round = 0; round < 20; ++round) {
            wxMilliSleep(10);
            yieldToEvents();
        }
        if (start.app->shown.size() > messagesBefore) {
            const std::string& text = start.app->shown.back();
            return text == "This task is not available yet." ? "not available" : "message: " + text;
        }
        if (dialogs.opened.size() > dialogsBefore) {
            return "dialog: " + dialogs.opened.back();
        }
        if (start.window->GetCurrentPage() != startPage) {
            return "flow";
        }
        if (lastCommand != 0 && !FindTaskCommand(lastCommand) &&
            lastCommand != kCmdCreateImageFromProject) {
            return "main window command " + std::to_string(lastCommand);
        }
        return "nothing";
    }

    // Clicks the item in its menu window and records the outcome under the entry's text.
    void ClickAndRecord(const std::string& name, wxWindow* native, diraredezu4::IMenuItem& item) {
        const std::size_t messages = start.app->shown.size();
        const std::size_t opened = dialogs.opened.size();
        lastCommand = 0;
        dialogs.Watch();
        startpagetest::clickMenuItem(native, item);
        table[name] = Outcome(messages, opened);
        dialogs.Stop();
        ShowStart();
    }

    CStartWindow start;
    startpagetest::CDialogRecorder dialogs;
    CSelectProjectTypeDlg* startPage = nullptr;
    vanto::P<CBurgerMenu> burger;
    int lastCommand = 0;
    std::map<std::string, std::string> table;
};

std::string titleOf(diraredezu4::IMenuItem& item) {
    const auto* const base = dynamic_cast<diraredezu4::CMenuItem*>(&item);
    return base ? base->getTitle().toStdString() : std::to_string(item.getId());
}

TEST_F(StartMenuEntries, EveryEntryStartsItsTaskOrSaysItIsNotAvailable) {
    ASSERT_NE(startPage, nullptr);
    diraredezu4::CMenu* const menu = startPage->GetTaskMenu().GetBuiltMenu().get();
    ASSERT_NE(menu, nullptr);
    // The entries by position: each click may rebuild nothing, but the page comes back.
    const std::size_t count = dynamic_cast<diraredezu4::CMenuBase&>(*menu).getItems().size();
    for (std::size_t i = 0; i < count; ++i) {
        diraredezu4::CMenu& current = *startPage->GetTaskMenu().GetBuiltMenu();
        const vanto::P<diraredezu4::IMenuItem> item =
            dynamic_cast<diraredezu4::CMenuBase&>(current).getItems()[i];
        if (auto* const sub = dynamic_cast<diraredezu4::CSubMenuItem*>(item.get())) {
            const std::string group = titleOf(*item);
            sub->openSubMenu();
            auto* const window =
                dynamic_cast<diraredezu4::CSubMenuMoving*>(sub->getSubMenu().get());
            ASSERT_NE(window, nullptr) << group;
            const std::size_t entries = window->getItems().size();
            for (std::size_t j = 0; j < entries; ++j) {
                diraredezu4::CMenu& again = *startPage->GetTaskMenu().GetBuiltMenu();
                auto* const reopened = dynamic_cast<diraredezu4::CSubMenuItem*>(
                    dynamic_cast<diraredezu4::CMenuBase&>(again).getItems()[i].get());
                reopened->openSubMenu();
                auto* const inner =
                    dynamic_cast<diraredezu4::CSubMenuMoving*>(reopened->getSubMenu().get());
                waitFor([inner] { return inner->isVisible(); });
                const vanto::P<diraredezu4::IMenuItem> entry = inner->getItems()[j];
                if (entry->getId() <= 0) {
                    continue;
                }
                ClickAndRecord(group + " > " + titleOf(*entry), inner->getNativeWindow(), *entry);
            }
            continue;
        }
        if (item->getId() <= 0) {
            continue;
        }
        ClickAndRecord(titleOf(*item), current.getNativeWindow(), *item);
    }

    // The burger menu's entries, each in a menu opened afresh.
    const auto& burgerEntries =
        dynamic_cast<CMenuDescriptor&>(*start.menus->GetBurgerMenu()).GetItems();
    for (const vanto::P<CMenuItem>& entry : burgerEntries) {
        if (entry->GetKind() != 0 || entry->GetSubmenu() || entry->GetCommand() == 0) {
            continue;
        }
        burger = makeBurgerMenu(
            start.window, std::make_unique<CBurgerMenuDescription>(start.menus->GetBurgerMenu()));
        burger->Open();
        auto* const description = dynamic_cast<CBurgerMenuDescription*>(burger->GetContent());
        const int id = taskmenu::menuIdOf(entry->GetCommand(), taskmenu::kStyleBurger);
        for (const auto& item :
             dynamic_cast<diraredezu4::CMenuBase&>(*description->GetMenu()).getItems()) {
            if (item->getId() == id) {
                ClickAndRecord("burger: " + entry->GetText().toStdString(),
                               description->GetMenu()->getNativeWindow(), *item);
                break;
            }
        }
    }

    std::string report;
    for (const auto& [entry, outcome] : table) {
        report += entry + " -> " + outcome + "\n";
        EXPECT_NE(outcome, "nothing") << entry;
    }
    std::cout << report;
    EXPECT_GT(table.size(), 20u) << report;
}

}  // namespace
