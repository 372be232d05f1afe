/*
 * Paints one scene on two surfaces, a window's paint DC and a bitmap in memory, and compares them
 * pixel by pixel. CShowcaseFrame paints from its paint event and then raises a flag; the test
 * waits for the flag, captures the canvas and closes the frame before comparing.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdlib>

#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/tests/ShowcaseScene.h"
#include "vanto/gui/win32/tests/SurfacePixels.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

// A frame that paints the showcase through a surface over its paint DC.
class CShowcaseFrame : public wxFrame {
public:
    explicit CShowcaseFrame(const CShowcaseScene& scene)
        : wxFrame(nullptr, wxID_ANY, "Drawing surfaces", wxPoint(0, 0), wxDefaultSize,
                  wxBORDER_NONE),
          m_scene(scene) {
        m_canvas = new wxWindow(this, wxID_ANY);
        // Stops the system from erasing the background, as the handler paints the whole area
        // itself.
        m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
        SetClientSize(CShowcaseScene::kWidth, CShowcaseScene::kHeight);
    }

    wxWindow& canvas() { return *m_canvas; }
    bool painted() const { return m_painted; }

private:
    void onPaint() {
        wxPaintDC dc(m_canvas);
        // Declared after dc, so this reference to the surface ends before the DC it draws on.
        const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
        m_scene.paint(*draw);
        m_painted = true;
    }

    // Not owned: the scene must outlive the frame, which paints from it at each paint event.
    const CShowcaseScene& m_scene;
    wxWindow* m_canvas = nullptr;
    bool m_painted = false;
};

TEST(ScreenshotTest, DrawSurfacesShowcaseOnAWindowMatchesTheDibSurface) {
    const CShowcaseScene scene;
    // Created with new because Destroy() deletes it. For a frame that happens later, from the
    // event loop, hence the yield after it.
    auto* frame = new CShowcaseFrame(scene);
    frame->Show();
    ASSERT_TRUE(testing::waitFor([frame] { return frame->painted(); }));
    const wxImage picture = testing::captureWindow(frame->canvas());
    frame->Destroy();
    testing::yieldToEvents();
    testing::saveScreenshot(picture, "draw-surfaces");

    const P<CDIBDraw> expected = newDIBDraw({CShowcaseScene::kWidth, CShowcaseScene::kHeight});
    scene.paint(*expected);
    ASSERT_EQ(picture.GetWidth(), CShowcaseScene::kWidth);
    std::int32_t largest = 0;
    for (std::int32_t y = 0; y < CShowcaseScene::kHeight; ++y) {
        for (std::int32_t x = 0; x < CShowcaseScene::kWidth; ++x) {
            const Bgra want = pixelAt(*expected, x, y);
            // The memory pixels are ordered blue, green, red. Keeping the largest difference gives
            // one figure for the whole picture.
            largest = std::max({largest, std::abs(picture.GetBlue(x, y) - want[0]),
                                std::abs(picture.GetGreen(x, y) - want[1]),
                                std::abs(picture.GetRed(x, y) - want[2])});
        }
    }
    // Allows each channel a rounding difference of up to 2.
    EXPECT_LE(largest, 2);
}

}  // namespace
}  // namespace vanto::gui::win32
