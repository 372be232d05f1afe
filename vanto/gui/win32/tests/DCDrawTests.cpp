#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/tests/SurfacePixels.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

constexpr CColor kWhite = 0xFFFFFF;
constexpr std::int32_t kWidth = 120;
constexpr std::int32_t kHeight = 60;

// The largest difference of one colour channel between a wx picture and a DIB surface.
std::int32_t largestDifference(const wxImage& picture, CDIBDraw& surface, std::string& where) {
    std::int32_t largest = 0;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const Bgra want = pixelAt(surface, x, y);
            const std::int32_t got[3] = {picture.GetBlue(x, y), picture.GetGreen(x, y),
                                         picture.GetRed(x, y)};
            for (int c = 0; c < 3; ++c) {
                const std::int32_t difference = std::abs(got[c] - want[c]);
                if (difference > largest) {
                    largest = difference;
                    where = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    return largest;
}

// One drawing scene, the same on every surface: a white ground drawn at full opacity, then
// translucent fills, an image with alpha, an outlined ellipse and text.
class CScene {
public:
    CScene()
        : m_font(newObject<CFontFactory>()->createFont(String(testing::kTestFontFamily), 20, 1, 1,
                                                       0, 0)),
          m_image(makeImage({24, 16}, [](std::int32_t x, std::int32_t y) {
              return Bgra{static_cast<std::uint8_t>(10 * x), 40, static_cast<std::uint8_t>(15 * y),
                          static_cast<std::uint8_t>(x < 12 ? 255 : 90)};
          })) {}

    void ground(IDraw& draw) const {
        draw.setTextColor(kWhite);
        draw.fillRect({0, 0, kWidth, kHeight});
        draw.setTextColor(0x335577);
        draw.fillRect({10, 10, 30, 30});
    }

    void translucent(IDraw& draw) const {
        draw.setTextColor(0x0000FF);
        draw.setOpacity(0.5);
        draw.fillRect({20, 5, 60, 25});
        draw.setOpacity(0.7);
        draw.drawImage({50, 30}, *m_image, nullptr, false);
        draw.setTextColor(0x00A000);
        draw.drawEllipse({80, 8, 30, 30}, 1);
        draw.setFont(m_font.get());
        draw.setTextColor(0x000000);
        draw.setOpacity(0.5);
        draw.drawText({4, 34}, String("Blend"));
    }

private:
    P<IFont> m_font;
    P<CRGBAImage> m_image;
};

P<CDIBDraw> drawnOnDib(const CScene& scene) {
    P<CDIBDraw> surface = newDIBDraw({kWidth, kHeight});
    scene.ground(*surface);
    scene.translucent(*surface);
    return surface;
}

TEST(DCDrawTest, OverAMemoryDCMatchesTheDibSurface) {
    const CScene scene;
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
        scene.ground(*draw);
        EXPECT_FALSE(draw->getOffscreen()) << "full opacity never needs the off-screen surface";
        draw->flush();
        scene.translucent(*draw);
        EXPECT_TRUE(draw->isOffscreenActive());
    }
    const P<CDIBDraw> expected = drawnOnDib(scene);
    std::string where;
    EXPECT_EQ(largestDifference(bitmap.ConvertToImage(), *expected, where), 0) << where;
}

TEST(DCDrawTest, TranslucentDrawingShowsOnlyAfterFlush) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
    draw->setTextColor(0x0000FF);
    draw->setOpacity(0.5);
    draw->fillRect({0, 0, 10, 10});
    draw->setOpacity(1.0);
    draw->setTextColor(0x000000);
    draw->fillRect({5, 5, 10, 10});    // opaque, but inside the pass: after the fill in order
    draw->pushClipRect({0, 0, 3, 3});  // a clip changed in the pass does not narrow the copy
    wxColour before;
    dc.GetPixel(2, 2, &before);
    EXPECT_EQ(before, *wxWHITE);
    draw->flush();
    wxColour blended;
    wxColour covered;
    dc.GetPixel(2, 2, &blended);
    dc.GetPixel(8, 8, &covered);
    EXPECT_EQ(blended, wxColour(255, 127, 127));
    EXPECT_EQ(covered, *wxBLACK);
    EXPECT_EQ(draw->getDeviceClipRect(), (CRect{0, 0, 3, 3}));

    // The next pass starts from the device's pixels as they are now.
    draw->popClipRect();
    dc.SetBrush(*wxGREEN_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(20, 0, 10, 10);
    draw->setTextColor(0xFFFFFF);
    draw->setOpacity(0.5);
    draw->fillRect({40, 0, 4, 4});
    draw->flush();
    wxColour green;
    dc.GetPixel(22, 2, &green);
    EXPECT_EQ(green, *wxGREEN);
}

TEST(DCDrawTest, DestroyingTheSurfaceInAPassCopiesThePictureBack) {
    wxBitmap bitmap(20, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    {
        const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
        draw->setTextColor(0x000000);
        draw->setOpacity(0.5);
        draw->fillRect({0, 0, 20, 20});
    }
    wxColour grey;
    dc.GetPixel(10, 10, &grey);
    EXPECT_EQ(grey, wxColour(127, 127, 127));
}

// Where the test window stands: apart from the showcase window of the screenshot test, since
// the tests share one X server without a compositor and may run at the same time.
const wxPoint kPaintFramePlace(1200, 700);

// A frame whose panel paints the scene through a surface over its paint DC.
class CPaintFrame : public wxFrame {
public:
    explicit CPaintFrame(const CScene& scene)
        : wxFrame(nullptr, wxID_ANY, "Surfaces", kPaintFramePlace, wxDefaultSize, wxBORDER_NONE),
          m_scene(scene) {
        m_panel = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight));
        m_panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
        SetClientSize(kWidth, kHeight);
    }

    wxWindow& panel() { return *m_panel; }
    bool painted() const { return m_painted; }
    bool usedOffscreen() const { return m_usedOffscreen; }

private:
    void onPaint() {
        wxPaintDC dc(m_panel);
        const P<CDCDraw> draw = newObject<CDCDraw>(dc, false);
        m_scene.ground(*draw);
        m_scene.translucent(*draw);
        m_usedOffscreen = draw->isOffscreenActive();
        m_painted = true;
    }

    const CScene& m_scene;
    wxWindow* m_panel = nullptr;
    bool m_usedOffscreen = false;
    bool m_painted = false;
};

TEST(DCDrawTest, OverAWindowsPaintDCMatchesTheDibSurface) {
    const CScene scene;
    auto* frame = new CPaintFrame(scene);
    frame->Show();
    ASSERT_TRUE(testing::waitFor([frame] { return frame->painted(); }));
    const wxImage picture = testing::captureWindow(frame->panel());
    const bool usedOffscreen = frame->usedOffscreen();
    frame->Destroy();
    testing::yieldToEvents();
    ASSERT_TRUE(usedOffscreen);
    ASSERT_EQ(picture.GetWidth(), kWidth);
    const P<CDIBDraw> expected = drawnOnDib(scene);
    // The paint DC cannot be read: the pass composites premultiplied pixels, which rounds
    // differently from blending in place by at most a step or two.
    std::string where;
    EXPECT_LE(largestDifference(picture, *expected, where), 2) << where;
}

}  // namespace
}  // namespace vanto::gui::win32
