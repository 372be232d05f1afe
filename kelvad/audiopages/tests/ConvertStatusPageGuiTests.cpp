// The conversion status page on its own in the main window: its texts, the minimize button of
// a build without the external progress window, and the progress target it holds only while
// it is current.
#include <wx/button.h>

#include "kelvad/audiopages/ConvertStatusPage.h"
#include "kelvad/audiopages/tests/ConvertPageTestSupport.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"

namespace convertpagetest {
namespace {

class ConvertStatusPage : public ::testing::Test, public CConvertPageFlow {
protected:
    // The page between two plain pages, after the data-disc task's pages.
    CConvertStatusPage& host() {
        vanto::gui::win32::testing::yieldToEvents();
        m_page = std::make_unique<CConvertStatusPage>(*app);
        m_index = window->AddPage(m_page.get());
        m_after = std::make_unique<CPlainPage>();
        m_next = window->AddPage(m_after.get());
        return *m_page;
    }
    void TearDown() override { window->ClearPages(); }

    std::unique_ptr<CConvertStatusPage> m_page;
    std::unique_ptr<CPlainPage> m_after;
    int m_index = -1;
    int m_next = -1;
};

TEST_F(ConvertStatusPage, ShowsItsTextsAndHoldsTheProgressOnlyWhileCurrent) {
    ASSERT_NE(startProject({}), nullptr);
    CConvertStatusPage& page = host();
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    for (int round = 0; round < 2; ++round) {
        window->ShowPage(m_index, true);
        ASSERT_EQ(window->GetCurrentPageIndex(), m_index);
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_EQ(text(page.GetDescription()), "Converting input files...");
        EXPECT_EQ(text(page.GetProgressLabel()), "Progress:");
        EXPECT_FALSE(page.GetMinimizeButton()->IsShown()) << "round " << round;
        EXPECT_EQ(page.GetProgressBar()->GetPos(), 0);
        // The sink hands its progress on (and keeps it) only while it has a target.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        sink->OnProgress(0, 5, 40);
        EXPECT_DOUBLE_EQ(sink->GetProgressFraction(), 0.4);
        window->ShowPage(m_next, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        sink->OnProgress(0, 5, 70);
        EXPECT_DOUBLE_EQ(sink->GetProgressFraction(), 0.4) << "the page left is no target";
    }
}

}  // namespace
}  // namespace convertpagetest
