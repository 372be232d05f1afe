/*
 * Builds and shows the frame of sample controls that tests share, and provides the helpers to find
 * native windows, click on them and draw a small icon. Frames are made on one common window
 * system. The constructor first sets up the margins and the content group, then adds the controls
 * in the order in which they appear; show() fits, places and displays the frame and waits for it.
 * Native windows and screen positions should be asked for after show() has succeeded.
 */
#include "vanto/gui/win32/tests/CoreControlsScene.h"

#include <wx/uiaction.h>
#include <wx/window.h>

#include <cmath>

#include "vanto/core/Cast.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/Win32CoreWindow.h"
#include "vanto/gui/win32/WindowSystemCreator.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32::testing {

namespace {

constexpr std::int32_t kFrameWidth = 460;

P<ILayoutParams> grow(double x, double y) {
    return newObject<CGrowLayoutParams>(x, y, 0.0, 0.0);
}

}  // namespace

P<IWindowSystem> testWindowSystem() {
    // The system is created on the first call and shared by later ones; the static pointer keeps
    // it until the program ends.
    static const P<IWindowSystem> system = createWindowSystem();
    return system;
}

// Returns null when the core window does not offer the wx interface. The caller gets a plain
// pointer that owns nothing and is good while the window stays realized.
wxWindow* nativeOf(IWindow& window) {
    const P<ICoreWindow> core = window.getCoreWindow();
    auto* const win32 = interfaceCast<IWin32CoreWindow>(core.get());
    return win32 ? win32->getHWND() : nullptr;
}

wxPoint markOf(IWindow& control) {
    wxWindow* const native = nativeOf(control);
    // Nine pixels from the left at half height: a control 24 high gives the client point (9, 12).
    // The control must have a native window.
    return native->ClientToScreen(wxPoint(9, native->GetSize().GetHeight() / 2));
}

void clickAt(wxUIActionSimulator& simulator, const wxPoint& point) {
    simulator.MouseMove(point);
    // The window handles the move before the button goes down, so the click finds the pointer
    // already over it.
    yieldToEvents();
    simulator.MouseClick();
    yieldToEvents();
}

P<IImage> newDiscIcon(std::int32_t size) {
    const auto image = newObject<CRGBAImage>(CSize{size, size}, CRGBAPixelFormat::bgra32());
    // For a size of 18 both the centre and the outer radius are 8.5, and the hole has a radius of
    // 18 / 8 = 2.25.
    const double centre = (size - 1) / 2.0;
    const double outer = size / 2.0 - 0.5;
    for (std::int32_t y = 0; y < size; ++y) {
        // Rows are reached through the stride, which need not equal 4 * size. The wide type keeps
        // the offset signed and free of 32-bit overflow.
        std::uint8_t* row =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        for (std::int32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            std::uint8_t* px = row + 4 * x;
            const bool inDisc = d <= outer && d >= size / 8.0;
            // Blue-grey disc with a lighter ring, transparent around and in the hole.
            const std::uint8_t shade = d > outer * 0.7 ? 0xD8 : 0xB0;
            // Bytes go in blue, green, red, alpha order. The ring gets D8, A8, 68 and the inner
            // disc B0, 80, 40; both shades are larger than 0x70, so the subtractions cannot wrap.
            px[0] = inDisc ? shade : 0;
            px[1] = inDisc ? static_cast<std::uint8_t>(shade - 0x30) : 0;
            px[2] = inDisc ? static_cast<std::uint8_t>(shade - 0x70) : 0;
            px[3] = inDisc ? 0xFF : 0;
        }
    }
    // The pixels were written directly into the rows, so the opacity is updated after the last
    // one.
    image->updateOpacity();
    return image;
}

P<ILayoutGroup> newContentWithMargins(CFrameWindow& frame, std::vector<P<IBase>>& kept) {
    frame.setLayout(newObject<CGrowLayout>(1));
    // A null group puts the label straight into the frame's own layout, beside the content group.
    const auto margin = [&frame, &kept](const char* text, ILayoutGroup* group) {
        const auto label = newObject<CTestTextField>(text);
        frame.addChild(label.get(), group);
        label->setLayoutParams(grow(0, 0));
        kept.push_back(label);
    };
    margin("  ", nullptr);
    const P<ILayoutGroup> content = newLayoutGroup(&frame, newObject<CGrowLayout>(0), grow(1, 1));
    frame.insertItem(content, nullptr);
    margin("  ", nullptr);
    // This label is the first item of the content, so callers have to add theirs after this call.
    // The line below the content is not made here: the scenes place it themselves as their last
    // item.
    margin("", content.get());
    kept.push_back(content);
    return content;
}

CCoreControlsScene::CCoreControlsScene() {
    const P<IWindowSystem> system = testWindowSystem();
    frame = newObject<CFrameWindow>(0, "New data disc", nullptr, nullptr, true, 0, system.get());
    label = newObject<CTestTextField>("Project name");
    name = newObject<CTestEditField>("");
    secret = newObject<CTestEditField>("secret", true);
    notes = newObject<CTestTextArea>(
        "The files are written as a data disc that any computer can read. Long names and "
        "deep folders are kept; the disc is verified after burning when you ask for it.");
    log = newObject<CTestEditArea>("Ready.\nInsert a blank disc.");
    button = newObject<CTestButton>("Burn & verify");
    imageButton = newObject<CTestImageButton>("Open image", newDiscIcon(18).get());

    // Margins around the content and a gap between the buttons: empty labels.
    const P<ILayoutGroup> content = newContentWithMargins(*frame, m_kept);
    const auto place = [this](const P<CWindow>& window, ILayoutGroup* group, double x, double y) {
        frame->addChild(window.get(), group);
        window->setLayoutParams(grow(x, y));
        m_kept.push_back(window);
    };
    place(label, content.get(), 1, 0);
    place(name, content.get(), 1, 0);
    place(secret, content.get(), 1, 0);
    place(notes, content.get(), 1, 0);
    // Of the items in the content group only the log grows in height, so it takes the extra room
    // that show() gives.
    place(log, content.get(), 1, 1);
    const P<ILayoutGroup> row =
        newLayoutGroup(content.get(), newObject<CGrowLayout>(1), grow(1, 0));
    // The row joins the content before the closing label is placed, which puts it between the log
    // and the lower margin.
    content->insertItem(row, nullptr);
    place(imageButton, row.get(), 0, 1);
    place(newObject<CTestTextField>("  "), row.get(), 0, 0);
    place(button, row.get(), 1, 0);
    place(newObject<CTestTextField>(""), content.get(), 0, 0);
    m_kept.push_back(row);
}

CCoreControlsScene::~CCoreControlsScene() {
    // The controls are still held by the members while the last events are handled.
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
}

bool CCoreControlsScene::show() {
    const SLayoutSize request{kFrameWidth, 0, true, false};
    // The first fit fixes only the width and finds the height the content needs. The second adds
    // 70 to that height and fixes both, so 300 would become 370; it depends on the first having
    // run.
    frame->fitToContent(kPreferredSize, &request);
    // Room for the log to grow.
    const SLayoutSize taller{kFrameWidth, frame->getSize().height + 70, true, true};
    frame->fitToContent(kPreferredSize, &taller);
    frame->setPosition(CPoint{40, 40});
    frame->setVisible(true);
    return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
}

}  // namespace vanto::gui::win32::testing
