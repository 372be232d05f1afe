/*
 * Checks locking, opening and closing the tray through the commands the fake drive receives and
 * the messages the sink collects. The lock count lives in the DeviceContext, so the steps within a
 * test build on one another.
 */
#include <gtest/gtest.h>

#include "legacy/writer/TrayOperations.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class TrayOperationsTest : public ContextFixture {};

TEST_F(TrayOperationsTest, LocksAreCountedAndTheDriveKeepsTheMediumWhileAnyIsHeld) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    // Byte 4 of the command follows the count, not the request: the first unlock brings 2 down to
    // 1 and still sends 1. An unlock at zero leaves the count at 0 and sends its command all the
    // same.
    const struct {
        bool lock;
        int count;
        uint8_t prevent;
    } steps[] = {{true, 1, 1}, {true, 2, 1}, {false, 1, 1}, {false, 0, 0}, {false, 0, 0}};
    for (const auto& step : steps) {
        EXPECT_TRUE(lockTray(ctx, step.lock));
        EXPECT_EQ(ctx.trayLockCount, step.count);
        const auto sent = commandsWith(0x1E);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()[4], step.prevent);
    }
    const auto& messages = m_sink->messages();
    // Each of the five calls posts two messages, so 2 and 3 belong to the second lock and 8 and 9
    // to the last unlock.
    ASSERT_EQ(messages.size(), 10u);
    EXPECT_EQ(messages[2].id, 13);
    EXPECT_EQ(number(messages[2], "%_COUNT%"), 2);
    EXPECT_EQ(messages[3].id, 15);
    EXPECT_EQ(messages[8].id, 14);
    EXPECT_EQ(number(messages[8], "%_COUNT%"), 0);
    EXPECT_EQ(messages[9].id, 16);
}

TEST_F(TrayOperationsTest, ARefusalIsReportedAndTheCountStays) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR));
    // One refusal for each call. The count has moved to 1 and back to 0 even though the drive
    // refused, and -4 and -5 take the place of 15 and 16.
    m_fake.addFault(FakeFault{.opcode = 0x1E, .times = 2, .key = 5, .asc = 0x24});
    EXPECT_FALSE(lockTray(ctx, true));
    EXPECT_EQ(ctx.trayLockCount, 1);
    EXPECT_FALSE(lockTray(ctx, false));
    EXPECT_EQ(ctx.trayLockCount, 0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{13, -4, 14, -5}));
}

TEST_F(TrayOperationsTest, OpeningAndClosingReportTheirSteps) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR));
    ctx.writeCalls = 3;
    ctx.writeTries = 5;
    EXPECT_TRUE(openTray(ctx));
    EXPECT_EQ(ids(), (std::vector<int32_t>{9, 59, 10}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Writes 3/Tries 5\n"}));
    EXPECT_EQ(commandsWith(0x1B).back()[4], 0x02);
    m_sink->clear();
    EXPECT_TRUE(closeTray(ctx));
    EXPECT_EQ(ids(), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(commandsWith(0x1B).back()[4], 0x03);

    m_sink->clear();
    // On failure the opening message and the write counts are still posted; only the closing
    // message changes, 10 to -2 and 12 to -3.
    m_fake.addFault(FakeFault{.opcode = 0x1B, .times = 2, .key = 5, .asc = 0x24});
    EXPECT_FALSE(openTray(ctx));
    EXPECT_FALSE(closeTray(ctx));
    EXPECT_EQ(ids(), (std::vector<int32_t>{9, 59, -2, 11, -3}));
}

}  // namespace
