/*
 * Checks how existing wx windows are wrapped for the framework, and what the window system
 * provides to the rest of the program. The wrapper tests share a frame holding a panel with an
 * inner window, and compare the wrapper's answers with those of the native windows. The other
 * tests look at the default registry entry, at monitor and key data taken from the display, and at
 * the key code tables in both directions.
 */
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/win32/VirtualKeys.h"
#include "vanto/gui/win32/WindowSystemCreator.h"
#include "vanto/gui/win32/tests/CoreWindowFixture.h"

// Wrapped wx windows, the window system's creator and what the window system installs.
namespace vanto::gui::win32 {
namespace {

using Lines = std::vector<std::string>;

class WrappedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "wrapped", wxPoint(300, 200), wxSize(300, 200),
                            wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        panel = new wxPanel(frame, wxID_ANY);
        inner = new wxWindow(panel, wxID_ANY, wxPoint(25, 35), wxSize(80, 60));
        frame->Show();
        // The tests compare screen positions, so the frame has to be on screen before they start.
        testing::waitFor([this] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override {
        // Destroying the frame takes the panel and the inner window with it. Wrappers held by a
        // test's local variables are already gone by then.
        frame->Destroy();
        testing::yieldToEvents();
    }

    P<CWindowSystem> windowSystem = newObject<CWindowSystem>();
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxWindow* inner = nullptr;
};

TEST_F(WrappedWindow, TakesTheNativeStateOnce) {
    // Hidden and disabled before the wrapper is made, because the wrapper takes over the state it
    // finds at that moment.
    inner->Hide();
    inner->Disable();
    const P<CWrappedWindow> wrapped =
        newObject<CWrappedWindow>(inner, nullptr, true, 0, windowSystem.get());
    EXPECT_FALSE(wrapped->isVisible());
    EXPECT_FALSE(wrapped->isEnabled());
    // A child's position is in its parent's client coordinates, a frame's on the screen.
    EXPECT_EQ(wrapped->getPosition(), (CPoint{25, 35}));
    EXPECT_EQ(wrapped->getSize(), (CSize{80, 60}));
    const P<CWrappedWindow> top = newWrappedWindow(frame);
    const wxPoint screen = frame->GetScreenPosition();
    EXPECT_EQ(top->getPosition(), (CPoint{screen.x, screen.y}));
    EXPECT_TRUE(top->isVisible());
    // What the framework sets goes to the native window.
    wrapped->setEnabled(true);
    // `IsThisEnabled` looks at the window's own flag, without the influence of its parents.
    EXPECT_TRUE(inner->IsThisEnabled());
}

TEST_F(WrappedWindow, HearsNothingAndLeavesTheNativeWindowAlone) {
    P<CWrappedWindow> wrapped =
        newObject<CWrappedWindow>(inner, nullptr, true, 0, windowSystem.get());
    const P<CEventLog> log = newObject<CEventLog>();
    wrapped->addMouseButtonListener(log.get());
    EXPECT_EQ(CCoreWindow::findCoreWindow(inner), nullptr);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(inner);
    // The press goes straight to the native window's handler. The listener is registered on the
    // wrapper, so an empty log shows that the wrapper does not pass on native events.
    inner->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(log->entries.empty());
    wrapped->removeMouseButtonListener(log.get());
    wrapped = nullptr;
    // Running the events gives a delayed deletion the time to happen, so the checks below would
    // notice one.
    testing::yieldToEvents();
    // Still there, with its state.
    EXPECT_EQ(inner->GetParent(), panel);
    EXPECT_TRUE(inner->IsShown());
}

TEST_F(WrappedWindow, HostsPortableChildrenWithItsWindowSystem) {
    const P<CWrappedWindow> wrapped =
        newObject<CWrappedWindow>(panel, nullptr, true, 0, windowSystem.get());
    const P<CPlainWindow> child = newObject<CPlainWindow>();
    wrapped->addChild(child.get(), nullptr);
    // An assertion, because the next lines reach through the child's core window and need it to
    // exist.
    ASSERT_TRUE(child->hasCoreWindow());
    EXPECT_EQ(child->native().GetParent(), panel);
    EXPECT_EQ(child->core().getWindowSystem().get(),
              static_cast<IWin32WindowSystem*>(windowSystem.get()));
    wrapped->removeChild(child.get());
    // Removal from the wrapper also ends the child's core window, although the child object itself
    // is still held here.
    EXPECT_FALSE(child->hasCoreWindow());
}

TEST(WindowSystemCreator, EntersTheWindowSystemAsDefault) {
    const P<IWindowSystem> made = createWindowSystem();
    ASSERT_NE(dynamic_cast<CWindowSystem*>(made.get()), nullptr);
    EXPECT_EQ(getWindowSystemRegistry()->get(String(u"default")).get(), made.get());
    // The registry outlives this test, so the entry is overwritten with null; otherwise later code
    // would find this window system as the default.
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

TEST(WindowSystemSources, MonitorsAndKeyStatesComeFromTheDisplay) {
    const P<CWindowSystem> windowSystem = newObject<CWindowSystem>();
    const P<ISystemInformation> information = getSystemInformation();
    ASSERT_EQ(information->getMonitorCount(), static_cast<std::int32_t>(wxDisplay::GetCount()));
    // The start values cannot pass for a real monitor, whose size is not zero, so a call that
    // fills in nothing is noticed.
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    information->getMonitorRect(0, x, y, width, height);
    const wxRect geometry = wxDisplay(0u).GetGeometry();
    EXPECT_EQ((CRect{x, y, width, height}),
              (CRect{geometry.x, geometry.y, geometry.width, geometry.height}));
    EXPECT_TRUE(globalObject<IKeyboardManager>()->isAvailable());
    // This expects that nobody holds Shift on the display while the test runs.
    EXPECT_FALSE(globalObject<IKeyboardManager>()->isKeyDown(-3));  // Shift
}

TEST(VirtualKeys, WxKeysMapToTheSystemsVirtualKeysAndBack) {
    // Letters map to their capital's code, so 'a' and 'A' share 65. Function keys count on from
    // F1: 112 + 23 = 135 for F24. The number pad's digits run from 96 to 105.
    const std::pair<int, std::int32_t> cases[] = {
        {'a', 'A'},        {'Z', 'Z'},         {'7', '7'},     {WXK_TAB, 9},
        {WXK_RETURN, 13},  {WXK_ESCAPE, 27},   {WXK_F1, 112},  {WXK_F24, 135},
        {WXK_NUMPAD0, 96}, {WXK_NUMPAD9, 105}, {WXK_LEFT, 37}, {WXK_DELETE, 46},
        {WXK_SHIFT, 16},   {',', 188},         {'\'', 222},    {WXK_NUMPAD_ENTER, 13},
    };
    for (const auto& [wxKey, virtualKey] : cases) {
        EXPECT_EQ(virtualKeyOfWxKey(wxKey), virtualKey) << wxKey;
    }
    // A key without a counterpart gives 0, in this direction and in the other.
    EXPECT_EQ(virtualKeyOfWxKey(WXK_MEDIA_NEXT_TRACK), 0);
    EXPECT_EQ(wxKeyOfVirtualKey(9), WXK_TAB);
    // Return and the number pad's Enter both map to 13, so the way back has to settle on one of
    // them, and that is Return.
    EXPECT_EQ(wxKeyOfVirtualKey(13), WXK_RETURN);
    EXPECT_EQ(wxKeyOfVirtualKey(65), 'A');
    EXPECT_EQ(wxKeyOfVirtualKey(250), 0);
}

}  // namespace
}  // namespace vanto::gui::win32
