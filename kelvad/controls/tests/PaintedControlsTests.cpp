/*
 * Checks the skinned buttons, toggles and panels, and how a master background is cut to the part
 * under a control, without comparing any pixels. The fixture makes a control from a section of the
 * XML test skin, events are handed straight to its handlers, and its drawing goes to a recorder
 * that turns each call into a line of text. Expected positions therefore follow from the skin's
 * margins, the sizes of its pictures and the recorder's fixed text measure. The master background
 * tests do without a window: they pass rectangles and a stub provider to the free functions.
 */
#include "kelvad/controls/PaintedButtonCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <tinyxml.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include "kelvad/controls/PaintedDrawing.h"
#include "kelvad/controls/PaintedTextCtrl.h"
#include "kelvad/controls/PaintedToggleButtonCtrl.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/tests/RecordingDraw.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using controlstest::CControlsTestHost;
using vanto::gui::win32::testing::pinTestDpi;
using vanto::gui::win32::testing::yieldToEvents;

// Sections of a test skin over the pictures of tests/skin (paths below the skin's folder).
const char* const kTestSkin = R"(<skin>
  <buttons width="100" height="30">
    <backgroundnormal><file uri="images/pb_normal"/>
      <scalemargins left="4" top="5" right="4" bottom="5"/></backgroundnormal>
    <backgroundpressed><file uri="images/pb_pressed"/></backgroundpressed>
    <backgrounddisabled><file uri="images/pb_normal"/>
      <scalemargins left="4" top="5" right="4" bottom="5"/></backgrounddisabled>
    <font name="DejaVu Sans" size="16" color="#FFFFFF"/>
    <icons position="RIGHT"><statenormal uri="images/pb_icon"/>
      <statedisabled uri="images/pb_icon_disabled" position="Left"/>
      <scalemargins left="1" top="2" right="3" bottom="4"/></icons>
  </buttons>
  <lefticon>
    <backgroundnormal><file uri="images/pb_normal"/>
      <scalemargins left="0" top="5" right="0" bottom="5"/></backgroundnormal>
    <font name="DejaVu Sans" color="#102030" horzAlign="0" vertAlign="1"/>
    <icons><statenormal uri="images/pb_icon"/></icons>
    <icon><file uri="images/pb_icon_disabled"/></icon>
  </lefticon>
  <toggles>
    <backgroundnormal><file uri="images/pb_normal"/></backgroundnormal>
    <backgroundhover><file uri="images/pb_pressed"/></backgroundhover>
    <checkedbackgroundnormal><file uri="images/pb_pressed"/></checkedbackgroundnormal>
    <font name="DejaVu Sans" color="#112233"/>
  </toggles>
  <checkedfonts>
    <backgroundnormal><file uri="images/pb_normal"/></backgroundnormal>
    <font name="DejaVu Sans" color="#112233"/>
    <checkedfont name="DejaVu Sans" bold="true"/>
  </checkedfonts>
  <panel><file uri="images/pb_normal"/><scalemargins left="4" top="5" right="6" bottom="7"/>
    <contentpadding left="3" top="4" right="5" bottom="6"/></panel>
  <nofile><scalemargins left="1" top="1" right="1" bottom="1"/></nofile>
</skin>)";

// Records the font and colour of every text as well as the drawing calls; text is measured at
// 10 pixels a character and 10 pixels high.
class CPaintRecorder : public vanto::gui::test::CRecordingDraw {
public:
    // Only the name is recorded, so a bold and a plain font of one face give the same line. The
    // null case is kept visible as "font none".
    void setFont(vanto::gui::IFont* font) override {
        calls.push_back("font " + (font != nullptr ? font->getName().toStdString() : "none"));
    }
    // The colour is read at the moment of drawing and goes in just before the base class's own
    // record of the text, so a colour set but never used for text leaves no line.
    void drawText(vanto::CPoint point, const vanto::String& text) override {
        char colour[16];
        // The value keeps red in its lowest byte, so the digits come out as blue, green, red: the
        // skin's #102030 is recorded as "302010".
        std::snprintf(colour, sizeof colour, "%06X", getTextColor().getValue());
        calls.push_back(std::string("colour ") + colour);
        CRecordingDraw::drawText(point, text);
    }
    // Matches a whole recorded line exactly; neither the order of the calls nor how often one
    // occurs is checked.
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Runs the window's handlers before it returns and leaves the real pointer where it is. The
// default position 5,5 lies inside a 100 x 30 control; tests pass 500,500 for a place outside it.
void sendMouse(wxWindow& window, wxEventType type, wxPoint position = wxPoint(5, 5)) {
    wxMouseEvent event(type);
    event.SetPosition(position);
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

// Only the handlers see the change: the keyboard focus of the display does not move, so tests
// don't depend on which window is active.
void sendFocus(wxWindow& window, wxEventType type) {
    wxFocusEvent event(type, window.GetId());
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

// Gives every test a shown frame with a panel and the parsed skin. The frame owns the panel and
// the panel owns the controls, so tests create controls with new and never delete them.
class PaintedControls : public ::testing::Test {
protected:
    PaintedControls() {
        document.Parse(kTestSkin);
        EXPECT_FALSE(document.Error()) << document.ErrorDesc();
        // Far in the screen's corner: the tests of other windows move the one pointer of the
        // shared display, and a real pointer over the button makes it hot again on release.
        frame = new wxFrame(nullptr, wxID_ANY, "Painted", wxPoint(1400, 760), wxSize(500, 300));
        panel = new wxPanel(frame);
        frame->Show();
        yieldToEvents();
    }
    ~PaintedControls() override {
        // wxWidgets only queues a top-level window for deletion here. Handling the events in the
        // destructor's body lets that happen while the host and the skin document, both members,
        // still exist.
        frame->Destroy();
        yieldToEvents();
    }

    // All controls get the same place and size, so several made in one test lie on top of each
    // other; that does no harm because events are sent to a window directly. The default text
    // holds a mnemonic and an escaped ampersand. A null section leaves the control without a skin.
    template <class Control>
    Control* make(const char* section, const wxString& text = "Bu&rn&&Go") {
        auto* const control =
            new Control(nullptr, 1, panel, wxID_ANY, text, wxPoint(10, 10), wxSize(100, 30));
        if (section != nullptr) {
            control->ApplySkin(true, &document, section, true);
        }
        return control;
    }
    // Draws into a fresh recorder, so each call of this helper sees only its own lines. The size
    // comes back separately because it is what the content would need, not the 100 x 30 it was
    // given.
    static CPaintRecorder drawn(CPaintedButtonCtrl& button, vanto::CSize& size) {
        CPaintRecorder draw;
        size = button.DrawContent(draw, {0, 0, 100, 30});
        return draw;
    }

    // Declared first, so it is ready before the document and the windows and is the last member to
    // go.
    CControlsTestHost host;
    // The controls are given a pointer to this document, and one test also takes an element out of
    // it, so it has to last as long as the fixture.
    TiXmlDocument document;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

// Covers three ways of getting a look: a full section, a section name the skin does not have, and
// a call with the enable flag off.
TEST_F(PaintedControls, ReadsTheSectionAndFallsBackPerState) {
    CPaintedButtonCtrl* const button = make<CPaintedButtonCtrl>("buttons");
    EXPECT_TRUE(button->IsPainted());
    EXPECT_EQ(button->GetDescribedSize(), (vanto::CSize{100, 30}));
    // Normal, hover, pressed and disabled; the checked states exist only for toggles.
    EXPECT_EQ(button->GetStateCount(), 4);
    EXPECT_TRUE(button->GetBackgroundImage(kPaintedNormal));
    EXPECT_FALSE(button->GetBackgroundImage(kPaintedHover)) << "the skin has no hover background";
    // The valid indexes here are 0 to 3. One past them gives an empty image and is not an error.
    EXPECT_FALSE(button->GetBackgroundImage(4)) << "beyond the states read";
    // Hover and pressed have no icon of their own and take the normal one.
    EXPECT_EQ(button->GetIconImage(kPaintedHover), button->GetIconImage(kPaintedNormal));
    EXPECT_EQ(button->GetIconImage(kPaintedPressed), button->GetIconImage(kPaintedNormal));
    EXPECT_NE(button->GetIconImage(kPaintedDisabled), button->GetIconImage(kPaintedNormal));
    // White reads the same in either byte order, so this line says nothing about the order; the
    // tests with #102030 and #112233 do.
    EXPECT_EQ(button->GetTextColor(0), 0x00FFFFFFu);
    double horizontal = 0;
    double vertical = 0;
    // The section's font has no alignment attributes, and 0.5 on both axes means centred.
    button->GetAlignment(horizontal, vertical);
    EXPECT_EQ(horizontal, 0.5);
    EXPECT_EQ(vertical, 0.5);

    // A missing section paints nothing but the fill and the master background.
    CPaintedButtonCtrl* const bare = make<CPaintedButtonCtrl>("nosuchsection");
    // The section being absent does not switch the control back to native: it counts as painted,
    // yet has no content to draw.
    EXPECT_TRUE(bare->IsPainted());
    vanto::CSize size;
    EXPECT_TRUE(drawn(*bare, size).calls.empty());
    EXPECT_EQ(size, (vanto::CSize{0, 0}));

    // Without the enable flag the control stays native.
    CPaintedButtonCtrl* const native = make<CPaintedButtonCtrl>(nullptr);
    native->ApplySkin(false, &document, "buttons", true);
    EXPECT_FALSE(native->IsPainted());
    EXPECT_FALSE(native->GetBackgroundImage(0));
}

// Follows one button through its four states and checks where each piece lands in the 100 x 30
// area.
TEST_F(PaintedControls, DrawsBackgroundIconAndTextOfTheState) {
    CPaintedButtonCtrl* const button = make<CPaintedButtonCtrl>("buttons");
    vanto::CSize size;
    // Content area 4,5 92 x 20; the right icon 14 high (20 less its margins 2 and 4), so 14
    // wide, ending one pixel left of the area's edge less its right margin 3.
    CPaintRecorder normal = drawn(*button, size);
    EXPECT_TRUE(normal.Has("scaled whole -> 78,7,14,14"));
    // Every ampersand goes: "BurnGo", 60 wide, centred in the 74 pixels left of the icon.
    EXPECT_TRUE(normal.Has("font DejaVu Sans"));
    EXPECT_TRUE(normal.Has("colour FFFFFF"));
    // The text's area starts at the content's left edge 4 and ends where the icon begins: 78 - 4 =
    // 74.
    EXPECT_TRUE(normal.Has("push 4,5,74,20"));
    // x is 4 + (74 - 60) / 2 = 11 and y is 5 + (20 - 10) / 2 = 10, the text being 10 high.
    EXPECT_TRUE(normal.Has("text 11,10 base 'BurnGo'"));
    // Margins 8 x 10, icon 32 + 4 by 32 + 6, then the text's 60 in width.
    EXPECT_EQ(size, (vanto::CSize{8 + 36 + 60, 10 + 38}));

    // Hovered: the skin has no hover background, so neither icon nor text.
    sendMouse(*button, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(button->GetState(), kPaintedHover);
    EXPECT_TRUE(drawn(*button, size).calls.empty());
    EXPECT_EQ(size, (vanto::CSize{0, 0}));

    // The pressed background has no scale margins but does exist, and that is enough for icon and
    // text to be drawn again.
    sendMouse(*button, wxEVT_LEFT_DOWN);
    EXPECT_EQ(button->GetState(), kPaintedPressed);
    EXPECT_FALSE(drawn(*button, size).calls.empty());
    // Released outside and then left, so both the pressed and the hover state are gone before the
    // button is disabled.
    sendMouse(*button, wxEVT_LEFT_UP, wxPoint(500, 500));
    sendMouse(*button, wxEVT_LEAVE_WINDOW, wxPoint(500, 500));
    EXPECT_EQ(button->GetState(), kPaintedNormal);

    // Disabled: the text colour halved, the disabled icon on its own left place.
    button->Disable();
    EXPECT_EQ(button->GetState(), kPaintedDisabled);
    CPaintRecorder disabled = drawn(*button, size);
    // Each channel of the white is halved, rounding down: 0xFF becomes 0x7F.
    EXPECT_TRUE(disabled.Has("colour 7F7F7F"));
    // The height is again 20 - 2 - 4 = 14, and 24 * 14 / 32 = 10.5 is cut to 10. x is the
    // content's 4 plus the icon's left margin 1.
    EXPECT_TRUE(disabled.Has("scaled whole -> 5,7,10,14")) << "24 x 32 drawn 14 high";
    // 15 is the icon's 5 + 10; the icon's right margin is not added. The width runs to the
    // content's right edge: 96 - 15 = 81.
    EXPECT_TRUE(disabled.Has("push 15,5,81,20")) << "the text starts right of the icon";
}

// The section holds both per-state "icons" and a single "icon". The single one is 24 x 32 and
// would be drawn 15 x 20, so the 20 x 20 below shows that the per-state picture was chosen.
TEST_F(PaintedControls, ALeftIconFillsTheContentHeight) {
    CPaintedButtonCtrl* const button = make<CPaintedButtonCtrl>("lefticon", "OK");
    vanto::CSize size;
    CPaintRecorder draw = drawn(*button, size);
    // Content 0,5 100 x 20: the 32 x 32 icon is drawn 20 x 20; the text lies right of it,
    // left- and bottom-aligned as the font asks.
    EXPECT_TRUE(draw.Has("scaled whole -> 0,5,20,20"));
    EXPECT_TRUE(draw.Has("push 20,5,80,20"));
    // Left-aligned at the area's 20; bottom-aligned at 5 + 20 - 10 = 15.
    EXPECT_TRUE(draw.Has("text 20,15 base 'OK'"));
    EXPECT_TRUE(draw.Has("colour 302010"));
    // The needed size counts the icon's own 32 x 32, not the 20 x 20 it was drawn at. The left and
    // right margins are 0, so the width is just icon and text.
    EXPECT_EQ(size, (vanto::CSize{32 + 20, 10 + 32}));
}

// The hover flag and the state are separate: the flag follows the mouse alone, while the state may
// also be hover because of the focus.
TEST_F(PaintedControls, FocusShowsAsHoverUnlessSwitchedOff) {
    CPaintedButtonCtrl* const button = make<CPaintedButtonCtrl>("buttons");
    sendMouse(*button, wxEVT_ENTER_WINDOW);
    sendFocus(*button, wxEVT_SET_FOCUS);
    sendMouse(*button, wxEVT_LEAVE_WINDOW, wxPoint(500, 500));
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(button->GetState(), kPaintedHover) << "focused, the mouse gone";
    // Takes effect at once although the button still has the focus; no event is needed in between.
    button->SetFocusAsHover(false);
    EXPECT_EQ(button->GetState(), kPaintedNormal);
    // The focus goes first, so switching the option back on finds nothing to show as hover.
    sendFocus(*button, wxEVT_KILL_FOCUS);
    button->SetFocusAsHover(true);
    EXPECT_EQ(button->GetState(), kPaintedNormal);
}

// Before painting, a new label reaches the native window text as well; after it, only the stored
// text changes.
TEST_F(PaintedControls, TheTextIsStoredApartFromTheWindowText) {
    CPaintedButtonCtrl* const native = make<CPaintedButtonCtrl>(nullptr, "Back");
    native->SetLabel("&Next");
    EXPECT_EQ(native->GetLabel(), "&Next") << "unpainted, the window text changes too";
    EXPECT_EQ(native->GetText(), "&Next");

    native->ApplySkin(true, &document, "buttons", true);
    // The native label keeps "&Next" from before the skin, so code that wants the shown caption
    // has to ask GetText.
    native->SetWindowText("E&xit");
    EXPECT_EQ(native->GetLabel(), "&Next");
    EXPECT_EQ(native->GetText(), "E&xit");
}

// A click needs the press and the release both inside the control, and the control must be
// enabled.
TEST_F(PaintedControls, ClicksReachTheOwner) {
    CPaintedButtonCtrl* const button = make<CPaintedButtonCtrl>("buttons");
    CPaintedToggleButtonCtrl* const toggle = make<CPaintedToggleButtonCtrl>("toggles");
    int clicks = 0;
    std::vector<int> toggled;
    button->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent&) { ++clicks; });
    // The event's integer is the new check state, so one click on an unchecked toggle records a
    // single 1.
    toggle->Bind(wxEVT_TOGGLEBUTTON,
                 [&toggled](wxCommandEvent& event) { toggled.push_back(event.GetInt()); });
    for (wxWindow* const control :
         {static_cast<wxWindow*>(button), static_cast<wxWindow*>(toggle)}) {
        sendMouse(*control, wxEVT_ENTER_WINDOW);
        sendMouse(*control, wxEVT_LEFT_DOWN);
        sendMouse(*control, wxEVT_LEFT_UP);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggled, std::vector<int>{1});
    EXPECT_TRUE(toggle->GetCheck());
    // Released outside: no click.
    sendMouse(*button, wxEVT_LEFT_DOWN);
    sendMouse(*button, wxEVT_LEFT_UP, wxPoint(500, 500));
    EXPECT_EQ(clicks, 1);
    button->Disable();
    // These events go straight to the handlers and skip the system's own blocking of disabled
    // windows, so it is the control itself that has to ignore them.
    sendMouse(*button, wxEVT_LEFT_DOWN);
    sendMouse(*button, wxEVT_LEFT_UP);
    EXPECT_EQ(clicks, 1) << "a disabled button sends nothing";
}

// A checked state's index is its unchecked one plus 4, so 5 is checked hover and falls back to 1.
TEST_F(PaintedControls, CheckedLooksFallBackToTheUncheckedOnes) {
    CPaintedToggleButtonCtrl* const toggle = make<CPaintedToggleButtonCtrl>("toggles");
    EXPECT_EQ(toggle->GetStateCount(), 8);
    toggle->SetCheck(true);
    EXPECT_EQ(toggle->GetState(), kCheckedStates + kPaintedNormal);
    EXPECT_NE(toggle->GetBackgroundImage(4), toggle->GetBackgroundImage(0));
    sendMouse(*toggle, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(toggle->GetState(), kCheckedStates + kPaintedHover);
    // The background object holds the picture of the current state; asserted because the next line
    // dereferences it.
    ASSERT_TRUE(toggle->GetBackgroundObject());
    EXPECT_EQ(toggle->GetBackgroundObject()->GetImage(), toggle->GetBackgroundImage(1))
        << "no checked hover background: the unchecked hover one";
    // Without "checkedfont" the checked text keeps the font and takes the default green.
    EXPECT_EQ(toggle->GetFont(5), toggle->GetFont(1));
    // The skin's #112233 with red in the lowest byte.
    EXPECT_EQ(toggle->GetTextColor(1), 0x00332211u);
    EXPECT_EQ(toggle->GetTextColor(5), 0x0000FF00u);
    vanto::CSize size;
    EXPECT_TRUE(drawn(*toggle, size).Has("colour 00FF00"));

    // This section has a "checkedfont" without a colour. The bold gives a font of its own, and the
    // colour then comes from the normal font, not from the green default.
    CPaintedToggleButtonCtrl* const bold = make<CPaintedToggleButtonCtrl>("checkedfonts");
    EXPECT_NE(bold->GetFont(4), bold->GetFont(0));
    EXPECT_EQ(bold->GetTextColor(4), 0x00332211u) << "the checked colour defaults to the normal";
}

// The flag of CopySkinFrom says whether the icons come along; backgrounds and described size are
// copied either way.
TEST_F(PaintedControls, LooksAreCopiedFromATemplate) {
    CPaintedButtonCtrl* const source = make<CPaintedButtonCtrl>("buttons");
    CPaintedButtonCtrl* const plain = make<CPaintedButtonCtrl>(nullptr);
    plain->CopySkinFrom(source, false);
    EXPECT_TRUE(plain->IsPainted());
    EXPECT_EQ(plain->GetBackgroundImage(2), source->GetBackgroundImage(2));
    EXPECT_EQ(plain->GetDescribedSize(), source->GetDescribedSize());
    EXPECT_FALSE(plain->GetIconImage(0)) << "icons only when asked";
    plain->CopySkinFrom(source, true);
    EXPECT_EQ(plain->GetIconImage(3), source->GetIconImage(3));

    // Its own icons afterwards, by image names of the skin folder.
    plain->SetIcons(vanto::String("images/pb_icon"), vanto::String());
    EXPECT_TRUE(plain->GetIconImage(0));
    // With no disabled name given, the normal icon serves for the disabled state too.
    EXPECT_EQ(plain->GetIconImage(3), plain->GetIconImage(0));
    // A name that is given but fails to load is not replaced by the normal icon, unlike a name
    // left out.
    plain->SetIcons(vanto::String("images/pb_icon"), vanto::String("images/missing"));
    EXPECT_FALSE(plain->GetIconImage(3)) << "a disabled icon that does not load leaves none";
    EXPECT_EQ(plain->GetIconObject()->GetPosition(), kIconCentred);

    // A toggle takes looks only from another toggle, and then its checked looks too.
    CPaintedToggleButtonCtrl* const toggle = make<CPaintedToggleButtonCtrl>(nullptr);
    // A plain button has no checked looks to offer, so the call changes nothing and the toggle
    // stays native.
    toggle->CopySkinFrom(source, true);
    EXPECT_FALSE(toggle->IsPainted());
    CPaintedToggleButtonCtrl* const model = make<CPaintedToggleButtonCtrl>("toggles");
    toggle->CopySkinFrom(model, false);
    EXPECT_TRUE(toggle->IsPainted());
    EXPECT_EQ(toggle->GetBackgroundImage(4), model->GetBackgroundImage(4));
    // The copy brings the fallback with it: "toggles" has no checked hover background, so state 5
    // shows that of state 1.
    EXPECT_EQ(toggle->GetBackgroundImage(5), toggle->GetBackgroundImage(1));

    // Icons of a section of their own, without the text.
    const TiXmlElement* const section = document.RootElement()->FirstChildElement("buttons");
    // Takes the element directly instead of a document and a section name; the last argument turns
    // the text off.
    toggle->ApplyIconSkin(section, "icons", false);
    EXPECT_FALSE(toggle->IsTextShown());
    EXPECT_EQ(toggle->GetIconImage(7), toggle->GetIconImage(3)) << "checked icons fall back";
}

TEST_F(PaintedControls, WithoutStateIconsTheSingleIconServesEveryState) {
    utiltest::CTestHost util;  // no features: the build without per-state icons
    // Made after the local host above, because the section is read while the control is being
    // made. The section has both kinds of icon, and the 24 x 32 size tells which one was taken.
    CPaintedToggleButtonCtrl* const toggle = make<CPaintedToggleButtonCtrl>("lefticon");
    ASSERT_TRUE(toggle->GetIconImage(0));
    EXPECT_EQ(toggle->GetIconImage(0)->getSize(), (vanto::CSize{24, 32})) << "from \"icon\"";
    EXPECT_EQ(toggle->GetIconImage(7), toggle->GetIconImage(0));
}

// A second ApplySkin replaces only part of the first: the image is kept when the new section names
// none, but the padding goes back to zero.
TEST_F(PaintedControls, APanelReadsItsImageMarginsAndPadding) {
    auto* const panelCtrl =
        new CPaintedTextCtrl(nullptr, 2, panel, wxID_ANY, wxPoint(0, 0), wxSize(120, 40));
    panelCtrl->ApplySkin(&document, "panel");
    ASSERT_TRUE(panelCtrl->GetImage());
    EXPECT_EQ(panelCtrl->GetScaleMargins(), (SSkinMargins{4, 5, 6, 7}));
    EXPECT_EQ(panelCtrl->GetContentPadding(), (SSkinMargins{3, 4, 5, 6}));
    const vanto::P<vanto::gui::IImage> image = panelCtrl->GetImage();
    panelCtrl->ApplySkin(&document, "nofile");
    EXPECT_EQ(panelCtrl->GetImage(), image) << "no \"file\": the image stays";
    EXPECT_EQ(panelCtrl->GetContentPadding(), (SSkinMargins{}));
    CPaintRecorder draw;
    panelCtrl->Render(draw, {120, 40});
    // Only the kind of call is checked, by its prefix, so the test does not depend on how the nine
    // pieces are cut.
    EXPECT_TRUE(std::any_of(draw.calls.begin(), draw.calls.end(), [](const std::string& call) {
        return call.rfind("scaled", 0) == 0;
    })) << "the panel image is drawn nine-patch";
}

// A master background at a fixed place on the screen.
class CFixedBackground : public vanto::CObject, public IMasterBackground {
public:
    // The picture's size and the place on the screen are given separately, so a test can choose
    // each on its own. The pixels are never set because only rectangles are checked.
    CFixedBackground(vanto::CSize size, vanto::CRect onScreen)
        : m_image(vanto::newObject<vanto::gui::CRGBAImage>(size,
                                                           vanto::gui::CRGBAPixelFormat::rgba32())),
          m_rect(onScreen) {}
    vanto::P<vanto::gui::IImage> getImage() const override { return m_image; }
    wxWindow* getWindow() const override { return nullptr; }
    vanto::CRect getScreenRect() const override { return m_rect; }

private:
    vanto::P<vanto::gui::IImage> m_image;
    vanto::CRect m_rect;
};

// Gives the same background for every kind and notes each kind asked for. Until a test sets the
// background, it answers with a null one.
class CFixedProvider : public IMasterBackgroundProvider {
public:
    vanto::P<IMasterBackground> getMasterBackground(std::int32_t kind) override {
        kinds.push_back(kind);
        return background;
    }
    vanto::P<IMasterBackground> background;
    std::vector<std::int32_t> kinds;
};

// Control and background are in screen coordinates, the source in the image's and the destination
// in the control's. In the first case the source is 210 - 200, 120 - 100; in the second the
// control starts 10 left and 5 above, so the source shrinks to 30 x 15 and the destination moves
// by 10,5.
TEST(PaintedMasterBackground, ThePartUnderTheControlIsCutToTheImage) {
    const vanto::CRect background{200, 100, 100, 80};
    struct Case {
        vanto::CRect control;
        bool drawn;
        vanto::CRect source;
        vanto::CPoint destination;
    };
    const Case cases[] = {
        {{210, 120, 40, 20}, true, {10, 20, 40, 20}, {0, 0}},
        {{190, 95, 40, 20}, true, {0, 0, 30, 15}, {10, 5}},    // starts left of and above it
        {{280, 170, 40, 20}, true, {80, 70, 20, 10}, {0, 0}},  // reaches past its corner
        {{300, 120, 40, 20}, false, {}, {}},                   // right of it
        {{150, 50, 40, 20}, false, {}, {}},                    // left of and above it
    };
    for (const Case& c : cases) {
        SMasterBackgroundPart part;
        // The part is compared only when something is to be drawn; when the result is false its
        // content does not matter.
        ASSERT_EQ(masterBackgroundPart(c.control, background, {100, 80}, part), c.drawn)
            << c.control.x;
        if (c.drawn) {
            EXPECT_EQ(part.source, c.source) << c.control.x;
            EXPECT_EQ(part.destination, c.destination) << c.control.x;
        }
    }
}

// The expected source is 280 - 200 = 80 and 110 - 100 = 10, with 100 - 80 = 20 columns left. None
// of these grow by the 1.5 that 144 dpi stands for against the usual 96.
TEST(PaintedMasterBackground, AtHighDpiTheSourceStaysInsideTheImage) {
    pinTestDpi(144);
    CFixedProvider provider;
    provider.background =
        vanto::newObject<CFixedBackground>(vanto::CSize{100, 80}, vanto::CRect{200, 100, 100, 80});
    CPaintRecorder draw;
    // The composed background is a screen-sized picture: a control over its right end gets
    // only the 20 columns that exist, not 40 read past the picture's width.
    drawMasterBackground(draw, &provider, 2, {280, 110, 40, 20});
    drawMasterBackground(draw, nullptr, 2, {280, 110, 40, 20});
    // The pinned value outlives the test, so it is put back for the tests that run afterwards.
    pinTestDpi(vanto::gui::win32::testing::kTestDpi);
    // Exactly one line: the call with the null provider drew nothing.
    EXPECT_EQ(draw.calls, std::vector<std::string>{"image 0,0 80,10,20,20"});
    EXPECT_EQ(provider.kinds, std::vector<std::int32_t>{2});
}

}  // namespace
