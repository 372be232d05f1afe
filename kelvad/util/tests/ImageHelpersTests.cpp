/*
 * Checks display geometry, image conversion, skin pictures and menu bitmaps against results worked
 * out by hand. Scaling tests pin a DPI for a scope, call the helpers and compare whole pixels.
 * Picture tests share a fixture that writes solid PNG files into a temporary skin folder, so a
 * blended pixel can be calculated from a few known colours. Framework images are turned into
 * wxImage pixels before their colours are compared. Menu tests pass one bitmap vector through
 * successive calls, so its size shows which calls added a picture.
 */
#include "kelvad/util/ImageHelpers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/DisplayHelpers.h"
#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/MenuBitmaps.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/Win32Bitmap.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using utiltest::CTestHost;
using utiltest::writeSolidPng;
using vanto::gui::win32::testing::kTestDpi;
using vanto::gui::win32::testing::pinTestDpi;

// The DPI of the scope, back to the tests' DPI afterwards.
class CScopedDpi {
public:
    explicit CScopedDpi(std::int32_t dpi) { pinTestDpi(dpi); }
    // Runs on an early return from a failed ASSERT as well, so a pinned DPI does not leak into the
    // next test. It sets kTestDpi rather than the value found on entry, so an inner scope would
    // not bring back an outer one.
    ~CScopedDpi() { pinTestDpi(kTestDpi); }
};

// Bytes red, green, blue, alpha of a pixel of a framework image.
std::array<int, 4> pixelAt(vanto::gui::IImage& image, int x, int y) {
    // The whole image is converted on each call, which is fine for a few probes but slow in a loop
    // over pixels.
    const wxImage pixels = toWxImage(image);
    return {pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y),
            pixels.GetAlpha(x, y)};
}

TEST(DisplayHelpers, MonitorsAreFoundByTheirPixels) {
    const std::vector<SMonitorRect> monitors = {
        {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {-1024, 100, 1024, 768}};
    struct Case {
        int x;
        int y;
        int index;
    };
    // Rectangles are x, y, width, height with an exclusive far edge: the second monitor covers x
    // 1920 to 3199, since 1920 + 1280 = 3200 is already outside. The third ends above y 868 = 100
    // + 768. Points on no monitor give index 0, as does an empty list.
    for (const Case c : {Case{0, 0, 0}, Case{1919, 1079, 0}, Case{1920, 0, 1}, Case{3199, 1023, 1},
                         Case{3200, 0, 0}, Case{-1, 100, 2}, Case{-1024, 867, 2},
                         Case{-1024, 868, 0}, Case{500, 5000, 0}}) {
        EXPECT_EQ(monitorIndexAtPoint(monitors, c.x, c.y), c.index) << c.x << "," << c.y;
    }
    EXPECT_EQ(monitorIndexAtPoint({}, 10, 10), 0);
    EXPECT_EQ(monitorIndexAtPoint(1, 1), 0);
}

TEST(DisplayHelpers, LengthsScaleWithTheScreensDpi) {
    {
        const CScopedDpi dpi(144);
        // 144 DPI scales by 1.5, and fractions are cut towards zero: -3 becomes -4.5 and then -4,
        // 7 becomes 10.5 and then 10, and the height 41 becomes 61.5 and then 61.
        EXPECT_EQ(scalePointForDpi(vanto::CPoint{16, 10}), (vanto::CPoint{24, 15}));
        EXPECT_EQ(scalePointForDpi(vanto::CSize{-3, 7}), (vanto::CSize{-4, 10}));
        const vanto::CRect rect = scaleRectForDpi({10, 20, 30, 41});
        EXPECT_EQ(rect.x, 15);
        EXPECT_EQ(rect.height, 61);
    }
    // The scope has ended, so the same call now returns its input unchanged.
    EXPECT_EQ(scalePointForDpi(vanto::CPoint{16, 10}), (vanto::CPoint{16, 10}));
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The result is the largest size of the given aspect inside the box. Aspect 2.0 keeps the
    // width and gives 1000 / 2 = 500 for the height; aspect 0.5 keeps the height and gives 1000 *
    // 0.5 = 500 for the width.
    fitToAspect(1000, 1000, 2.0, width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 500);
    fitToAspect(1000, 1000, 0.5, width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 1000);
    fitToAspect(640, 480, 16.0 / 9.0, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
}

TEST(DisplayHelpers, ChildWindowsMoveAndPendingEventsRun) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "move", wxPoint(50, 50), wxSize(300, 200));
    auto* panel = new wxPanel(frame);
    auto* child = new wxPanel(panel, wxID_ANY, wxPoint(10, 20), wxSize(40, 40));
    frame->Show();
    // The offset is added to the position within the parent: 10 + 5 = 15 and 20 - 7 = 13.
    moveWindowBy(*child, 5, -7);
    EXPECT_EQ(child->GetPosition(), wxPoint(15, 13));
    bool ran = false;
    // CallAfter only queues the lambda, so the flag can turn true only when pumpPendingMessages
    // runs the queue. The lambda holds a reference to a local and must therefore run before the
    // test returns.
    frame->CallAfter([&] { ran = true; });
    EXPECT_EQ(pumpPendingMessages(), 0);
    EXPECT_TRUE(ran);
    frame->Destroy();
    // Destroying a top-level window is deferred by wxWidgets, so events are run once more to let
    // the frame go.
    vanto::gui::win32::testing::yieldToEvents();
}

TEST(ImageHelpers, ResizedImagesKeepTheLayoutAndTheColour) {
    wxImage source(8, 6);
    source.SetRGB(wxRect(0, 0, 8, 6), 200, 100, 50);
    source.InitAlpha();
    // One alpha byte per pixel: 8 * 6 = 48.
    std::fill_n(source.GetAlpha(), 48, 128);
    const auto image = fromWxImage(source, vanto::gui::CRGBAPixelFormat::rgba32());
    // Both scaling paths must give the same result. A solid source makes this possible, because
    // mixing equal pixels leaves their colour alone.
    for (const bool fast : {true, false}) {
        const vanto::P<vanto::gui::CRGBAImage> resized = resizeImage(*image, 3, 5, fast);
        EXPECT_EQ(resized->getSize(), (vanto::CSize{3, 5}));
        const auto bgra =
            vanto::newObject<vanto::gui::CRGBAPixelFormat>(vanto::gui::CRGBAPixelFormat::bgra32());
        // The source is RGBA but the result is BGRA, so blue comes first in the bytes read below.
        EXPECT_TRUE(resized->getFormat().equals(bgra.get()));
        const std::uint8_t* first = resized->getFirstRow();
        EXPECT_EQ(first[0], 50);        // blue
        EXPECT_EQ(first[2], 200);       // red
        EXPECT_NEAR(first[3], 128, 1);  // alpha
    }
    EXPECT_EQ(image->getSize(), (vanto::CSize{8, 6})) << "the source stays as it is";
}

class ImageHelpersSkin : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder setting needs its trailing slash, as file names are appended to it.
        app.skinFolder = utf8ToWstring(folder.path().string() + "/");
        // The last four numbers are red, green, blue and alpha. The disc is fully transparent and
        // the shine is white at alpha 64, about a quarter; the cover and the icon leave alpha at
        // its default.
        writeSolidPng(folder.path() / "disc_empty.png", 250, 230, 30, 30, 30, 0);
        writeSolidPng(folder.path() / "disc_shine.png", 250, 230, 255, 255, 255, 64);
        writeSolidPng(folder.path() / "cover.png", 100, 100, 0, 0, 255);
        writeSolidPng(folder.path() / "menu_icon.png", 32, 32, 0, 200, 0);
    }

    vanto::testing::TemporaryFolder folder;
    support_test::FakeApp app;
    CTestHost host;
};

TEST_F(ImageHelpersSkin, TheDiscPictureLayersDiscCoverAndShine) {
    host.controlSkinColour = vanto::CColor::fromRGB(240, 10, 10).getValue();
    const vanto::P<vanto::gui::IImage> empty = discPreviewImage(u"");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSize(), (vanto::CSize{250, 230}));
    // The transparent disc shows the control skin's colour, lightened by the shine.
    const auto background = pixelAt(*empty, 5, 5);
    // The shine moves each channel 64/255 of the way to white. Red goes from 240 to about 243.8
    // and green from 10 to about 71; the tolerance of 3 allows for rounding in the blend.
    EXPECT_GT(background[0], 240);
    EXPECT_NEAR(background[1], 10 + (255 - 10) * 64 / 255, 3);
    const vanto::P<vanto::gui::IImage> covered =
        discPreviewImage(utf8ToWstring((folder.path() / "cover.png").string()));
    const auto inside = pixelAt(*covered, 100, 100);
    // The cover is pure blue, so the shine lifts its red from 0 to about 64 while blue stays at
    // 255.
    EXPECT_LT(inside[0], 80);
    EXPECT_GT(inside[2], 240);
    EXPECT_EQ(pixelAt(*covered, 20, 100), background) << "outside the cover box";
    // A cover that does not load leaves the empty disc.
    const vanto::P<vanto::gui::IImage> broken = discPreviewImage(u"/no/such/cover.png");
    EXPECT_EQ(pixelAt(*broken, 100, 100), background);
    // The disc is the one layer that cannot be left out: without its file there is no picture at
    // all.
    fs::remove(folder.path() / "disc_empty.png");
    EXPECT_FALSE(discPreviewImage(u""));
}

TEST_F(ImageHelpersSkin, SkinIconsHaveTheImagesSize) {
    const wxIcon icon = skinIconFromImage(u"menu_icon");
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_FALSE(skinIconFromImage(u"no_such_icon").IsOk());
}

TEST_F(ImageHelpersSkin, MenuPicturesAreScaledCopiesAtTheScreensSize) {
    const CScopedDpi dpi(120);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu");
    wxMenu menu;
    menu.Append(100, "Open");
    wxMenu* sub = new wxMenu;
    sub->Append(200, "Nested");
    menu.AppendSubMenu(sub, "More");
    const vanto::P<vanto::gui::IImage> shared =
        host.LoadSkinImage(utf8ToWstring((folder.path() / "menu_icon.png").string()), false);
    ASSERT_TRUE(shared);
    std::vector<wxBitmap> bitmaps;
    // The icon side is 16 pixels at scale one, so 120 DPI gives 16 * 1.25 = 20. Item 200 sits in
    // the submenu and is found from the top menu.
    setMenuItemImage(menu, 100, shared.get(), bitmaps);
    setMenuItemImage(menu, 200, shared.get(), bitmaps);
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].GetWidth(), 20);
    EXPECT_EQ(bitmaps[0].GetHeight(), 20);
    EXPECT_EQ(menu.FindItem(100)->GetBitmap().GetWidth(), 20);
    EXPECT_EQ(sub->FindItem(200)->GetBitmap().GetWidth(), 20);
    // A shared (cached) image is not scaled itself.
    EXPECT_EQ(shared->getSize(), (vanto::CSize{32, 32}));
    // A null image and an unknown id are both ignored, so the vector keeps its two entries.
    setMenuItemImage(menu, 100, nullptr, bitmaps);
    setMenuItemImage(menu, 999, shared.get(), bitmaps);
    EXPECT_EQ(bitmaps.size(), 2u);
    setMenuItemImageByPosition(menu, 0, shared.get(), bitmaps);
    EXPECT_EQ(bitmaps.size(), 3u);
    const vanto::String uri = vanto::String::fromUTF8((folder.path() / "menu_icon.png").c_str());
    setMenuItemIconFromUri(menu, 100, uri, bitmaps);
    EXPECT_EQ(bitmaps.size(), 4u);
    // A file that cannot be loaded adds no bitmap, so the count stays at 4.
    setMenuItemIconFromUri(menu, 100, vanto::String("/no/such.png"), bitmaps);
    EXPECT_EQ(bitmaps.size(), 4u);
    // An image without RGBA pixels is refused with the framework's cast error.
    const auto holder = vanto::newObject<vanto::gui::win32::CWin32Bitmap>(4, 4);
    EXPECT_THROW(setMenuItemImage(menu, 100, holder.get(), bitmaps), vanto::CCastError);
    frame->Destroy();
}

}  // namespace
