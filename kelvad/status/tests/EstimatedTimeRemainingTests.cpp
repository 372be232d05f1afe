// The remaining-time text of the write page on a virtual clock: its phrases and limits, the
// 5-second pace of its changes, the engine's value overriding the prediction while it lies in
// the future, and samples too close together that change nothing.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdint>

#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

TEST(RemainingTimePhrase, PhrasesByTheSecondsLeft) {
    struct SCase {
        double seconds;
        const char* phrase;
    };
    const SCase cases[] = {
        {-0.5, ""},
        {0, "less than a minute"},
        {59.9, "less than a minute"},
        {60, "about 1 minute"},
        {89.9, "about 1 minute"},
        {90, "about 2 minutes"},
        {149.9, "about 2 minutes"},
        {150, "about 3 minutes"},
        {210, "about 4 minutes"},
        {269, "about 4 minutes"},
        {270, "about 5 minutes"},
        {329, "about 5 minutes"},
        {330, "about 6 minutes"},
        {3599, "about 60 minutes"},
        {3600, "about 1:00 hours"},
        {3660, "about 1:01 hours"},
        {5400, "about 1:30 hours"},
        {36000, "about 10:00 hours"},
        {39599, "about 10:59 hours"},
        // Over 10 hours an estimate says nothing useful.
        {39600, ""},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(remainingTimePhrase(c.seconds), wxString(c.phrase)) << c.seconds;
    }
}

// A page-like window with the text control, and the estimate on a virtual clock.
class EstimatedTimeRemainingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell");
        wxPanel* const panel = new wxPanel(m_frame);
        m_display = new CTransparentStatic(panel, 1336, wxString(), wxPoint(10, 10),
                                           wxSize(260, 20), wxALIGN_RIGHT);
        m_frame->SetClientSize(280, 40);
        m_frame->Show();
        m_estimate.SetDisplay(m_display);
        yieldToEvents();
    }
    void TearDown() override {
        m_frame->Destroy();
        yieldToEvents();
    }

    // Seconds of the virtual clock.
    void at(double seconds) { m_now = static_cast<std::uint32_t>(seconds * 1000); }
    wxString shown() const {
        EXPECT_EQ(m_display->GetText(), m_estimate.GetText());
        return m_display->GetText();
    }

    std::uint32_t m_now = 0;
    CEstimatedTimeRemaining m_estimate{[this] { return m_now; }};
    wxFrame* m_frame = nullptr;
    CTransparentStatic* m_display = nullptr;
};

TEST_F(EstimatedTimeRemainingTest, TheEnginesValueCountsWhileItLiesAhead) {
    at(1);
    m_estimate.Start();
    EXPECT_TRUE(m_estimate.IsRunning());
    // No rate and no engine value: nothing to say.
    m_estimate.Update();
    EXPECT_EQ(shown(), "");

    // 10 % in 10 s: 90 s to go, shown at once (the first update after the start).
    at(11);
    m_estimate.SetProgress(0.1);
    EXPECT_EQ(shown(), " Remaining: about 2 minutes ");

    // The engine says 600 s; the text changes only 5 s after the last change.
    at(13);
    m_estimate.SetRemainingSeconds(600);
    EXPECT_EQ(shown(), " Remaining: about 2 minutes ");
    at(15.9);
    m_estimate.Update();
    EXPECT_EQ(shown(), " Remaining: about 2 minutes ");
    at(16);
    m_estimate.Update();
    EXPECT_EQ(shown(), " Remaining: about 10 minutes ");

    // Past the engine's end time the prediction counts again: 0.85 more in 605 s gives an
    // average rate of 0.0057 per second, about 9 s for the last 5 %.
    at(616);
    m_estimate.SetProgress(0.95);
    EXPECT_EQ(shown(), " Remaining: less than a minute ");

    m_estimate.Stop();
    EXPECT_FALSE(m_estimate.IsRunning());
    // Idle: updates change nothing.
    at(700);
    m_estimate.Update();
    EXPECT_EQ(shown(), " Remaining: less than a minute ");
}

TEST_F(EstimatedTimeRemainingTest, SamplesCloserThanASecondChangeNothing) {
    at(0);
    m_estimate.Start();
    at(10);
    m_estimate.SetProgress(0.1);
    EXPECT_EQ(shown(), " Remaining: about 2 minutes ");
    // Taken, this sample would make the step end at once.
    at(10.5);
    m_estimate.SetProgress(0.9);
    at(15);
    m_estimate.Update();
    EXPECT_EQ(shown(), " Remaining: about 1 minute ");
}

TEST_F(EstimatedTimeRemainingTest, AFirstValueStartsTheEstimateAndLongStepsShowNothing) {
    at(50);
    // The engine's value starts an idle estimate by itself.
    m_estimate.SetRemainingSeconds(5400);
    EXPECT_TRUE(m_estimate.IsRunning());
    EXPECT_EQ(shown(), " Remaining: about 1:30 hours ");
    at(55);
    m_estimate.SetRemainingSeconds(40000);
    EXPECT_EQ(shown(), "");
}

TEST(EstimatedTimeRemaining, WithoutADisplayNothingIsShown) {
    std::uint32_t now = 0;
    CEstimatedTimeRemaining estimate([&now] { return now; });
    estimate.Start();
    now = 10000;
    estimate.SetProgress(0.5);
    EXPECT_EQ(estimate.GetText(), "");
    estimate.Stop();
    EXPECT_FALSE(estimate.IsRunning());
}

}  // namespace
