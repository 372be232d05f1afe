/*
 * Checks frame windows against the native wx frames behind them: shaping, the vote on closing,
 * placement, adoption of an existing wx frame, and icons. Each test builds a portable frame on the
 * shared test window system, changes it through the frame or its peer, and reads the outcome from
 * the other side. Showing, closing and painting need the event loop, so the tests wait or yield
 * before checking. Several of them unrealize their frames at the end, so that native windows do
 * not linger into later tests.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "vanto/core/Action.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/CoreFrameWindow.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/CoreWindowFixture.h"
#include "vanto/gui/win32/tests/TestShapeMask.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

class CCountingAction : public CObject, public IAction {
public:
    void execute() override { ++runs; }
    int runs = 0;
};

// Answers each closing question with a fixed vote and counts questions and completed closes
// separately, which lets a test tell a listener that was never asked from one that was refused.
class CVote : public CObject, public IFrameWindowListener {
public:
    explicit CVote(bool allow) : m_allow(allow) {}
    bool frameWindowClosing(IFrameWindow*) override {
        ++asked;
        return m_allow;
    }
    void frameWindowClosed(IFrameWindow*) override { ++closed; }
    int asked = 0;
    int closed = 0;

private:
    bool m_allow;
};

// The close action may be left null for frames whose closing is not under test.
P<CFrameWindow> newFrame(std::int32_t style, IAction* closeAction = nullptr) {
    const P<IWindowSystem> system = testWindowSystem();
    return newObject<CFrameWindow>(style, "Cover", closeAction, nullptr, true, 0, system.get());
}

TEST(CoreFrameWindowTest, AShapeWithAHoleCutsTheWindow) {
    // The test reads pixels from the screen, so no other test may put a window on this spot
    // meanwhile.
    const CInputLock screen;
    const P<CFrameWindow> frame = newFrame(1);
    frame->setLayout(newObject<CGrowLayout>(0));
    const auto label = newObject<CTestTextArea>(
        "  A shaped window: the hole in its\n  middle shows what lies behind it.");
    frame->addChild(label.get(), nullptr);
    label->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));
    const auto mask = newObject<CTestShapeMask>(240, 160, true);
    // The hole covers x 90 to 149 and y 60 to 99 of the 240 x 160 mask.
    mask->clear(CRect{90, 60, 60, 40});
    // Rounded-off corners.
    for (std::int32_t i = 0; i < 6; ++i) {
        for (std::int32_t j = 0; j < 6 - i; ++j) {
            mask->set(i, j, false);
            mask->set(239 - i, j, false);
            mask->set(i, 159 - j, false);
            mask->set(239 - i, 159 - j, false);
        }
    }
    // The frame gets the same 240 x 160 as the mask, so mask coordinates are also picture
    // coordinates.
    frame->setRect(CRect{60, 60, 240, 160});
    frame->setShape(mask.get());
    frame->setVisible(true);
    wxWindow* const native = nativeOf(*frame);
    ASSERT_TRUE(waitFor([native] { return native->IsShownOnScreen(); }));
    waitFor([native] { return native->GetClientSize() == wxSize(240, 160); });
    const wxImage picture = captureWindow(*native);
    saveScreenshot(picture, "core-shaped");
    // Inside the hole the window is not painted: the screen behind it shows, unlike the
    // window's own background around the hole.
    const wxColour face = native->GetBackgroundColour();
    // One differing colour channel is enough to count as another colour.
    const auto differs = [&picture, &face](int x, int y) {
        return picture.GetRed(x, y) != face.Red() || picture.GetGreen(x, y) != face.Green() ||
               picture.GetBlue(x, y) != face.Blue();
    };
    // The point (120, 80) is the middle of the hole. The check needs something of another colour
    // than the window's face behind it.
    EXPECT_TRUE(differs(120, 80));
    // This point is below the hole, which ends at y 99, and away from the cut corners, so the
    // plain background must show there.
    EXPECT_FALSE(differs(120, 150));
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
}

TEST(CoreFrameWindowTest, CloseVoteAndCloseAction) {
    const auto action = newObject<CCountingAction>();
    const P<CFrameWindow> frame = newFrame(0, action.get());
    const auto first = newObject<CVote>(true);
    const auto refusing = newObject<CVote>(false);
    frame->addFrameWindowListenerStrong(first.get());
    frame->addFrameWindowListenerStrong(refusing.get());
    frame->setRect(CRect{50, 50, 200, 100});
    frame->setVisible(true);
    wxWindow* const native = nativeOf(*frame);
    ASSERT_TRUE(waitFor([native] { return native->IsShownOnScreen(); }));

    native->Close();
    yieldToEvents();
    // The listener added last is asked first, and its refusal ends the vote: the other one is not
    // asked, no close is reported and the peer stays.
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_EQ(first->asked, 0);
    EXPECT_EQ(refusing->closed + first->closed, 0);
    EXPECT_TRUE(frame->hasCoreWindow());

    frame->removeFrameWindowListener(refusing.get());
    native->Close();
    // With the refusing listener gone the vote passes. The yield after this wait gives a mistaken
    // second run of the action time to show before the count is compared with 1.
    ASSERT_TRUE(waitFor([&action] { return action->runs > 0; }));
    EXPECT_EQ(first->closed, 1);
    yieldToEvents();
    EXPECT_EQ(action->runs, 1);
}

TEST(CoreFrameWindowTest, PlacementCentringAndMaximizing) {
    const P<CFrameWindow> frame = newFrame(0);
    frame->setRect(CRect{0, 0, 100, 50});
    auto* const peer = dynamic_cast<CCoreFrameWindow*>(frame->getCoreWindow().get());
    ASSERT_NE(peer, nullptr);
    peer->centerOnScreen();
    const CRect work = testWindowSystem()->getWorkArea();
    // Centring halves the space left over and adds the work area's origin: a 1920 x 1040 area at
    // (0, 0) gives (910, 495) for this 100 x 50 frame. The position is read from the portable
    // frame although the peer did the move, so this also checks that the move is passed back.
    EXPECT_EQ(frame->getPosition(),
              (CPoint{(work.width - 100) / 2 + work.x, (work.height - 50) / 2 + work.y}));

    // Hidden: the flag is kept for the showing.
    peer->setMaximized(true);
    EXPECT_TRUE(peer->isMaximized());
    // The peer already answers true from its kept flag while the hidden wx frame is still
    // unmaximized.
    EXPECT_FALSE(static_cast<wxFrame*>(nativeOf(*frame))->IsMaximized());
    frame->unrealize();
}

TEST(CoreFrameWindowTest, AFrameAdoptedFromElsewhereIgnoresOpacityBrushAndTracking) {
    auto* const foreign =
        new wxFrame(nullptr, wxID_ANY, "Adopted", wxDefaultPosition, wxSize(160, 100));
    const P<CFrameWindow> portable = newFrame(0);
    P<CCoreFrameWindow> peer = CCoreFrameWindow::createOnHandle(portable.get(), foreign);
    peer->setOpacity(0.5);
    EXPECT_EQ(peer->getOpacity(), 1.0);
    // Without a window system there is no brush to paint the background with and no pointer
    // tracking to register with: painting and listening go on without them.
    const auto log = newObject<CEventLog>();
    peer->addMouseCrossListener(log.get());
    peer->setBackgroundColor(CColor::fromRGB(0x20, 0x60, 0xA0));
    foreign->Show();
    foreign->Refresh();
    // Refresh() only marks the window as needing paint; Update() paints it right away, so the
    // background colour is used while the peer still exists.
    foreign->Update();
    yieldToEvents();
    // True shows that the listener was registered even without pointer tracking.
    EXPECT_TRUE(peer->removeMouseCrossListener(log.get()));
    // The peer is released while the wx frame it refers to still exists. The test created that
    // frame and destroys it itself.
    peer = nullptr;
    foreign->Destroy();
    portable->unrealize();
    yieldToEvents();
}

}  // namespace
}  // namespace vanto::gui::win32

namespace vanto::gui::win32 {
namespace {

TEST(CoreFrameWindowTest, TheIconOfTheIconUriPropertyBecomesTheFramesIcon) {
    // A 16 x 16 picture of one colour, carried in its URI.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0xC0);
    const P<IURI> uri =
        globalObject<IIconFactory>()->createEmbeddedIconUri(pixels.data(), 16 * 4, 16);
    const P<IValueList> properties = newObject<CValueList>();
    properties->set("iconURI", uri.get());
    const P<CFrameWindow> frame = newObject<CFrameWindow>(0, "Icon", nullptr, properties.get(),
                                                          false, 0, testWindowSystem().get());
    const auto* native = static_cast<const wxFrame*>(testing::nativeOf(*frame));
    EXPECT_FALSE(native->GetIcons().IsEmpty());

    // A frame without the property has no icons, which shows that the icons above come from the
    // property and not from a default.
    const P<CFrameWindow> plain = newFrame(0);
    EXPECT_TRUE(static_cast<const wxFrame*>(testing::nativeOf(*plain))->GetIcons().IsEmpty());
    frame->unrealize();
    plain->unrealize();
}

}  // namespace
}  // namespace vanto::gui::win32
