// Every entry of the main menu, its submenus and the burger menu, clicked once in its animated
// menu, reaches the program's command handling: a flow starts, a message or dialog shows, or
// the main window handles the command itself.
#include <iostream>
#include <set>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/tests/PictureLoaders.h"
#include "kelvad/taskmenu/KelvadTaskMenuHost.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/tests/MenuTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// The application of the test: project dialogs answered with nothing chosen.
class CCommandTestApp : public CProjectTestApp {
public:
    using CProjectTestApp::CProjectTestApp;

protected:
    // An empty name means that nothing was chosen, so no project is opened. The count still shows
    // that the click got as far as the dialog.
    std::u16string RunOpenProjectDialog(const kelvat::SFileRequest&) override {
        ++dialogs;
        return {};
    }
    std::u16string RunSaveProjectDialog(const kelvat::SFileRequest&) override {
        ++dialogs;
        return {};
    }

public:
    int dialogs = 0;
};

// The commands the main window carries out itself rather than handing to the application.
bool isMainWindowCommand(int command) {
    // A command listed here counts as handled without a call that carries it out, so a wrong entry
    // would hide a command that nobody handles. Both ranges include their ends: 50100 belongs to
    // the window, 50101 does not.
    static const std::set<int> kOwn = {1012, 1015, 1024, 1035, 1040, 32828, 40000};
    return kOwn.count(command) || (command >= 50000 && command <= 50100) ||
           (command >= 60000 && command <= 60010);
}

// A main window whose command path is the program's order: the application's preview, the
// main window's own commands, then the application's task, tools and file commands.
class CMainWindow : public wxFrame {
public:
    explicit CMainWindow(CCommandTestApp& app)
        : wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", {40, 40}, {900, 640}), m_app(app) {
        Bind(wxEVT_MENU, &CMainWindow::OnCommand, this);
        page = new wxPanel(this);
        Show();
    }

    void OnCommand(wxCommandEvent& event) {
        const int command = event.GetId();
        // Noted before anything else happens, because the test waits for this list to grow by two
        // per click.
        received.push_back(command);
        // The close command comes ahead of each entry's command and is only recorded; it must not
        // reach the application or count as unhandled.
        if (command == taskmenu::kCmdCloseMenus) {
            return;
        }
        m_app.PreviewMainCommand(command, 0);
        // The order of the cases decides who gets a command. OnTaskCommand and OnToolsCommand do
        // their work inside the condition, the second only if the first declines, so their branch
        // is empty.
        if (isMainWindowCommand(command)) {
            own.push_back(command);
        } else if (m_app.OnTaskCommand(command) || m_app.OnToolsCommand(command)) {
        } else if (command == taskmenu::kCmdFileOpen) {
            m_app.OnFileOpen();
        } else if (command == taskmenu::kCmdFileSave) {
            m_app.OnFileSave();
        } else if (command == taskmenu::kCmdFileSaveAs) {
            m_app.OnFileSaveAs();
        } else if (command == 32836) {
            m_app.ShowNoAudioDeviceMessage();
        } else {
            // Nobody claimed the command; the test requires this list to be empty at the end.
            unhandled.push_back(command);
        }
    }

    std::vector<int> received;
    std::vector<int> own;
    std::vector<int> unhandled;
    wxPanel* page;

private:
    // Only a reference, so the application has to outlive the window. The test destroys the window
    // first.
    CCommandTestApp& m_app;
};

// The menu is the one that directly holds the item, a submenu where there is one, since both
// laying out and clicking need that menu. The plain pointer is good only while the built menus
// live.
struct SEntry {
    diraredezu4::CMenuBase* menu;
    vanto::P<diraredezu4::IMenuItem> item;
};

// The task items of a built menu and of its submenus.
void collect(diraredezu4::CMenuBase& menu, std::vector<SEntry>& out) {
    // Submenu entries are replaced by their contents, and id 0, as headings have, is left out. A
    // heading, a task and a submenu of two tasks give three entries.
    for (const auto& item : menu.getItems()) {
        if (auto* const sub = dynamic_cast<diraredezu4::CSubMenuItem*>(item.get())) {
            collect(dynamic_cast<diraredezu4::CMenuBase&>(*sub->getSubMenuItems()), out);
        } else if (item->getId() != 0) {
            out.push_back({&menu, item});
        }
    }
}

TEST(CommandReachTest, EveryEntryOfTheMainAndBurgerMenusReachesTheCommandHandling) {
    const std::string root = std::string(::testing::TempDir()) + "kelvad-taskmenu-";
    // Points the user's configuration, data, state and cache folders at names such as
    // "kelvad-taskmenu-DATA" under the temporary folder. This must precede StartWith, so that the
    // run does not touch the real ones.
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
    }
    // Constructing a wx application makes it the current instance, so the one that was there is
    // remembered and put back after the construction.
    wxAppConsole* const current = wxApp::GetInstance();
    const std::unique_ptr<CCommandTestApp, SProjectAppDeleter> app(
        new CCommandTestApp(CFeatureSet::ThisBuild()));
    wxApp::SetInstance(current);
    app->StartWith({});
    startmenutest::registerPictureLoaders();
    recording::registerAll(*app);
    recording::CHost pages;
    app->SetMainPageHost(&pages);
    app->OnIdle(0);
    CKelvadTaskMenuHost host(*app);
    // Installed explicitly, because the application's own host is used only while the program is
    // the running wx application, and here it is not.
    setTaskMenuHost(&host);
    auto* const window = new CMainWindow(*app);
    app->SetTopWindow(window);
    yieldToEvents();

    CMainMenus menus(host);
    menus.FillMainMenus();
    const vanto::P<IMenuDescriptor> start = makeMenuDescriptor(taskmenu::kStyleMain);
    menutest::fillFoldedStartMenu(menus, *start);
    std::vector<SEntry> entries;
    for (const vanto::P<IMenuDescriptor>& menu : {start, menus.GetBurgerMenu()}) {
        menu->CreatePrettyMenu(window->page, 0, window->page, {4, 4, 4, 4});
        collect(*menu->GetBuiltMenu(), entries);
    }
    // Guards against a loop over too few entries, which would pass without proving much.
    ASSERT_GT(entries.size(), 30u);

    for (const SEntry& entry : entries) {
        // Strips the style offset, so burger entries are compared by the plain command that the
        // window receives.
        const int command = taskmenu::commandOfMenuId(entry.item->getId());
        SCOPED_TRACE(command);
        // Counts taken before the click; whatever differs afterwards is its effect.
        const std::size_t messages = app->shown.size();
        const std::size_t own = window->own.size();
        const std::size_t received = window->received.size();
        const int clears = pages.clears;
        const std::size_t pageCount = pages.pages.size();
        const int dialogs = app->dialogs;
        // Save and Save As are hidden while there is nothing to save; shown, they ask the
        // application too.
        const bool offered = app->CanExecuteFileCommand(command);
        // A hidden entry has to be shown and laid out again before it has a place to click.
        // Whether the application offers the command was asked earlier, as the click itself may
        // change the answer.
        if (!entry.item->isVisible()) {
            entry.item->setVisible(true);
            entry.menu->layoutItems();
        }
        menutest::click(*entry.menu, *entry.item);
        // Exactly two commands per click are expected: the close command, then the entry's own.
        ASSERT_TRUE(waitFor([&] { return window->received.size() == received + 2; }));
        EXPECT_EQ(window->received[received], taskmenu::kCmdCloseMenus);
        EXPECT_EQ(window->received[received + 1], command);
        // Flows start through the application's messages.
        waitFor([&] {
            // Running out of time here is no failure: a command that the window handles or the
            // application refuses changes none of these. The cases below judge the result.
            return app->shown.size() != messages || pages.clears != clears ||
                   pages.pages.size() != pageCount;
        });
        std::string outcome;
        // The first effect found names the outcome, so the order matters only for the printed text
        // when a click had several. An empty outcome means that the click led nowhere and fails
        // the test.
        if (window->own.size() != own) {
            outcome = "handled by the main window";
        } else if (app->shown.size() != messages) {
            outcome = "message: " + app->shown.back();
        } else if (app->dialogs != dialogs) {
            outcome = "file dialog";
        } else if (pages.clears != clears || pages.pages.size() != pageCount) {
            outcome = "flow of " + std::to_string(pages.pages.size()) + " pages";
        } else if (!offered) {
            outcome = "refused by the application: not offered now";
        }
        std::cout << command << " -> " << (outcome.empty() ? "nothing" : outcome) << "\n";
        EXPECT_FALSE(outcome.empty());
    }
    EXPECT_TRUE(window->unhandled.empty());

    // The application and the menus hold plain pointers to the local host, pages and window, so
    // these are withdrawn first. Events then run to finish the window's deletion while the
    // application still exists.
    setTaskMenuHost(nullptr);
    app->SetMainPageHost(nullptr);
    app->SetTopWindow(nullptr);
    window->Destroy();
    yieldToEvents();
}

}  // namespace
