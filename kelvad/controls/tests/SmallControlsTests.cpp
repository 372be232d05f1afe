/*
 * Checks the small controls and the window-free functions behind them. The model tests feed
 * rectangles and texts to the fitting, alignment and change rules; the window tests then look for
 * the same rules in real controls, partly with simulated pointer input and partly with events sent
 * directly. The last test arranges the controls in one window and saves a picture of it.
 */
#include "kelvad/controls/SmallControlsModel.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "kelvad/controls/IconButton.h"
#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using controlstest::CControlsTestHost;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// An icon of the test skin.
wxIcon testIcon(const char* name) {
    wxIcon icon;
    // Loads the PNG as a wxImage and converts it twice, which needs wxWidgets' PNG handler to be
    // registered beforehand.
    icon.CopyFromBitmap(wxBitmap(wxImage(
        wstringToUtf8(controlstest::testImagesFolder()) + name + ".png", wxBITMAP_TYPE_PNG)));
    return icon;
}

// The needed width is the text plus both edges plus 6: 120 + 2 * 2 + 6 = 130. The button never
// gets narrower than its reference, so a text of 40, needing 50, keeps the 80. Centred, the middle
// stays at 240: 240 - 65 = 175 and 240 + 65 = 305.
TEST(SmallControlsModel, CaptionFittingKeepsTheAnchor) {
    const SEdges reference{200, 10, 280, 33};
    struct Case {
        std::int32_t anchor;
        std::int32_t text;
        SEdges expected;
    };
    const Case cases[] = {
        {kAnchorRight, 120, {150, 10, 280, 33}},  // 130 wide, right edge kept
        {kAnchorRight, 40, {200, 10, 280, 33}},   // keeps its width of 80
        {kAnchorLeft, 120, {200, 10, 330, 33}},
        {3, 120, {175, 10, 305, 33}},  // centre 240 kept
        {3, 41, {200, 10, 280, 33}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitButtonToCaption(reference, c.anchor, c.text, 2), c.expected)
            << c.anchor << " " << c.text;
    }
    const SEdges moved{300, 50, 390, 73};
    // The reference keeps its own width of 80 although the moved window is 90 wide; the anchor
    // decides which edge, or the middle 345, is taken from the window. Top and bottom come from
    // the window.
    EXPECT_EQ(syncReferenceToWindow(reference, moved, kAnchorLeft), (SEdges{300, 50, 380, 73}));
    EXPECT_EQ(syncReferenceToWindow(reference, moved, kAnchorRight), (SEdges{310, 50, 390, 73}));
    EXPECT_EQ(syncReferenceToWindow(reference, moved, 3), (SEdges{305, 50, 385, 73}));
}

TEST(SmallControlsModel, ChangesAndVerticalPlacement) {
    CStaticTextChange change;
    // The first text counts as a change because nothing was stored before it.
    EXPECT_TRUE(change.Update(u"Writing", 0));
    EXPECT_FALSE(change.Update(u"Writing", 0)) << "the same text again is no change";
    EXPECT_TRUE(change.Update(u"Writing", 0x0000FF)) << "a new colour is one";
    EXPECT_TRUE(change.Update(u"Done", 0x0000FF));
    const SEdges box{0, 10, 100, 70};
    // The box is 60 high. Centred, a text of 20 starts at 10 + (60 - 20) / 2 = 30; at the bottom
    // it starts at 70 - 20 = 50. A text of 80 would start above the box at 0 and is held at 10.
    EXPECT_EQ(alignedTextTop(box, 20, 0), 10);
    EXPECT_EQ(alignedTextTop(box, 20, kAlignCentre), 30);
    EXPECT_EQ(alignedTextTop(box, 20, kAlignBottom), 50);
    EXPECT_EQ(alignedTextTop(box, 80, kAlignCentre), 10) << "a higher text starts at the top";
}

// Holds a hidden frame with a panel; the tests that paint or use the pointer show it themselves.
// The controls belong to the panel and go with the frame.
class SmallControls : public ::testing::Test {
protected:
    SmallControls() {
        frame = new wxFrame(nullptr, wxID_ANY, "Controls", wxPoint(40, 40), wxSize(520, 300));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    }
    ~SmallControls() override {
        frame->Destroy();
        yieldToEvents();
    }

    CControlsTestHost host;
    wxFrame* frame;
    wxPanel* panel;
};

TEST_F(SmallControls, TheIconButtonIsHotUnderThePointerAndClicks) {
    auto* button = new CIconButton(panel, 1234, wxPoint(20, 20));
    button->SetIcon(testIcon("icon_up"));
    button->SetSize(button->GetBestSize());
    // The icon is 16 wide and the button adds 12 in all.
    EXPECT_EQ(button->GetBestSize().x, 16 + 12);
    int clicks = 0;
    // Bound to the panel, since a button's command event travels up to its parent; the id keeps
    // events of other windows out of the count.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() == 1234) {
            ++clicks;
        }
    });
    frame->Show();
    yieldToEvents();
    // Held to the end of the test, because the real pointer is shared by everything on the
    // display.
    const vanto::gui::win32::testing::CInputLock input;
    wxUIActionSimulator simulator;
    simulator.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(8, 8));
    // Simulated input arrives through the system's event queue, so each result is waited for
    // instead of being checked at once.
    EXPECT_TRUE(waitFor([&] { return button->IsHot(); }));
    simulator.MouseClick();
    EXPECT_TRUE(waitFor([&] { return clicks == 1; }));
    simulator.MouseMove(frame->GetScreenRect().GetBottomRight() + wxPoint(50, 50));
    EXPECT_TRUE(waitFor([&] { return !button->IsHot(); }));
    // The system would not deliver input to a disabled window, so the press and release are passed
    // to the handler directly to test the button's own check.
    button->Disable();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    button->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";
}

TEST_F(SmallControls, TheCaptionFittingButtonGrowsFromItsAnchor) {
    auto* button =
        new CResizeToFitButton(panel, wxID_ANY, "Erase", wxPoint(200, 10), wxSize(80, 30));
    // Stores the current rectangle as the reference for later fitting, so it has to come before
    // the caption grows the button.
    button->CaptureLayoutRect();
    EXPECT_EQ(button->GetLayoutRect(), (SEdges{200, 10, 280, 40}));
    const wxString caption = "Erase the rewritable disc now";
    button->SetAnchor(kAnchorRight);
    button->SetTextAndFit(caption);
    // wxWidgets answers -1 for a metric the platform lacks; that must not make the expected width
    // smaller.
    const int edge = std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, button));
    // GetRight gives the last column inside the button, so one is added to get the edge.
    EXPECT_EQ(button->GetRect().GetRight() + 1, 280) << "the right edge stays";
    EXPECT_GE(button->GetSize().x, button->MeasureCaption(caption) + 2 * edge + 6);
    EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << "the caption fits";
    EXPECT_EQ(button->GetSize().y, 30);
    EXPECT_EQ(button->GetLabel(), caption);
    // Changing the anchor alone fits the button again, from the stored rectangle and not from the
    // current one, which brings the left edge back to 200.
    button->SetAnchor(kAnchorLeft);
    EXPECT_EQ(button->GetPosition().x, 200);
}

TEST_F(SmallControls, StaticTextTakesSkinColoursLazilyAndKeepsWhatWasSet) {
    // The host's skin offers a text colour under 0, a background under 2 and a bold font. The
    // controls fetch these only when first initialised, and only for what has not been set by
    // then.
    host.controlColours = {{0, 0x00402010}, {2, 0x00F7F5F4}};
    host.controlFonts = {{0, {vanto::String("DejaVu Sans"), 11, true, false, false}}};
    auto* early =
        new CTransparentStatic(panel, wxID_ANY, "Early", wxPoint(10, 10), wxSize(200, 60));
    early->SetTextColor(0x000000FF);
    auto* lazy = new CTransparentStatic(panel, wxID_ANY, "Lazy", wxPoint(10, 80), wxSize(200, 60));
    lazy->EnsureInitialised();
    EXPECT_EQ(early->GetTextColour(), 0x000000FFu) << "the lazy defaults did not overwrite it";
    EXPECT_EQ(lazy->GetTextColour(), 0x00402010u);
    EXPECT_EQ(lazy->GetBackColour(), 0x00F7F5F4u);
    // The weight is dropped for the skin's font only; the same bold flag passed to SetFont further
    // down is kept.
    EXPECT_EQ(lazy->GetTextFont().GetWeight(), wxFONTWEIGHT_NORMAL)
        << "the skin's bold is not used";
    EXPECT_EQ(lazy->GetTextFont().GetPointSize(), 11);
    lazy->SetFont({vanto::String("DejaVu Sans"), 12, true, false, false});
    EXPECT_EQ(lazy->GetTextFont().GetWeight(), wxFONTWEIGHT_BOLD);
    frame->Show();
    lazy->SetEraseOnChange(true);
    lazy->Update();
    yieldToEvents();
    // How many paints showing the window causes is not fixed, so the count is taken as a base and
    // later checks compare against it.
    const int afterFirst = lazy->GetChangedPaints();
    EXPECT_GE(afterFirst, 1);
    lazy->SetText("Lazy");
    lazy->Update();
    yieldToEvents();
    EXPECT_EQ(lazy->GetChangedPaints(), afterFirst) << "the same text is no change";
    // A new colour with the same text counts as a change, so the next paint adds exactly one.
    lazy->SetTextColor(0x00FF0000);
    lazy->Refresh();
    lazy->Update();
    yieldToEvents();
    EXPECT_EQ(lazy->GetChangedPaints(), afterFirst + 1);
}

TEST_F(SmallControls, ScreenshotOfTheSmallControls) {
    // Created before the page bar, which loads its default images from the skin.
    controlstest::CShippedSkin shipped;
    auto* bar = new CPagebar(panel, wxID_ANY, wxPoint(0, 0), wxSize(520, 48));
    bar->LoadDefaultImages();
    bar->SetTitle("Disc options");
    auto* caption =
        new CTransparentStatic(panel, wxID_ANY, "Status", wxPoint(20, 64), wxSize(300, 24));
    caption->SetFont({vanto::String("DejaVu Sans"), 11, true, false, false});
    caption->SetTextColor(0x00AC551D);
    auto* status = new CTransparentStatic(panel, wxID_ANY,
                                          "Writing track 3 of 12 at 16x. The disc can be removed "
                                          "safely when the tray opens.",
                                          wxPoint(20, 92), wxSize(300, 60));
    status->SetVerticalAlignment(kAlignCentre);
    auto* right = new CTransparentStatic(panel, wxID_ANY, "1.50 GB free", wxPoint(340, 64),
                                         wxSize(160, 24), wxALIGN_RIGHT);
    right->SetTextColor(0x00404040);
    auto* up = new CIconButton(panel, wxID_ANY, wxPoint(340, 100));
    up->SetIcon(testIcon("icon_up"));
    up->SetSize(up->GetBestSize());
    auto* back = new CIconButton(panel, wxID_ANY, wxPoint(380, 100));
    back->SetIcon(testIcon("icon_back"));
    back->SetSize(back->GetBestSize());
    auto* fit =
        new CResizeToFitButton(panel, wxID_ANY, "Erase", wxPoint(380, 170), wxSize(120, 32));
    fit->CaptureLayoutRect();
    // The anchor is set after the layout rectangle is captured and before the caption, so that the
    // longer text already grows to the left.
    fit->SetAnchor(kAnchorRight);
    fit->SetTextAndFit("Erase the disc now");
    auto* centred =
        new CResizeToFitButton(panel, wxID_ANY, "Back up", wxPoint(20, 170), wxSize(120, 32));
    centred->CaptureLayoutRect();
    centred->SetAnchor(kAnchorLeft);
    centred->SetTextAndFit("Choose backup source");
    frame->Show();
    yieldToEvents();
    frame->Update();
    yieldToEvents();
    // Only the saving of the picture is checked; how the controls look in it is not compared with
    // anything.
    EXPECT_FALSE(saveScreenshot(captureWindow(*frame), "small-controls").empty());
}

}  // namespace
