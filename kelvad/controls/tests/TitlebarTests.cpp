/*
 * Covers the title bar in two stages, first the pure layout functions with fixed numbers, then a
 * real bar in a frame, and ends with the related page bar. The window tests send mouse events
 * straight to the bar's handler and read its rendered picture, so most need neither the real
 * pointer nor a screen capture. Resources must be loaded before a picture exists, which the first
 * window test establishes and the others rely on. Title colours come from the test host, which
 * lets a test find the drawn letters by their colour.
 */
#include "kelvad/controls/Titlebar.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using controlstest::CControlsTestHost;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

TEST(TitlebarLayout, StepsRunFromTheRightAndAreReachedUpToTheCurrentOne) {
    const std::vector<std::int32_t> steps{kStepSelection, kStepSettings, kStepOutput};
    const SStepImageWidths images{120, 120, 120};
    // Labels: the second is wider than its picture.
    const std::vector<std::int32_t> labels{100, 150, 90};
    struct Case {
        std::int32_t current;
        std::vector<bool> reached;
    };
    // The last case is a current step that is not in the list. It counts as the first one, so just
    // that step is reached.
    for (const Case& c :
         {Case{kStepSelection, {true, false, false}}, Case{kStepSettings, {true, true, false}},
          Case{kStepOutput, {true, true, true}}, Case{7, {true, false, false}}}) {
        const std::vector<SStepPlace> places =
            layoutSteps(800, 9, 30, steps, c.current, labels, images, 10);
        ASSERT_EQ(places.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(places[i].reached, c.reached[i]) << c.current << " step " << i;
        }
        // Places are worked out from the right, and a step is as wide as the larger of its label
        // and its picture. The last starts at 800 - 9 - 120 = 671. The middle one reaches 10
        // pixels into it, ends at 681 and needs 150 for its label, so it starts at 531. The first
        // ends at 541 and starts at 421.
        EXPECT_EQ(places[2].rect, (vanto::CRect{800 - 120 - 9, 9, 120, 30}));
        EXPECT_EQ(places[1].rect, (vanto::CRect{671 + 10 - 150, 9, 150, 30}));
        EXPECT_EQ(places[0].rect, (vanto::CRect{531 + 10 - 120, 9, 120, 30}));
        EXPECT_EQ(places[0].piece, EStepPiece::start);
        EXPECT_EQ(places[1].piece, EStepPiece::middle);
        EXPECT_EQ(places[2].piece, EStepPiece::end);
    }
    // A single step gets no place at all, so callers must accept an empty result.
    EXPECT_TRUE(layoutSteps(800, 9, 30, {kStepOutput}, 0, {90}, images, 10).empty());
    const vanto::CRect area =
        titleArea(800, 48, layoutSteps(800, 9, 30, steps, 0, labels, images, 10), 9, 3, 4);
    // With steps the title starts at 61 and stops 3 pixels short of the first step at 421. Without
    // them it starts at 55.
    EXPECT_EQ(area.x, 36 + 18 + 7);
    EXPECT_EQ(area.x + area.width, 421 - 3);
    EXPECT_EQ(titleArea(800, 48, {}, 9, 3, 4).x, 36 + 12 + 7);
    // The button is a square with a margin of 6 on each side: 48 - 12 = 36.
    EXPECT_EQ(menuButtonRect(48), (vanto::CRect{6, 6, 36, 36}));
    EXPECT_TRUE(isInside({6, 6, 36, 36}, 41, 41));
    // The right and bottom edges are exclusive: 6 + 36 = 42 is already outside, while 41 is the
    // last pixel inside.
    EXPECT_FALSE(isInside({6, 6, 36, 36}, 42, 41));
    // The badge sits in the button's bottom-right corner, at 6 + 36 - 18 = 24 both ways.
    EXPECT_EQ(badgeIconPosition({6, 6, 36, 36}, {18, 18}), (vanto::CPoint{24, 24}));
}

class TitlebarWindow : public ::testing::Test {
protected:
    TitlebarWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(30, 30), wxSize(860, 120));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        bar = new CTitlebar(frame, wxID_ANY);
        sizer->Add(bar, wxSizerFlags().Expand());
        frame->SetSizer(sizer);
        // Bound on the frame and not on the bar, so the counter rises only when the request gets
        // as far as the top-level window.
        frame->Bind(EVT_TITLEBAR_MENU, [this](wxCommandEvent&) { ++menuRequests; });
    }
    ~TitlebarWindow() override {
        frame->Destroy();
        yieldToEvents();
    }
    // The event is processed before the call returns, so a test can check the bar's state on the
    // next line without running the event loop.
    void send(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    }
    // Dereferences the rendered picture unchecked, so LoadResources must have been called first;
    // until then RenderPicture returns null.
    wxImage picture() { return toWxImage(*bar->RenderPicture()); }

    CControlsTestHost host;
    wxFrame* frame;
    CTitlebar* bar;
    int menuRequests = 0;
};

TEST_F(TitlebarWindow, TheMenuButtonHoversAndAsksTheTopLevelWindow) {
    frame->Show();
    frame->Layout();
    yieldToEvents();
    EXPECT_EQ(bar->GetSize().y, CTitlebar::GetHeight());
    EXPECT_EQ(bar->GetMenuButtonRect(), (vanto::CRect{6, 6, 36, 36}));
    EXPECT_FALSE(bar->RenderPicture()) << "nothing is drawn before the resources";
    bar->LoadResources();
    send(wxEVT_MOTION, 100, 20);
    EXPECT_FALSE(bar->IsHover());
    send(wxEVT_MOTION, 20, 20);
    EXPECT_TRUE(bar->IsHover());
    send(wxEVT_LEFT_UP, 100, 20);
    EXPECT_EQ(menuRequests, 0) << "a click beside the button does nothing";
    // A release over the button is enough to ask for the menu; no press was sent before it. It
    // also ends the hover state.
    send(wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(menuRequests, 1);
    EXPECT_FALSE(bar->IsHover());
    // Disabling stops both the hover state and the click, though the pointer position is the one
    // that worked above.
    bar->EnableMenuButton(false);
    send(wxEVT_MOTION, 20, 20);
    EXPECT_FALSE(bar->IsHover());
    send(wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(menuRequests, 1) << "a disabled button does nothing";
}

TEST_F(TitlebarWindow, TheBadgeShowsOnlyWithACountOnAnEnabledButton) {
    frame->Show();
    frame->Layout();
    bar->LoadResources();
    bar->SetTitle("Data disc");
    const wxImage none = picture();
    bar->SetNotificationCount(3);
    const wxImage badge = picture();
    // The badge's orange disc lies at the button's bottom-right corner.
    const wxPoint at(24 + 9, 24 + 14);
    // Orange has much more red than blue, while the bare button has more blue than red. Comparing
    // the channels avoids depending on exact shades.
    EXPECT_GT(badge.GetRed(at.x, at.y), badge.GetBlue(at.x, at.y) + 60);
    EXPECT_LT(none.GetRed(at.x, at.y), none.GetBlue(at.x, at.y));
    // The count is still 3 here, so the missing badge is due to the disabled button alone.
    bar->EnableMenuButton(false);
    const wxImage disabled = picture();
    EXPECT_LT(disabled.GetRed(at.x, at.y), disabled.GetBlue(at.x, at.y));
}

TEST_F(TitlebarWindow, ALongTitleEndsInAnEllipsisBeforeTheSteps) {
    frame->SetSize(wxSize(620, 120));
    frame->Show();
    frame->Layout();
    bar->LoadResources();
    // Colours are 0x00BBGGRR, so the low byte is red. No other part of the bar may look this red,
    // as the scan below takes such pixels for letters.
    host.titlebarColours[0] = 0x000000FF;  // a red title
    const wxString title = "A very long project type name that cannot fit beside the steps";
    struct Case {
        const char* name;
        std::uint32_t halo;
        std::int32_t haloWidth;
    };
    for (const Case& c : {Case{"without halo (magenta)", 0x00FF00FF, 0},
                          Case{"with a black halo", 0x00000000, 1}}) {
        SCOPED_TRACE(c.name);
        host.titlebarColours[1] = c.halo;
        bar->SetTitle(title);
        const CTitlebar::STitlePlace place = bar->GetTitlePlace();
        // Has to stop the test on failure, because back() on an empty string is undefined.
        ASSERT_FALSE(place.text.isEmpty());
        EXPECT_EQ(place.text.toStdU16String().back(), u'\u2026') << place.text.toStdString();
        EXPECT_GT(place.text.getLength(), 10) << "as much of the title as fits is kept";
        // A halo sticks out beyond the letters, so its width is counted as well when the title is
        // fitted.
        EXPECT_LE(place.width + c.haloWidth, place.area.width);
        // Guards against cutting too much: the shortened title must still use more than half of
        // the room.
        EXPECT_GT(place.width, place.area.width / 2);
        // The drawn red letters end inside the area, which ends before the steps.
        const wxImage image = picture();
        // Stays at -1 if no letter is found, which makes the first check after the loop fail.
        // Columns are visited from left to right, so the last hit is the rightmost.
        int rightmostRed = -1;
        for (int x = 0; x < image.GetWidth(); ++x) {
            for (int y = 0; y < image.GetHeight(); ++y) {
                // The thresholds leave room for smoothed letter edges, which are mixed with the
                // background.
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 &&
                    image.GetBlue(x, y) < 80) {
                    rightmostRed = x;
                }
            }
        }
        EXPECT_GT(rightmostRed, place.area.x);
        EXPECT_LT(rightmostRed, place.area.x + place.area.width);
        EXPECT_LT(rightmostRed, image.GetWidth() - 40) << "the steps are free of the title";
    }
    // Magenta switches the halo off again, so the short title is measured without it.
    host.titlebarColours[1] = 0x00FF00FF;
    bar->SetTitle("Data disc");
    // The title is shown in capitals, so the text compared is not the one that was set.
    EXPECT_EQ(bar->GetTitlePlace().text.toStdString(), "DATA DISC") << "a short title stays whole";
}

TEST_F(TitlebarWindow, ScreenshotOfTheTitleBar) {
    controlstest::CShippedSkin shipped;
    // The bar was made before the shipped skin was served: its page-bar pictures come again.
    bar->ReloadBackgroundImages();
    frame->SetSize(wxSize(860, 80));
    bar->LoadResources();
    bar->SetTitle("Data disc");
    bar->SetCurrentStep(kStepSettings);
    bar->SetNotificationCount(2);
    frame->Show();
    frame->Layout();
    yieldToEvents();
    bar->Update();
    yieldToEvents();
    const wxImage shot = captureWindow(*frame);
    EXPECT_FALSE(
        saveScreenshot(shot.GetSubImage(wxRect(0, 0, shot.GetWidth(), CTitlebar::GetHeight())),
                       "title-bar")
            .empty());
}

TEST(Pagebar, TitlesWinOverLogosAndSvgLogosFitTheHeight) {
    controlstest::CShippedSkin shipped;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Appearance", wxPoint(30, 30), wxSize(600, 160));
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    auto* withLogo = new CPagebar(panel, wxID_ANY, wxPoint(0, 0), wxSize(600, 48));
    // The copy gets an upper-case extension, so the logo loads only if the file type is recognised
    // regardless of case.
    const std::filesystem::path logo =
        std::filesystem::path(::testing::TempDir()) / "tw-controls-LOGO.SVG";
    std::filesystem::copy_file(std::string(TW_CONTROLS_TEST_SVGS) + "logo.svg", logo,
                               std::filesystem::copy_options::overwrite_existing);
    const vanto::P<vanto::gui::IImage> background = loadSkinImage(
        vanto::String::copyOf((shipped.imagesFolder() + u"pagebar_background").c_str()), false);
    withLogo->SetImages(background, utf8ToWstring(logo.string()), nullptr);
    auto* titled = new CPagebar(panel, wxID_ANY, wxPoint(0, 56), wxSize(600, 48));
    titled->LoadDefaultImages();
    titled->SetTitle("General options");
    auto* both = new CPagebar(panel, wxID_ANY, wxPoint(0, 112), wxSize(600, 40));
    both->SetImages(background, utf8ToWstring(logo.string()), nullptr);
    both->SetTitle("Title wins");
    frame->Show();
    yieldToEvents();
    frame->Update();
    yieldToEvents();
    // Rendering is what brings the logo to its final size, so it has to happen before the logo's
    // measurements are read.
    withLogo->RenderPicture();
    ASSERT_TRUE(withLogo->HasLoadedLogo());
    // The logo leaves 4 pixels free above and below: 48 - 8 = 40. Its width follows in proportion,
    // 180 x 40 / 40 = 180.
    EXPECT_EQ(withLogo->GetLogo()->getSize().height, 48 - 2 * 4);
    EXPECT_EQ(withLogo->GetLogo()->getSize().width, 180 * 40 / 40);
    both->RenderPicture();
    // A title does not keep the logo from being loaded.
    EXPECT_TRUE(both->HasLoadedLogo());
    const wxImage shot = captureWindow(*frame);
    // 104 is the lower edge of the second bar, 56 + 48, so the third bar is left out of the
    // picture.
    EXPECT_FALSE(saveScreenshot(shot.GetSubImage(wxRect(0, 0, 600, 104)), "page-bar").empty());
    // A size change drops the rendered logo, so that it is made again for the new height.
    withLogo->SetSize(wxSize(600, 60));
    // Runs the pending events so that the size change has been handled before the bar is rendered
    // again. The resize comes after the screenshot, since a height of 60 reaches into the bar at y
    // = 56.
    yieldToEvents();
    withLogo->RenderPicture();
    ASSERT_TRUE(withLogo->HasLoadedLogo());
    EXPECT_EQ(withLogo->GetLogo()->getSize().height, 60 - 2 * 4);
    frame->Destroy();
    yieldToEvents();
}

}  // namespace
