#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <memory>

#include "graphics/components/BitmapButton.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace graphics::components {
namespace {

namespace gt = vanto::gui::win32::testing;

wxBitmap disc(const wxColour& colour, int side, unsigned char alpha = 255) {
    wxImage image(side, side);
    image.SetAlpha();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = 2 * x - side + 1;
            const int dy = 2 * y - side + 1;
            const bool inside = dx * dx + dy * dy <= side * side;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, inside ? alpha : 0);
        }
    }
    return wxBitmap(image, 32);
}

class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Buttons"), wxPoint(40, 40), wxSize(420, 160));
        // A frame sizes a single child to its whole client area: the buttons sit on a panel.
        m_panel = new wxPanel(m_frame);
        m_panel->SetBackgroundColour(wxColour(240, 240, 240));
        m_frame->Show();
    }
    void TearDown() override {
        m_frame->Destroy();
        gt::yieldToEvents();
    }

    CBitmapButton* makeButton(const wxString& label, bool withHover = true) {
        auto* button =
            new CBitmapButton(m_frame, wxID_ANY, label, disc(wxColour(40, 90, 200), 32),
                              withHover ? disc(wxColour(60, 160, 240), 32) : wxBitmap(),
                              disc(wxColour(20, 50, 120), 32), wxPoint(10, 10), wxSize(90, 80));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            ++m_clicks;
            m_extraLong = event.GetExtraLong();
        });
        return button;
    }

    static void send(CBitmapButton& button, wxEventType type, int x, int y, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = leftDown;
        event.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    int m_clicks = 0;
    long m_extraLong = 0;
};

TEST_F(BitmapButtonTest, ClickOnlyWhenReleasedInside) {
    CBitmapButton* button = makeButton(wxT("Open"));
    gt::yieldToEvents();
    send(*button, wxEVT_ENTER_WINDOW, 5, 5, false);
    send(*button, wxEVT_LEFT_DOWN, 20, 20, true);
    EXPECT_EQ(button->getPressedCount(), 1);
    send(*button, wxEVT_LEAVE_WINDOW, 200, 20, true);
    EXPECT_EQ(button->getPressedCount(), button->HasCapture() ? 0 : 1);
    send(*button, wxEVT_LEFT_UP, 200, 20, false);
    EXPECT_EQ(m_clicks, 0) << "released outside";
    EXPECT_EQ(button->getPressedCount(), 0);
    EXPECT_FALSE(button->HasCapture());

    send(*button, wxEVT_ENTER_WINDOW, 5, 5, false);
    EXPECT_TRUE(button->isHover());
    send(*button, wxEVT_LEFT_DOWN, 20, 20, true);
    send(*button, wxEVT_LEFT_UP, 21, 22, false);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_extraLong, static_cast<long>(wxEVT_LEFT_UP));
}

TEST_F(BitmapButtonTest, LayoutCentresIconAndLabelBlock) {
    CBitmapButton* plain = makeButton(wxString());
    EXPECT_EQ(plain->getIconPosition(), wxPoint(45 - 16, 40 - 16));
    const wxSize best = plain->computeBestSize();
    EXPECT_EQ(best, wxSize(32 + 2 * 2, 32));

    CBitmapButton* labelled = makeButton(wxT("Open"));
    const int labelHeight = labelled->computeBestSize().GetHeight() - 32 - 2;
    EXPECT_GT(labelHeight, 0);
    const int top = 40 - (32 + 2 + labelHeight) / 2;
    EXPECT_EQ(labelled->getIconPosition(), wxPoint(29, top));
    EXPECT_EQ(labelled->getLabelPosition(), wxPoint(0, top + 32 + 2));
}

TEST_F(BitmapButtonTest, FadeFollowsThePointer) {
    CBitmapButton* button = makeButton(wxT("Fade"));
    button->setFading(true);
    ASSERT_TRUE(button->isFading());
    send(*button, wxEVT_ENTER_WINDOW, 5, 5, false);
    EXPECT_TRUE(gt::waitFor([&] { return button->getFadeValue() == 1.0; }));
    send(*button, wxEVT_LEAVE_WINDOW, 200, 5, false);
    EXPECT_TRUE(gt::waitFor([&] { return button->getFadeValue() == 0.0; }));
    button->setFading(false);
    EXPECT_EQ(button->getFadeValue(), 0.0);
}

TEST_F(BitmapButtonTest, SmallBadgesGrowToTheirCount) {
    CBitmapButton* button = makeButton(wxT("Badge"));
    wxMemoryDC dc;
    wxBitmap target(4, 4);
    dc.SelectObject(target);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const wxSize text = dc.GetTextExtent(wxT("12"));
    button->setBadge(12, disc(*wxRED, 10));
    const wxBitmap painted = button->getPaintedBadge(dc);
    const int side = std::max(text.GetWidth(), text.GetHeight()) + 4;
    EXPECT_EQ(painted.GetSize(), wxSize(side, side));
    button->setBadge(3, disc(*wxRED, 40));
    EXPECT_EQ(button->getPaintedBadge(dc).GetSize(), wxSize(40, 40));
    button->setBadge(0, disc(*wxRED, 40));
    EXPECT_FALSE(button->getPaintedBadge(dc).IsOk());
}

TEST_F(BitmapButtonTest, Looks) {
    CBitmapButton* normal = makeButton(wxT("Normal"));
    CBitmapButton* hover = makeButton(wxT("Hover with a long label"));
    hover->SetPosition(wxPoint(110, 10));
    CBitmapButton* disabled = makeButton(wxT("Disabled"));
    disabled->SetPosition(wxPoint(210, 10));
    disabled->Enable(false);
    CBitmapButton* badge = makeButton(wxT("Badge"));
    badge->SetPosition(wxPoint(310, 10));
    badge->setBadge(12, disc(wxColour(200, 30, 30), 10));
    send(*hover, wxEVT_ENTER_WINDOW, 5, 5, false);
    (void)normal;
    const wxImage shot = gt::captureWindow(*m_frame);
    gt::saveScreenshot(shot, "graphics-bitmap-buttons");
    // Icons lie at the buttons' corners. The disabled icon is the normal one darkened: its
    // centre is half as bright.
    EXPECT_EQ(shot.GetBlue(10 + 16, 10 + 16), 200);
    EXPECT_EQ(shot.GetBlue(210 + 16, 10 + 16), 100);
    EXPECT_EQ(shot.GetRed(110 + 16, 10 + 16), 60);
}

}  // namespace
}  // namespace graphics::components
