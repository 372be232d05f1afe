/*
 * Checks the previews for a user's own skin: the image preview with its scale, cut position, logo
 * and thumbnail, and the colour preview with a tinted strip. Pictures with known colours are set
 * and single pixels are read back. RenderPicture gives its result without a shown window, whereas
 * the thumbnail only appears once the window has really painted, so tests that need it show the
 * frame and force a paint first.
 */
#include "kelvad/controls/SkinPreviews.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "kelvad/controls/HueTint.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using controlstest::CControlsTestHost;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

vanto::P<vanto::gui::IImage> testImage(const char* name) {
    return loadSkinImage(
        vanto::String::copyOf((controlstest::testImagesFolder() + utf8ToWstring(name)).c_str()),
        false);
}

// A frame of the suite's dialog colour holding the previews.
class PreviewFrame : public ::testing::Test {
protected:
    // The frame stays hidden here; each test that depends on painting shows it after adding its
    // previews.
    PreviewFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Own skin", wxDefaultPosition, wxSize(460, 420));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    }
    ~PreviewFrame() override {
        frame->Destroy();
        yieldToEvents();
    }

    CControlsTestHost host;
    wxFrame* frame;
    wxPanel* panel;
};

TEST_F(PreviewFrame, TheImagePreviewCoversTheWindowAndKeepsAThumbnail) {
    auto* preview = new CImagePreviewWnd(panel, 1, wxPoint(20, 20), wxSize(400, 250), false);
    EXPECT_FALSE(preview->GetThumbnail()) << "nothing painted yet";
    preview->ResetToDefault();
    EXPECT_DOUBLE_EQ(preview->GetScale(), 400.0 / 800.0);
    frame->Show();
    yieldToEvents();
    // Update carries out the pending paint now instead of waiting for the event loop, and it is
    // this paint that leaves the thumbnail behind.
    preview->Update();
    yieldToEvents();
    const vanto::P<vanto::gui::IImage> thumbnail = preview->GetThumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->getSize(), (vanto::CSize{200, 130}));
    // The user's picture, twice as wide as the window: the left menu strip and the logo stay.
    wxImage picture(800, 250);
    // The left half gets red 60 and the right half 200, so one pixel's red tells which half of the
    // picture is visible.
    for (int x = 0; x < 800; ++x) {
        const unsigned char shade = static_cast<unsigned char>(x < 400 ? 60 : 200);
        picture.SetRGB(wxRect(x, 0, 1, 250), shade, 120, 90);
    }
    preview->SetBackground(fromWxImage(picture, rgba32Format()));
    // The cut position runs from 0 to 1 over the part that does not fit. At 0 the window's column
    // 300 shows the picture's column 300, red 60; at 1 the view starts at 800 - 400 = 400, so it
    // shows column 700, red 200.
    preview->SetCutPosition(0.0);
    wxImage left = toWxImage(*preview->RenderPicture());
    EXPECT_EQ(left.GetRed(300, 200), 60);
    preview->SetCutPosition(1.0);
    wxImage right = toWxImage(*preview->RenderPicture());
    EXPECT_EQ(right.GetRed(300, 200), 200);
    EXPECT_EQ(right.GetRed(5, 200), left.GetRed(5, 200)) << "the menu strip covers the left edge";
}

TEST_F(PreviewFrame, WithoutDefaultPicturesThePreviewStillPaints) {
    // Set before the preview is made and reset, so that the default pictures are looked for in a
    // folder that does not exist.
    host.skinsFolder = u"/no/such/skins/";
    auto* preview = new CImagePreviewWnd(panel, 1, wxPoint(20, 20), wxSize(300, 200), true);
    preview->ResetToDefault();
    // A negative scale marks that no background has been set; code using the scale has to allow
    // for it.
    EXPECT_LT(preview->GetScale(), 0) << "no background: the scale waits for one";
    const wxImage picture = toWxImage(*preview->RenderPicture());
    // Without a background the window is filled with the plain colour 236, 233, 216.
    EXPECT_EQ(picture.GetRed(150, 100), 236);
    EXPECT_EQ(picture.GetGreen(150, 100), 233);
    EXPECT_EQ(picture.GetBlue(150, 100), 216);
    wxImage user(100, 100);
    user.SetRGB(wxRect(0, 0, 100, 100), 10, 200, 10);
    preview->SetBackground(fromWxImage(user, rgba32Format()));
    const wxImage covered = toWxImage(*preview->RenderPicture());
    // The point 150,100 lies beyond the user's 100 x 100 picture, so it turns green only if the
    // picture is enlarged to cover the 300 x 200 window.
    EXPECT_EQ(covered.GetGreen(150, 100), 200);
    EXPECT_GT(preview->GetScale(), 0);
}

TEST_F(PreviewFrame, ClearingTheLogoTakesItOutOfTheThumbnail) {
    auto* preview = new CImagePreviewWnd(panel, 1, wxPoint(20, 20), wxSize(400, 250), true);
    preview->ResetToDefault();
    frame->Show();
    // Refresh marks the window as dirty and Update paints it, which renews the thumbnail. The same
    // pair is needed after the logo is switched off, or the old thumbnail would be compared with
    // itself.
    preview->Refresh();
    preview->Update();
    yieldToEvents();
    const wxImage withLogo = toWxImage(*preview->GetThumbnail());
    preview->SetShowLogo(false);
    preview->Refresh();
    preview->Update();
    yieldToEvents();
    const wxImage withoutLogo = toWxImage(*preview->GetThumbnail());
    // The logo's disc sits at the top right corner.
    const int x = 145;
    const int y = 10;
    // Red and green are packed into one number, so a change in either of them counts.
    EXPECT_NE(withLogo.GetRed(x, y) + withLogo.GetGreen(x, y) * 256,
              withoutLogo.GetRed(x, y) + withoutLogo.GetGreen(x, y) * 256);
}

TEST_F(PreviewFrame, PreviewsShowTintedStripsAndTheStartPage) {
    controlstest::CShippedSkin shipped;
    auto* colour = new CColorPreviewWnd(panel, 1, wxPoint(20, 20), wxSize(420, 48));
    auto* teal = new CColorPreviewWnd(panel, 1, wxPoint(20, 80), wxSize(420, 48));
    const vanto::P<vanto::gui::IImage> strip = loadSkinImage(
        vanto::String::copyOf((shipped.imagesFolder() + u"pagebar_background").c_str()), false);
    // Stops the test here, because the tinting and both strips below need the picture.
    ASSERT_TRUE(strip);
    const std::u16string logo = utf8ToWstring(TW_CONTROLS_TEST_SVGS) + u"logo.svg";
    colour->SetStrip(strip, logo);
    teal->SetStrip(tintImageHue(strip, 170), u"");
    auto* preview = new CImagePreviewWnd(panel, 1, wxPoint(20, 140), wxSize(420, 262), false);
    preview->ResetToDefault();
    // The frame is shown, painted and its events handled before the capture, so that the previews
    // have been drawn by then.
    frame->Show();
    yieldToEvents();
    frame->Update();
    yieldToEvents();
    const std::string file = saveScreenshot(captureWindow(*frame), "skin-previews");
    EXPECT_FALSE(file.empty());
    // The tinted strip kept the band's brightness and took the hue.
    const wxImage shot = captureWindow(*frame);
    // Halfway down the 48 pixel high strip and well to the right of its start.
    const wxPoint inTeal = teal->GetPosition() + wxPoint(300, 24);
    EXPECT_GT(shot.GetGreen(inTeal.x, inTeal.y), shot.GetRed(inTeal.x, inTeal.y));
}

}  // namespace
