/*
 * Compares window shape masks and window hiding with judges outside the toolkit. Pillow writes the
 * fixture pictures and the expected masks, while `xwininfo` and `xprop` report what the X server
 * holds for a window. The mask test compares bytes, the frame test reads shape extents and
 * captured pixels, and the hider tests follow one window through hide and show. A missing tool
 * skips the tests that check for it. Window changes reach the X server with a delay, so the tests
 * wait for a state before they judge it.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/WindowShapeMask.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/tests/TestStreams.h"
#include "vanto/gui/win32/WindowHider.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// From GDK's X11 back end; its header brings Xlib's macros, which clash with the test
// framework's names.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;
using formattest::Bytes;
using formattest::TempDir;

// The fixture pictures: alpha ramps that cross the threshold in every pixel format Pillow
// writes with alpha (RGBA, grey with alpha, a palette with transparency), and the badge that
// shapes the test frame (rounded corners, a round hole).
const char* const kWriteShapes = R"(
import sys
from PIL import Image, ImageDraw
d = sys.argv[1]
ramp = Image.radial_gradient('L').resize((90, 70))
rgba = Image.new('RGBA', ramp.size, (30, 90, 160, 255))
rgba.putalpha(ramp)
rgba.save(d + '/radial.png')
rgba.convert('LA').save(d + '/grey-alpha.png')
palette = Image.new('P', (16, 16))
palette.putpalette([v for i in range(256) for v in (i, 255 - i, 40)])
palette.putdata([(x + 16 * y) for y in range(16) for x in range(16)])
palette.save(d + '/palette.png', transparency=bytes(range(256)))
badge = Image.new('RGBA', (160, 100), (0, 0, 0, 0))
draw = ImageDraw.Draw(badge)
draw.rounded_rectangle((0, 0, 159, 99), radius=24, fill=(40, 90, 170, 255))
draw.ellipse((66, 36, 94, 64), fill=(0, 0, 0, 0))
badge.save(d + '/badge.png')
)";

// Pillow's mask for a threshold: 1 where alpha >= threshold, else 0, row by row.
const char* const kThresholdMask = R"(
import sys
from PIL import Image
path, threshold, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
alpha = Image.open(path).convert('RGBA').getchannel('A')
open(out, 'wb').write(bytes(1 if a >= threshold else 0 for a in alpha.getdata()))
)";

// The MNG loader decodes the PNG fixtures too; it gets the whole file as a memory stream.
P<IImage> loadPng(const std::string& path) {
    return format::mng::CMNGLoader().loadFromStream(
        *formattest::memoryStream(formattest::readBytes(path)), nullptr, true);
}

// The mask is read as one byte per pixel with no padding between rows, which is also how the
// Pillow script writes its file, so the two can be compared directly.
Bytes maskBytes(const IWindowShapeMask& mask) {
    const CSize size = mask.getMaskSize();
    return Bytes(mask.getMask(), mask.getMask() + size.width * size.height);
}

// The X window of a top-level wx window.
std::string xidOf(wxWindow& window) {
    // GTK has a `GdkWindow` for a widget only once it is realized, so the tests show a window and
    // wait for it before they ask for its id.
    GdkWindow* const gdk = gtk_widget_get_window(window.GetHandle());
    return std::to_string(gdk_x11_window_get_xid(gdk));
}

std::string xwininfo(const std::string& xid, const std::string& option) {
    return formattest::mustRun({"xwininfo", option, "-id", xid}).output;
}

// The property lists the states that are set, so finding the atom's name in the text is enough.
bool skipsTaskbar(const std::string& xid) {
    const std::string state = formattest::mustRun({"xprop", "-id", xid, "_NET_WM_STATE"}).output;
    return state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
}

// `IsViewable` asks for more than being mapped: the X server reports it only if the window's
// ancestors are mapped as well.
bool isMapped(const std::string& xid) {
    return xwininfo(xid, "-stats").find("Map State: IsViewable") != std::string::npos;
}

TEST(WindowShapeMaskPeerTest, MasksEqualPillowsThreshold) {
    if (!formattest::havePillow()) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    const TempDir dir;
    formattest::runPython(kWriteShapes, {dir.path().string()});
    // Each pair is the mask's threshold as a fraction and the byte Pillow compares with. The
    // product with 255 is cut, not rounded: 0.5 gives 127.5 and so 127, 0.25 gives 63.75 and so
    // 63. At 0 every pixel belongs to the shape, at 255 just the fully opaque ones.
    const std::pair<double, int> thresholds[] = {{0.5, 127}, {0.25, 63}, {0.0, 0}, {1.0, 255}};
    for (const char* const name : {"radial.png", "grey-alpha.png", "palette.png", "badge.png"}) {
        const P<IImage> image = loadPng(dir.file(name));
        for (const auto& [threshold, byte] : thresholds) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(threshold));
            const std::string expectedPath = dir.file("expected.mask");
            formattest::runPython(kThresholdMask,
                                  {dir.file(name), std::to_string(byte), expectedPath});
            // With `false` and an empty rectangle the mask keeps the picture's own size, which the
            // byte comparison needs.
            const auto mask = newObject<CWindowShapeMask>(image.get(), threshold, false, CRect{});
            EXPECT_EQ(mask->getMaskSize(), image->getSize());
            EXPECT_EQ(maskBytes(*mask), formattest::readBytes(expectedPath));
        }
    }
}

TEST(WindowShapeMaskPeerTest, AShapedFrameFollowsItsSize) {
    if (!formattest::havePillow() || !formattest::haveTool("xwininfo")) {
        GTEST_SKIP() << "python3-pil or x11-utils is missing";
    }
    const TempDir dir;
    formattest::runPython(kWriteShapes, {dir.path().string()});
    const CInputLock screen;
    const P<CFrameWindow> frame =
        newObject<CFrameWindow>(1, "Badge", nullptr, nullptr, true, 0, testWindowSystem().get());
    frame->setLayout(newObject<CGrowLayout>(0));
    const auto label = newObject<CTestTextArea>(
        "\n   A window shaped by its picture:\n   rounded corners and a round hole");
    frame->addChild(label.get(), nullptr);
    label->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));
    // Corners of 24 pixels keep their size; the rest stretches to the window.
    const auto mask = newObject<CWindowShapeMask>(loadPng(dir.file("badge.png")).get(), 0.5, true,
                                                  CRect{26, 26, 26, 26});
    // The shape is set before the frame gets its rectangle, so the mask has to follow from the
    // picture's 160 x 100 to 320 x 180.
    frame->setShape(mask.get());
    frame->setRect(CRect{80, 80, 320, 180});
    frame->setVisible(true);
    wxWindow* const native = nativeOf(*frame);
    ASSERT_TRUE(waitFor([native] { return native->IsShownOnScreen(); }));
    // Being on screen does not yet mean having the final size; the mask and pixel checks below
    // count on 320 x 180.
    ASSERT_TRUE(waitFor([native] { return native->GetClientSize() == wxSize(320, 180); }));
    yieldToEvents();
    EXPECT_EQ(mask->getMaskSize(), (CSize{320, 180}));

    // The X server holds a shape for the window (xwininfo says "No window shape defined" for
    // a plain one); the pixels below show that it is not the full rectangle.
    const std::string shape = xwininfo(xidOf(*native), "-shape");
    EXPECT_NE(shape.find("Window shape extents:  320x180+0+0"), std::string::npos) << shape;
    EXPECT_EQ(shape.find("No window shape defined"), std::string::npos) << shape;

    const wxImage picture = captureWindow(*native);
    saveScreenshot(picture, "shaped-frame");
    const wxColour face = native->GetBackgroundColour();
    // A pixel counts as painted only if it equals the window's background colour exactly in red,
    // green and blue.
    const auto painted = [&picture, &face](int x, int y) {
        return picture.GetRed(x, y) == face.Red() && picture.GetGreen(x, y) == face.Green() &&
               picture.GetBlue(x, y) == face.Blue();
    };
    // The window's face inside the shape; the screen behind in the corners and in the hole,
    // which stretches with the middle of the picture.
    EXPECT_TRUE(painted(20, 170));
    // The label's text must not lie under the points that are tested for the plain background
    // colour.
    EXPECT_TRUE(painted(300, 90));
    // With a radius of 24 the top left corner's arc is centred near (24, 24). The point (1, 1) is
    // about 32 pixels from there and so outside the shape; (318, 178) is the same case at the
    // bottom right.
    EXPECT_FALSE(painted(1, 1));
    EXPECT_FALSE(painted(318, 178));
    // The hole's centre is (80, 50) in the picture. Between the 26 pixel margins the middle grows
    // from 108 x 48 to 268 x 128, so x becomes 26 + 54 * 268 / 108 = 160 and y becomes 26 + 24 *
    // 128 / 48 = 90.
    EXPECT_FALSE(painted(160, 90));
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
}

TEST(WindowHiderTest, HidesFromScreenAndTaskbarAndRestores) {
    if (!formattest::haveTool("xprop") || !formattest::haveTool("xwininfo")) {
        GTEST_SKIP() << "x11-utils is missing";
    }
    auto* const window =
        new wxFrame(nullptr, wxID_ANY, "Progress", wxPoint(40, 40), wxSize(200, 80));
    window->Show();
    ASSERT_TRUE(waitFor([window] { return window->IsShownOnScreen(); }));
    // The id is taken while the window is shown and used through hide and show, so the test relies
    // on the X window staying the same one.
    const std::string xid = xidOf(*window);
    ASSERT_TRUE(waitFor([&xid] { return isMapped(xid); }));
    EXPECT_FALSE(skipsTaskbar(xid));

    const auto hider = newObject<CWindowHider>(window);
    EXPECT_FALSE(hider->isHidden());
    hider->show();  // not hidden by it: nothing happens
    EXPECT_TRUE(window->IsShown());

    hider->hide();
    yieldToEvents();
    EXPECT_TRUE(hider->isHidden());
    EXPECT_FALSE(window->IsShown());
    // wx reports the window as hidden at once, but the X server is asked separately and may follow
    // later, hence the wait.
    EXPECT_TRUE(waitFor([&xid] { return !isMapped(xid); }));
    // The hint is expected for as long as the window is hidden, and `show` has to take it back.
    EXPECT_TRUE(skipsTaskbar(xid));
    hider->hide();  // already hidden: nothing changes
    EXPECT_TRUE(hider->isHidden());

    hider->show();
    EXPECT_FALSE(hider->isHidden());
    EXPECT_TRUE(waitFor([&xid] { return isMapped(xid); }));
    EXPECT_FALSE(skipsTaskbar(xid));
    EXPECT_TRUE(window->IsShown());
    // wx deletes a top-level window with a delay after `Destroy`; running the events gives it the
    // chance to do so.
    window->Destroy();
    yieldToEvents();
}

TEST(WindowHiderTest, AChildWindowIsRefusedAndNothingCountsAsHidden) {
    auto* const window = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(40, 40), wxSize(200, 80));
    auto* const child = new wxPanel(window);
    window->Show();
    ASSERT_TRUE(waitFor([window] { return window->IsShownOnScreen(); }));
    // A panel is no top-level window and null is no window at all; `hide` has to refuse both with
    // the same error.
    for (wxWindow* const target :
         {static_cast<wxWindow*>(child), static_cast<wxWindow*>(nullptr)}) {
        const auto hider = newObject<CWindowHider>(target);
        try {
            hider->hide();
            // Reached only if `hide` returns normally. The try block is used because the message
            // is checked as well as the type.
            ADD_FAILURE() << "hide did not fail";
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "could not get window placement");
        }
        // A refused `hide` must not leave the hidden flag set, or the `show` below would try to
        // restore a state that was never saved.
        EXPECT_FALSE(hider->isHidden());
        // show has nothing to restore: the window stays as it was.
        hider->show();
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(child->IsShown());
    }
    window->Destroy();
    yieldToEvents();
}

}  // namespace
}  // namespace vanto::gui::win32
