/*
 * Runs modal dialogs over an owner frame and checks the result, the owner's enabled state and what
 * goes on during the run. showModal() blocks, so whatever has to happen meanwhile is scheduled
 * beforehand as timer steps, which the modal loop itself dispatches. One of those steps must end
 * the run, or the test would hang. The scene builds owner and dialog and takes them down again,
 * and the steps reach both by reference.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "vanto/core/Action.h"
#include "vanto/core/System.h"
#include "vanto/core/Timer.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/CoreModalFrameWindow.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// The function must not be empty: execute() calls it unchecked, and an empty std::function throws.
class CFunctionAction : public CObject, public IAction {
public:
    explicit CFunctionAction(std::function<void()> run) : m_run(std::move(run)) {}
    void execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

// Counts the work timer's ticks.
class CTicker : public CObject, public virtual IWorker {
public:
    void doWork() override { ++ticks; }
    std::int32_t getInterval() override { return 20; }
    void addManager(IWorkerManager*) override {}
    void removeManager(IWorkerManager*) override {}
    int ticks = 0;
};

// The vote can be changed while the dialog runs, so one listener can first refuse and later agree.
class CVeto : public CObject, public IFrameWindowListener {
public:
    bool frameWindowClosing(IFrameWindow*) override {
        ++asked;
        return allow;
    }
    void frameWindowClosed(IFrameWindow*) override { ++closed; }
    bool allow = false;
    int asked = 0;
    int closed = 0;
};

// Steps run on the GUI thread's loop after a delay, also inside a modal loop.
class CSteps {
public:
    // Delays count from this call and not from the step before. Each timer fires once and stays in
    // the list until CSteps is destroyed, which stops those still pending. A step may add further
    // steps: the list can grow and move its pointers while the running timer stays where it is.
    void at(int delayMs, std::function<void()> step) {
        m_steps.push_back(std::make_unique<CStep>(std::move(step)));
        m_steps.back()->StartOnce(delayMs);
    }

private:
    class CStep : public wxTimer {
    public:
        explicit CStep(std::function<void()> step) : m_step(std::move(step)) {}
        void Notify() override { m_step(); }

    private:
        std::function<void()> m_step;
    };
    std::vector<std::unique_ptr<CStep>> m_steps;
};

// An owner frame with a modal dialog: a message and an OK button.
struct SModalScene {
    SModalScene() {
        const P<IWindowSystem> system = testWindowSystem();
        owner = newObject<CFrameWindow>(0, "Tarnwell", nullptr, nullptr, true, 0, system.get());
        owner->setRect(CRect{30, 30, 520, 360});
        owner->setVisible(true);
        dialog =
            newObject<CModalFrameWindow>(0, "Erase disc", nullptr, nullptr, true, 0, system.get());
        dialog->setOwner(owner.get());
        const P<ILayoutGroup> content = newContentWithMargins(*dialog, kept);
        message = newObject<CTestTextArea>(
            "Erasing removes every file from the rewritable disc. This cannot be undone.");
        ok = newObject<CTestButton>("Erase");
        dialog->addChild(message.get(), content.get());
        message->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));
        // An empty text field serves as a spacer row between the message and the button; another
        // one below the button closes the column.
        const auto gap = newObject<CTestTextField>("");
        dialog->addChild(gap.get(), content.get());
        kept.push_back(gap);
        dialog->addChild(ok.get(), content.get());
        ok->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 0.0, 0.0, 0.0));
        const auto bottom = newObject<CTestTextField>("");
        dialog->addChild(bottom.get(), content.get());
        kept.push_back(bottom);
        const SLayoutSize request{360, 0, true, false};
        dialog->fitToContent(kPreferredSize, &request);

        dialog->setPosition(CPoint{120, 110});
        // The dialog is left hidden here; each test shows it through its own run.
        waitFor([this] { return nativeOf(*owner)->IsShownOnScreen(); });
    }
    // The dialog goes before the owner it belongs to, and the final yield lets pending window
    // events run before the next test.
    ~SModalScene() {
        dialog->unrealize();
        owner->setVisible(false);
        owner->unrealize();
        yieldToEvents();
    }

    P<CFrameWindow> owner;
    P<CModalFrameWindow> dialog;
    P<CTestTextArea> message;
    P<CTestButton> ok;
    // Holds references to the objects that have no member of their own, such as the spacer rows.
    std::vector<P<IBase>> kept;
};

TEST(CoreModalFrameTest, RunsUntilEndModalWithTheOwnerDisabledAndTimersRunning) {
    const CInputLock input;
    SModalScene scene;
    CSteps steps;
    std::vector<std::string> seen;
    // The press is what ends the run: the callback calls endModal(7), and 7 comes back from
    // showModal().
    scene.ok->getCallbacks().add([&](IButton&) { scene.dialog->endModal(7); });

    const auto ticker = newObject<CTicker>();
    testWindowSystem()->addWorker(ticker.get());
    int ticksBefore = 0;
    getSystem()->invokeLater(
        newObject<CFunctionAction>([&seen] { seen.push_back("later"); }).get());

    // The dialog as the run shows it, over its owner.
    scene.dialog->setVisible(true);
    wxWindow* const dialog = nativeOf(*scene.dialog);
    waitFor([dialog] { return dialog->IsShownOnScreen(); });
    saveScreenshot(captureWindow(*dialog), "core-modal");
    scene.dialog->setVisible(false);

    // Starts as true so that the check below fails if the step never runs.
    bool ownerEnabledDuring = true;
    // Ticks are sampled at 100 ms and compared at 600 ms. Both steps fire inside the modal loop,
    // so an increase shows that work timers go on during the run.
    steps.at(100, [&] { ticksBefore = ticker->ticks; });
    steps.at(600, [&] {
        // The owner counts as enabled if either the portable frame or the native window says so;
        // both must be disabled.
        ownerEnabledDuring = scene.owner->isEnabled() || nativeOf(*scene.owner)->IsEnabled();
        if (ticker->ticks > ticksBefore) {
            seen.push_back("timer");
        }
        wxUIActionSimulator sim;
        const wxWindow* button = nativeOf(*scene.ok);
        sim.MouseMove(button->GetScreenPosition() +
                      wxPoint(button->GetSize().GetWidth() / 2, button->GetSize().GetHeight() / 2));
        sim.MouseClick();
    });
    EXPECT_EQ(scene.dialog->showModal(), 7);
    // The worker is taken off before the ticker goes out of scope.
    testWindowSystem()->removeWorker(ticker.get());
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(scene.owner->isEnabled());
    EXPECT_TRUE(nativeOf(*scene.owner)->IsEnabled());
    // The entries are looked up one by one because their order in the list is not fixed.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "timer"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "later"), seen.end());
}

TEST(CoreModalFrameTest, AVetoedCloseKeepsItRunningAnAgreedOneEndsWithTheDefault) {
    const CInputLock input;
    SModalScene scene;
    CSteps steps;
    // A run ended by closing the window, without endModal(), returns this value.
    scene.dialog->setDefaultResult(3);
    const auto veto = newObject<CVeto>();
    scene.dialog->addFrameWindowListenerStrong(veto.get());
    bool stillRunning = false;
    steps.at(200, [&] { nativeOf(*scene.dialog)->Close(); });
    steps.at(400, [&] {
        auto* peer = dynamic_cast<CCoreModalFrameWindow*>(scene.dialog->getCoreWindow().get());
        // Read before the second Close(), because that one is allowed to end the run. It shows
        // that the refused close at 200 ms left the dialog running.
        stillRunning = peer && peer->isRunning();
        veto->allow = true;
        nativeOf(*scene.dialog)->Close();
    });
    EXPECT_EQ(scene.dialog->showModal(), 3);
    EXPECT_TRUE(stillRunning);
    // Both closes asked the listener, but only the agreed one was reported as closed.
    EXPECT_EQ(veto->asked, 2);
    EXPECT_EQ(veto->closed, 1);
    EXPECT_TRUE(scene.owner->isEnabled());
}

TEST(CoreModalFrameTest, TheOwnerIsEnabledAgainWhenAnErrorLeavesTheLoop) {
    const CInputLock input;
    SModalScene scene;
    CSteps steps;
    steps.at(200, [] { throw std::runtime_error("handler failed"); });
    // The exception leaves the modal loop and reaches the caller of showModal(), and the owner has
    // to be enabled again on that way out too. The same dialog is then run once more.
    EXPECT_THROW(scene.dialog->showModal(), std::runtime_error);
    EXPECT_TRUE(scene.owner->isEnabled());
    EXPECT_TRUE(nativeOf(*scene.owner)->IsEnabled());

    // A nested run leaves the owner to the outer one.
    steps.at(150, [&] {
        // Scheduled before runModal() because that call blocks this step until the inner run ends.
        // The outer step fires at 150 ms and the inner one about 150 ms later.
        steps.at(150, [&] { scene.dialog->endModal(2); });
        auto* peer = dynamic_cast<CCoreModalFrameWindow*>(scene.dialog->getCoreWindow().get());
        const std::int32_t inner = peer->runModal();
        EXPECT_EQ(inner, 2);
        // endModal(2) ended just the inner run. The owner stays disabled until endModal(5) ends
        // the outer one.
        EXPECT_FALSE(scene.owner->isEnabled());
        scene.dialog->endModal(5);
    });
    EXPECT_EQ(scene.dialog->showModal(), 5);
    EXPECT_TRUE(scene.owner->isEnabled());
}

// The run restores the state the owner had before instead of simply enabling it.
TEST(CoreModalFrameTest, AnOwnerThatWasDisabledStaysDisabled) {
    const CInputLock input;
    SModalScene scene;
    CSteps steps;
    scene.owner->setEnabled(false);
    steps.at(150, [&] { scene.dialog->endModal(1); });
    EXPECT_EQ(scene.dialog->showModal(), 1);
    EXPECT_FALSE(scene.owner->isEnabled());
}

}  // namespace
}  // namespace vanto::gui::win32
