// Stop by clicks on drives slowed in real time: a disc write stopped with Yes is aborted by
// the engine and claims nothing; the running page is pictured first, with its bar, its buffer
// and its time estimate.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace {

using namespace statusflowtest;
using std::chrono::milliseconds;

constexpr int kStatusLog = 1018;
constexpr int kTimeText = 1336;

class StopFlow : public ::testing::Test, public CStatusFlow {
protected:
    std::string log() { return textOf(kStatusLog).utf8_string(); }
};

TEST_F(StopFlow, AWriteStoppedWithYesIsAbortedAndClaimsNothing) {
    drives.drive(kBlankCdR).setRealWriteTime(milliseconds(800));
    ASSERT_TRUE(start(kCmdDataDisc, kTypeData));
    addProjectFiles({{"large.bin", std::string(24 * 1024 * 1024, 'L')},
                     {"readme.txt", "a write that is stopped\n"}});
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(6), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    auto* const page = waitForPage<CWriteStatusDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUpTo(60000, [&] { return page->IsWriting(); })) << allMessages() << log();
    EXPECT_NE(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit reads Stop";
    EXPECT_FALSE(isEnabled(wizard::kBack));
    EXPECT_TRUE(window->IsStandbyBlocked());

    // The estimate names the minutes left once the write has run for a while.
    waitUpTo(8000, [] { return false; });
    ASSERT_TRUE(page->IsWriting()) << "the write still runs for the picture";
    shoot("write-running");
    EXPECT_NE(textOf(kTimeText).Find("Remaining: about"), wxNOT_FOUND)
        << "[" << textOf(kTimeText).ToStdString() << "]";

    ASSERT_TRUE(exit());
    ASSERT_GE(waitForMessage("Do you really want to abort the write process?", 3000, before), 0)
        << allMessages();
    ASSERT_GE(waitForMessage("Recording aborted successfully.", 60000, before), 0)
        << allMessages() << log();
    EXPECT_TRUE(waitUpTo(5000, [&] { return page->IsIdle(); }));
    EXPECT_FALSE(page->HasSucceeded());
    EXPECT_FALSE(shownMessage("recorded successfully")) << allMessages();
    EXPECT_EQ(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit is Exit again";
}

}  // namespace
