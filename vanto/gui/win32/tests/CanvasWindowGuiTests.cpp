#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/win32/CoreCanvasWindow.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

constexpr CColor kSheet = CColor::fromRGB(0xF7, 0xF8, 0xFA);
constexpr CColor kUsed = CColor::fromRGB(0x2E, 0x6B, 0xB8);
constexpr CColor kFree = CColor::fromRGB(0xDD, 0xE6, 0xF0);
constexpr CColor kSwatch = CColor::fromRGB(0xE0, 0x7A, 0x1F);

// The space of a disc: a caption above a bar of the used and the free part.
class CSpacePainter : public CObject, public virtual ICanvasWindowPainter {
public:
    void paint(ICanvasWindow& window, IDraw& draw) override {
        ++paints;
        const CSize size = window.getSize();
        draw.setTextColor(kSheet);
        draw.fillRect(CRect{0, 0, size.width, size.height});
        draw.setTextColor(CColor::fromRGB(0x20, 0x24, 0x2A));
        draw.drawText(CPoint{12, 12}, "DVD-R: 2.8 GB of 4.7 GB used");
        const CRect bar{12, 40, size.width - 24, size.height - 56};
        draw.setTextColor(kFree);
        draw.fillRect(bar);
        draw.setTextColor(kUsed);
        draw.fillRect(CRect{bar.x, bar.y, bar.width * 60 / 100, bar.height});
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}

    std::int32_t paints = 0;
};

const char* const kDescription = R"(<gui>
  <frame id="space" text="Disc space" layout="growHorz" resizable="false">
    <canvas id="usage" horzGrow="3" vertGrow="1" doublebuffer="true"/>
    <canvas id="swatch" horzGrow="1" vertGrow="1" doublebuffer="sometimes"/>
  </frame>
</gui>)";

wxColour at(const wxImage& shot, std::int32_t x, std::int32_t y) {
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
}

wxColour wx(CColor colour) {
    return wxColour(colour.getRed(), colour.getGreen(), colour.getBlue());
}

TEST(CanvasWindowGuiTest, BuiltCanvasesPaintThroughTheirPainterOrTheirColour) {
    getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
    const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    builder->loadFromString(String::fromUTF8Bytes(kDescription));
    const P<IWindow> frame = builder->build(String(u"space"), nullptr, nullptr, true);
    ASSERT_TRUE(frame);
    const P<CCanvasWindow> usage(
        dynamic_cast<CCanvasWindow*>(frame->findChild(String(u"usage"), true).get()));
    const P<CCanvasWindow> swatch(
        dynamic_cast<CCanvasWindow*>(frame->findChild(String(u"swatch"), true).get()));
    ASSERT_TRUE(usage && swatch);
    EXPECT_TRUE(usage->isDoubleBuffered());
    EXPECT_FALSE(swatch->isDoubleBuffered());

    // The painter is set on the realized window: the peer takes it over.
    const P<CSpacePainter> painter = newObject<CSpacePainter>();
    usage->setPainter(painter.get());
    swatch->setBackgroundColor(kSwatch);
    frame->setRect(CRect{60, 60, 480, 140});
    frame->relayout();
    frame->setVisible(true);
    ASSERT_TRUE(waitFor([&frame] { return nativeOf(*frame)->IsShownOnScreen(); }));
    ASSERT_TRUE(waitFor([&painter] { return painter->paints > 0; }));
    yieldToEvents();

    const auto check = [&](const char* when) {
        const wxImage shot = captureWindow(*nativeOf(*usage));
        ASSERT_GT(shot.GetWidth(), 100) << when;
        const std::int32_t barY = 40 + (shot.GetHeight() - 56) / 2;
        EXPECT_EQ(at(shot, 20, barY), wx(kUsed)) << when;
        EXPECT_EQ(at(shot, shot.GetWidth() - 20, barY), wx(kFree)) << when;
        EXPECT_EQ(at(shot, 4, 4), wx(kSheet)) << when;
        const wxImage plain = captureWindow(*nativeOf(*swatch));
        ASSERT_GT(plain.GetWidth(), 4) << when;
        EXPECT_EQ(at(plain, plain.GetWidth() / 2, plain.GetHeight() / 2), wx(kSwatch)) << when;
    };
    check("first peer");
    saveScreenshot(captureWindow(*nativeOf(*frame)), "canvas");

    // A new peer reads the same painter and flag again.
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
    EXPECT_FALSE(usage->hasCoreWindow());
    const std::int32_t before = painter->paints;
    frame->realize();
    auto* const peer = dynamic_cast<CCoreCanvasWindow*>(usage->getCoreWindow().get());
    ASSERT_TRUE(peer);
    EXPECT_TRUE(peer->isDoubleBuffered());
    EXPECT_EQ(peer->getPainter().get(), painter.get());
    frame->setRect(CRect{60, 60, 480, 140});
    frame->relayout();
    frame->setVisible(true);
    ASSERT_TRUE(waitFor([&frame] { return nativeOf(*frame)->IsShownOnScreen(); }));
    ASSERT_TRUE(waitFor([&painter, before] { return painter->paints > before; }));
    yieldToEvents();
    check("second peer");

    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::win32
