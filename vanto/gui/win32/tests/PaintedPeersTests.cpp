/*
 * Checks by pixel what canvases and image displays really put on the screen. CPaintedScene builds
 * one frame holding a canvas and two image displays; a test shows it, asks a control for a
 * repaint, lets the event loop run and then reads colours from a captured picture. The painters
 * and the badge count their calls, so a test can wait for a paint to happen before it captures.
 * Each layer draws in a colour of its own, which makes a single pixel enough to tell which one
 * painted it.
 */
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/ImageDisplay.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/VirtualWindowParent.h"
#include "vanto/gui/win32/CoreCanvasWindow.h"
#include "vanto/gui/win32/CoreImageDisplay.h"
#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestPaintedControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

// A display that scales its image to fit and is resizable.
P<CImageDisplay> newImageDisplay(IImage* image) {
    const auto display =
        newObject<CImageDisplay>(image, nullptr, nullptr, nullptr, nullptr, true, 0, nullptr);
    display->setScaleToFit(true);
    return display;
}

using namespace vanto::gui::win32::testing;

// The tests spell these values out again as wxColour literals, so a colour changed here has to be
// changed in the expectations as well.
constexpr CColor kUsed = CColor::fromRGB(0x2E, 0x6B, 0xB8);
constexpr CColor kFree = CColor::fromRGB(0xDD, 0xE6, 0xF0);
constexpr CColor kBadge = CColor::fromRGB(0xE0, 0x7A, 0x1F);
constexpr CColor kPanel = CColor::fromRGB(0x33, 0x3B, 0x46);

// Paints a disc's usage: a bar of the used and the free space with its caption.
class CUsagePainter : public CObject, public virtual ICanvasWindowPainter {
public:
    // fillRect paints in the current text colour, so every setTextColor has to come before the
    // fill or text it is meant for.
    void paint(ICanvasWindow& window, IDraw& draw) override {
        ++paints;
        const CSize size = window.getSize();
        draw.setTextColor(CColor::fromRGB(0xF7, 0xF8, 0xFA));
        draw.fillRect(CRect{0, 0, size.width, size.height});
        draw.setTextColor(CColor::fromRGB(0x20, 0x24, 0x2A));
        draw.drawText(CPoint{12, 10}, "Data disc: 3.1 GB of 4.7 GB used");
        // The bar keeps 12 pixels free on both sides: a canvas 500 wide gives a bar 476 wide, from
        // x = 12 up to but not including 488.
        const CRect bar{12, 36, size.width - 24, 22};
        draw.setTextColor(kFree);
        draw.fillRect(bar);
        draw.setTextColor(kUsed);
        // 3.1 of 4.7 is about 66 percent. The multiplication comes first because 66 / 100 alone
        // would be 0 in integers; a bar of 476 gets 314 used pixels.
        draw.fillRect(CRect{bar.x, bar.y, bar.width * 66 / 100, bar.height});
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}
    std::int32_t paints = 0;
};

// The same with passes around the windowless children.
class CPassPainter : public CUsagePainter, public virtual ICanvasWindowPainterEx {
public:
    // Only notes the pass numbers in the order they arrive; the drawing itself stays with the
    // inherited paint.
    void paintPass(ICanvasWindow&, IDraw&, std::int32_t pass) override { passes.push_back(pass); }
    std::vector<std::int32_t> passes;
};

// A windowless badge in the canvas: an orange label with the disc's kind.
class CBadge : public CObject, public virtual IVirtualWindowHandler {
public:
    // Draws from its own origin, not the canvas's. The 64 by 22 fill has to match the rectangle
    // the test gives the badge's window, or the sampled pixel may miss it.
    void paintVirtualChild(IDraw& draw) override {
        ++paints;
        draw.setTextColor(kBadge);
        draw.fillRect(CRect{0, 0, 64, 22});
        draw.setTextColor(CColor::fromRGB(0xFF, 0xFF, 0xFF));
        draw.drawTextAligned(CRect{0, 0, 64, 22}, "DVD-R", 0.5, 0.5, true);
    }
    // The tests send the badge no input, so the handlers that follow have nothing to do.
    bool hitTest(CPoint) override { return true; }
    void handleKey(IKeyEvent&) override {}
    void handleMouseMove(IMouseMoveEvent&) override {}
    void handleMouseButton(IMouseButtonEvent&) override {}
    void handleMouseCross(IMouseCrossEvent&) override {}
    void handleDragStart(IMouseDragEvent&) override {}
    void handleDrag(IMouseDragEvent&) override {}
    void handleDragEnd(IMouseDragEvent&, bool) override {}
    void handleFileDrop(IFileDropEvent&) override {}
    void handleFocus(bool) override {}
    std::int32_t paints = 0;
};

// Makes an image of one colour with full alpha, so nothing behind it can show through.
P<IImage> solidImage(CSize size, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const auto image = newObject<CRGBAImage>(size, CRGBAPixelFormat::bgra32());
    for (std::int32_t y = 0; y < size.height; ++y) {
        // Each row is found through the stride, so the loop does not assume that rows lie exactly
        // width * 4 bytes apart.
        std::uint8_t* px =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        for (std::int32_t x = 0; x < size.width; ++x, px += 4) {
            // The format stores blue first, so the arguments go in reverse order, with alpha last.
            px[0] = blue;
            px[1] = green;
            px[2] = red;
            px[3] = 0xFF;
        }
    }
    // Has to follow the loop, so that it sees the finished alpha bytes.
    image->updateOpacity();
    return image;
}

// The point must lie inside the picture; callers derive it from the picture's or the canvas's
// size.
wxColour at(const wxImage& shot, std::int32_t x, std::int32_t y) {
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
}

// The frame shared by the tests: a canvas and a row with two image displays, with text fields
// between and after them. The constructor only builds; nothing is on the screen until show() is
// called, so a test can still change the controls first.
class CPaintedScene {
public:
    CPaintedScene() {
        frame = newObject<CFrameWindow>(0, "Disc contents", nullptr, nullptr, true, 0,
                                        testWindowSystem().get());
        const P<ILayoutGroup> content = newContentWithMargins(*frame, m_kept);
        painter = newObject<CPassPainter>();
        canvas = newTestCanvas(painter.get(), true);
        // The last two arguments are the grow factors across and down. The canvas and the displays
        // take spare room both ways, the text fields below at most across.
        place(canvas, content.get(), 1, 1);
        place(newObject<CTestTextField>(""), content.get(), 1, 0);
        const P<ILayoutGroup> row =
            newLayoutGroup(content.get(), newObject<CGrowLayout>(1), grow(1, 1));
        content->insertItem(row, nullptr);
        m_kept.push_back(row);
        cover = newImageDisplay(newDiscIcon(160).get());
        place(cover, row.get(), 1, 1);
        place(newObject<CTestTextField>("  "), row.get(), 0, 0);
        opaque = newImageDisplay(solidImage({100, 100}, 0x3A, 0x8F, 0x5C).get());
        place(opaque, row.get(), 1, 1);
        place(newObject<CTestTextField>(""), content.get(), 1, 0);
        // The display shows the transparent disc over a colour of its own.
        cover->setBackgroundColor(kPanel);
    }
    // Runs before the members let go of their objects, so the events still pending for the closed
    // window are handled while the controls exist.
    ~CPaintedScene() {
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
    }
    // Asks for a fixed size in both directions. Returns false if the window does not appear within
    // the time waitFor allows, so callers have to assert the result.
    bool show() {
        const SLayoutSize request{520, 330, true, true};
        frame->fitToContent(kPreferredSize, &request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
    }

    P<CFrameWindow> frame;
    P<CPassPainter> painter;
    P<CCanvasWindow> canvas;
    P<CImageDisplay> cover, opaque;

private:
    static P<ILayoutParams> grow(double x, double y) {
        return newObject<CGrowLayoutParams>(x, y, 0.0, 0.0);
    }
    // Adds the window to the frame as a child and to the group for its layout, then sets its grow
    // factors and keeps a reference.
    void place(const P<CWindow>& window, ILayoutGroup* group, double x, double y) {
        frame->addChild(window.get(), group);
        window->setLayoutParams(grow(x, y));
        m_kept.push_back(window);
    }
    // Keeps the parts alive as long as the scene, among them the text fields and the row, which
    // have no member of their own.
    std::vector<P<IBase>> m_kept;
};

TEST(PaintedPeersTest, ACanvasPaintsItsPainterAndWindowlessChildrenThroughABackBuffer) {
    CPaintedScene scene;
    ASSERT_TRUE(scene.show());

    // A windowless badge in the top right corner of the canvas.
    const auto badge = newObject<CBadge>();
    const auto badgeWindow = newObject<CTestTextField>("DVD-R");
    // children points into the object held here, so this reference has to stay until the badge is
    // removed at the end of the test.
    const P<IBase> extension =
        scene.canvas->getCoreWindow()->getExtension(typeid(IVirtualWindowParent));
    auto* const children = interfaceCast<IVirtualWindowParent>(extension.get());
    ASSERT_NE(children, nullptr);
    const CSize canvasSize = scene.canvas->getSize();
    // Read after show(), when the layout has set the canvas's size. 76 from the right edge less
    // the badge's 64 leaves a margin of 12.
    badgeWindow->setRect(CRect{canvasSize.width - 76, 6, 64, 22});
    children->addVirtualChild(badgeWindow.get(), badge.get(), 0);

    auto* const system = dynamic_cast<CWindowSystem*>(testWindowSystem().get());
    ASSERT_NE(system, nullptr);
    const std::size_t pooled = system->getPooledBuffers().size();
    // Showing the window may already have painted, so the old passes are dropped; the comparison
    // below then covers this one repaint.
    scene.painter->passes.clear();
    scene.canvas->repaintNow(nullptr, false);
    // The painter's count may be above zero from showing the window. The badge is new, so its
    // count proves a paint after it was added.
    ASSERT_TRUE(
        waitFor([&scene, &badge] { return scene.painter->paints > 0 && badge->paints > 0; }));
    EXPECT_EQ(scene.painter->passes, (std::vector<std::int32_t>{1, 2}));
    // The back buffer went back to the pool.
    EXPECT_GE(system->getPooledBuffers().size(), std::max<std::size_t>(pooled, 1));

    const wxImage shot = captureWindow(*nativeOf(*scene.canvas));
    // The bar covers rows 36 to 57, so y = 45 cuts through it: x = 20 lies in the used part, 20
    // from the right edge in the free part. The third point is the badge's own (2, 2), clear of
    // its centred text.
    EXPECT_EQ(at(shot, 20, 45), wxColour(0x2E, 0x6B, 0xB8));
    EXPECT_EQ(at(shot, shot.GetWidth() - 20, 45), wxColour(0xDD, 0xE6, 0xF0));
    EXPECT_EQ(at(shot, canvasSize.width - 74, 8), wxColour(0xE0, 0x7A, 0x1F));
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-canvas");

    // A painter without the extension leaves none behind.
    auto* const peer = dynamic_cast<CCoreCanvasWindow*>(scene.canvas->getCoreWindow().get());
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->hasExtendedPainter());
    const auto plain = newObject<CUsagePainter>();
    scene.canvas->setPainter(plain.get());
    EXPECT_FALSE(peer->hasExtendedPainter());
    scene.canvas->repaintNow(nullptr, false);
    // The plain painter starts at zero, so any count shows that the canvas has gone over to it.
    ASSERT_TRUE(waitFor([&plain] { return plain->paints > 0; }));
    // The local references to the badge end before the scene does, so it is taken out of the
    // canvas first.
    children->removeVirtualChild(badge.get());
}

TEST(PaintedPeersTest, ACanvasWithoutPainterShowsItsBackgroundColour) {
    CPaintedScene scene;
    // Taken away before show(), so that not even the first paint can leave the painter's picture
    // behind.
    scene.canvas->setPainterFrail(nullptr);
    scene.canvas->setBackgroundColor(kBadge);
    ASSERT_TRUE(scene.show());
    scene.canvas->repaintNow(nullptr, false);
    yieldToEvents();
    const wxImage shot = captureWindow(*nativeOf(*scene.canvas));
    ASSERT_GT(shot.GetWidth(), 4);
    EXPECT_EQ(at(shot, shot.GetWidth() / 2, shot.GetHeight() / 2), wxColour(0xE0, 0x7A, 0x1F));
}

TEST(PaintedPeersTest, AnImageDisplayCentresTheImageOnItsBackground) {
    CPaintedScene scene;
    ASSERT_TRUE(scene.show());
    yieldToEvents();
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-image-display");
    // 220 by 100 with an opaque 100 by 100 image: drawn at x = 60, margins filled.
    scene.opaque->setRect(
        CRect{scene.opaque->getPosition().x, scene.opaque->getPosition().y, 220, 100});
    scene.opaque->repaintNow(nullptr, false);
    yieldToEvents();
    const wxImage shot = captureWindow(*nativeOf(*scene.opaque));
    ASSERT_EQ(shot.GetWidth(), 220);
    EXPECT_EQ(at(shot, 110, 50), wxColour(0x3A, 0x8F, 0x5C));
    EXPECT_EQ(at(shot, 30, 50), wxColour(192, 192, 192));
    EXPECT_EQ(at(shot, 190, 50), wxColour(192, 192, 192));

    // The transparent disc shows the display's colour through its hole and around it.
    const wxImage cover = captureWindow(*nativeOf(*scene.cover));
    EXPECT_EQ(at(cover, 1, 1), wxColour(0x33, 0x3B, 0x46));
    EXPECT_EQ(at(cover, cover.GetWidth() / 2, cover.GetHeight() / 2), wxColour(0x33, 0x3B, 0x46));

    // Size hints: unbounded maximum; a scaled display asks for nothing; a fixed one keeps
    // the drawn size of the image.
    const P<ICoreWindow> peer = scene.opaque->getCoreWindow();
    EXPECT_EQ(peer->getSizeOfType(kMaximumSize).width, -1);
    EXPECT_EQ(peer->getSizeOfType(kPreferredSize).width, 0);
    EXPECT_FALSE(peer->isSizeAdjustable());
    // The size becomes adjustable only now: a scaled display that may be resized accepts any
    // shape, a fixed one wants the shape of its image. The proposed 220 by 100 shrinks to 100 by
    // 100.
    scene.opaque->setResizable(false);
    EXPECT_TRUE(peer->isSizeAdjustable());
    CSize proposed{220, 100};
    peer->adjustSize(proposed);
    EXPECT_EQ(proposed.width, 100);
    EXPECT_EQ(proposed.height, 100);
    // Without scaling the image's own width of 100 becomes the preferred width.
    scene.opaque->setScaleToFit(false);
    EXPECT_EQ(peer->getSizeOfType(kPreferredSize).width, 100);
}

}  // namespace
}  // namespace vanto::gui::win32
