/*
 * Tests the burger menu's window apart from its real entries, with a simple two-button panel as
 * content. The menu owns the content and calls it to create, place and move the view; the content
 * notes what it's given, and the tests read that through a raw pointer. Keys and clicks are sent
 * straight to the event handlers, and the main frame counts the close commands that come back.
 * Events have to run after each input before that count can be checked.
 */
#include "kelvad/startpage/BurgerMenu.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// A plain panel with two buttons in place of the burger-menu description's view.
class CPanelContent : public IBurgerMenuContent {
public:
    wxWindow* CreateView(wxWindow* frame) override {
        view = new wxPanel(frame, wxID_ANY);
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxButton(view, wxID_ANY, "First"), wxSizerFlags().Expand().Border());
        sizer->Add(new wxButton(view, wxID_ANY, "Second"), wxSizerFlags().Expand().Border());
        view->SetSizer(sizer);
        return view;
    }
    // A fixed height, whatever the width, makes the expected panel rectangle predictable: 120
    // pixels.
    int GetPreferredHeight(int) override { return 120; }
    void SetViewBounds(const wxRect& bounds) override { view->SetSize(bounds); }
    void MoveView(int x, int y) override { view->Move(x, y); }
    void SetPanelImage(const vanto::P<vanto::gui::IImage>& image) override { panelImage = image; }
    void SetBackdrop(const vanto::P<IMasterBackground>& given) override { backdrop = given; }
    // Counted so that a test can tell how often the menu has put its view back.
    void ResetView() override { ++resets; }

    wxPanel* view = nullptr;
    vanto::P<vanto::gui::IImage> panelImage;
    vanto::P<IMasterBackground> backdrop;
    int resets = 0;
};

class BurgerMenuWindow : public ::testing::Test {
protected:
    BurgerMenuWindow() {
        main = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(40, 40), wxSize(1000, 600));
        main->SetBackgroundColour(*wxWHITE);
        main->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            if (event.GetId() == CBurgerMenu::kCloseMenusCommand) {
                ++closeCommands;
            }
        });
        main->Show();
        // The menu takes its size from the frame's client area, so the frame is on screen before
        // the menu is made.
        waitFor([this] { return main->IsShownOnScreen(); });
        yieldToEvents();
        auto made = std::make_unique<CPanelContent>();
        // The raw pointer is taken before the move empties made. It stays good only as long as the
        // menu lives.
        content = made.get();
        menu = makeBurgerMenu(main, std::move(made));
    }
    ~BurgerMenuWindow() override {
        // Releases the menu, and the content with it, before its main window goes.
        menu = nullptr;
        main->Destroy();
        yieldToEvents();
    }
    void keyUp(int key) {
        // The event goes directly to the view's handler, so the test doesn't depend on which
        // window has the keyboard focus.
        wxKeyEvent event(wxEVT_KEY_UP);
        event.m_keyCode = key;
        event.SetEventObject(content->view);
        content->view->GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }

    controlstest::CShippedSkin skin;
    wxFrame* main = nullptr;
    CPanelContent* content = nullptr;
    vanto::P<CBurgerMenu> menu;
    int closeCommands = 0;
};

TEST_F(BurgerMenuWindow, OpensOverTheClientAreaWithThePanelAtRest) {
    // The panel image is already there before the first opening.
    EXPECT_TRUE(content->panelImage);
    menu->Open();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(menu->IsAnimating());
    // The main window is disabled while the menu is open, which is why every way of closing must
    // enable it again.
    EXPECT_FALSE(main->IsEnabled());
    EXPECT_EQ(menu->GetFrame()->GetSize(), main->GetClientSize());
    const int width = main->GetClientSize().GetWidth() / 4;
    // The animation is over when Open returns: the view rests at x 0, below the title strip, with
    // the content's own height.
    EXPECT_EQ(content->view->GetRect(), wxRect(0, 48, width, 120));
    ASSERT_TRUE(content->backdrop);
    EXPECT_EQ(content->backdrop->getWindow(), menu->GetCanvas());
    // Opening again changes nothing.
    menu->Open();
    EXPECT_EQ(content->view->GetPosition().x, 0);
}

TEST_F(BurgerMenuWindow, ClosesOnItsKeysAndPostsTheCloseCommand) {
    const struct {
        int key;
        bool closes;
    } keys[] = {{WXK_SPACE, false}, {WXK_ESCAPE, true}, {WXK_BACK, true}, {WXK_RETURN, true}};
    for (const auto& row : keys) {
        menu->Open();
        // Taken after opening, so the difference counts only what the key brings about.
        const int before = closeCommands;
        keyUp(row.key);
        EXPECT_EQ(!menu->IsOpen(), row.closes) << row.key;
        EXPECT_EQ(closeCommands - before, row.closes ? 1 : 0) << row.key;
        if (!row.closes) {
            // Space leaves the menu open, so it's closed by hand; otherwise the next round would
            // start with an open menu.
            menu->Close(false);
        }
        EXPECT_TRUE(main->IsEnabled());
        // A closed panel is parked just left of the client area: a client width of 984 gives 984 /
        // 4 = 246 and an x of -246.
        EXPECT_EQ(content->view->GetPosition().x, -(main->GetClientSize().GetWidth() / 4));
    }
    // One reset for each of the four rounds, whether a key or the direct call closed the menu.
    EXPECT_EQ(content->resets, 4);
}

TEST_F(BurgerMenuWindow, ClickBesideThePanelCloses) {
    menu->Open();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    // The frame is 1000 wide, so the panel is at most 250 wide and x 700 lies well beside it.
    click.SetPosition(wxPoint(700, 300));
    click.SetEventObject(menu->GetCanvas());
    menu->GetCanvas()->GetEventHandler()->ProcessEvent(click);
    yieldToEvents();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(closeCommands, 1);
    // Closing a closed menu does nothing.
    menu->Close(true);
    yieldToEvents();
    EXPECT_EQ(closeCommands, 1);
}

}  // namespace
