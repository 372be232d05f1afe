/*
 * Exercises the window system's services against real wx objects: workers and their timer, queued
 * actions, shared brushes, pooled double buffers, cursors, screen data, the button theme and menu
 * records. Each test gets a window system of its own from the fixture. Workers are driven either
 * by the timer inside a running wx loop or by a direct `doWork` call, which makes the order of
 * steps predictable. The drawing tests read pixels back and compare object identity to tell reuse
 * from new creation.
 */
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <chrono>
#include <future>
#include <thread>

#include "vanto/core/Action.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/WindowSystemBrush.h"
#include "vanto/gui/win32/tests/SurfacePixels.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using testing::waitFor;

// A worker that counts its ticks and runs an optional step in them.
class CCountingWorker : public CObject, public virtual IWorker {
public:
    explicit CCountingWorker(std::int32_t interval) : m_interval(interval) {}
    // The tick is counted before the step runs, so a step that removes workers or waits for a
    // thread still leaves its own run counted.
    void doWork() override {
        ++ticks;
        if (step) {
            step();
        }
    }
    std::int32_t getInterval() override { return m_interval; }
    // The worker keeps no list of its managers; the tests add and remove it on the window system
    // themselves.
    void addManager(IWorkerManager*) override {}
    void removeManager(IWorkerManager*) override {}

    int ticks = 0;
    std::function<void()> step;

private:
    std::int32_t m_interval;
};

// Turns a callable into an action for `invokeLater`. What the callable captures by reference has
// to live until the action has run.
class CFunctionAction : public CObject, public virtual IAction {
public:
    explicit CFunctionAction(std::function<void()> function) : m_function(std::move(function)) {}
    void execute() override { m_function(); }

private:
    std::function<void()> m_function;
};

class WindowSystem : public ::testing::Test {
protected:
    // Not const, so that a test can let go of the window system before the objects it handed out.
    P<CWindowSystem> windowSystem = newObject<CWindowSystem>();
};

TEST_F(WindowSystem, TimerIntervalFollowsTheWorkersWithinItsBounds) {
    // An interval of 0 stands for no wish and gives the default of 100. A wish of 5 is raised to
    // the lower bound of 20, and 250 is taken as it is.
    EXPECT_EQ(CWindowSystem::timerIntervalOf(0), 100);
    EXPECT_EQ(CWindowSystem::timerIntervalOf(5), 20);
    EXPECT_EQ(CWindowSystem::timerIntervalOf(250), 250);

    EXPECT_EQ(windowSystem->getTimerInterval(), 100);
    const P<CCountingWorker> fast = newObject<CCountingWorker>(5);
    windowSystem->addWorker(fast.get());
    EXPECT_EQ(windowSystem->getTimerInterval(), 20);
    // With its only worker gone, the timer falls back from 20 to the default.
    windowSystem->removeWorker(fast.get());
    EXPECT_EQ(windowSystem->getTimerInterval(), 100);
    // Restarting with `false` leaves the timer stopped, which reads as interval 0.
    windowSystem->restartWorkTimer(false);
    EXPECT_EQ(windowSystem->getTimerInterval(), 0);
}

TEST_F(WindowSystem, WorkTimerInvokeLaterAndTimersRunInWxLoops) {
    const P<CCountingWorker> worker = newObject<CCountingWorker>(20);
    windowSystem->addWorker(worker.get());
    // Several ticks are asked for, because a single one would not show that the timer repeats.
    EXPECT_TRUE(waitFor([&] { return worker->ticks >= 3; }));

    // Queued actions run in a nested wx loop too (a modal loop is one).
    wxGUIEventLoop loop;
    bool ran = false;
    // Queued before the loop starts, the action has to be picked up by the loop itself. It ends
    // the loop with 0, the code checked below.
    getSystem()->invokeLater(newObject<CFunctionAction>([&] {
                                 ran = true;
                                 loop.Exit(0);
                             }).get());
    const int ticksBefore = worker->ticks;
    // If the action never ran, the loop would not end. This timer ends it after three seconds with
    // 1, so the test fails instead of hanging.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(1); });
    guard.StartOnce(3000);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_TRUE(ran);
    windowSystem->removeWorker(worker.get());
    // The action may end the loop before a worker's tick is due, so an unchanged count is
    // accepted.
    EXPECT_GE(worker->ticks, ticksBefore);
}

TEST_F(WindowSystem, TwoWindowSystemsShareTheLoopHook) {
    P<CWindowSystem> second = newObject<CWindowSystem>();
    // Dropping the second window system must not take away the loop hook that the first one still
    // needs.
    second = nullptr;
    // The first one's work timer still runs in wx's loop.
    const P<CCountingWorker> worker = newObject<CCountingWorker>(20);
    windowSystem->addWorker(worker.get());
    EXPECT_TRUE(waitFor([&] { return worker->ticks >= 2; }));
    windowSystem->removeWorker(worker.get());
}

TEST_F(WindowSystem, AWorkerMayWaitForAThreadThatUsesTheWindowSystem) {
    const P<CCountingWorker> other = newObject<CCountingWorker>(0);
    const P<CCountingWorker> worker = newObject<CCountingWorker>(0);
    bool finished = false;
    // The step runs inside `doWork`. If the window system kept its lock while calling a worker,
    // the thread could not get through `addWorker` while the step waits for it.
    worker->step = [&] {
        // The thread registers and removes a worker: it needs the window system's lock.
        std::thread thread([&] {
            windowSystem->addWorker(other.get());
            windowSystem->removeWorker(other.get());
        });
        auto done = std::async(std::launch::async, [&thread] { thread.join(); });
        finished = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!finished) {
            thread.detach();
        }
    };
    windowSystem->addWorker(worker.get());
    // Called directly, so the step runs now and on this thread instead of waiting for the timer.
    windowSystem->doWork();
    windowSystem->removeWorker(worker.get());
    EXPECT_TRUE(finished);
}

TEST_F(WindowSystem, WorkersRemovedDuringAStepDoNotRunAfterTheirRemoval) {
    const P<CCountingWorker> first = newObject<CCountingWorker>(0);
    const P<CCountingWorker> last = newObject<CCountingWorker>(0);
    windowSystem->addWorker(first.get());
    windowSystem->addWorker(last.get());
    // The last registered runs first and removes the other.
    last->step = [&] { windowSystem->removeWorker(first.get()); };
    // Both workers are registered when the pass begins. The removal happens in the middle of it
    // and must already count for the worker whose turn is still to come.
    windowSystem->doWork();
    EXPECT_EQ(last->ticks, 1);
    EXPECT_EQ(first->ticks, 0);
    windowSystem->removeWorker(last.get());
}

TEST_F(WindowSystem, OneBrushPerColourWhileItIsHeld) {
    P<IWin32Brush> red = windowSystem->getBrush(CColor::fromRGB(255, 0, 0));
    P<IWin32Brush> again = windowSystem->getBrush(CColor::fromRGB(255, 0, 0));
    const P<IWin32Brush> blue = windowSystem->getBrush(CColor::fromRGB(0, 0, 255));
    EXPECT_EQ(red.get(), again.get());
    EXPECT_NE(red.get(), blue.get());
    EXPECT_EQ(red->getHandle().GetColour(), wxColour(255, 0, 0));
    // Both references have to go, since either one would keep the first brush alive.
    red = nullptr;
    again = nullptr;
    // The cache let go of the released brush: the new one is held only by its caller.
    const P<IWin32Brush> fresh = windowSystem->getBrush(CColor::fromRGB(255, 0, 0));
    // A count of 1 is the caller's own reference. A cache that held a counted reference would make
    // it 2.
    EXPECT_EQ(dynamic_cast<CWindowSystem::CBrush*>(fresh.get())->getRefCount(), 1);
}

TEST_F(WindowSystem, ABrushOutlivesItsWindowSystem) {
    P<IWin32Brush> brush = windowSystem->getBrush(CColor::fromRGB(1, 2, 3));
    // The brush is still held here, so reading its colour and releasing it must work without the
    // window system.
    windowSystem = nullptr;
    EXPECT_EQ(brush->getHandle().GetColour(), wxColour(1, 2, 3));
    brush = nullptr;
}

// The surface is 400 x 300, but the clip pushed here is what decides the size and place of the
// double buffer.
P<CDIBDraw> targetWithClip(const CRect& clip) {
    P<CDIBDraw> target = newDIBDraw(CSize{400, 300});
    target->pushClipRect(clip);
    return target;
}

TEST_F(WindowSystem, DoubleBuffersAreReusedWhenLargeEnoughAndAtMostThreeArePooled) {
    const P<CDIBDraw> large = targetWithClip(CRect{0, 0, 200, 100});
    const P<CDoubleBuffer> first = windowSystem->acquireDoubleBuffer(nullptr, *large);
    EXPECT_EQ(first->getBufferSize(), (CSize{200, 100}));
    windowSystem->releaseDoubleBuffer(first.get());

    const P<CDIBDraw> smaller = targetWithClip(CRect{5, 5, 150, 80});
    const P<CDoubleBuffer> reused = windowSystem->acquireDoubleBuffer(nullptr, *smaller);
    // 150 x 80 fits into the pooled 200 x 100 buffer, so the same object comes back, now standing
    // for the new clip with its offset of (5, 5).
    EXPECT_EQ(reused.get(), first.get());
    EXPECT_EQ(reused->getArea(), (CRect{5, 5, 150, 80}));
    windowSystem->releaseDoubleBuffer(reused.get());

    const P<CDIBDraw> wider = targetWithClip(CRect{0, 0, 250, 80});
    const P<CDoubleBuffer> other = windowSystem->acquireDoubleBuffer(nullptr, *wider);
    // 250 is wider than the pooled buffer's 200, so a new one is made and the old one stays in the
    // pool.
    EXPECT_NE(other.get(), first.get());
    EXPECT_EQ(windowSystem->getPooledBuffers().size(), 1u);

    // Four buffers of 250 x 80 are out at once. Together with the pooled 200 x 100 one that makes
    // five for three places, so two have to go.
    std::vector<P<CDoubleBuffer>> lent{other};
    for (int i = 0; i < 3; ++i) {
        lent.push_back(windowSystem->acquireDoubleBuffer(nullptr, *wider));
    }
    for (const P<CDoubleBuffer>& buffer : lent) {
        windowSystem->releaseDoubleBuffer(buffer.get());
    }
    const std::vector<P<CDoubleBuffer>> pool = windowSystem->getPooledBuffers();
    ASSERT_EQ(pool.size(), CWindowSystem::kMaxPooledBuffers);
    // The oldest (the 200 x 100 buffer, then the first one lent here) were dropped.
    EXPECT_EQ(pool.back().get(), lent.back().get());
    EXPECT_EQ(pool.front().get(), lent[1].get());
}

TEST_F(WindowSystem, DoubleBufferStandsInForTheClipAreaOfItsTarget) {
    const P<CDIBDraw> target = filledSurface(CSize{200, 120}, CColor::fromRGB(255, 255, 255));
    target->pushClipRect(CRect{10, 20, 100, 50});
    target->setTextColor(CColor::fromRGB(0, 0, 255));
    const P<CDoubleBuffer> buffer = windowSystem->acquireDoubleBuffer(nullptr, *target);
    EXPECT_EQ(buffer->getTextColor(), CColor::fromRGB(0, 0, 255));
    // Drawing uses the target's coordinates: (10, 20) is the clip's origin and lands on the
    // buffer's pixel (0, 0). `Bgra` puts blue first, so the expected value is the blue text colour
    // taken over from the target.
    buffer->fillRect(CRect{10, 20, 1, 1});
    EXPECT_EQ(pixelAt(*buffer, 0, 0), (Bgra{255, 0, 0, 255}));
    // The flush has to come before the release, which resets the buffer's area and pixels.
    buffer->flushTo(*target);
    windowSystem->releaseDoubleBuffer(buffer.get());
    target->flush();
    EXPECT_EQ(pixelAt(*target, 10, 20), (Bgra{255, 0, 0, 255}));
    // The rest of the area came over as the buffer's black; outside it the target is white.
    EXPECT_EQ(pixelAt(*target, 109, 69), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*target, 110, 69), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(*target, 9, 20), (Bgra{255, 255, 255, 255}));

    // Back in the pool it is opaque black with the state of a new surface.
    const P<CDoubleBuffer> idle = windowSystem->getPooledBuffers().front();
    EXPECT_EQ(idle->getArea(), (CRect{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*idle, 0, 0), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(idle->getClipRect(), (CRect{0, 0, 100, 50}));
}

TEST_F(WindowSystem, DoubleBufferOfAnEmptyClipUsesTheFallbackSize) {
    // The clip lies wholly outside the 400 x 300 surface, so nothing of it is left.
    const P<CDIBDraw> target = targetWithClip(CRect{500, 500, 10, 10});
    EXPECT_LT(target->getClipRect().width, 1);
    const P<CDoubleBuffer> buffer = newObject<CDoubleBuffer>(CSize{64, 32});
    // With no clip to follow, the area starts at the origin and takes the size passed as second
    // argument, not the buffer's own 64 x 32.
    buffer->begin(*target, CSize{40, 20});
    EXPECT_EQ(buffer->getArea(), (CRect{0, 0, 40, 20}));
}

TEST_F(WindowSystem, ImageSurfacesStartTransparent) {
    const P<IImageDraw> surface = windowSystem->createImageDraw(CSize{7, 5});
    const P<IImage> image = surface->getImage();
    EXPECT_FALSE(image->isOpaque());
    auto* const dib = dynamic_cast<CDIBDraw*>(surface.get());
    ASSERT_NE(dib, nullptr);
    // Zero in every byte includes alpha, so the surface is fully transparent. The assertion stops
    // at the first other byte instead of reporting each one.
    for (const std::uint8_t byte : allPixels(*dib)) {
        ASSERT_EQ(byte, 0);
    }
}

TEST_F(WindowSystem, TwelveCursorKindsWithTheMoveKindsRepeatingTheSizeKinds) {
    for (std::int32_t kind = 0; kind < kMouseCursorKindCount; ++kind) {
        const P<IMouseCursor> cursor = windowSystem->getMouseCursor(kind);
        auto* const own = dynamic_cast<CMouseCursor*>(cursor.get());
        ASSERT_NE(own, nullptr) << kind;
        EXPECT_TRUE(own->getHandle().IsOk()) << kind;
    }
    // The cast is not checked here because the loop above has asserted it for each kind.
    const auto stock = [&](std::int32_t kind) {
        return dynamic_cast<CMouseCursor*>(windowSystem->getMouseCursor(kind).get())
            ->getStockCursor();
    };
    EXPECT_EQ(stock(0), wxCURSOR_ARROW);
    EXPECT_EQ(stock(11), wxCURSOR_HAND);
    EXPECT_EQ(stock(8), stock(3));
    EXPECT_EQ(stock(9), stock(4));
    EXPECT_EQ(stock(10), stock(5));
    EXPECT_NE(stock(3), stock(4));
    // Valid kinds run from 0 to 11, so 12 and -1 are the nearest values outside.
    EXPECT_THROW(windowSystem->getMouseCursor(12), CInvalidArgError);
    EXPECT_THROW(windowSystem->getMouseCursor(-1), CInvalidArgError);
}

TEST_F(WindowSystem, ScreenFacts) {
    const CSize screen = windowSystem->getScreenSize();
    EXPECT_EQ(screen, (CSize{wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                             wxSystemSettings::GetMetric(wxSYS_SCREEN_Y)}));
    const CRect work = windowSystem->getWorkArea();
    EXPECT_GT(work.width, 0);
    EXPECT_GT(work.height, 0);
    // The work area may be smaller than the screen, for example beside a panel, but must not reach
    // past its right or bottom edge.
    EXPECT_LE(work.x + work.width, screen.width);
    EXPECT_LE(work.y + work.height, screen.height);
    const CPoint pointer = windowSystem->getCursorPosition();
    EXPECT_GE(pointer.x, 0);
    EXPECT_LT(pointer.x, screen.width);
}

TEST_F(WindowSystem, OnlyThePushButtonThemeExists) {
    wxFrame frame(nullptr, wxID_ANY, "theme");
    EXPECT_EQ(windowSystem->openThemeData(&frame, String(u"EDIT")), nullptr);
    const HTHEME theme = windowSystem->openThemeData(&frame, String(u"BUTTON"));
    ASSERT_NE(theme, nullptr);
    wxBitmap bitmap(60, 30);
    wxMemoryDC dc(bitmap);
    // An open theme does not mean that any part can be drawn: this part is refused, the push
    // button part below is accepted.
    EXPECT_EQ(windowSystem->drawThemeBackground(theme, dc, 2, 1, CRect{0, 0, 60, 30}, nullptr),
              kThemeFailed);
    EXPECT_EQ(windowSystem->drawThemeBackground(theme, dc, kPushButtonPart, kPushButtonHot,
                                                CRect{0, 0, 60, 30}, nullptr),
              kThemeOk);
    CRect content;
    EXPECT_EQ(windowSystem->getThemeBackgroundContentRect(theme, dc, kPushButtonPart, 1,
                                                          CRect{0, 0, 60, 30}, content),
              kThemeOk);
    // The button's border takes some of the 60 pixels, so the content has to be narrower.
    EXPECT_LT(content.width, 60);
    EXPECT_EQ(windowSystem->closeThemeData(theme), kThemeOk);
}

TEST_F(WindowSystem, MenuRecordsByNativeMenu) {
    // A worker serves as the menu and the address of a local variable as the native handle; the
    // records merely link the two.
    const P<CCountingWorker> menu = newObject<CCountingWorker>(0);
    int key = 0;
    EXPECT_EQ(windowSystem->addMenuRecord(menu.get(), &key), 0);
    // Both sides are compared as `IBase` pointers, since the object has several bases.
    EXPECT_EQ(windowSystem->findMenuRecord(&key).get(), static_cast<IBase*>(menu.get()));
    EXPECT_TRUE(windowSystem->removeMenuRecord(menu.get()));
    // The first removal took the record out, so the second finds none and says so.
    EXPECT_FALSE(windowSystem->removeMenuRecord(menu.get()));
    EXPECT_EQ(windowSystem->findMenuRecord(&key), nullptr);
}

}  // namespace
}  // namespace vanto::gui::win32
