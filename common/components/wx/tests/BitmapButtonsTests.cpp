// The three bitmap buttons and the quality gauge: their states, fallbacks and merged looks,
// the radio button's drawing, the gauge's tint and bar, press tracking, registration and a
// screenshot of every state in the default skin.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <memory>
#include <string>

#include "common/components/wx/BitmapButtons.h"
#include "common/components/wx/NumericTextCtrl.h"
#include "common/components/wx/QualityBitmapGauge.h"
#include "common/components/wx/SplitterWindow.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;

// Ends with a slash, so a picture's name can be appended directly.
const std::string kSkin = std::string(TW_RESOURCE_DIR) + "/skins/default/default/baseskin/";

// Returns a bitmap the caller must delete or hand over; most tests pass it to a setter together
// with true for ownership.
wxBitmap* solid(const wxColour& colour, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return new wxBitmap(image);
}

// Throws on a missing file, so that the test fails with the picture's name instead of going on
// with an invalid bitmap. The PNG image handler must be registered before the call.
wxBitmap* skinPicture(const std::string& name) {
    wxImage image;
    if (!image.LoadFile(kSkin + name + ".png", wxBITMAP_TYPE_PNG)) {
        throw std::runtime_error("missing skin picture " + name);
    }
    return new wxBitmap(image);
}

// The bitmap as a value, for setters that take a reference. wxBitmap shares its data by reference
// counting, so the copy stays valid when the helper's own object is deleted.
wxBitmap plain(const wxColour& colour, int width, int height) {
    const std::unique_ptr<wxBitmap> bitmap(solid(colour, width, height));
    return *bitmap;
}

// Reads the colour without alpha, which makes it comparable with the opaque stock colours. The
// point must lie inside the bitmap.
wxColour pixelOf(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A control of the kind shown in a chosen state, as a screenshot or a test needs it without
// moving the mouse; -1 leaves the state to the control.
template <class Base>
class TForced : public Base {
public:
    using Base::Base;
    // Code that asks for the state through the virtual method gets the forced one, so rendering
    // follows it without mouse, focus or value changing.
    std::int32_t getCurrentState() override {
        return m_forced >= 0 ? m_forced : Base::getCurrentState();
    }
    void force(std::int32_t state) {
        m_forced = state;
        this->Refresh();
    }

private:
    std::int32_t m_forced = -1;
};

// A shown frame with one panel for the controls of a test. The frame member must stay declared
// before the panel, because members are initialised in that order and the panel needs its parent.
struct CFrame {
    CFrame() : frame(new wxFrame(nullptr, wxID_ANY, "Bitmap buttons")), panel(new wxPanel(frame)) {
        frame->SetClientSize(640, 400);
        frame->Show();
    }
    // Destroying the frame takes the panel and the controls on it along, so tests create those
    // with new and do not delete them.
    ~CFrame() { frame->Destroy(); }
    wxFrame* frame;
    wxPanel* panel;
};

TEST(BitmapButtons, StateCountsFallbacksAndBaseStates) {
    CFrame frame;
    auto* button = new CBitmapButton(frame.panel, wxID_ANY, "Go");
    auto* toggle = new CBitmapToggleButton(frame.panel, wxID_ANY, "On");
    auto* radio = new CBitmapRadioButton(frame.panel, wxID_ANY, "One");
    EXPECT_EQ(button->getStateCount(), 5);
    EXPECT_EQ(toggle->getStateCount(), 10);
    EXPECT_EQ(radio->getStateCount(), 10);

    // state -> fallback of the push button and of the two-state controls
    const int table[][3] = {{-1, -1, -1}, {0, -1, -1}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
                            {5, 0, 0},    {6, 0, 5},   {7, 0, 5}, {8, 0, 5}, {9, 0, 4}};
    // Following the last column gives the chains: 9 goes to 4, then 0, then -1 for none; 6 goes to
    // 5, then 0. The push button answers 0 even for states past its count. The name plain is a
    // column here and hides the helper function.
    for (const auto& [state, plain, twoState] : table) {
        SCOPED_TRACE(state);
        EXPECT_EQ(button->getFallbackState(state), plain);
        EXPECT_EQ(toggle->getFallbackState(state), twoState);
        EXPECT_EQ(radio->getFallbackState(state), twoState);
        EXPECT_EQ(button->isBaseState(state), state == 0);
        EXPECT_EQ(toggle->isBaseState(state), state == 0 || state == 5);
        EXPECT_EQ(radio->isBaseState(state), state == 0 || state == 5);
    }
    // Beyond the count there is no state: setters do nothing.
    button->setLabel(5, "never");
    // The push button has states 0 to 4, so 5 is the first one outside, and the setter must not
    // have created it.
    EXPECT_FALSE(button->getStateManager()->getState(5, true));
}

// First the pure state function is checked over combinations of its flags, then a real toggle
// button.
TEST(BitmapButtons, CurrentStateFromPressDisabledHoverFocusAndValue) {
    struct Case {
        bool pushed, enabled, hover, focused;
        int plain;
    } const cases[] = {
        {false, true, false, false, 0}, {false, true, true, false, 1},
        {false, true, false, true, 2},  {false, true, true, true, 1},
        {true, true, true, true, 3},    {true, false, false, false, 3},
        {false, false, true, true, 4},
    };
    // The table fixes the precedence: pressed wins over everything, even over disabled; disabled
    // wins over hover and focus; hover wins over focus.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(bitmapControlState(c.pushed, c.enabled, c.hover, c.focused, false), c.plain);
        // A set value shifts the same result by five: hover is 1 when off and 6 when on.
        EXPECT_EQ(bitmapControlState(c.pushed, c.enabled, c.hover, c.focused, true), c.plain + 5);
    }
    CFrame frame;
    auto* toggle = new CBitmapToggleButton(frame.panel, wxID_ANY, "On");
    auto* away = new wxButton(frame.panel, wxID_ANY, "Away", wxPoint(200, 0));
    // Another control takes the focus, since a focused toggle button would report 2 instead of 0.
    // The focus change has to be processed before the state is read.
    away->SetFocus();
    gt::yieldToEvents();
    EXPECT_EQ(toggle->getCurrentState(), 0);
    toggle->SetValue(true);
    EXPECT_EQ(toggle->getCurrentState(), 5);
    toggle->Disable();
    // Disabled is 4, plus 5 for the set value.
    EXPECT_EQ(toggle->getCurrentState(), 9);
}

// Settings are spread over states 0, 4 and 5, so that each value found in a merged state tells
// which state it came from.
TEST(BitmapButtons, EffectiveStatesMergeAlongTheFallbackChain) {
    CFrame frame;
    auto* toggle = new CBitmapToggleButton(frame.panel, wxID_ANY, "On");
    toggle->setBackgroundImage(5, solid(*wxBLUE, 8, 8), true, wxPoint(2, 2), wxPoint(2, 2));
    toggle->setForegroundColour(0, *wxRED);
    toggle->setLabel(0, "Normal");
    toggle->setLabel(5, "Checked");
    toggle->setBackgroundImage(4, solid(*wxLIGHT_GREY, 8, 8), true, wxPoint(), wxPoint());

    // What state 6 (checked, hover), with nothing of its own, takes from where.
    const vanto::P<CBitmapControlState> hover = toggle->getStateManager()->getEffectiveState(6);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->getBackgroundImage().get()->GetSize(), wxSize(8, 8));
    EXPECT_EQ(pixelOf(*hover->getBackgroundImage().get(), 0, 0), *wxBLUE);  // from 5
    EXPECT_EQ(hover->getText(), "Checked");                                 // from 5
    EXPECT_EQ(hover->getTextColour(), *wxRED);                              // from 0
    // Checked and disabled falls back to disabled, then normal.
    const vanto::P<CBitmapControlState> disabled = toggle->getStateManager()->getEffectiveState(9);
    EXPECT_EQ(pixelOf(*disabled->getBackgroundImage().get(), 0, 0), *wxLIGHT_GREY);
    // State 5 has the label "Checked", but the chain 9, 4, 0 does not pass through it, so the text
    // comes from state 0.
    EXPECT_EQ(disabled->getText(), "Normal");
    // The toggle button's last state is 9.
    EXPECT_FALSE(toggle->getStateManager()->getEffectiveState(10));

    // The drawn state 6 shows state 5's picture.
    auto* forced = new TForced<CBitmapToggleButton>(frame.panel, wxID_ANY, "");
    forced->setBackgroundImage(5, solid(*wxBLUE, 8, 8), true, wxPoint(2, 2), wxPoint(2, 2));
    // State 0 has a picture too, in white, so blue proves that state 5 is asked before state 0.
    forced->setBackgroundImage(0, solid(*wxWHITE, 8, 8), true, wxPoint(2, 2), wxPoint(2, 2));
    forced->force(6);
    const wxBitmap* drawn = forced->renderCurrentState(40, 20);
    ASSERT_NE(drawn, nullptr);
    // The middle of the 40 by 20 picture, well away from the edges.
    EXPECT_EQ(pixelOf(*drawn, 20, 10), *wxBLUE);
}

// The expected values follow from keeping just the bits of 0xf00: -1 and 0x1f00 both give 0xf00,
// and 0x3 gives 0. The radio button replaces exactly 0 and -1 by 0x800 before that, which is why
// 0x3 still gives 0 there.
TEST(BitmapButtons, IconSettersAndTheRadioButtonsVerticalCentring) {
    CFrame frame;
    auto* button = new CBitmapButton(frame.panel, wxID_ANY, "");
    auto* radio = new CBitmapRadioButton(frame.panel, wxID_ANY, "");
    struct Case {
        std::int32_t given;
        std::int32_t button;
        std::int32_t radio;
    } const cases[] = {
        {0, 0, 0x800},          {-1, 0xf00, 0x800}, {0x200, 0x200, 0x200},
        {0x1f00, 0xf00, 0xf00}, {0x3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The three ways to set the alignment use states 0, 1 and 2, so none of them can hide a
        // wrong result of another.
        button->setIcon(0, plain(*wxRED, 4, 4), wxPoint(1, 1), c.given);
        radio->setIcon(0, plain(*wxRED, 4, 4), wxPoint(1, 1), c.given);
        EXPECT_EQ(button->getStateManager()->getState(0, false)->getIconAlignment(), c.button);
        EXPECT_EQ(radio->getStateManager()->getState(0, false)->getIconAlignment(), c.radio);
        radio->setIconAlignment(1, c.given);
        EXPECT_EQ(radio->getStateManager()->getState(1, false)->getIconAlignment(), c.radio)
            << "alignment alone";
        radio->setIcon(2, solid(*wxRED, 4, 4), true, wxPoint(), c.given);
        EXPECT_EQ(radio->getStateManager()->getState(2, false)->getIconAlignment(), c.radio);
    }
    // An invalid picture clears the icon; position and alignment are kept.
    button->setIcon(0, wxNullBitmap, wxPoint(3, 4), 0x200);
    const vanto::P<CBitmapControlState> state = button->getStateManager()->getState(0, false);
    EXPECT_FALSE(state->getIcon());
    EXPECT_EQ(state->getIconPosition(), wxPoint(3, 4));
    EXPECT_EQ(state->getIconAlignment(), 0x200);
}

// Just state 0 gets an icon. States 1, 3 and 8 have none of their own and must fail, while the
// focused states 2 and 7 are the exception and draw with the icon found along their fallback
// chain.
TEST(BitmapButtons, RadioButtonDrawsOnlyStatesWithTheirOwnIcon) {
    CFrame frame;
    auto* radio = new TForced<CBitmapRadioButton>(frame.panel, wxID_ANY, "Choice");
    radio->setIcon(0, plain(*wxRED, 10, 10), wxPoint(0, 0), 0);
    radio->setBackgroundColour(0, *wxWHITE);
    struct Case {
        std::int32_t state;
        bool draws;
    } const cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {7, true}, {8, false}};
    // One target serves all cases; the pixels are read only after a case that draws.
    wxBitmap target(80, 20, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        radio->force(c.state);
        wxMemoryDC dc(target);
        if (c.draws) {
            EXPECT_NO_THROW(radio->paintState(dc, 80, 20, nullptr));
            // The bitmap must be released from the DC before its pixels are read.
            dc.SelectObject(wxNullBitmap);
            // The mark centred vertically at the left.
            EXPECT_EQ(pixelOf(target, 5, 5), *wxRED);
            // A mark 10 high in a height of 20 starts at (20 - 10) / 2 = 5 and ends at row 14, so
            // rows 5 and 14 are red and row 3 is not.
            EXPECT_EQ(pixelOf(target, 5, 14), *wxRED);
            EXPECT_NE(pixelOf(target, 5, 3), *wxRED);
        } else {
            // The exception is caught by hand because its message, which names the state, is
            // checked as well.
            try {
                radio->paintState(dc, 80, 20, nullptr);
                ADD_FAILURE() << "no error";
            } catch (const vanto::CError& error) {
                EXPECT_EQ(error.getMessage().toStdString(),
                          "No state image available for state: " + std::to_string(c.state));
            }
        }
    }
    // Without a state the native radio button draws.
    radio->force(1);
    // The error of paintState does not come out of this method: a state that cannot be drawn gives
    // null.
    EXPECT_EQ(radio->renderCurrentState(80, 20), nullptr);
    radio->force(0);
    EXPECT_NE(radio->renderCurrentState(80, 20), nullptr);
}

// White control, red icon and blue badge: the colour at a pixel tells which layer is on top there.
TEST(BitmapButtons, BadgeSitsOnTheIconCorner) {
    CFrame frame;
    auto* button = new CBitmapButton(frame.panel, wxID_ANY, "");
    button->setBackgroundImage(0, solid(*wxWHITE, 10, 10), true, wxPoint(), wxPoint());
    button->setIcon(0, plain(*wxRED, 30, 30), wxPoint(10, 5), 0);
    button->setBadge(0, solid(*wxBLUE, 20, 20), true, *wxWHITE, *wxNORMAL_FONT, wxPoint(2, 3),
                     kAlignRight | kAlignBottom);
    button->setBadgeCount(7);
    const wxBitmap* drawn = button->renderCurrentState(120, 60);
    ASSERT_NE(drawn, nullptr);
    wxClientDC measure(button);
    // The badge's size depends on its text, so it is measured in the font given to setBadge.
    measure.SetFont(*wxNORMAL_FONT);
    const wxSize extent = measure.GetTextExtent("7");
    // The badge is a square around the longer side of the text plus 4. An extent of 7 by 15, for
    // example, gives a side of 19.
    const int side = std::max(extent.x, extent.y) + 4;
    // Icon rectangle (10, 5, 30, 30); badge right/bottom inside it by (2, 3).
    const int right = 10 + 30 - 2;
    const int bottom = 5 + 30 - 3;
    // Two opposite corners just inside the badge, then the pixels diagonally next to them, which
    // must still show the icon.
    EXPECT_EQ(pixelOf(*drawn, right - 1, bottom - 1), *wxBLUE);
    EXPECT_EQ(pixelOf(*drawn, right - side, bottom - side), *wxBLUE);
    EXPECT_EQ(pixelOf(*drawn, right, bottom), *wxRED);
    EXPECT_EQ(pixelOf(*drawn, right - side - 1, bottom - side - 1), *wxRED);
    // Without an icon the badge goes by the whole control.
    button->setIcon(0, wxNullBitmap, wxPoint(), 0);
    drawn = button->renderCurrentState(120, 60);
    // The badge now ends before column 118 and row 57, so its last pixel is (117, 56).
    EXPECT_EQ(pixelOf(*drawn, 120 - 2 - 1, 60 - 3 - 1), *wxBLUE);
}

// Pressing on a button and letting go elsewhere is no click; while the mouse button is held
// the control shows pressed over itself and hover elsewhere.
TEST(BitmapButtons, PressInsideReleaseOutsideSendsNoClick) {
    // Declared before the frame, so it is released after the frame has been destroyed.
    const gt::CInputLock input;
    CFrame frame;
    auto* button =
        new CBitmapButton(frame.panel, wxID_ANY, "Burn", wxPoint(20, 20), wxSize(120, 40));
    button->setBackgroundImage(0, solid(*wxWHITE, 10, 10), true, wxPoint(), wxPoint());
    button->SetSize(120, 40);  // the picture gave the button its own size
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    gt::captureWindow(*frame.panel);  // shown on the display
    wxUIActionSimulator sim;
    // The middle of the 120 by 40 button. The outside point is beyond the button but still within
    // the 640 by 400 client area of the frame.
    const wxPoint inside = button->GetScreenRect().GetPosition() + wxPoint(60, 20);
    const wxPoint outside = button->GetScreenRect().GetPosition() + wxPoint(300, 200);

    sim.MouseMove(inside);
    // Simulated input reaches the control through the event loop, so each step waits for the
    // expected state before the next one is sent.
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() == 1; }));
    sim.MouseDown();
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() == 3; }));
    sim.MouseMove(outside);
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() == 1; })) << "held outside";
    sim.MouseMove(inside);
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() == 3; })) << "back inside";
    sim.MouseMove(outside);
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() == 1; }));
    sim.MouseUp();
    // The state after letting go may be normal or focused, depending on whether the press moved
    // the focus, so the wait is only for the hover state to end.
    EXPECT_TRUE(gt::waitFor([&] { return button->getCurrentState() != 1; }));
    // A click event still in the queue has to be delivered before the count can prove that there
    // was none.
    gt::yieldToEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(button->getCurrentState(), 3);

    // A press and release inside clicks once.
    sim.MouseMove(inside);
    sim.MouseClick();
    EXPECT_TRUE(gt::waitFor([&] { return clicks == 1; }));
    // The pointer is still over the button, and hover wins over the focus.
    EXPECT_EQ(button->getCurrentState(), 1);
}

// Creation by class name needs the class in wxWidgets' run-time class table under exactly this
// name, with the wx control it extends as its base.
TEST(CommonControls, RegisteredForTwoStepCreation) {
    struct Case {
        const char* name;
        const char* base;
        bool selfSkinning;
    } const cases[] = {{"CBitmapButton", "wxButton", true},
                       {"CBitmapToggleButton", "wxToggleButton", true},
                       {"CBitmapRadioButton", "wxRadioButton", true},
                       {"CQualityBitmapGauge", "wxGauge", true},
                       {"CSplitterWindow", "wxSplitterWindow", true},
                       {"CNumericTextCtrl", "wxTextCtrl", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(wxString(info->GetBaseClassName1()).utf8_str(), c.base);
        // Only the default constructor runs here; no native window is created, so the object can
        // simply be deleted.
        std::unique_ptr<wxObject> made(info->CreateObject());
        ASSERT_NE(made, nullptr);
        // The skin interface is not part of the wxObject hierarchy, so a dynamic cast is needed to
        // get across to it. A null result counts as not self-skinning.
        auto* skinnable = dynamic_cast<skin::ISkinnableControl*>(made.get());
        EXPECT_EQ(skinnable != nullptr && skinnable->isSelfSkinning(), c.selfSkinning);
    }
    // A button made in two steps draws its states once created.
    CFrame frame;
    // The cast is unchecked; it relies on the class name matching the type. The native window
    // exists only after Create.
    auto* button = static_cast<CBitmapButton*>(wxCreateDynamicObject("CBitmapButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(
        button->Create(frame.panel, wxID_ANY, "Two steps", wxPoint(10, 10), wxSize(100, 30)));
    button->setBackgroundImage(0, solid(*wxGREEN, 10, 10), true, wxPoint(), wxPoint());
    const wxImage shot = gt::captureWindow(*frame.panel);
    // Four pixels in from the button's corner at (10, 10), which is inside even an area of the
    // picture's own 10 by 10.
    EXPECT_EQ(wxColour(shot.GetRed(14, 14), shot.GetGreen(14, 14), shot.GetBlue(14, 14)), *wxGREEN);
}

TEST(QualityBitmapGauge, TintFollowsTheValue) {
    // ratio -> bar colour between red and green
    struct Case {
        double ratio;
        wxColour colour;
    } const cases[] = {{0.0, wxColour(255, 0, 0)},
                       {0.5, wxColour(127, 127, 0)},
                       {0.25, wxColour(191, 63, 0)},
                       {1.0, wxColour(0, 255, 0)}};
    // Each channel is mixed linearly and truncated: at 0.25 red is 255 * 0.75 = 191.25, giving
    // 191, and green is 63.75, giving 63.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(qualityColour(*wxRED, *wxGREEN, c.ratio), c.colour);
    }
    // White becomes the colour, darker pixels darker in proportion; alpha stays.
    wxImage bar(3, 1);
    bar.SetRGB(0, 0, 255, 255, 255);
    bar.SetRGB(1, 0, 128, 128, 128);
    bar.SetRGB(2, 0, 0, 0, 0);
    // The image needs an alpha channel before a single alpha value can be set.
    bar.InitAlpha();
    bar.SetAlpha(1, 0, 77);
    const wxImage tinted = tintAgainstWhite(bar, wxColour(127, 127, 0));
    EXPECT_EQ(wxColour(tinted.GetRed(0, 0), tinted.GetGreen(0, 0), tinted.GetBlue(0, 0)),
              wxColour(127, 127, 0));
    // 127 * 128 / 255 is 63 in integer division.
    EXPECT_EQ(tinted.GetRed(1, 0), 127 * 128 / 255);
    EXPECT_EQ(tinted.GetBlue(1, 0), 0);
    EXPECT_EQ(tinted.GetRed(2, 0), 0);
    EXPECT_EQ(tinted.GetAlpha(1, 0), 77);
}

// Uses a black background and a white bar: the bar takes the tint unchanged and its end shows as a
// change to black.
TEST(QualityBitmapGauge, BarCoversTheValueOrTheWholeWidth) {
    CFrame frame;
    frame.panel->SetBackgroundColour(*wxWHITE);
    auto* gauge = new CQualityBitmapGauge(frame.panel, *wxRED, *wxGREEN);
    // Not painted by itself until both pictures are set.
    EXPECT_EQ(gauge->render(200, 20), nullptr);
    gauge->setBackgroundBitmap(solid(*wxBLACK, 10, 10), true, graphics::CRealMargins());
    // One of the two pictures is not enough.
    EXPECT_EQ(gauge->render(200, 20), nullptr);
    wxBitmap bar = plain(*wxWHITE, 10, 10);
    // The bar is a local object, so it is passed without ownership and the gauge must not delete
    // it.
    gauge->setBarBitmap(&bar, false, graphics::CRealMargins(2, 2, 2, 2));

    struct Case {
        int value;
        int fullBar;
        int barEnd;  // first pixel after the bar
        wxColour colour;
    } const cases[] = {{50, 0, 100, wxColour(127, 127, 0)},
                       {25, 0, 50, wxColour(191, 63, 0)},
                       {0, 0, 4, wxColour(255, 0, 0)},  // never narrower than its margins
                       {50, 1, 200, wxColour(127, 127, 0)}};
    // The bar's end is the width times the ratio: 200 * 25 / 100 = 50. At 0 the margins of 2 + 2
    // leave 4 pixels. With the full bar the width is 200, yet the tint still follows the value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gauge->setFullBar(c.fullBar);
        gauge->SetValue(c.value);
        const wxBitmap* drawn = gauge->render(200, 20);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(pixelOf(*drawn, c.barEnd - 1, 10), c.colour);
        // A bar over the whole width has no pixel after it, and column 200 would be outside the
        // picture.
        if (c.barEnd < 200) {
            EXPECT_EQ(pixelOf(*drawn, c.barEnd, 10), *wxBLACK);
        }
    }
    // The overlay lies over the bar only.
    gauge->setFullBar(0);
    gauge->SetValue(50);
    gauge->setOverlayBitmap(solid(*wxBLUE, 10, 10), true, graphics::CRealMargins());
    EXPECT_EQ(pixelOf(*gauge->render(200, 20), 99, 10), *wxBLUE);
    EXPECT_EQ(pixelOf(*gauge->render(200, 20), 100, 10), *wxBLACK);
    // Taken away again, because the checks below look for the bar's tint that the overlay would
    // cover.
    gauge->setOverlayBitmap(nullptr, false, graphics::CRealMargins());

    // The range changes the ratio too.
    gauge->setFullBar(0);
    gauge->SetRange(200);
    // 100 of 200 is one half again, so the bar ends at 100. Under the old range the same value
    // would fill the whole width.
    gauge->SetValue(100);
    EXPECT_EQ(pixelOf(*gauge->render(200, 20), 99, 10), wxColour(127, 127, 0));
    EXPECT_EQ(pixelOf(*gauge->render(200, 20), 100, 10), *wxBLACK);
}

// Every state of the three buttons in the default skin, and the gauge at three values.
TEST(BitmapButtons, Screenshot) {
    CFrame frame;
    const wxColour face(0xF4, 0xF5, 0xF7);
    frame.panel->SetBackgroundColour(face);
    // A fixed font family, so that the screenshot does not depend on the desktop's default font.
    const wxFont font = wxFontInfo(9).FaceName(gt::kTestFontFamily);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto heading = [&](const wxString& text) {
        auto* label = new wxStaticText(frame.panel, wxID_ANY, text);
        label->SetForegroundColour(wxColour(0x4A, 0x55, 0x61));
        label->SetFont(wxFontInfo(9).FaceName(gt::kTestFontFamily).Bold());
        sizer->Add(label, 0, wxLEFT | wxTOP, 16);
    };
    // One face per state 0 to 4. The focused state shares the normal face and is told apart by its
    // accent text colour.
    const char* faces[] = {"Button_Normal", "Button_Hover", "Button_Normal", "Button_Pressed",
                           "Button_Disabled"};
    const wxColour text(0x1F, 0x29, 0x33);
    const wxColour dimmed(0x9A, 0xA3, 0xAD);
    const wxColour accent(0x2F, 0x6F, 0xD0);
    // Generic, so that push and toggle buttons get the same dress. The font and the alignment are
    // set on state 0 alone and reach the others through the fallback.
    const auto dressButton = [&](auto* control) {
        for (int state = 0; state < 5; ++state) {
            control->setBackgroundImage(state, skinPicture(faces[state]), true, wxPoint(4, 4),
                                        wxPoint(4, 4));
        }
        control->setFont(0, font);
        control->setForegroundColour(0, text);
        control->setForegroundColour(2, accent);
        control->setForegroundColour(4, dimmed);
        control->setIconAlignment(0, kAlignCentreHorizontal);
    };
    const char* names[] = {"Normal", "Hover",    "Focused",    "Pressed",    "Disabled",
                           "On",     "On hover", "On focused", "On pressed", "On disabled"};

    heading("Button");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int state = 0; state < 5; ++state) {
        auto* button = new TForced<CBitmapButton>(frame.panel, wxID_ANY, names[state]);
        dressButton(button);
        button->setLabel(0, names[state]);
        button->force(state);
        button->SetMinSize(wxSize(104, 30));
        row->Add(button, 0, wxRIGHT, 8);
    }
    sizer->Add(row, 0, wxLEFT | wxTOP, 16);

    heading("Toggle button");
    for (int half = 0; half < 2; ++half) {
        row = new wxBoxSizer(wxHORIZONTAL);
        // The first row shows states 0 to 4, the second row 5 to 9.
        for (int state = 5 * half; state < 5 * half + 5; ++state) {
            auto* toggle = new TForced<CBitmapToggleButton>(frame.panel, wxID_ANY, names[state]);
            dressButton(toggle);
            // State 7 has no picture of its own and takes this one through its fallback to 5.
            // State 9 falls back to 4 instead and shows the disabled face.
            toggle->setBackgroundImage(5, skinPicture("ProgressBar_Done"), true, wxPoint(5, 5),
                                       wxPoint(5, 5));
            toggle->setBackgroundImage(6, skinPicture("ProgressBar_Done"), true, wxPoint(5, 5),
                                       wxPoint(5, 5));
            toggle->setForegroundColour(5, *wxWHITE);
            toggle->setForegroundColour(7, wxColour(0xFF, 0xF2, 0xA8));
            toggle->setBackgroundImage(8, skinPicture("Button_Pressed"), true, wxPoint(4, 4),
                                       wxPoint(4, 4));
            // Without a colour of its own, state 8 would take the white of state 5 onto the
            // pressed face.
            toggle->setForegroundColour(8, text);
            toggle->setLabel(0, names[state]);
            toggle->force(state);
            toggle->SetMinSize(wxSize(104, 30));
            row->Add(toggle, 0, wxRIGHT, 8);
        }
        sizer->AddSpacer(half == 0 ? 16 : 8);
        sizer->Add(row, 0, wxLEFT, 16);
    }

    heading("Radio button");
    const char* marks[] = {"RadioButton_Normal",   "RadioButton_Hover",
                           "RadioButton_Normal",   "RadioButton_Hover",
                           "RadioButton_Disabled", "RadioButton_Checked",
                           "RadioButton_Checked",  "RadioButton_Checked",
                           "RadioButton_Checked",  "RadioButton_Checked_Disabled"};
    for (int half = 0; half < 2; ++half) {
        row = new wxBoxSizer(wxHORIZONTAL);
        for (int state = 5 * half; state < 5 * half + 5; ++state) {
            // Only the first radio button starts a group, so all ten belong to it.
            auto* radio = new TForced<CBitmapRadioButton>(frame.panel, wxID_ANY, names[state],
                                                          wxDefaultPosition, wxDefaultSize,
                                                          state == 0 ? wxRB_GROUP : 0);
            // Apart from the focused ones, radio states draw with their own settings only.
            for (int s = 0; s < 10; ++s) {
                // Every state gets an icon, since a radio state without one is not drawn by the
                // control, apart from the focused states.
                radio->setIcon(s, skinPicture(marks[s]), true, wxPoint(0, 0), 0);
                radio->setBackgroundColour(s, face);
                radio->setLabelMargins(s, wxPoint(6, 0), wxPoint(0, 0));
            }
            radio->setFont(0, font);
            radio->setForegroundColour(0, text);
            radio->setForegroundColour(2, accent);
            radio->setForegroundColour(7, accent);
            radio->setForegroundColour(4, dimmed);
            radio->setForegroundColour(9, dimmed);
            radio->setLabel(0, names[state]);
            radio->force(state);
            radio->SetMinSize(wxSize(104, 22));
            row->Add(radio, 0, wxRIGHT, 8);
        }
        sizer->AddSpacer(half == 0 ? 16 : 6);
        sizer->Add(row, 0, wxLEFT, 16);
    }

    heading("Quality gauge");
    row = new wxBoxSizer(wxHORIZONTAL);
    for (const int value : {15, 50, 90}) {
        auto* gauge = new CQualityBitmapGauge(frame.panel, wxColour(0xD0, 0x3B, 0x2F),
                                              wxColour(0x2E, 0xA0, 0x4F));
        gauge->setBackgroundBitmap(skinPicture("ProgressBar_Background"), true,
                                   graphics::CRealMargins(4, 4, 4, 4));
        // The button's face serves as the bar; the gauge tints it by the value, from near red at
        // 15 to near green at 90.
        gauge->setBarBitmap(skinPicture("Button_Normal"), true, graphics::CRealMargins(4, 4, 4, 4));
        gauge->SetValue(value);
        gauge->SetMinSize(wxSize(176, 18));
        row->Add(gauge, 0, wxRIGHT, 8);
    }
    sizer->Add(row, 0, wxLEFT | wxTOP | wxBOTTOM, 16);

    frame.panel->SetSizer(sizer);
    // The frame takes the size the rows need, with 24 pixels added in width, so that no control is
    // cut off in the screenshot.
    frame.frame->SetClientSize(sizer->GetMinSize() + wxSize(24, 0));
    // Places the controls at once; their positions are read further down.
    frame.panel->Layout();
    const wxImage shot = gt::captureWindow(*frame.panel);
    gt::saveScreenshot(shot, "bitmap-buttons");
    // The pressed push button shows the skin's pressed face.
    const wxImage pressedFace(kSkin + "Button_Pressed.png");
    wxWindow* pressed = nullptr;
    for (wxWindow* child : frame.panel->GetChildren()) {
        // Toggle and radio buttons are labelled "Pressed" too. Children are listed in order of
        // creation, so the first match is the push button.
        if (child->GetLabel() == "Pressed" && pressed == nullptr) {
            pressed = child;
        }
    }
    ASSERT_NE(pressed, nullptr);
    // Two pixels in from the left edge at half the height. For a button 30 high that is row 15,
    // compared with row 12 of the unstretched picture in the same column.
    const wxPoint probe = pressed->GetPosition() + wxPoint(2, pressed->GetSize().y / 2);
    EXPECT_EQ(wxColour(shot.GetRed(probe.x, probe.y), shot.GetGreen(probe.x, probe.y),
                       shot.GetBlue(probe.x, probe.y)),
              wxColour(pressedFace.GetRed(2, 12), pressedFace.GetGreen(2, 12),
                       pressedFace.GetBlue(2, 12)));
}

}  // namespace
}  // namespace common::components::wx
