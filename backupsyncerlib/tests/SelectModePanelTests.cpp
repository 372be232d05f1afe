// The mode page in the main window, driven through its buttons' events, with the skinned
// controls' looks and the busy window.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include "backupsyncerlib/BusyInfoDlg.h"
#include "backupsyncerlib/SelectModePanel.h"
#include "backupsyncerlib/tests/WizardTestSupport.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"
#include "wxutil/DpiScale.h"

namespace backupsyncerlib {
namespace {

using vanto::gui::win32::testing::yieldToEvents;
using wizardtest::CRecordingWizard;
using wizardtest::CWizardWindow;

// Reads the look from the control's state manager, so the tests compare fonts, colours and margins
// as they were set and not as they were drawn.
template <class Control>
vanto::P<common::components::wx::CBitmapControlState> lookOf(Control& control, int state) {
    return control.getStateManager()->getState(state, false);
}

// One display of 144 DPI.
class CDenseDisplay : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        monitors = {{0, 0, 2560, 1440, 32, 144}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 2560;
        height = 1440;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}
};

// Joins the main window of CWizardWindow with a recorder of what the page asks of its host.
// Googletest makes a new fixture for each test, so nextRequests starts at 0 every time.
class SelectModePanelTest : public ::testing::Test, public CWizardWindow {
protected:
    CSelectModePanel& showPage() {
        CSelectModePanel& page = host<CSelectModePanel>([this](wxWindow* parent) {
            auto* const made = new CSelectModePanel(parent);
            // The recorder is set before the page is entered, so the page already has its host
            // when onPageEntered() runs and when the first click comes.
            made->setWizard(&wizard);
            made->onPageEntered();
            return made;
        });
        // Pending events are run before the page is handed out, so the checks see it after its
        // layout and show events.
        yieldToEvents();
        return page;
    }
    CRecordingWizard wizard;
};

TEST_F(SelectModePanelTest, EachButtonStoresItsModeAndAsksTheHostToGoOn) {
    CSelectModePanel& page = showPage();
    EXPECT_EQ(page.getMode(), CSelectModePanel::kModeNone);
    EXPECT_TRUE(page.getTitle().empty());
    EXPECT_TRUE(page.getDescription().empty());
    EXPECT_TRUE(page.canGoBack());
    // validate() is true although the mode is still kModeNone: the page's own check does not force
    // a choice.
    EXPECT_TRUE(page.validate());
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(page.getNewBackupButton()->GetLabel(), "Create a new backup");
    EXPECT_EQ(page.getUpdateBackupButton()->GetLabel(), "Update an existing backup");
    screenshot("mobile-mode");

    // One click both stores the mode and reaches updateButtons() of the recorder, which takes
    // nextRequests from 0 to 1.
    insertpagestest::click(*page.getUpdateBackupButton());
    EXPECT_EQ(page.getMode(), CSelectModePanel::kModeUpdate);
    EXPECT_EQ(wizard.nextRequests, 1);
    // Back on the page, the other button.
    page.onPageLeft();
    EXPECT_FALSE(page.IsShown());
    page.onPageEntered();
    insertpagestest::click(*page.getNewBackupButton());
    EXPECT_EQ(page.getMode(), CSelectModePanel::kModeNew);
    EXPECT_EQ(wizard.nextRequests, 2);

    // Without a host the click only stores the mode.
    page.setWizard(nullptr);
    // The mode has to change from new back to update here, so a click that did nothing would fail
    // the test. The detached recorder stays at 2.
    insertpagestest::click(*page.getUpdateBackupButton());
    EXPECT_EQ(page.getMode(), CSelectModePanel::kModeUpdate);
    EXPECT_EQ(wizard.nextRequests, 2);
}

TEST_F(SelectModePanelTest, TheModeButtonsTakeTheSkinsLooks) {
    // Replaces the provider that the window's constructor set, before the page and its buttons are
    // made. ~CWizardWindow() clears it again, so the next test does not inherit it.
    getApp()->setSkinProvider(wizardtest::defaultControlSkin());
    CSelectModePanel& page = showPage();
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    const wxBitmap face = skin->getBitmap("new_backup_button_normal.png");
    // The expected button size is computed from this bitmap, so the test stops here if the picture
    // could not be loaded.
    ASSERT_TRUE(face.IsOk());
    for (CSelectModeButton* button : {page.getNewBackupButton(), page.getUpdateBackupButton()}) {
        EXPECT_EQ(button->GetMinSize(),
                  wxSize(wxutil::dpiScale(face.GetWidth()), wxutil::dpiScale(face.GetHeight())));
        EXPECT_EQ(lookOf(*button, kStateNormal)->getFont(), skin->getFont(2));
        const int states[] = {kStateNormal, kStateHover, kStatePressed, kStateDisabled};
        // The position in the array is also the colour number: normal takes colour 0, hover 1,
        // pressed 2 and disabled 3.
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(states[i]);
            const auto look = lookOf(*button, states[i]);
            // Stops the test on a state without a look, before the next lines read through the
            // pointer.
            ASSERT_TRUE(look);
            EXPECT_EQ(look->getTextColour(), skin->getColour(i));
            EXPECT_TRUE(look->getBackgroundImage());
        }
        EXPECT_EQ(lookOf(*button, kStateNormal)->getTextMarginLeftTop(), wxPoint(80, 5));
        EXPECT_EQ(lookOf(*button, kStateNormal)->getTextMarginRightBottom(), wxPoint(5, 5));
        // The host's form background behind the faces.
        EXPECT_EQ(button->GetBackgroundColour(), skin->getProviderColour(2));
    }
    // Lengths given for 96 DPI grow with the display's DPI.
    auto* const information =
        dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get());
    ASSERT_NE(information, nullptr);
    // The dense display is in place only while this one button is made. The wx source is back
    // before the margins are read, so the button must have kept lengths scaled when it was
    // constructed.
    information->setDisplaySource(vanto::newObject<CDenseDisplay>());
    auto* const large = new CSelectModeButton(&page, wxID_ANY, "Large");
    information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    // At 144 DPI lengths grow by 144 / 96 = 1.5: the left margin 80 becomes 120, and the top
    // margin 5 becomes 7.5, which is cut to 7 and not rounded up.
    EXPECT_EQ(lookOf(*large, kStateNormal)->getTextMarginLeftTop(), wxPoint(120, 7));
    // The wizard's own skin.xml of the build tree is read: the hover label is the accent blue.
    EXPECT_EQ(skin->getColour(1), wxColour(0x21, 0x56, 0xA8));
}

TEST_F(SelectModePanelTest, CategoryControlsTakeTheirFontsColoursAndMarks) {
    getApp()->setSkinProvider(wizardtest::defaultControlSkin());
    CSelectModePanel& page = showPage();
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    auto* const toggle = new CSelectCategoryToggleButton(&page, wxID_ANY, "Images");
    // State 5 is the checked form of state 0: it takes font 4, the bold counterpart of font 3, and
    // the colour set by the name CategoryButton_Checked_Normal.
    EXPECT_EQ(lookOf(*toggle, 0)->getFont(), skin->getFont(3));
    EXPECT_EQ(lookOf(*toggle, 5)->getFont(), skin->getFont(4));
    const int toggleStates[] = {0, 4, 5, 9};
    for (int i = 0; i < 4; ++i) {
        // The toggle's colours follow on from the mode buttons' four: states 0, 4, 5 and 9 take
        // colours 4, 5, 6 and 7.
        EXPECT_EQ(lookOf(*toggle, toggleStates[i])->getTextColour(), skin->getColour(4 + i));
    }
    EXPECT_EQ(lookOf(*toggle, 0)->getTextMarginLeftTop(), wxPoint(60, 2));

    auto* const radio = new CSelectCategoryRadioButton(&page, wxID_ANY, "All");
    EXPECT_EQ(lookOf(*radio, 0)->getFont(), skin->getFont(5));
    EXPECT_EQ(lookOf(*radio, 5)->getFont(), skin->getFont(6));
    // States 2 and 7 are not asked for, so state and colour numbers do not run in step: state 1
    // takes colour 9, state 3 colour 10, state 6 colour 13 and state 9 colour 15.
    const int radioStates[] = {0, 1, 3, 4, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(radioStates[i]);
        EXPECT_EQ(lookOf(*radio, radioStates[i])->getTextColour(), skin->getColour(8 + i));
        EXPECT_TRUE(lookOf(*radio, radioStates[i])->getIcon());
    }
    EXPECT_EQ(lookOf(*radio, 0)->getTextMarginLeftTop(), wxPoint(10, 2));
    EXPECT_EQ(radio->GetBackgroundColour(), skin->getProviderColour(2));

    // Without a host skin the radio button keeps the panel's background.
    getApp()->setSkinProvider(nullptr);
    // A new button is made after the provider is cleared, since the first one was built while a
    // host skin was set.
    auto* const plain = new CSelectCategoryRadioButton(&page, wxID_ANY, "All");
    EXPECT_EQ(plain->GetBackgroundColour(), page.GetBackgroundColour());
}

TEST(BusyInfoDlgTest, TheFrameGrowsWithItsMessageAndKeepsItsParentOnTop) {
    // The displays as wx sees them, as the program reads them.
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        // This test has no main window fixture to rely on, so it sets the display source itself.
        // If the system information is of another class, the test goes on with what that one
        // reports.
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
    struct SCase {
        wxString message;
        // Used only as zero or not zero: it picks which of the two parents the busy window gets.
        long parentStyle;
    };
    auto* const parent = new wxFrame(nullptr, wxID_ANY, "Parent");
    auto* const onTop = new wxFrame(nullptr, wxID_ANY, "On top", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    for (const SCase& c :
         {SCase{"Wait", 0}, SCase{wxString('x', 200), 0}, SCase{"Wait", wxSTAY_ON_TOP}}) {
        SCOPED_TRACE(c.message.size());
        // Lives for one pass of the loop, so each busy window is gone before the next is made and
        // before the parents are destroyed.
        const CBusyInfoDlg busy(c.message, c.parentStyle != 0 ? onTop : parent);
        const wxSize text = busy.getText()->GetBestSize();
        EXPECT_TRUE(busy.getFrame()->IsShown());
        // The text counts as at least 340 by 40, and the frame adds 60 to the width and 40 to the
        // height. A text of 100 by 20 gives a frame of 400 by 80; the 200 letters test growth
        // beyond the least width.
        EXPECT_EQ(busy.getFrame()->GetSize(),
                  wxSize(std::max(text.x, 340) + 60, std::max(text.y, 40) + 40));
        EXPECT_EQ(busy.getFrame()->HasFlag(wxSTAY_ON_TOP), c.parentStyle != 0);
        EXPECT_EQ(busy.getFrame()->HasFlag(wxFRAME_TOOL_WINDOW), c.parentStyle == 0);
        // The text stands in the middle.
        const wxRect place = busy.getText()->GetRect();
        // Twice the text's centre is compared with the frame's width, which avoids halves. With a
        // frame of 400 and a text of 101, x is 149 and the sum 399, hence the tolerance of 1.
        EXPECT_NEAR(place.x * 2 + place.width, busy.getFrame()->GetSize().x, 1);
    }
    // Destroy() on a top-level window only schedules the deletion; the events run below let it
    // happen before the test ends.
    parent->Destroy();
    onTop->Destroy();
    yieldToEvents();
}

}  // namespace
}  // namespace backupsyncerlib
