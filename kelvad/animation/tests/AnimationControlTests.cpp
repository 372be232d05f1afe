// The animation controls on real windows: starting and stopping the frame thread, the frame
// rate and loop of the skin's settings, the frames they draw and the wx panel's activity.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationClock.h"
#include "kelvad/animation/AnimationWxPanel.h"
#include "kelvad/animation/tests/AnimationTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace gt = vanto::gui::win32::testing;
using animation_testing::CSettings;
using animation_testing::CTempSkin;

// Runs the GUI thread's events until the condition holds or about three seconds have passed.
bool runUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        gt::yieldToEvents();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

class AnimationControlTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 4; ++i) {
            CTempSkin::writeFrame(skin.active() / ("spin_0" + std::to_string(i) + ".png"), 32, 32,
                                  static_cast<unsigned char>(60 * i), 40, 200);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "animation", wxDefaultPosition, wxSize(300, 200));
        // A frame's only child would fill it: the controls sit on a page.
        page = new wxPanel(frame);
        control = new CAnimation(page, 1097, wxPoint(10, 10), wxSize(96, 64));
        control->SetSettingsProvider(&settings);
        frame->Show();
        gt::yieldToEvents();
    }
    void TearDown() override {
        frame->Destroy();
        gt::yieldToEvents();
    }
    vanto::P<CAnimationFrames> spin(bool loop = true) {
        return vanto::newObject<CAnimationFrames>(vanto::String(u"spin_*"), loop, skin.sources());
    }

    CTempSkin skin;
    CSettings settings;
    wxFrame* frame = nullptr;
    wxPanel* page = nullptr;
    CAnimation* control = nullptr;
};

TEST_F(AnimationControlTest, WithoutAFrameSetStartShowsNothingAndRunsNoThread) {
    control->Start();
    EXPECT_FALSE(control->IsRunning());
    EXPECT_FALSE(control->GetCurrentFrame());
}

TEST_F(AnimationControlTest, ASetWithoutFramesStartsAThreadThatEndsAtOnce) {
    control->SetFrames(
        vanto::newObject<CAnimationFrames>(vanto::String(u"none_*"), true, skin.sources()));
    control->Start();
    EXPECT_TRUE(control->IsRunning());
    EXPECT_FALSE(control->GetCurrentFrame());
    // The thread finds no frames and ends without a tick: the index stays.
    gt::yieldToEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gt::yieldToEvents();
    EXPECT_EQ(control->GetCurrentIndex(), 0);
    control->Stop();
    EXPECT_FALSE(control->IsRunning());
}

TEST_F(AnimationControlTest, StopBeforeTheResumeMessageEndsTheThreadAndTheLateMessageIsIgnored) {
    control->SetFrames(spin());
    control->Start();
    EXPECT_TRUE(control->IsRunning());
    // The resume message is still queued.
    control->Stop();
    EXPECT_FALSE(control->IsRunning());
    gt::yieldToEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    gt::yieldToEvents();
    EXPECT_FALSE(control->IsRunning());
    EXPECT_EQ(control->GetCurrentIndex(), 0);
}

TEST_F(AnimationControlTest, FrameRateAndLoopComeFromTheSkinWithSoundFallbacks) {
    struct SCase {
        const char* what;
        bool hasSettings;
        int skinRate;
        bool skinLoop;
        bool setLoop;
        int rate;
        bool loop;
    };
    const SCase cases[] = {
        {"no settings: rate 8, the set's loop", false, 0, false, true, 8, true},
        {"no settings, a one-shot set", false, 0, false, false, 8, false},
        {"the skin's rate and loop", true, 50, false, true, 50, false},
        {"the skin loops a one-shot set", true, 12, true, false, 12, true},
        {"a rate of 0 falls back to 8", true, 0, true, true, 8, true},
        {"a negative rate falls back to 8", true, -3, true, true, 8, true},
        {"above 1000 falls back to 8", true, 1001, true, true, 8, true},
        {"1000 is taken", true, 1000, true, true, 1000, true},
    };
    for (const SCase& c : cases) {
        CSettings own;
        if (c.hasSettings) {
            own.set("spin", c.skinRate, c.skinLoop);
        }
        control->SetSettingsProvider(&own);
        control->SetFrames(spin(c.setLoop));
        control->Start();
        EXPECT_EQ(control->GetFrameRate(), c.rate) << c.what;
        EXPECT_EQ(control->IsLooping(), c.loop) << c.what;
        control->Stop();
    }
    control->SetSettingsProvider(&settings);
}

TEST_F(AnimationControlTest, ALoopingAnimationShowsEveryFrameAndStartsAgain) {
    settings.set("spin", 100, true);
    control->SetFrames(spin());
    control->Start();
    // Frame 0 is prepared at once, fitted into the control: 64 x 64 centred in 96 x 64.
    ASSERT_TRUE(control->GetCurrentFrame());
    EXPECT_EQ(control->GetCurrentFrame()->getSize(), (vanto::CSize{64, 64}));
    EXPECT_EQ(control->GetFramePosition(), wxPoint(16, 0));
    std::set<int> seen;
    bool wrapped = false;
    int last = 0;
    EXPECT_TRUE(runUntil([&] {
        const int index = control->GetCurrentIndex();
        seen.insert(index);
        wrapped = wrapped || (index < last);
        last = index;
        return seen.size() == 4 && wrapped;
    }));
    control->Stop();
    EXPECT_FALSE(control->IsRunning());
}

TEST_F(AnimationControlTest, AOneShotAnimationStaysOnItsLastFrame) {
    settings.set("spin", 200, false);
    control->SetFrames(spin(true));
    control->Start();
    ASSERT_TRUE(runUntil([&] { return control->GetCurrentIndex() == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    gt::yieldToEvents();
    EXPECT_EQ(control->GetCurrentIndex(), 3);
    EXPECT_TRUE(control->IsRunning());
    control->Update();
    ASSERT_TRUE(control->GetCurrentFrame());
    control->Stop();
}

TEST_F(AnimationControlTest, ResizingMakesTheNextPaintFetchFramesAtTheNewSizeAndReload) {
    settings.set("spin", 10, true);
    const vanto::P<CAnimationFrames> frames = spin();
    control->SetFrames(frames);
    control->Start();
    control->Refresh();
    control->Update();
    const int decoded = frames->GetFrameSet().decodedFiles();
    EXPECT_EQ(decoded, 4);
    control->SetSize(wxSize(200, 120));
    control->Refresh();
    ASSERT_TRUE(runUntil([&] {
        const vanto::P<vanto::gui::IImage> current = control->GetCurrentFrame();
        return current && current->getSize() == (vanto::CSize{120, 120});
    }));
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 8);
    EXPECT_EQ(control->GetFramePosition(), wxPoint(40, 0));
    control->Stop();
}

TEST_F(AnimationControlTest, DestroyingARunningControlEndsItsThread) {
    settings.set("spin", 500, true);
    auto* other = new CAnimation(page, wxID_ANY, wxPoint(120, 10), wxSize(40, 40));
    other->SetSettingsProvider(&settings);
    other->SetFrames(spin());
    other->Start();
    ASSERT_TRUE(runUntil([&] { return other->GetCurrentIndex() > 0; }));
    other->Destroy();
    gt::yieldToEvents();
    // Repaints posted before the window went are dropped with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gt::yieldToEvents();
}

class AnimationWxPanelTest : public AnimationControlTest {
protected:
    void SetUp() override {
        AnimationControlTest::SetUp();
        panel = new CAnimationWxPanel(page, wxID_ANY, wxPoint(120, 10), wxSize(64, 96));
        panel->SetSettingsProvider(&settings);
        gt::yieldToEvents();
    }
    vanto::P<CAnimationFramesWx> spinWx() {
        return vanto::newObject<CAnimationFramesWx>(vanto::String(u"spin_*"), true, skin.sources());
    }

    CAnimationWxPanel* panel = nullptr;
};

TEST_F(AnimationWxPanelTest, PlaysItsFramesAtTheTopLeftCorner) {
    // The wx set loads when asked for its size.
    EXPECT_EQ(spinWx()->GetFrameSize(), wxSize(32, 32));
    settings.set("spin", 100, true);
    panel->SetFrames(spinWx());
    panel->Start();
    ASSERT_TRUE(panel->GetCurrentFrame());
    EXPECT_EQ(panel->GetCurrentFrame()->size(), wxSize(64, 64));
    std::set<int> seen;
    EXPECT_TRUE(runUntil([&] {
        seen.insert(panel->GetCurrentIndex());
        return seen.size() == 4;
    }));
    panel->Refresh();
    panel->Update();
    const wxImage shot = gt::captureWindow(*frame);
    // Below the frame the panel shows its background colour.
    const wxPoint below = panel->GetPosition() + wxPoint(10, 80);
    const wxColour background = panel->GetBackgroundColour();
    EXPECT_EQ(shot.GetRed(below.x, below.y), background.Red());
    EXPECT_EQ(shot.GetBlue(below.x, below.y), background.Blue());
    panel->Stop();
    EXPECT_FALSE(panel->IsRunning());
}

TEST_F(AnimationWxPanelTest, AnInactivePanelTakesOnlyAnEmptySet) {
    panel->SetFrames(spinWx());
    panel->Start();
    ASSERT_TRUE(panel->IsRunning());
    panel->SetActive(0);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(panel->IsRunning());
    EXPECT_FALSE(panel->GetFrames());
    EXPECT_FALSE(panel->GetCurrentFrame());
    panel->SetFrames(spinWx());
    EXPECT_FALSE(panel->GetFrames());
    panel->SetActive(1);
    const vanto::P<CAnimationFramesWx> frames = spinWx();
    panel->SetFrames(frames);
    EXPECT_EQ(panel->GetFrames().get(), frames.get());
    // An empty set is always taken and clears the panel.
    panel->SetActive(2);
    panel->SetFrames(nullptr);
    EXPECT_FALSE(panel->GetFrames());
}

TEST_F(AnimationWxPanelTest, TheUpdateEventCarriesItsKindInClones) {
    const CAnimationWxPanel::CUpdateEvent event(CAnimationWxPanel::CUpdateEvent::kRepaint);
    EXPECT_EQ(event.GetEventType(), 30999);
    EXPECT_EQ(event.GetId(), -1);
    const std::unique_ptr<wxEvent> clone(event.Clone());
    EXPECT_EQ(static_cast<CAnimationWxPanel::CUpdateEvent&>(*clone).GetKind(), 2);
}

}  // namespace
