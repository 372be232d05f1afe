// The page that shows a wizard panel in the main window: what it asks of its
// manager when it becomes current and when it is left, the wizard buttons it
// sets from the manager's answers, the panel filling the page, and a manager
// that refuses the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/panel.h>

#include "backupsyncerlib/WizardPage.h"
#include "kelvad/backup/mobile/WxMainPage.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

// A panel of the wizard that notes when it is entered and left and brings many
// shortcuts.
class CNotingPanel : public backupsyncerlib::TWizardPage<wxPanel> {
public:
    explicit CNotingPanel(wxWindow* parent) : TWizardPage<wxPanel>(nullptr, parent) {}
    void onPageEntered() override {
        TWizardPage<wxPanel>::onPageEntered();
        events.push_back("entered");
    }
    void onPageLeft() override {
        TWizardPage<wxPanel>::onPageLeft();
        events.push_back("left");
    }
    void getAccelerators(std::vector<wxAcceleratorEntry>& entries) override {
        for (int i = 0; i < 120; ++i) {
            entries.emplace_back(wxACCEL_CTRL, 'A' + i % 26, 5000 + i);
        }
    }
    std::vector<std::string> events;
};

// A manager that answers from its fields and notes the page changes it was
// told.
class CNotingOwner : public kelvat::IWxPageOwner {
public:
    bool OnPageChanged(IMainPage* page, bool) override {
        changes.push_back(page);
        return page == nullptr || accept;
    }
    wxString GetTitle() override { return "Create a backup of an external device"; }
    wxString GetSubtitle() override { return "Choose what to back up"; }
    bool IsButtonEnabled(int button) override {
        return button == wizard::kBack ? back : button == wizard::kNext ? next : false;
    }
    bool CanGoNext() override { return next; }
    wxString GetHelpTopic() override { return "#210300"; }
    int GetNextPage(bool) override { return nextPage; }
    int GetPreviousPage() override { return -1; }

    bool accept = true;
    bool back = true;
    bool next = false;
    int nextPage = -1;
    std::vector<IMainPage*> changes;
};

class WxMainPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    WxMainPageGui() {
        pages.push_back(std::make_unique<CMainPage>());
        first = window->AddPage(pages.back().get());
        window->ShowPage(first, true);
        pages.push_back(std::make_unique<CWxMainPage>(&owner, [this](wxWindow* parent) {
            panel = new CNotingPanel(parent);
            return panel;
        }));
        page = static_cast<CWxMainPage*>(pages.back().get());
        index = window->AddPage(page);
        yieldToEvents();
    }

    CNotingOwner owner;
    CWxMainPage* page = nullptr;
    CNotingPanel* panel = nullptr;
    int first = -1;
    int index = -1;
};

TEST_F(WxMainPageGui, TheManagerDecidesTitleButtonsAndNextAndThePanelFillsThePage) {
    ASSERT_TRUE(window->ShowPage(index, true));
    yieldToEvents();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(page->GetWizardPage(), panel);
    EXPECT_EQ(owner.changes, std::vector<IMainPage*>{page});
    EXPECT_EQ(panel->events, std::vector<std::string>{"entered"});
    EXPECT_EQ(page->GetPageTitle(), "Create a backup of an external device");
    EXPECT_EQ(page->GetPageSubtitle(), "Choose what to back up");
    EXPECT_EQ(window->GetHelpTopic(), "#210300");
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    EXPECT_FALSE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    EXPECT_TRUE(window->GetWizardButton(wizard::kNext)->IsShown());
    EXPECT_FALSE(window->GetWizardButton(wizard::kExit)->IsShown());
    EXPECT_EQ(panel->GetSize(), page->GetClientSize());
    // More shortcuts than the page takes: it installs a table of its own.
    EXPECT_TRUE(page->GetAcceleratorTable()->IsOk());
    EXPECT_FALSE(page->CanGoNext());
    owner.next = true;
    EXPECT_TRUE(page->CanGoNext());
    // Where Next leads is the manager's to say.
    owner.nextPage = first;
    EXPECT_EQ(page->GetDefaultNextPage(true), first);

    // Leaving tells the panel, then the manager with no page.
    ASSERT_TRUE(window->ShowPage(first, false));
    yieldToEvents();
    EXPECT_EQ(panel->events, (std::vector<std::string>{"entered", "left"}));
    EXPECT_EQ(owner.changes, (std::vector<IMainPage*>{page, nullptr}));
}

// A refused page sends the main window back to the page before it.
TEST_F(WxMainPageGui, APageTheManagerRefusesIsNotShown) {
    owner.accept = false;
    window->SetHistory(1);
    window->GoNext();
    EXPECT_TRUE(
        insertpagestest::waitUpTo(3000, [&] { return window->GetCurrentPageIndex() == first; }));
    // Asked once, then told of the leave; the panel was neither entered nor left.
    EXPECT_EQ(owner.changes, (std::vector<IMainPage*>{page, nullptr}));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->events.empty());
}

}  // namespace
