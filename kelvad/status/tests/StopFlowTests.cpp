// Stop by clicks on drives slowed in real time: a disc write stopped with Yes is aborted by
// the engine and claims nothing; the running page is pictured first, with its bar, its buffer
// and its time estimate.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace {

using namespace statusflowtest;
using std::chrono::milliseconds;

constexpr int kStatusLog = 1018;
constexpr int kTimeText = 1336;
constexpr std::uint8_t kOpRead10 = 0x28;
constexpr std::uint8_t kOpBlank = 0xA1;
constexpr std::uint8_t kOpWrite10 = 0x2A;
// On the drive's clock: long enough that Stop comes while the erase runs.
constexpr int kEraseMinutes = 30;

class StopFlow : public ::testing::Test, public CStatusFlow {
protected:
    std::string log() { return textOf(kStatusLog).utf8_string(); }
    // The data task with the files, the CD writer chosen on the options page with the
    // verification as given; Next clicked: the write page.
    CWriteStatusDlg* writeData(const std::vector<std::pair<std::string, std::string>>& files,
                               bool verify) {
        EXPECT_TRUE(start(kCmdDataDisc, kTypeData));
        addProjectFiles(files);
        if (!nextUntil<CInsertAndOptionsPage>(6)) {
            ADD_FAILURE() << "no options page " << allMessages();
            return nullptr;
        }
        EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
        EXPECT_TRUE(toggleOption(writeoptions::kOptionVerify, verify));
        before = app->shown.size();
        EXPECT_TRUE(next());
        return waitForPage<CWriteStatusDlg>();
    }
    // The messages shown since the write page was entered.
    std::string messagesSince() const {
        std::string all;
        for (std::size_t i = before; i < app->shown.size(); ++i) {
            all += "[" + app->shown[i] + "]\n";
        }
        return all;
    }

    std::size_t before = 0;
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

TEST_F(StopFlow, StopWhilePreparingAsksNothingAndWritesNothing) {
    ASSERT_TRUE(start(kCmdDataDisc, kTypeData));
    addProjectFiles({{"readme.txt", "a preparation that is stopped\n"}});
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(6), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
    before = app->shown.size();
    // The write page is entered inside the click and starts preparing before any event runs;
    // Stop is clicked at once, before the preparation's result is taken.
    insertpagestest::click(*button(wizard::kNext));
    auto* const page = current<CWriteStatusDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsPreparing()) << messagesSince() << log();
    EXPECT_NE(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit reads Stop";
    const std::size_t shown = app->shown.size();
    insertpagestest::click(*button(wizard::kExit));
    EXPECT_EQ(app->shown.size(), shown) << "no question " << messagesSince();
    ASSERT_TRUE(waitUpTo(20000, [&] { return page->IsIdle(); })) << messagesSince() << log();
    // The step ended without a write, and nothing is claimed.
    EXPECT_NE(log().find("Preparation aborted by user"), std::string::npos) << log();
    EXPECT_EQ(messagesSince().find("successfully"), std::string::npos) << messagesSince();
    EXPECT_TRUE(page->WasAborted());
    EXPECT_FALSE(page->HasSucceeded());
    EXPECT_EQ(drives.drive(kBlankCdR).callCount(kOpWrite10), 0);
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    EXPECT_EQ(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit is Exit again";
    EXPECT_TRUE(isEnabled(wizard::kBack));
}

TEST_F(StopFlow, StopWhileVerifyingAsksNothingAndEndsTheVerificationUnverified) {
    // Each read takes a while, so that the comparison (eight runs of 256 blocks, over three
    // seconds) still runs when Stop comes, however late a busy machine lets the test see that
    // the verification began.
    drives.drive(kBlankCdR).setRealReadTime(milliseconds(400));
    const CReinsertDialogWatch reinsert;
    auto* const page = writeData({{"pattern.bin", std::string(4 * 1024 * 1024, 'V')},
                                  {"readme.txt", "a verification that is stopped\n"}},
                                 true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUpTo(60000, [&] { return page->IsVerifying() || page->IsIdle(); }))
        << allMessages() << log();
    ASSERT_TRUE(page->IsVerifying()) << messagesSince() << log();
    const std::size_t traceAtStop = drives.drive(kBlankCdR).trace().size();
    ASSERT_TRUE(exit());
    ASSERT_TRUE(waitUpTo(20000, [&] { return page->IsIdle(); })) << messagesSince() << log();
    EXPECT_TRUE(reinsert.seen.empty()) << reinsert.seen.front();
    // No question; the verification ended unverified, and says so.
    EXPECT_EQ(messagesSince().find("Do you really"), std::string::npos) << messagesSince();
    EXPECT_NE(messagesSince().find("was aborted by the user"), std::string::npos)
        << messagesSince();
    EXPECT_EQ(messagesSince().find("verified successfully"), std::string::npos) << messagesSince();
    EXPECT_FALSE(page->IsVerified());
    // The run under way was the last: at most 256 blocks were read after the stop.
    const auto trace = drives.drive(kBlankCdR).trace();
    std::uint32_t blocksAfterStop = 0;
    for (std::size_t i = traceAtStop; i < trace.size(); ++i) {
        if (trace[i].cdb.at(0) == kOpRead10) {
            blocksAfterStop += std::uint32_t{trace[i].cdb.at(7)} << 8 | trace[i].cdb.at(8);
        }
    }
    EXPECT_LE(blocksAfterStop, 256u) << "the comparison went on after the stop";
    // The write itself was fine.
    EXPECT_TRUE(page->HasWriteSucceeded());
    EXPECT_EQ(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit is Exit again";
}

TEST_F(StopFlow, StopWhileErasingDoesNothingAndTheWriteFollowsTheErase) {
    // A CD-RW holding data, whose erase takes a while on the drive's clock.
    insertDataCd(kBlankCdR, 64 * 1024, 5, Profile::cdRw);
    drives.drive(kBlankCdR).setBlankTime(std::chrono::minutes(kEraseMinutes));
    ASSERT_TRUE(start(kCmdDataDisc, kTypeData));
    addProjectFiles({{"readme.txt", "written after the erase\n"}});
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(6), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
    ASSERT_TRUE(toggleOption(writeoptions::kOptionVerify, false));
    before = app->shown.size();
    // The write page is entered inside the click and starts erasing before any event runs;
    // Stop is clicked at once, while the erase runs.
    insertpagestest::click(*button(wizard::kNext));
    auto* const page = current<CWriteStatusDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsErasing()) << messagesSince() << log();
    EXPECT_NE(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit reads Stop";
    const std::size_t shown = app->shown.size();
    insertpagestest::click(*button(wizard::kExit));
    // Nothing happens: no question, and the erase goes on to its end, the write after it.
    EXPECT_EQ(app->shown.size(), shown) << messagesSince();
    EXPECT_TRUE(page->IsErasing());
    EXPECT_FALSE(page->WasAborted());
    ASSERT_GE(waitForMessage("recorded successfully", 60000, before), 0)
        << messagesSince() << log();
    EXPECT_EQ(messagesSince().find("Do you really"), std::string::npos) << messagesSince();
    EXPECT_EQ(drives.drive(kBlankCdR).callCount(kOpBlank), 1);
    EXPECT_NE(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
}

}  // namespace
