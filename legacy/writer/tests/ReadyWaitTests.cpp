/*
 * Runs waitUntilReady and waitForCompletion against a fake drive that answers TEST UNIT READY as
 * busy a chosen number of times. busyDrive installs those answers and moves the test clock by
 * hand, so elapsed times can be compared exactly. The tests then look at how many commands went
 * out, what the callback and the status received, and which time-out the polls ran with.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/DriverDescriptors.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/SenseTexts.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using std::chrono::milliseconds;

class ReadyWaitTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR));
        // A driver that has a wait; without one waitForCompletion returns false and sends nothing.
        m_ctx.descriptor = &kMmcWriterDriver;
    }
    long long now() const { return m_clock.now().count(); }

    // TEST UNIT READY fails busyAnswers times with the sense, each answer taking 100 ms;
    // with progress the sense carries 25 % in its key-specific bytes. Records the command's
    // time-out.
    void busyDrive(int busyAnswers, uint8_t key, uint8_t asc, uint8_t ascq, bool progress) {
        m_busy = busyAnswers;
        // The parameters are captured by value because the handler outlives this call, while the
        // countdown sits in the fixture so that a new call can restart it.
        m_fake.setVendorHandler(0x00, [=, this](const ScsiRequest& request, ScsiResult& result) {
            m_pollTimeouts.push_back(request.timeout);
            // With 2 busy answers the counter reads 2, 1, 0: two failures, then ready from there
            // on.
            if (m_busy-- <= 0) {
                return true;
            }
            m_clock.advance(milliseconds(100));
            result.setCheckCondition(key, asc, ascq);
            if (progress) {
                // 80h marks the key-specific bytes as valid; 4000h of 10000h is 16384 / 65536 = 25
                // %.
                result.sense[15] = 0x80;
                result.sense[16] = 0x40;
                result.sense[17] = 0x00;
            }
            return false;
        });
    }

    int m_busy = 0;
    std::vector<milliseconds> m_pollTimeouts;
};

TEST_F(ReadyWaitTest, PollsAtEvenIntervalsNotCountingTheCommands) {
    struct Case {
        uint32_t totalMs;
        uint32_t polls;
        int busyAnswers;
        bool ready;
        int tests;
        long long elapsedMs;  // sleeps plus 100 ms per busy answer
    };
    // The interval is totalMs / polls, and the sleeps come to one interval fewer than the failed
    // tests: (5 - 1) x 1000 = 4000, (5 - 1) x 2000 = 8000, (3 - 1) x 3500 / 3 = 2333. The last
    // case is ready at once and does not sleep.
    const Case cases[] = {
        // Once a second for up to 6000 polls; the first repeat is not held back.
        {6000000, 6000, 5, true, 6, 4000 + 500},
        // An interval under a second: the first failed test ends the wait.
        {500, 1, 5, false, 1, 100},
        {4, 4, 5, false, 1, 100},
        // Never ready: five tests, the last after 8 s of sleeping.
        {10000, 5, 1000, false, 5, 8000 + 500},
        // Fractions of a millisecond are cut per poll, not summed up.
        {3500, 3, 1000, false, 3, 2333 + 300},
        {1000, 10, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.totalMs << " ms in " << c.polls);
        busyDrive(c.busyAnswers, 0x02, 0x04, 0x07, false);
        const int before = calls(0x00);
        const auto start = now();
        EXPECT_EQ(waitUntilReady(m_ctx, c.totalMs, c.polls, {}, nullptr), c.ready);
        EXPECT_EQ(calls(0x00) - before, c.tests);
        EXPECT_EQ(now() - start, c.elapsedMs);
    }
}

TEST_F(ReadyWaitTest, ReportsProgressAndStateOfEachFailedTest) {
    for (const bool inSense : {true, false}) {
        SCOPED_TRACE(inSense);
        busyDrive(3, 0x02, 0x04, 0x07, inSense);
        const int requestSense = calls(0x03);
        std::vector<double> percents;
        // Odd start values show that all three fields get written.
        WaitStatus status{9, 9, 9};
        EXPECT_TRUE(waitUntilReady(
            m_ctx, 60000, 60, [&](double percent) { percents.push_back(percent); }, &status));
        // -1 stands for progress unknown; the status keeps the last value even after the drive has
        // become ready.
        const double percent = inSense ? 25 : -1;
        EXPECT_EQ(percents, (std::vector<double>{percent, percent, percent}));
        EXPECT_EQ(status.state, WaitStatus::ready);
        EXPECT_EQ(status.messageId, 0);
        EXPECT_EQ(status.progress, percent);
        EXPECT_EQ(calls(0x03) - requestSense, inSense ? 0 : 3) << "REQUEST SENSE only without";
    }

    // Without callback or status the drive is not asked for progress.
    busyDrive(2, 0x02, 0x04, 0x07, false);
    const int requestSense = calls(0x03);
    EXPECT_TRUE(waitUntilReady(m_ctx, 60000, 60, {}, nullptr));
    EXPECT_EQ(calls(0x03), requestSense);

    struct Case {
        uint8_t key, asc, ascq;
        int32_t state;
        int32_t messageId;
    };
    const Case cases[] = {
        {0x02, 0x04, 0x01, WaitStatus::becomingReady, 0},
        {0x06, 0x04, 0x08, WaitStatus::becomingReady, 0},  // busy by its code: becoming ready
        {0x02, 0x3A, 0x00, WaitStatus::failed, kSenseNoMedium},
        {0x03, 0x11, 0x00, WaitStatus::failed, kSenseOther},
    };
    // 2000 ms in 2 polls is an interval of one second, long enough to repeat. The drive has 100
    // busy answers in store, so the wait cannot end in ready and the status has to describe the
    // failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << "/" << int(c.asc) << "/" << int(c.ascq));
        busyDrive(100, c.key, c.asc, c.ascq, false);
        WaitStatus status;
        EXPECT_FALSE(waitUntilReady(m_ctx, 2000, 2, {}, &status));
        EXPECT_EQ(status.state, c.state);
        EXPECT_EQ(status.messageId, c.messageId);
        EXPECT_EQ(status.progress, -1);
    }
}

TEST_F(ReadyWaitTest, StopListEndsTheWaitOnAMatchingSense) {
    busyDrive(100, 0x02, 0x3A, 0x01, false);
    // A field of -1 accepts any value. The wait writes the marks: 0 for an entry that was compared
    // and did not fit, 1 for the match, -1 for an entry after it that was not reached.
    std::vector<WaitStopEntry> stops{{0, 0x3A, 0x00, 0}, {-1, 0x3A, -1, 0}, {-1, 0x3A, -1, 0}};
    const int before = calls(0x00);
    EXPECT_FALSE(waitUntilReady(m_ctx, 600000, 600, {}, nullptr, stops));
    EXPECT_EQ(calls(0x00) - before, 1);
    EXPECT_EQ(stops[0].mark, 0) << "qualifier differs";
    EXPECT_EQ(stops[1].mark, 1);
    EXPECT_EQ(stops[2].mark, -1) << "the walk ends at the first stop";

    // A wait for completion gives up as soon as the medium is gone, however long it may take.
    m_fake.setVendorHandler(0x00, nullptr);
    m_fake.removeDisc();
    const auto start = now();
    EXPECT_FALSE(waitForCompletion(m_ctx, 1200000, 1000));
    // Zero elapsed: the first failed test ended the wait without a sleep.
    EXPECT_EQ(now() - start, 0);
}

TEST_F(ReadyWaitTest, RestoresThePollTimeoutOnEveryExit) {
    m_ctx.writer->setTimeout(0x00, 77);
    busyDrive(2, 0x02, 0x04, 0x07, false);
    EXPECT_TRUE(waitUntilReady(m_ctx, 60000, 60, {}, nullptr));
    busyDrive(100, 0x02, 0x04, 0x07, false);
    EXPECT_FALSE(waitUntilReady(m_ctx, 500, 1, {}, nullptr));
    // Includes the polls answered with ready, since the handler records the time-out before it
    // counts down.
    for (const auto timeout : m_pollTimeouts) {
        EXPECT_EQ(timeout, std::chrono::seconds(80));
    }
    EXPECT_EQ(m_ctx.writer->getTimeout(0x00), 77u);
}

TEST_F(ReadyWaitTest, WaitForCompletionNeedsADriverWithAWait) {
    busyDrive(2, 0x02, 0x04, 0x07, false);
    std::vector<double> percents;
    EXPECT_TRUE(waitForCompletion(m_ctx, 240000, 200,
                                  [&](double percent) { percents.push_back(percent); }));
    EXPECT_EQ(percents.size(), 2u);

    const int before = calls(0x00);
    // The drive has used up its busy answers and would now report ready, so false has to come from
    // the descriptor; the unchanged count shows that no command was sent.
    m_ctx.descriptor = &kPlainDriver;
    EXPECT_FALSE(waitForCompletion(m_ctx, 240000, 200));
    m_ctx.descriptor = nullptr;
    EXPECT_FALSE(waitForCompletion(m_ctx, 240000, 200));
    EXPECT_EQ(calls(0x00), before);
}

}  // namespace
