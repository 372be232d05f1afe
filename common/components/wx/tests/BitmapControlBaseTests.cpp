/*
 * Drives push, toggle and radio controls that draw themselves from one picture per state, and
 * judges them by the pixels they produce. Some tests render a control directly through
 * renderCurrentState, while others show it in a frame, move the real mouse and read the captured
 * panel back. Small helpers make pictures, hand them to controls by state number and sample
 * colours from the result. Each test builds its own CFrame, whose panel is the parent of the
 * controls, so they go away with the frame.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/components/wx/tests/TestBitmapControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;
using testing::CTestButton;
using testing::CTestRadioButton;
using testing::CTestToggleButton;

// The trailing slash is needed because callers append a bare file name directly.
const std::string kSkin = std::string(TW_RESOURCE_DIR) + "/skins/default/default/baseskin/";

// The result is a new heap bitmap, so whoever receives it has to take care of its lifetime.
wxBitmap* solid(const wxColour& colour, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return new wxBitmap(image);
}

// LoadFile succeeds only if wxImage's PNG handler has been registered beforehand. A failed load
// throws with the picture's name, so a test stops there instead of going on with an invalid
// bitmap.
wxBitmap* skinPicture(const std::string& name) {
    wxImage image;
    if (!image.LoadFile(kSkin + name + ".png", wxBITMAP_TYPE_PNG)) {
        throw std::runtime_error("missing skin picture " + name);
    }
    return new wxBitmap(image);
}

// A filled circle in the accent colour, transparent around it.
wxBitmap* accentDot(int side) {
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 0x2F, 0x6F, 0xD0);
    // SetAlpha works only on an image that has an alpha channel, so the channel must exist before
    // the loop.
    image.InitAlpha();
    const double radius = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the circle symmetric: with
            // side 20, columns 0 and 19 lie at -9.5 and +9.5.
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            // Coverage fades over about one pixel at the rim. With side 20, pixel (0, 10) is about
            // 9.51 from the centre, giving 0.987 and an alpha of 251; the corner (0, 0) is 13.4
            // away, goes negative and is clamped to 0.
            const double inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
            image.SetAlpha(x, y, static_cast<unsigned char>(inside * 255));
        }
    }
    return new wxBitmap(image);
}

wxColour pixelOf(const wxBitmap& bitmap, int x, int y) {
    // The whole bitmap is converted on each call, which suits a few probes. A scan over many
    // pixels should convert once and read the image, as inkOf does.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxColour pixelOf(const wxImage& image, const wxPoint& at) {
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y),
                    image.GetBlue(at.x, at.y));
}

// A frame whose panel holds the controls of one test.
struct CFrame {
    // Members are initialised in the order of their declaration, so frame must stay declared
    // before panel, which uses it as its parent.
    CFrame() : frame(new wxFrame(nullptr, wxID_ANY, "Bitmap controls")), panel(new wxPanel(frame)) {
        frame->SetClientSize(640, 400);
        frame->Show();
    }
    // Destroying the frame also destroys the panel and the controls on it, so a test need not
    // delete them itself.
    ~CFrame() { frame->Destroy(); }
    wxFrame* frame;
    wxPanel* panel;
};

// The six colours must stay distinct, because a single captured pixel has to tell which state's
// picture is on screen.
const wxColour kNormal(200, 200, 200);
const wxColour kHover(40, 90, 220);
const wxColour kFocused(40, 160, 60);
const wxColour kPressed(200, 40, 40);
const wxColour kDisabled(240, 230, 140);
const wxColour kChecked(130, 40, 160);

// Gives each state a picture of one plain colour, which looks the same however it is stretched, so
// the exact probe position does not matter. No picture is given beyond state 5, so the later
// states depend on fallback.
template <class Control>
void giveStatePictures(Control& control, bool twoState) {
    const std::pair<int, wxColour> pictures[] = {{0, kNormal},  {1, kHover},    {2, kFocused},
                                                 {3, kPressed}, {4, kDisabled}, {5, kChecked}};
    for (const auto& [state, colour] : pictures) {
        // State 5 is the checked look, which a push button does not have.
        if (state < 5 || twoState) {
            control.setBackgroundImage(state, solid(colour, 12, 12), true, wxPoint(0, 0),
                                       wxPoint(0, 0));
        }
    }
}

// The states a user brings about with mouse and keyboard, read back from the screen.
TEST(BitmapControlTemplate, MouseFocusAndEnabledStateChooseThePicture) {
    // Declared before the frame, so it is destroyed after it and covers the whole life of the
    // window.
    const gt::CInputLock input;
    CFrame frame;
    auto* button = new CTestButton(frame.panel, wxID_ANY, "", wxPoint(20, 20), wxSize(120, 40));
    auto* toggle =
        new CTestToggleButton(frame.panel, wxID_ANY, "", wxPoint(20, 90), wxSize(120, 40));
    // The first radio button of a group starts checked: the one under test comes second.
    new wxRadioButton(frame.panel, wxID_ANY, "First", wxPoint(200, 160), wxDefaultSize, wxRB_GROUP);
    auto* radio =
        new CTestRadioButton(frame.panel, wxID_ANY, "", wxPoint(20, 160), wxSize(120, 40));
    auto* away = new wxButton(frame.panel, wxID_ANY, "Away", wxPoint(400, 300));
    giveStatePictures(*button, false);
    giveStatePictures(*toggle, true);
    giveStatePictures(*radio, true);
    // Setting pictures can change a control's size, so 120 by 40 is restored here. The mouse
    // target (60, 20) used below is the middle of that size.
    for (wxWindow* control : std::initializer_list<wxWindow*>{button, toggle, radio}) {
        control->SetSize(120, 40);
    }

    struct Kind {
        const char* name;
        wxWindow* control;
        wxColour afterClick;  // toggle and radio are checked by the click
    } const kinds[] = {
        {"button", button, kHover}, {"toggle", toggle, kChecked}, {"radio", radio, kChecked}};
    wxUIActionSimulator sim;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        wxWindow& control = *kind.control;
        // GetPosition is relative to the panel, and so is the captured image: the button at (20,
        // 20) is probed at (26, 26). The mouse calls below need screen coordinates instead.
        const wxPoint probe = control.GetPosition() + wxPoint(6, 6);
        // Takes a new capture on each call, so waitFor can poll until the repaint has arrived.
        const auto screenColour = [&] { return pixelOf(gt::captureWindow(*frame.panel), probe); };
        const auto showsSoon = [&](const wxColour& colour) {
            return gt::waitFor([&] { return screenColour() == colour; });
        };
        // Each round starts with focus and pointer on another control, since either one would
        // select a picture other than the normal one.
        away->SetFocus();
        sim.MouseMove(away->GetScreenRect().GetPosition() + wxPoint(4, 4));
        EXPECT_TRUE(showsSoon(kNormal)) << screenColour().GetAsString().ToStdString();

        sim.MouseMove(control.GetScreenRect().GetPosition() + wxPoint(60, 20));
        EXPECT_TRUE(showsSoon(kHover)) << "hover";
        sim.MouseDown();
        EXPECT_TRUE(showsSoon(kPressed)) << "pressed";
        // The pointer still rests on the control after the release. The button therefore returns
        // to hover, while toggle and radio must show state 5's picture although they are hovered
        // too.
        sim.MouseUp();
        EXPECT_TRUE(showsSoon(kind.afterClick)) << "released";

        // The pointer leaves first, so that the focused picture is judged without hover.
        sim.MouseMove(away->GetScreenRect().GetPosition() + wxPoint(4, 4));
        control.SetFocus();
        // Toggle and radio are checked by now, so the plain focused picture is expected only of
        // the push button, the one kind whose afterClick is kHover.
        if (kind.afterClick == kHover) {
            EXPECT_TRUE(showsSoon(kFocused)) << "focused";
        }
        // A checked control has no disabled picture of its own here, so toggle and radio must fall
        // back to state 4's picture to pass.
        control.Disable();
        EXPECT_TRUE(showsSoon(kDisabled)) << "disabled";
        control.Enable();
    }
}

TEST(BitmapControlTemplate, IconLabelAndBadgeDrawing) {
    CFrame frame;
    auto* button = new CTestButton(frame.panel, wxID_ANY, "", wxPoint(10, 10), wxSize(100, 40));
    button->setBackgroundImage(0, solid(*wxWHITE, 10, 10), true, wxPoint(), wxPoint());

    // A right-aligned icon 16 wide with offset 4 on a 100-pixel control starts at x = 80.
    button->setIcon(0, *solid(*wxRED, 16, 16), wxPoint(4, 0), kAlignRight | kAlignCentreVertical);
    const wxBitmap* drawn = button->renderCurrentState(100, 40);
    ASSERT_NE(drawn, nullptr);
    // The icon covers x = 80 to 95, as 100 - 4 - 16 = 80 and 80 + 16 - 1 = 95. Probing one pixel
    // to each side of both edges catches a shift as well as a wrong width.
    EXPECT_EQ(pixelOf(*drawn, 79, 20), *wxWHITE);
    EXPECT_EQ(pixelOf(*drawn, 80, 20), *wxRED);
    EXPECT_EQ(pixelOf(*drawn, 95, 20), *wxRED);
    EXPECT_EQ(pixelOf(*drawn, 96, 20), *wxWHITE);
    // Without the icon nothing can cover or displace the label pixels counted next.
    button->setIcon(0, wxNullBitmap, wxPoint(), 0);

    // Dark pixels of the label area: "&" is never drawn, "*" marks bold.
    const auto inkOf = [&](const wxString& label) {
        button->setLabel(0, label);
        const wxImage image = button->renderCurrentState(100, 40)->ConvertToImage();
        int ink = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 100; ++x) {
                ink += image.GetRed(x, y) < 128 ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_EQ(inkOf("B&urn"), inkOf("Burn"));
    EXPECT_GT(inkOf("*Burn*"), inkOf("Burn"));
    EXPECT_EQ(inkOf("*Burn"), inkOf("Burn"));  // an unpaired mark is dropped
    EXPECT_EQ(button->GetLabel(), "*Burn");    // state 0's label is the window's

    // Badge: none at count 0; at 7 a square of the text's larger extent plus 4.
    button->setLabel(0, "");
    button->setBadge(0, solid(*wxBLUE, 20, 20), true, *wxWHITE, *wxNORMAL_FONT, wxPoint(0, 0),
                     kAlignRight | kAlignBottom);
    button->setBadgeCount(0);
    // A badge in the corner is at least 4 pixels wide by the rule above, so (97, 37) would be blue
    // if one were drawn.
    EXPECT_EQ(pixelOf(*button->renderCurrentState(100, 40), 97, 37), *wxWHITE);
    button->setBadgeCount(7);
    drawn = button->renderCurrentState(100, 40);
    // The size of the digit depends on the system font, so the expected side is measured here
    // rather than written as a number.
    wxClientDC measure(button);
    measure.SetFont(*wxNORMAL_FONT);
    const wxSize extent = measure.GetTextExtent("7");
    // If "7" measured 7 by 15, the side would be 19 and the badge would cover x from 81 and y from
    // 21. The pixel at (81, 21) is then blue and the one at (80, 20) still white.
    const int side = std::max(extent.x, extent.y) + 4;
    EXPECT_EQ(pixelOf(*drawn, 99, 39), *wxBLUE);
    EXPECT_EQ(pixelOf(*drawn, 100 - side, 40 - side), *wxBLUE);
    EXPECT_EQ(pixelOf(*drawn, 100 - side - 1, 40 - side - 1), *wxWHITE);
    // Drawing the badge keeps one scaled copy of its picture. Setting the count to 0 must drop
    // that copy at once, without another render.
    EXPECT_EQ(button->getScaledBitmapCount(), 1u);
    button->setBadgeCount(0);
    EXPECT_EQ(button->getScaledBitmapCount(), 0u);
}

TEST(BitmapControlTemplate, BestSizeCoversEveryState) {
    CFrame frame;
    struct Case {
        long style;
        wxSize minimum;
        bool atLeastDefault;
    } const cases[] = {
        {0, wxDefaultSize, true},
        {kExactFitStyle, wxDefaultSize, false},
        {kExactFitStyle, wxSize(150, 60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto* toggle = new CTestToggleButton(frame.panel, wxID_ANY, "", wxDefaultPosition,
                                             wxDefaultSize, c.style);
        // State 5's picture is larger than state 0's, so a best size taken from the current state
        // alone would be too small.
        toggle->setBackgroundImage(0, solid(*wxWHITE, 24, 24), true, wxPoint(4, 4), wxPoint(4, 4));
        toggle->setBackgroundImage(5, solid(*wxBLUE, 30, 34), true, wxPoint(4, 4), wxPoint(4, 4));
        // State 0's picture made the initial (and minimum) size; the case's own comes after.
        toggle->SetMinSize(c.minimum);
        toggle->setLabel(0, "Go");
        const wxSize best = toggle->GetBestSize();
        EXPECT_GE(best.y, 34);  // the taller checked picture counts
        // wxDefaultSize is (-1, -1), so these two checks only bite in the case with a minimum of
        // 150 by 60.
        EXPECT_GE(best.x, c.minimum.x);
        EXPECT_GE(best.y, c.minimum.y);
        const wxSize defaultSize = wxButton::GetDefaultSize();
        // Compares two truth values, so it also demands that the plain exact-fit case stays below
        // the default size in at least one direction: there atLeastDefault is false and -1 is less
        // than the default width.
        EXPECT_EQ(best.x >= defaultSize.x && best.y >= defaultSize.y,
                  c.atLeastDefault || c.minimum.x >= defaultSize.x);
        // A longer label of state 0 makes the control wider once the size is asked again.
        toggle->setLabel(0, "A much longer label for the same control");
        EXPECT_GT(toggle->GetBestSize().x, best.x);
        toggle->Destroy();
    }
}

TEST(BitmapControlTemplate, MissingPicturesFallBackToTheNativeLookAndTheBufferOnlyGrows) {
    CFrame frame;
    auto* button = new CTestButton(frame.panel, wxID_ANY, "Native", wxPoint(10, 10));
    // No state yet, then a state without the required picture: the native control draws.
    EXPECT_EQ(button->renderCurrentState(80, 30), nullptr);
    button->setLabel(1, "Hover");
    EXPECT_EQ(button->renderCurrentState(80, 30), nullptr);
    // The state still has no picture, but after this call the control draws itself and no longer
    // returns null.
    button->setLook(false, false);
    EXPECT_NE(button->renderCurrentState(80, 30), nullptr);
    EXPECT_NO_THROW(gt::captureWindow(*frame.panel));

    // The width grows by 100 while the height stays, because 30 was already covered by the render
    // above. From 80 by 30, for example, the buffer would become 180 by 30 and remain so after the
    // 50 by 20 render.
    const wxSize initial = button->getBufferSize();
    button->renderCurrentState(initial.x + 100, 30);
    const wxBitmap* grown = button->getBackBuffer();
    EXPECT_EQ(button->getBufferSize(), wxSize(initial.x + 100, initial.y));
    button->renderCurrentState(50, 20);
    // The same pointer shows that the smaller render reused the bitmap instead of allocating
    // another.
    EXPECT_EQ(button->getBackBuffer(), grown);
    EXPECT_EQ(button->getBufferSize(), wxSize(initial.x + 100, initial.y));

    // The window's tooltip and state 0's follow each other.
    button->SetToolTip("Starts the copy");
    EXPECT_EQ(button->getStateManager()->getState(0, false)->getToolTip(), "Starts the copy");
    button->setStateToolTip(0, "Copies the disc");
    EXPECT_EQ(button->GetToolTipText(), "Copies the disc");
}

// A page of bitmap controls in the default skin's look, each shown in one state.
TEST(BitmapControlTemplate, Screenshot) {
    CFrame frame;
    frame.panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto heading = [&](const wxString& text) {
        auto* label = new wxStaticText(frame.panel, wxID_ANY, text);
        label->SetForegroundColour(wxColour(0x4A, 0x55, 0x61));
        label->SetFont(wxFontInfo(9).FaceName(gt::kTestFontFamily).Bold());
        sizer->Add(label, 0, wxLEFT | wxTOP, 16);
    };
    const wxFont font = wxFontInfo(9).FaceName(gt::kTestFontFamily);
    // A generic lambda, so that push and toggle buttons can share it. Font and main text colour
    // are set on state 0 only; states without their own values rely on it.
    const auto skinButton = [&](auto* control, bool checkedLook) {
        // The index is the state number. The focused state reuses the normal face, so only its
        // text colour, set below, tells it apart.
        const char* faces[] = {"Button_Normal", "Button_Hover", "Button_Normal", "Button_Pressed",
                               "Button_Disabled"};
        for (int state = 0; state < 5; ++state) {
            control->setBackgroundImage(state, skinPicture(faces[state]), true, wxPoint(4, 4),
                                        wxPoint(4, 4));
        }
        control->setFont(0, font);
        control->setForegroundColour(0, wxColour(0x1F, 0x29, 0x33));
        control->setForegroundColour(4, wxColour(0x9A, 0xA3, 0xAD));
        control->setForegroundColour(2, wxColour(0x2F, 0x6F, 0xD0));
        control->setIconAlignment(0, kAlignCentreHorizontal);
        if (checkedLook) {
            control->setBackgroundImage(5, skinPicture("ProgressBar_Done"), true, wxPoint(5, 5),
                                        wxPoint(5, 5));
            control->setForegroundColour(5, *wxWHITE);
        }
    };

    heading("Push buttons: normal, hover, focused, pressed, disabled");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const char* labels[] = {"Burn", "Hover", "Focused", "Pressed", "Disabled"};
    for (int state = 0; state < 5; ++state) {
        auto* button = new CTestButton(frame.panel, wxID_ANY, labels[state]);
        skinButton(button, false);
        button->setLabel(0, labels[state]);
        button->setIconAlignment(0, kAlignCentreHorizontal);
        button->force(state);
        button->SetMinSize(wxSize(110, 32));
        row->Add(button, 0, wxRIGHT, 10);
    }
    sizer->Add(row, 0, wxLEFT | wxTOP, 16);

    heading("Toggle buttons, a badge and bold label parts");
    row = new wxBoxSizer(wxHORIZONTAL);
    // The second value is the forced state. State 6 gets no picture in this row and shows what it
    // falls back to, while 9 is given the disabled face explicitly.
    const std::pair<const char*, int> toggles[] = {
        {"Verify", 0}, {"Verify", 5}, {"Verify", 6}, {"Verify", 9}};
    for (const auto& [label, state] : toggles) {
        auto* toggle = new CTestToggleButton(frame.panel, wxID_ANY, label);
        skinButton(toggle, true);
        toggle->setBackgroundImage(9, skinPicture("Button_Disabled"), true, wxPoint(4, 4),
                                   wxPoint(4, 4));
        toggle->force(state);
        toggle->SetMinSize(wxSize(110, 32));
        row->Add(toggle, 0, wxRIGHT, 10);
    }
    auto* badged = new CTestButton(frame.panel, wxID_ANY, "Queue");
    skinButton(badged, false);
    // The wide right margin of 24 makes room for the badge in the lower right corner.
    badged->setLabelMargins(0, wxPoint(10, 0), wxPoint(24, 0));
    badged->setBadge(0, accentDot(20), true, *wxWHITE,
                     wxFontInfo(7).FaceName(gt::kTestFontFamily).Bold(), wxPoint(8, 8),
                     kAlignRight | kAlignBottom);
    badged->setBadgeCount(3);
    badged->SetMinSize(wxSize(110, 32));
    row->Add(badged, 0, wxRIGHT, 10);
    sizer->Add(row, 0, wxLEFT | wxTOP, 16);

    auto* bold = new CTestButton(frame.panel, wxID_ANY, "Write *all* sessions");
    skinButton(bold, false);
    bold->setLabel(0, "Write *all* sessions");
    bold->SetMinSize(wxSize(230, 32));
    sizer->Add(bold, 0, wxLEFT | wxTOP, 16);

    heading("Radio buttons");
    row = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<const char*, int> radios[] = {
        {"Data disc", 5}, {"Audio disc", 0}, {"Video disc", 1}, {"Disc image", 4}};
    // Only the first radio button carries wxRB_GROUP, which makes the four one group instead of
    // four groups.
    bool first = true;
    for (const auto& [label, state] : radios) {
        auto* radio = new CTestRadioButton(frame.panel, wxID_ANY, label, wxDefaultPosition,
                                           wxDefaultSize, first ? wxRB_GROUP : 0);
        first = false;
        // These controls get icons but no background picture, and a state without that picture is
        // left to the native control unless the look is changed.
        radio->setLook(false, true);
        // One entry per state, in step with the loop below: 0 to 4 are unchecked, 5 to 9 checked.
        const char* marks[] = {"RadioButton_Normal",   "RadioButton_Hover",
                               "RadioButton_Normal",   "RadioButton_Hover",
                               "RadioButton_Disabled", "RadioButton_Checked",
                               "RadioButton_Checked",  "RadioButton_Checked",
                               "RadioButton_Checked",  "RadioButton_Checked_Disabled"};
        for (int s = 0; s < 10; ++s) {
            radio->setIcon(s, skinPicture(marks[s]), true, wxPoint(0, 0), kAlignCentreVertical);
            radio->setBackgroundColour(s, wxColour(0xF4, 0xF5, 0xF7));
        }
        radio->setFont(0, font);
        radio->setForegroundColour(0, wxColour(0x1F, 0x29, 0x33));
        radio->setForegroundColour(4, wxColour(0x9A, 0xA3, 0xAD));
        radio->setLabelMargins(0, wxPoint(8, 0), wxPoint(0, 0));
        radio->force(state);
        radio->SetMinSize(wxSize(120, 24));
        row->Add(radio, 0, wxRIGHT, 10);
    }
    sizer->Add(row, 0, wxLEFT | wxTOP | wxBOTTOM, 16);

    frame.panel->SetSizer(sizer);
    frame.frame->SetClientSize(sizer->GetMinSize() + wxSize(32, 0));
    // The children must have their final places before the capture, because the probe below is
    // taken from GetPosition.
    frame.panel->Layout();
    const wxImage shot = gt::captureWindow(*frame.panel);
    gt::saveScreenshot(shot, "bitmap-template");
    // The pressed button shows the skin's pressed face, the hovered one its hover face.
    const wxImage pressedFace(kSkin + "Button_Pressed.png");
    wxWindowList& children = frame.panel->GetChildren();
    wxWindow* pressed = nullptr;
    for (wxWindow* child : children) {
        if (child->GetLabel() == "Pressed") {
            pressed = child;
        }
    }
    ASSERT_NE(pressed, nullptr);
    // Column 2 lies within the 4-pixel margin given to the face, so it is compared with column 2
    // of the file. The rows differ because the button's height need not match the picture's.
    const wxPoint probe = pressed->GetPosition() + wxPoint(2, pressed->GetSize().y / 2);
    EXPECT_EQ(pixelOf(shot, probe), wxColour(pressedFace.GetRed(2, 12), pressedFace.GetGreen(2, 12),
                                             pressedFace.GetBlue(2, 12)));
}

}  // namespace
}  // namespace common::components::wx
