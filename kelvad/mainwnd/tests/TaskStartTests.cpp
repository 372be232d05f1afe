// Tasks started through the main window: the application builds their flows into it with the
// pages and callbacks registered by class name; a task whose pages are not all there is refused.

#include <gtest/gtest.h>

#include "kelvad/mainwnd/tests/FlowTestSupport.h"

namespace {

using flowtest::CFlowWindow;

TEST(TaskStart, ATaskWithoutItsPagesIsRefusedAndTheStartPageStays) {
    CFlowWindow flow;
    flowtest::registerFlowPages(*flow.app, flow.log, {"CRipStatusPage"});
    flow.show();
    ASSERT_TRUE(flow.app->StartRequestedProject());
    ASSERT_EQ(flow.window->GetPageCount(), 1);
    CMainPage* const start = flow.window->GetCurrentMainPage();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->IsShown());
    // Ripping needs the rip status page.
    EXPECT_TRUE(flow.app->OnTaskCommand(32816));
    EXPECT_EQ(flow.app->shown, (std::vector<std::string>{"This task is not available yet."}));
    EXPECT_EQ(flow.window->GetPageCount(), 1);
    EXPECT_EQ(flow.window->GetCurrentMainPage(), start);
    EXPECT_TRUE(start->IsShown());
    // A task whose pages are all there builds its flow and leaves the start page.
    EXPECT_TRUE(flow.app->OnTaskCommand(32786));
    EXPECT_GT(flow.window->GetPageCount(), 1);
    EXPECT_EQ(flow.app->GetProjectType(), 3);
    EXPECT_EQ(flow.app->shown.size(), 1u);
}

}  // namespace
