/*
 * These tests check a top-level frame window against a recording window system, which logs the
 * calls made to its peers and lets a test set the sizes they report. They cover state kept with
 * and without a peer, placing and sizing the frame, the vote on closing, the delayed close action
 * and modal runs. The fixture makes one frame that is realized but hidden, and a test that makes
 * further frames unrealizes them itself. Results are read from the frame, from the call log or
 * from the list that voting listeners write to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/System.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// Writes its name with a question mark when asked whether the frame may close, and with an
// exclamation mark when told that it has closed. The list is held by reference, so it must outlive
// the voter.
class CVoter : public CObject, public IFrameWindowListener {
public:
    CVoter(std::string name, bool agrees, std::vector<std::string>& heard)
        : m_name(std::move(name)), m_agrees(agrees), m_heard(heard) {}
    bool frameWindowClosing(IFrameWindow*) override {
        m_heard.push_back(m_name + "?");
        return m_agrees;
    }
    void frameWindowClosed(IFrameWindow*) override { m_heard.push_back(m_name + "!"); }

private:
    std::string m_name;
    bool m_agrees;
    std::vector<std::string>& m_heard;
};

class CCountingAction : public CObject, public IAction {
public:
    void execute() override { ++runs; }
    int runs = 0;
};

class FrameWindows : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system, String(u"frame"));
    std::vector<std::string> heard;
    // This runs even after a test has unrealized the frame itself, so a second unrealize has to be
    // harmless.
    void TearDown() override { frame->unrealize(); }
};

TEST_F(FrameWindows, ANewFrameIsHiddenAndRealized) {
    EXPECT_TRUE(frame->isResizable());
    EXPECT_FALSE(frame->isAlwaysOnTop());
    EXPECT_EQ(frame->getOpacity(), 1.0);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->hasCoreWindow());
    EXPECT_EQ(frame->getFrameStyle(), 1);
    EXPECT_EQ(system->callLog->entries.front(), "frame.create frame");
    EXPECT_FALSE(system->peerOf("frame")->visible);
}

TEST_F(FrameWindows, OpacityAndMaximizedStateWithAndWithoutAPeer) {
    system->callLog->entries.clear();
    // The opacity is 1.0 already, so an equal value must not reach the peer; 0.5 then causes
    // exactly one call.
    frame->setOpacity(1.0);
    EXPECT_TRUE(system->callLog->entries.empty());
    frame->setOpacity(0.5);
    EXPECT_EQ(system->callLog->matching("setOpacity").size(), 1u);

    frame->unrealize();
    frame->setRect(CRect{10, 20, 300, 200});
    frame->setMaximized(true);
    frame->setRect(CRect{0, 0, 1920, 1040});
    frame->setMaximized(true);
    EXPECT_TRUE(frame->isMaximized());
    // Without a peer, a resize while maximized returns to the normal rectangle first.
    frame->setMaximized(true);
    frame->setSize(CSize{400, 250});
    EXPECT_FALSE(frame->isMaximized());
    // The position 0,0 comes from the setRect to 1920 x 1040 and not from the older 10,20; setSize
    // replaces only the width and height.
    EXPECT_EQ(frame->getRect(), (CRect{0, 0, 400, 250}));

    frame->setRect(CRect{10, 20, 300, 200});
    frame->setMaximized(true);
    frame->setMaximized(false);
    EXPECT_EQ(frame->getRect(), (CRect{10, 20, 300, 200}));
}

TEST_F(FrameWindows, CenterOverAChildOfAnotherFrame) {
    const P<CFrameWindow> other = newTestFrame(*system, String(u"other"));
    other->setRect(CRect{100, 100, 500, 400});
    const P<CTestWindow> panel = newObject<CTestWindow>(String(u"panel"));
    const P<CTestWindow> target = newObject<CTestWindow>(String(u"target"));
    other->addChild(panel.get(), nullptr);
    panel->addChild(target.get(), nullptr);
    panel->setRect(CRect{20, 30, 200, 200});
    target->setRect(CRect{5, 5, 101, 51});
    frame->setSize(CSize{104, 40});
    // Positions are relative to the parent, so the target's place is summed up through the panel
    // and the other frame. In height, 51 - 40 = 11 halves to 5, and the result is 124,140.
    frame->centerOver(target.get());
    // Difference -3 halves to -1 (toward zero); the rectangle moves by the panel and frame.
    EXPECT_EQ(frame->getPosition(), (CPoint{5 + 20 + 100 - 1, 5 + 30 + 100 + 5}));
    other->unrealize();

    system->callLog->entries.clear();
    frame->centerOver(nullptr);
    EXPECT_EQ(system->callLog->entries, (std::vector<std::string>{"frame.centerOnScreen"}));
}

TEST_F(FrameWindows, FitToContentKeepsARequestedWidth) {
    frame->setLayout(newGrowLayout(0));
    const P<CTestWindow> content = newObject<CTestWindow>(String(u"content"));
    // Set before the child joins the realized frame, so that its peer reports 120 x 80 for each
    // size type from the start.
    system->configure = [](CRecordingCoreWindow& peer) {
        peer.sizes.fill(SLayoutSize{120, 80, true, true});
    };
    frame->addChild(content.get(), nullptr);
    // The two flags say which dimensions count: the width 300 is fixed, while the height 0 is
    // ignored and the content's 80 is used.
    const SLayoutSize request{300, 0, true, false};
    frame->fitToContent(kPreferredSize, &request);
    EXPECT_EQ(frame->getSize(), (CSize{300, 80}));
    frame->fitToContent(kPreferredSize, nullptr);
    EXPECT_EQ(frame->getSize(), (CSize{120, 80}));
}

TEST_F(FrameWindows, FitToContentWithAnAspectRatioTheContentAlreadyHas) {
    frame->setLayout(newGrowLayout(0));
    const P<CTestWindow> content = newObject<CTestWindow>(String(u"content"));
    system->configure = [](CRecordingCoreWindow& peer) {
        peer.sizes.fill(SLayoutSize{200, 100, true, true});
    };
    frame->addChild(content.get(), nullptr);
    frame->fitToContentWithAspectRatio(kPreferredSize, 2.0);
    EXPECT_EQ(frame->getSize(), (CSize{200, 100}));
    EXPECT_EQ(frame->getAssignedSize(), (SLayoutSize{200, 100, true, true}));
    // Too wide for the ratio: the height grows towards it and the width follows.
    frame->fitToContentWithAspectRatio(kPreferredSize, 1.0);
    const CSize square = frame->getSize();
    // The fitted size only has to come within five percent of the ratio, so the test checks a
    // range and no exact size.
    const double ratio = double(square.width) / square.height;
    EXPECT_GE(ratio, 0.95);
    EXPECT_LE(ratio, 1.05);
}

TEST_F(FrameWindows, AVetoKeepsTheFrameOpenAndClosedNoticesFollowTheVote) {
    const P<CVoter> a = newObject<CVoter>("a", true, heard);
    const P<CVoter> no = newObject<CVoter>("no", false, heard);
    const P<CVoter> c = newObject<CVoter>("c", true, heard);
    frame->addFrameWindowListener(a.get());
    frame->addFrameWindowListener(no.get());
    frame->addFrameWindowListener(c.get());
    // Voting goes from the last listener added to the first and stops at the first refusal, so a
    // is never asked and nobody hears a closed notice.
    EXPECT_FALSE(frame->voteOnClose());
    EXPECT_EQ(heard, (std::vector<std::string>{"c?", "no?"}));

    heard.clear();
    EXPECT_TRUE(frame->removeFrameWindowListener(no.get()));
    EXPECT_FALSE(frame->removeFrameWindowListener(no.get()));
    EXPECT_TRUE(frame->voteOnClose());
    EXPECT_EQ(heard, (std::vector<std::string>{"c?", "a?", "c!", "a!"}));
    frame->removeFrameWindowListener(a.get());
    frame->removeFrameWindowListener(c.get());
    // Each registration reached the peer too.
    EXPECT_EQ(system->callLog->matching("FrameWindowListener").size(), 7u);
}

TEST_F(FrameWindows, TheCloseActionRunsLaterFromTheSystemLoop) {
    const P<ISystem> process = getSystem();
    process->setMessageWindowEnabled(false);
    const P<CCountingAction> action = newObject<CCountingAction>();
    frame->setCloseAction(action.get());
    EXPECT_EQ(system->callLog->matching("setCloseAction").size(), 1u);
    frame->scheduleCloseAction();
    // Scheduling only queues the action. It runs when the system loop does its work, outside the
    // call that scheduled it.
    EXPECT_EQ(action->runs, 0);
    process->doWork();
    EXPECT_EQ(action->runs, 1);
}

TEST_F(FrameWindows, ModalResultBookkeeping) {
    const P<CModalFrameWindow> modal =
        newObject<CModalFrameWindow>(1, String(u"Modal"), nullptr, nullptr, true, 0, system.get());
    P<CRecordingCoreWindow> peer = system->peerOf("Modal");
    ASSERT_TRUE(peer);
    EXPECT_EQ(modal->showModal(), 0);
    EXPECT_FALSE(modal->isVisible());  // hidden again after the run

    modal->setDefaultResult(7);
    // The recording peer calls this function in place of a real event loop, so showModal returns
    // once it has finished. The 5 given to endModal wins over the default 7, which stays stored
    // for later runs.
    peer->modalLoop = [&] { modal->endModal(5); };
    EXPECT_EQ(modal->showModal(), 5);
    EXPECT_EQ(modal->getDefaultResult(), 7);

    // A close through the title bar ends the run with the default result.
    peer->modalLoop = [&] { modal->voteOnClose(); };
    modal->setVisible(true);
    EXPECT_EQ(modal->showModal(), 7);
    EXPECT_TRUE(modal->isVisible());  // visible before, visible after

    const P<CVoter> no = newObject<CVoter>("no", false, heard);
    modal->addFrameWindowListener(no.get());
    // The refused vote does not end the run, so endModal decides and the result is 2 instead of
    // the default 7.
    peer->modalLoop = [&] {
        modal->voteOnClose();
        modal->endModal(2);
    };
    EXPECT_EQ(modal->showModal(), 2);
    modal->removeFrameWindowListener(no.get());
    modal->unrealize();
    // The default result is still 7 here, but it applies only to a run that took place.
    EXPECT_EQ(modal->showModal(), 0);  // no peer: neutral result
}

}  // namespace
}  // namespace vanto::gui::test
