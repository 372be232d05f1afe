/*
 * Checks on real windows that skinned buttons are painted from the skin and that GTK takes over
 * again when skinning ends or fails. A scene creates a push button and a toggle button, shows and
 * skins them; the tests then change a button's state, capture it as an image and compare pixels
 * with the fill colours of the test skin. Repaints arrive through the event loop, so a changed
 * look is waited for and not read at once. The pointer is moved away before a normal look is
 * expected, because hovering selects another image.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "common/skin/WindowMap.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gui = vanto::gui::win32::testing;
using testing::pixelOf;
using testing::sameColour;
using testing::SSkinScene;
using vanto::gui::EColor;
using vanto::gui::EImage;

// A point inside the face of a button, clear of its centred label and its rim.
wxColour faceOf(SSkinScene& scene, wxWindow& button) {
    const wxImage image = scene.capture(button);
    return pixelOf(image, 6, image.GetHeight() / 2);
}

struct ButtonScene : SSkinScene {
    // The buttons are created first, so they exist when skin() runs, and pending events are
    // handled before a test reads pixels. The panel owns both buttons, as wxWidgets parents do, so
    // the raw pointers are not deleted here.
    ButtonScene() {
        button = new wxButton(panel, wxID_ANY, "Burn", wxPoint(20, 20), wxSize(140, 36));
        toggle = new wxToggleButton(panel, wxID_ANY, "Verify", wxPoint(20, 80), wxSize(140, 36));
        show();
        skin();
        gui::yieldToEvents();
    }
    wxButton* button;
    wxToggleButton* toggle;
};

TEST(ButtonPainter, DrawsTheSkinImageOfEachState) {
    // Declared before the scene and therefore released after it, so it covers the simulated input
    // as well as the closing of the windows.
    const gui::CInputLock input;
    ButtonScene scene;
    testing::movePointerAway();
    const auto fill = [&scene](EImage image) { return scene.testSkin->imageFill(image); };
    EXPECT_TRUE(CWindowMap::instance().contains(scene.button->GetHandle()));
    EXPECT_TRUE(sameColour(faceOf(scene, *scene.button), fill(EImage::Button_Normal)));

    wxUIActionSimulator simulator;
    testing::movePointerInto(*scene.button);
    EXPECT_TRUE(gui::waitFor(
        [&] { return sameColour(faceOf(scene, *scene.button), fill(EImage::Button_Hover)); }));
    simulator.MouseDown();
    EXPECT_TRUE(gui::waitFor(
        [&] { return sameColour(faceOf(scene, *scene.button), fill(EImage::Button_Pressed)); }));
    // The simulated press has to be released, or the mouse button would stay down for the steps
    // and tests that follow.
    simulator.MouseUp();
    gui::yieldToEvents();
    testing::movePointerAway();

    scene.button->Disable();
    EXPECT_TRUE(gui::waitFor(
        [&] { return sameColour(faceOf(scene, *scene.button), fill(EImage::Button_Disabled)); }));

    // A toggle button that is down shows the pressed image with the pointer elsewhere.
    scene.toggle->SetValue(true);
    EXPECT_TRUE(gui::waitFor(
        [&] { return sameColour(faceOf(scene, *scene.toggle), fill(EImage::Button_Pressed)); }));
}

TEST(ButtonPainter, TheLabelIsDrawnInTheSkinsButtonColours) {
    ButtonScene scene;
    testing::movePointerAway();
    const wxColour text = scene.testSkin->colour(EColor::ButtonFont);
    const wxImage image = scene.capture(*scene.button);
    // Somewhere in the middle of the button the label's ink is the skin's text colour.
    bool found = false;
    // Scans x 40 to 99 and y 10 to 25 of the 140 by 36 button, a band across the centred label.
    // One matching pixel is enough, since smoothed glyph edges blend with the face; both loops
    // stop at the first match.
    for (int y = 10; y < 26 && !found; ++y) {
        for (int x = 40; x < 100 && !found; ++x) {
            found = sameColour(pixelOf(image, x, y), text, 8);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ButtonPainter, AfterUnskinningGtkDrawsTheButtonAgain) {
    ButtonScene scene;
    testing::movePointerAway();
    const wxColour normal = scene.testSkin->imageFill(EImage::Button_Normal);
    // Without this precondition the final check, that the face differs from the skin's fill, would
    // also pass for a button that was never skinned.
    ASSERT_TRUE(sameColour(faceOf(scene, *scene.button), normal));
    unskinWindow(scene.frame);
    EXPECT_FALSE(CWindowMap::instance().contains(scene.button->GetHandle()));
    EXPECT_TRUE(gui::waitFor([&] { return !sameColour(faceOf(scene, *scene.button), normal); }));
}

TEST(ButtonPainter, AnErrorWhilePaintingIsLoggedAndGtkDrawsTheButton) {
    ButtonScene scene;
    testing::movePointerAway();
    const wxColour normal = scene.testSkin->imageFill(EImage::Button_Normal);
    ASSERT_TRUE(sameColour(faceOf(scene, *scene.button), normal));
    const testing::CLogCapture log;
    // From now on the skin fails when asked for this colour, so the next paint throws partway. The
    // log capture is already in place, and Refresh() then asks for that paint.
    scene.testSkin->failingColors = {EColor::FormBackground};
    scene.button->Refresh();
    EXPECT_TRUE(gui::waitFor([&] { return !sameColour(faceOf(scene, *scene.button), normal); }));
    const std::vector<std::string> errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("could not find color definition"), std::string::npos)
        << errors.front();
    // Lets the skin answer again, so that paints during the scene's destruction do not fail as
    // well.
    scene.testSkin->failingColors.clear();
}

}  // namespace
}  // namespace common::skin
