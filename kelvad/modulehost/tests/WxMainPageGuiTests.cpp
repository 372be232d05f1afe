// The host page of a module panel in the main window over the program's application: what it
// asks of the current module manager when it becomes current and when it is left, the wizard
// buttons it sets from the manager's answers and its button mask, the help topic it opens, the
// panel below the tool bar, the shortcuts it installs, and a page without a current manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/toolbar.h>

#include "kelvad/app/ModuleKinds.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/modulehost/tests/StandInPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "wxutil/HostedPanel.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kBrowseImageType = 30;

// A module panel that notes when it is shown and hidden, the tool bar it got and the commands
// that reach it, and brings the shortcuts the test sets.
class CNotingPanel : public wxPanel, public wxutil::IHostedPanel {
public:
    explicit CNotingPanel(wxWindow* parent) : wxPanel(parent) {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            commands.push_back(event.GetId());
            if (event.GetId() != kUnhandled) {
                return;
            }
            event.Skip();
        });
    }
    void pageShown() override { events.push_back("shown"); }
    void pageHidden() override { events.push_back("hidden"); }
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>& entries) override {
        for (int i = 0; i < shortcuts; ++i) {
            entries.emplace_back(wxACCEL_CTRL, 'A' + i % 26, 5000 + i);
        }
    }
    void attachToolBar(wxToolBarBase* toolBar) override {
        toolBar->AddTool(6001, "Preview", wxBitmap(16, 16));
        attached = toolBar;
    }

    static constexpr int kUnhandled = 5999;
    std::vector<std::string> events;
    std::vector<int> commands;
    int shortcuts = 0;
    wxToolBarBase* attached = nullptr;
};

// A module manager with one host page that answers from its fields and notes what it is told.
class CNotingManager : public kelvat::IBrowseImageManager {
public:
    explicit CNotingManager(CKelvadApp& app, bool toolBar = false) {
        page = std::make_unique<CWxMainPage>(
            app,
            [this](wxWindow* parent) {
                panel = new CNotingPanel(parent);
                return panel;
            },
            toolBar ? CWxMainPage::ToolBarFactory([](wxWindow* parent) -> wxToolBarBase* {
                return new wxToolBar(parent, wxID_ANY);
            })
                    : CWxMainPage::ToolBarFactory());
    }

    void LoadProject(const STaskRequest&) override {}
    void CloseProject() override {}
    int GetPageCount() override { return 1; }
    IMainPage* GetPage(int index) override { return index == 0 ? page.get() : nullptr; }
    bool IsModified() override { return modified; }
    void SetModified(bool value, bool) override { modified = value; }
    bool SetCurrentPage(IMainPage* current, bool) override {
        changes.push_back(current);
        return current == nullptr ? leave : accept;
    }
    wxString GetPageTitle() override { return "Browse a disc image"; }
    wxString GetPageSubtitle() override { return "Choose the files to extract"; }
    wxString GetHelpTopic() override { return topic; }
    bool IsButtonEnabled(int button) override {
        return button == wizard::kBack ? back : button == wizard::kNext ? next : exit;
    }
    bool CanGoNext() override { return next; }
    bool CanClose() override { return closable; }
    void OnExit() override { ++exits; }
    int GetNextPageIndex(bool) override { return nextPage; }

    std::unique_ptr<CWxMainPage> page;
    CNotingPanel* panel = nullptr;
    bool accept = true;
    bool leave = true;
    bool back = true;
    bool next = false;
    bool exit = false;
    bool closable = true;
    bool modified = false;
    int exits = 0;
    int nextPage = -1;
    wxString topic = "#160000";
    std::vector<IMainPage*> changes;
};

class WxMainPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    WxMainPageGui() { InstallPageCallbacks(app->GetPageFactories()); }

    // Starts the image browser's project with the manager's page as its flow.
    void Start(const std::shared_ptr<CNotingManager>& manager) {
        app->RegisterWxProjectManager(kBrowseImageType, manager);
        modulehosttest::registerStandInPages(*app, kBrowseImageType);
        ASSERT_TRUE(app->StartProject(kBrowseImageType, 1, {}, 0, STaskRequest{}));
        yieldToEvents();
    }
    bool Shown(int button) const { return window->GetWizardButton(button)->IsShown(); }
    bool Enabled(int button) const { return window->GetWizardButton(button)->IsEnabled(); }
};

TEST_F(WxMainPageGui, TheManagerDecidesTitleButtonsAndNextAndThePanelFillsThePage) {
    const auto manager = std::make_shared<CNotingManager>(*app);
    Start(manager);
    CWxMainPage* const page = manager->page.get();
    ASSERT_EQ(window->GetCurrentMainPage(), page);
    ASSERT_NE(manager->panel, nullptr);
    EXPECT_EQ(page->GetHostedPanel(), manager->panel);
    EXPECT_EQ(page->GetParentWindow(), manager->panel->GetParent());
    EXPECT_EQ(manager->changes, std::vector<IMainPage*>{page});
    EXPECT_EQ(manager->panel->events, std::vector<std::string>{"shown"});
    EXPECT_EQ(page->GetPageTitle(), "Browse a disc image");
    EXPECT_EQ(page->GetPageSubtitle(), "Choose the files to extract");
    EXPECT_TRUE(Enabled(wizard::kBack));
    EXPECT_FALSE(Enabled(wizard::kNext));
    EXPECT_TRUE(Shown(wizard::kNext));
    EXPECT_FALSE(Shown(wizard::kExit));
    // The page answers Help itself; the window shows the manager's topic.
    EXPECT_EQ(window->GetHelpTopic(), "#160000");
    EXPECT_EQ(manager->panel->GetSize(), page->GetClientSize());
    EXPECT_FALSE(page->CanGoNext());
    manager->next = true;
    EXPECT_TRUE(page->CanGoNext());
    // Where Next leads is the manager's to say; -1 leaves it to the main window.
    manager->nextPage = 0;
    EXPECT_EQ(page->GetDefaultNextPage(true), 0);

    // Leaving tells the panel, then the manager with no page.
    ASSERT_TRUE(window->ShowPage(0, false));
    yieldToEvents();
    EXPECT_EQ(manager->panel->events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(manager->changes, (std::vector<IMainPage*>{page, nullptr}));
}

// The wizard buttons of the page from its mask and the manager's answers (1 Exit, 2 Back, 4 Next).
TEST_F(WxMainPageGui, TheButtonsFollowTheMaskAndTheManager) {
    const auto manager = std::make_shared<CNotingManager>(*app);
    Start(manager);
    CWxMainPage* const page = manager->page.get();
    struct SCase {
        unsigned mask;
        bool back, next, exit;
        bool backShown, nextShown, exitShown;
        bool backEnabled, nextEnabled, exitEnabled;
    };
    const SCase cases[] = {
        // All offered, Exit not enabled: Back and Next as the manager says, Exit hidden.
        {7, true, true, false, true, true, false, true, true, false},
        {7, false, true, false, true, true, false, false, true, false},
        // A final page: Exit in place of Next.
        {7, true, true, true, true, false, true, true, false, true},
        // Back only (the image browser's page): Next shown but never enabled.
        {2, true, true, true, true, true, false, true, false, false},
        // Exit enabled but not offered: an ordinary page.
        {6, true, true, true, true, true, false, true, true, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << row.mask << " exit " << row.exit);
        page->SetButtonMask(row.mask);
        manager->back = row.back;
        manager->next = row.next;
        manager->exit = row.exit;
        ASSERT_TRUE(page->OnActivatePage(true));
        yieldToEvents();
        EXPECT_EQ(Shown(wizard::kBack), row.backShown);
        EXPECT_EQ(Shown(wizard::kNext), row.nextShown);
        EXPECT_EQ(Shown(wizard::kExit), row.exitShown);
        EXPECT_EQ(Enabled(wizard::kBack), row.backEnabled);
        EXPECT_EQ(Enabled(wizard::kNext), row.nextEnabled);
        EXPECT_EQ(Enabled(wizard::kExit), row.exitEnabled);
    }
}

TEST_F(WxMainPageGui, HelpTopicsAreContextNumbersOrPageNames) {
    struct SCase {
        const char* topic;
        const char* opened;
    };
    const SCase cases[] = {
        {"#160000", "#160000"},
        {"a-b", "a_b.htm"},
        {"authoring-editor-menu", "authoring_editor_menu.htm"},
        {"overview", "overview.htm"},
    };
    for (const SCase& row : cases) {
        EXPECT_EQ(CWxMainPage::HelpFileOf(row.topic), row.opened) << row.topic;
    }
}

// A refused page sends the main window back to the page before it; a refused leave keeps it.
TEST_F(WxMainPageGui, APageTheManagerRefusesIsNotShownAndARefusedLeaveKeepsIt) {
    const auto manager = std::make_shared<CNotingManager>(*app);
    Start(manager);
    CWxMainPage* const page = manager->page.get();
    const int index = window->GetCurrentPageIndex();
    manager->leave = false;
    EXPECT_FALSE(window->ShowPage(0, false));
    EXPECT_EQ(window->GetCurrentMainPage(), page);
    // The panel was hidden and shown again: it is the current page still.
    EXPECT_EQ(manager->panel->events, (std::vector<std::string>{"shown", "hidden", "shown"}));
    manager->leave = true;
    ASSERT_TRUE(window->ShowPage(0, false));
    manager->panel->events.clear();
    manager->changes.clear();
    manager->accept = false;
    window->ShowPage(index, true);
    yieldToEvents();
    EXPECT_NE(window->GetCurrentMainPage(), page);
    // Asked once; the panel was neither shown nor hidden.
    ASSERT_FALSE(manager->changes.empty());
    EXPECT_EQ(manager->changes.front(), page);
    EXPECT_TRUE(manager->panel->events.empty());
}

TEST_F(WxMainPageGui, ExitAsksTheManagerAndTheUserAboutUnsavedChanges) {
    const auto manager = std::make_shared<CNotingManager>(*app);
    Start(manager);
    CWxMainPage* const page = manager->page.get();
    manager->closable = false;
    EXPECT_FALSE(page->CanExit());
    EXPECT_FALSE(page->CanDiscardProject());
    EXPECT_EQ(manager->exits, 0);
    manager->closable = true;
    EXPECT_TRUE(page->CanExit());
    EXPECT_TRUE(page->CanDiscardProject());
    EXPECT_EQ(manager->exits, 1);
}

TEST_F(WxMainPageGui, ThePanelSitsBelowTheToolBarAndGetsItsCommandsFirst) {
    const auto manager = std::make_shared<CNotingManager>(*app, true);
    Start(manager);
    CWxMainPage* const page = manager->page.get();
    CNotingPanel* const panel = manager->panel;
    ASSERT_NE(page->GetToolBar(), nullptr);
    EXPECT_EQ(panel->attached, page->GetToolBar());
    EXPECT_EQ(page->GetToolBar()->GetToolsCount(), 1u);
    const wxRect bar = page->GetToolBar()->GetRect();
    EXPECT_EQ(bar.GetTop(), 0);
    EXPECT_EQ(panel->GetPosition().y, bar.GetBottom() + 1);
    EXPECT_EQ(panel->GetSize().GetHeight() + bar.GetHeight(), page->GetClientSize().GetHeight());
    EXPECT_EQ(panel->GetSize().GetWidth(), page->GetClientSize().GetWidth());
}

TEST_F(WxMainPageGui, ThePanelsShortcutsReachTheMainWindowAndThePanel) {
    // The embedded wx application forwards the main window's events.
    ASSERT_TRUE(app->GetWxApp(kModuleGraphics));
    const auto manager = std::make_shared<CNotingManager>(*app);
    manager->page->CreatePage(window);
    manager->panel->shortcuts = 120;
    Start(manager);
    // The first 100, ahead of the main window's own.
    ASSERT_EQ(window->GetModuleAccelerators().size(), CWxMainPage::kMaxAccelerators);
    EXPECT_EQ(window->GetModuleAccelerators().front().GetCommand(), 5000);
    EXPECT_TRUE(manager->page->GetWrapperWindow()->GetAcceleratorTable()->IsOk());
    // A command of the main window's wrapper goes to the panel first.
    CMyWxWindow* const wrapper = manager->page->GetWrapperWindow();
    wxCommandEvent command(wxEVT_MENU, 5003);
    command.SetEventObject(wrapper);
    EXPECT_TRUE(wrapper->GetEventHandler()->ProcessEvent(command));
    EXPECT_EQ(manager->panel->commands, std::vector<int>{5003});
    // A command the panel leaves goes up to the main window once and is not forwarded again.
    wxCommandEvent unhandled(wxEVT_MENU, CNotingPanel::kUnhandled);
    unhandled.SetEventObject(wrapper);
    wrapper->GetEventHandler()->ProcessEvent(unhandled);
    EXPECT_EQ(manager->panel->commands, (std::vector<int>{5003, CNotingPanel::kUnhandled}));
    // The main window's own commands reach the panel through the wrapper.
    wxCommandEvent fromWindow(wxEVT_MENU, 5007);
    fromWindow.SetEventObject(window);
    EXPECT_TRUE(window->GetEventHandler()->ProcessEvent(fromWindow));
    EXPECT_EQ(manager->panel->commands.back(), 5007);
    // Leaving takes the module's keys off the main window.
    ASSERT_TRUE(window->ShowPage(0, false));
    EXPECT_TRUE(window->GetModuleAccelerators().empty());
}

TEST_F(WxMainPageGui, WithoutACurrentManagerThePageAllowsEverything) {
    CNotingManager owner(*app);
    CWxMainPage& page = *owner.page;
    pages.push_back(std::make_unique<CMainPage>());
    window->AddPage(pages.back().get());
    const int index = window->AddPage(&page);
    ASSERT_TRUE(window->ShowPage(index, true));
    yieldToEvents();
    EXPECT_TRUE(owner.changes.empty());
    EXPECT_TRUE(page.CanGoNext());
    EXPECT_TRUE(page.CanGoBack());
    EXPECT_TRUE(page.CanSaveProject());
    EXPECT_TRUE(page.CanDiscardProject());
    EXPECT_TRUE(Enabled(wizard::kBack));
    EXPECT_TRUE(Enabled(wizard::kNext));
    EXPECT_FALSE(Enabled(wizard::kExit));
    EXPECT_FALSE(Shown(wizard::kExit));
    EXPECT_TRUE(page.GetPageTitle().empty());
    page.OnHelpPressed();
    ASSERT_TRUE(window->ShowPage(0, false));
}

}  // namespace
