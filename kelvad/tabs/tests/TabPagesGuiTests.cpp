/*
 * Runs the tab buttons, frame and page set together in real windows. The fixture builds an owner
 * panel with three buttons and a frame, AddPages fills the set with journal pages, and InitPages
 * then starts each scenario. The pages write their notifications to one shared journal, so a test
 * can compare the exact order of calls across pages, and the rectangles are checked against the
 * fixture's fixed layout. Mouse input is sent as synthetic events, and the last test looks at
 * captured pixels.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kelvad/tabs/TabButton.h"
#include "kelvad/tabs/TabFrame.h"
#include "kelvad/tabs/TabPage.h"
#include "kelvad/tabs/TabPageSet.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A page that writes every notification it gets into the shared journal and shows a heading
// and a line of text.
class CJournalPage : public CTabPage {
public:
    // The journal is held by reference and must outlive the page; the fixture owns it.
    CJournalPage(std::string name, std::vector<std::string>& journal, bool fails = false)
        : m_name(std::move(name)), m_journal(journal), m_fails(fails) {}

    bool CreatePage(wxWindow* parent) override {
        // The entry is written before the failure is reported, so a refused creation still shows
        // up in the journal.
        m_journal.push_back(m_name + " create");
        if (m_fails) {
            return false;
        }
        return CreateFromTemplate(parent, wxSize(300, 180), m_name);
    }
    void OnTabSelected() override { m_journal.push_back(m_name + " selected"); }
    void OnTabDeselected() override { m_journal.push_back(m_name + " deselected"); }
    void OnOwnerInit() override { m_journal.push_back(m_name + " init"); }
    void OnOwnerReset() override { m_journal.push_back(m_name + " reset"); }
    void OnOwnerRefresh() override { m_journal.push_back(m_name + " refresh"); }
    void OnOwnerApply() override { m_journal.push_back(m_name + " apply"); }

protected:
    bool OnInitDialog() override {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        // A hidden label measures in its old font: the heading gets its width up front.
        auto* heading = new wxStaticText(this, wxID_ANY, m_name, wxDefaultPosition,
                                         FromDIP(wxSize(300, -1)), wxST_NO_AUTORESIZE);
        heading->SetFont(heading->GetFont().Bold().Larger());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(heading, wxSizerFlags().Border(wxALL, FromDIP(14)));
        sizer->Add(new wxStaticText(this, wxID_ANY, "Settings of the " + m_name + " step go here."),
                   wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(14)));
        SetSizer(sizer);
        return true;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    bool m_fails;
};

// An owning page as the task pages lay it out: three tabs at the left, the frame beside them.
class TabOwner : public ::testing::Test {
protected:
    // The panel is the frame's only child, so wxFrame keeps it filling the client area. The frame
    // pane starts at x 95, exactly where the laid-out buttons end.
    TabOwner() {
        frame = new wxFrame(nullptr, wxID_ANY, "Backup", wxDefaultPosition, wxSize(620, 400));
        owner = new wxPanel(frame);
        owner->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        tabFrame = new CTabFrame(owner, wxID_ANY, wxPoint(95, 20), wxSize(500, 330));
        const char* const names[] = {"Source", "Target", "Options"};
        // The buttons are laid out at y 49, 129 and 209, each 76 high, with 4 pixels between them.
        for (int i = 0; i < 3; ++i) {
            buttons[i] =
                new CTabButton(owner, wxID_ANY, names[i], wxPoint(0, 49 + 80 * i), wxSize(95, 76));
        }
        frame->SetClientSize(620, 380);
    }
    ~TabOwner() override {
        // Destroy puts off the deletion of a top-level window, so events are processed here, while
        // the journal and the page set still exist.
        frame->Destroy();
        yieldToEvents();
    }

    // Adds the first count pages; the one at index failing refuses its creation, and -1 lets all
    // succeed.
    void AddPages(int count, int failing = -1) {
        const char* const names[] = {"Source", "Target", "Options"};
        for (int i = 0; i < count; ++i) {
            pages.AddPage(std::make_unique<CJournalPage>(names[i], journal, i == failing),
                          buttons[i]);
        }
        // The button event is a command event and travels up from the tab to its parent, so one
        // handler on the owner serves all three tabs. A button outside the set would give index -1
        // and clear the selection.
        owner->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            pages.SelectTab(pages.IndexOfButton(dynamic_cast<wxWindow*>(event.GetEventObject())));
        });
    }

    wxRect rectOf(int i) const { return buttons[i]->GetRect(); }

    std::vector<std::string> journal;
    wxFrame* frame;
    wxPanel* owner;
    CTabFrame* tabFrame;
    CTabButton* buttons[3];
    CTabPageSet pages;
};

TEST_F(TabOwner, InitialisationCreatesLaysOutAndSelectsTheFirstTab) {
    AddPages(3);
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    // No deselection is recorded, because nothing was selected before the first SelectTab.
    EXPECT_EQ(journal, (std::vector<std::string>{"Source create", "Target create", "Options create",
                                                 "Source selected"}));
    for (std::size_t i = 0; i < 3; ++i) {
        // The frame spans 95 to 595 across and 20 to 350 down; insets of 4 and 6 leave 99 to 589
        // and 24 to 344, which is 490 by 320.
        EXPECT_EQ(pages.GetPage(i)->GetRect(), wxRect(99, 24, 490, 320)) << i;
        EXPECT_EQ(pages.GetPage(i)->IsShown(), i == 0) << i;
    }
    EXPECT_EQ(rectOf(0), wxRect(0, 46, 96, 82));
    EXPECT_EQ(rectOf(1), wxRect(0, 129, 95, 76)) << "never selected: stays where laid out";
    EXPECT_EQ(pages.GetSelectedTab(), 0);
}

TEST_F(TabOwner, SelectingMovesTabsAndTellsThePages) {
    AddPages(3);
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    // Drops the entries from initialisation, so that the comparison below covers just the
    // selections made here.
    journal.clear();
    pages.SelectTab(1);
    EXPECT_EQ(rectOf(0), wxRect(5, 49, 90, 76));
    EXPECT_EQ(rectOf(1), wxRect(0, 126, 96, 82));
    // A second selection of the same tab must land on the same rectangle; an offset taken from the
    // current place instead of the laid-out one would show here.
    pages.SelectTab(1);
    EXPECT_EQ(rectOf(1), wxRect(0, 126, 96, 82)) << "the laid-out rectangle is kept";
    // Clears the selection: tab 1 shrinks back and no page is left visible.
    pages.SelectTab(-1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Source deselected", "Target selected", "Target deselected",
                                        "Target selected", "Target deselected"}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(pages.GetPage(i)->IsShown()) << i;
    }
    EXPECT_EQ(rectOf(1), wxRect(5, 129, 90, 76));
    // A tab moved from outside takes its new place as its laid-out rectangle.
    buttons[2]->SetSize(0, 300, 95, 60);
    pages.SelectTab(2);
    // From y 300 and height 60 the selected tab goes 3 pixels up and gains 6 in height, giving 297
    // and 66.
    EXPECT_EQ(rectOf(2), wxRect(0, 297, 96, 66));
}

TEST_F(TabOwner, OwnerHooksReachEveryPageInOrder) {
    AddPages(2);
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    journal.clear();
    pages.OwnerInit();
    pages.OwnerReset();
    pages.OwnerRefresh();
    pages.OwnerApply();
    // Each hook goes through both pages before the next one starts, in the order the pages were
    // added.
    EXPECT_EQ(journal, (std::vector<std::string>{"Source init", "Target init", "Source reset",
                                                 "Target reset", "Source refresh", "Target refresh",
                                                 "Source apply", "Target apply"}));
}

TEST_F(TabOwner, ASinglePageFillsTheOwnerWithoutFrameOrTabs) {
    AddPages(1);
    // The frame is shown first so that the owner has its final client size when the page is fitted
    // to it.
    frame->Show();
    yieldToEvents();
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    EXPECT_FALSE(tabFrame->IsShown());
    EXPECT_EQ(pages.GetPage(0)->GetRect(), wxRect(wxPoint(0, 0), owner->GetClientSize()));
    EXPECT_TRUE(pages.GetPage(0)->IsShown());
    // Selecting tab 0 shows its button again, beneath the page that covers the owner.
    EXPECT_TRUE(pages.GetPage(0)->GetRect().Contains(buttons[0]->GetRect()));
}

TEST_F(TabOwner, APageThatFailsStopsCreationLayoutAndSelection) {
    AddPages(3, 1);
    EXPECT_FALSE(pages.InitPages(*owner, *tabFrame));
    // The third page is not even tried, and the missing "Source selected" entry shows that the
    // first one was created without being selected.
    EXPECT_EQ(journal, (std::vector<std::string>{"Source create", "Target create"}));
    EXPECT_EQ(pages.GetSelectedTab(), -1);
    // The button still has its laid-out rectangle, since SetSelected was not called on it.
    EXPECT_EQ(rectOf(0), wxRect(0, 49, 95, 76));
}

TEST_F(TabOwner, ClicksSelectAndThePointerMakesATabHot) {
    AddPages(3);
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    frame->Show();
    yieldToEvents();
    // Hands the event straight to the button's handler, so the real pointer plays no part in the
    // tracking. The point (40, 30) lies inside the button, which makes the down and up pair a
    // click.
    auto send = [](CTabButton& target, wxEventType type) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(40, 30));
        event.SetEventObject(&target);
        target.GetEventHandler()->ProcessEvent(event);
    };
    CTabButton& target = *buttons[2];
    send(target, wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(target.IsHot());
    send(target, wxEVT_LEFT_DOWN);
    EXPECT_TRUE(target.IsPressed());
    send(target, wxEVT_LEFT_UP);
    EXPECT_EQ(pages.GetSelectedTab(), 2);
    EXPECT_TRUE(pages.GetPage(2)->IsShown());
    EXPECT_FALSE(pages.GetPage(0)->IsShown());
    send(target, wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(target.IsHot());
    // A hot tab is drawn otherwise than a plain one, at the button's size.
    CTabButton& other = *buttons[1];
    const wxImage plain = other.ComposePicture().ConvertToImage();
    send(other, wxEVT_ENTER_WINDOW);
    const wxImage hot = other.ComposePicture().ConvertToImage();
    send(other, wxEVT_LEAVE_WINDOW);
    // The sizes are asserted first because the comparison below reads 95 * 76 * 3 bytes, one each
    // for red, green and blue, from both images.
    ASSERT_EQ(hot.GetSize(), wxSize(95, 76));
    ASSERT_EQ(plain.GetSize(), hot.GetSize());
    EXPECT_NE(std::memcmp(hot.GetData(), plain.GetData(), 95 * 76 * 3), 0);
}

TEST_F(TabOwner, TheTabPagesShowTheSelectedTabOpenIntoTheFrame) {
    AddPages(3);
    ASSERT_TRUE(pages.InitPages(*owner, *tabFrame));
    frame->Show();
    yieldToEvents();
    pages.SelectTab(1);
    yieldToEvents();
    const wxImage shot = captureWindow(*frame);
    saveScreenshot(shot, "tab-pages");
    // The selected tab reaches one pixel into the frame and covers the frame's left edge there.
    auto colourAt = [&shot](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    // The frame's left edge is at x 95. Selected tab 1 covers x 0 to 95 and y 126 to 207, so row
    // 170 shows the tab there and row 30 the bare edge.
    EXPECT_NE(colourAt(95, 170), colourAt(95, 30)) << "the frame's edge above the tabs";
    // Row 330 is below the last tab, which ends at 285, and inside the frame, which ends at 350.
    EXPECT_EQ(colourAt(95, 30), colourAt(95, 330)) << "the edge runs down the frame";
}

}  // namespace
