/*
 * Checks the layer that sends commands to the drive: reporting of failures, time-outs per opcode,
 * the hex dump and the loops that wait for the drive. Faults and handlers on the fake drive script
 * its answers, and a virtual clock lets tests check waits of many seconds to the millisecond
 * without sleeping. Time-outs are kept per opcode and passed on to the attached reader; one given
 * with a single command must not outlast it. The waiting loops have to tell success, a drive error
 * and the end of their time apart.
 */
#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;
using std::chrono::milliseconds;

class MmcCommandTest : public WriterFixture {
protected:
    void SetUp() override {
        // The base has to run first, as it prepares the drive and context that open uses.
        WriterFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR));
    }
    // Virtual milliseconds. They move only when code waits or a handler advances the clock, so
    // equal runs give equal numbers.
    long long now() const { return m_clock.now().count(); }
};

TEST_F(MmcCommandTest, FailuresPostTheCommandAndTheSystemError) {
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    // START STOP UNIT with 02h in byte 4 asks for an eject; the dump in the message must show
    // exactly these six bytes.
    const uint8_t startStop[6] = {0x1B, 0, 0, 0, 0x02, 0};
    EXPECT_FALSE(executeCommand(m_ctx, 6, startStop, 0, mmcNoData));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1B 00 00 00 02 00 \n"}));
    EXPECT_EQ(getSenseData(m_ctx).asc, 0x24);

    m_sink->clear();
    // The command fails in the operating system here and brings no sense data, so a line with the
    // error number follows the dump.
    FakeFault refused{0x1B};
    refused.kind = FakeFault::osError;
    refused.error = 5;
    m_fake.addFault(refused);
    EXPECT_FALSE(executeCommand(m_ctx, 6, startStop, 0, mmcNoData));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1B 00 00 00 02 00 \n", "OSError:5.\n"}));

    m_sink->clear();
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x02, 0x3A, 0x00});
    // The last argument turns reporting off, which suits callers that expect the failure.
    EXPECT_FALSE(executeCommand(m_ctx, 6, startStop, 0, mmcNoData, 0, false));
    EXPECT_TRUE(m_sink->messages().empty()) << "unreported commands stay quiet";
    EXPECT_TRUE(executeCommand(m_ctx, 6, startStop, 0, mmcNoData));
    EXPECT_EQ(getSenseData(m_ctx).asc, 0) << "a success leaves no stale sense";
    EXPECT_TRUE(m_sink->messages().empty());

    // Without a sink there is nowhere to post, but the failure still has to be returned.
    m_ctx.sink = nullptr;
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(executeCommand(m_ctx, 6, startStop, 0, mmcNoData));
}

TEST_F(MmcCommandTest, OwnTimeoutHoldsForOneCommandOnly) {
    std::vector<long long> seen;
    m_fake.setVendorHandler(0xEE, [&](const ScsiRequest& request, ScsiResult&) {
        seen.push_back(std::chrono::duration_cast<std::chrono::seconds>(request.timeout).count());
        return true;
    });
    setCommandTimeout(m_ctx, 0xEE, 30);
    const uint8_t cdb[10] = {0xEE};
    // 0 and -1 both mean the stored 30 seconds. 600 applies to its own command, and the final 0
    // shows that the next one is back at 30.
    for (const int timeout : {0, -1, 600, 0}) {
        EXPECT_TRUE(executeCommand(m_ctx, 10, cdb, 0, mmcNoData, timeout));
        EXPECT_EQ(getCommandTimeout(m_ctx, 0xEE), 30u);
    }
    EXPECT_EQ(seen, (std::vector<long long>{30, 30, 600, 30}));

    m_fake.addFault({0xEE, 1, 1, FakeFault::sense, 0x05, 0x20, 0x00});
    EXPECT_FALSE(executeCommand(m_ctx, 10, cdb, 0, mmcNoData, 600));
    EXPECT_EQ(getCommandTimeout(m_ctx, 0xEE), 30u) << "restored after a failure too";
}

TEST_F(MmcCommandTest, DefaultTimeoutsWithoutATimeoutPageReachTheReader) {
    ScsiBaseDevice reader(m_manager);
    m_ctx.reader = &reader;
    // The reader is attached first, because the time-outs are handed on to it as they are set. The
    // three configuration commands get 5 seconds and the others checked here 240.
    initCommandTimeouts(m_ctx);
    EXPECT_EQ(getCommandTimeout(m_ctx, 0x2A), 240u);
    for (const uint8_t opcode : {0x46, 0x5A, 0x55}) {
        EXPECT_EQ(getCommandTimeout(m_ctx, opcode), 5u);
        EXPECT_EQ(reader.getTimeout(opcode), 5u);
    }
    EXPECT_EQ(reader.getTimeout(0x00), 240u);
    setCommandTimeout(m_ctx, 0x5B, 3600);
    EXPECT_EQ(reader.getTimeout(0x5B), 3600u);
}

// The drive offers the time-out feature and answers page 1Dh with the given seconds for the
// configuration commands.
TEST_F(MmcCommandTest, TimeoutPageSetsTheConfigurationCommandsWithinItsRange) {
    // The handler holds this by reference, so setting it in the loop changes the next answer.
    uint16_t seconds = 0;
    m_fake.setVendorHandler(0x5A, [&](const ScsiRequest& request, ScsiResult& result) {
        // The mask drops the page control bits, which share the byte with the page code. Other
        // pages are refused as an invalid field.
        if ((request.cdb[2] & 0x3F) != 0x1D) {
            result.setCheckCondition(0x05, 0x24, 0x00);
            return false;
        }
        // An 8-byte mode header, then page 1Dh with its time in the page's bytes 6 and 7. The
        // length 16 leaves out its own two bytes, and the last two of the 18 bytes are zero by
        // initialization.
        const uint8_t data[18] = {0,
                                  16,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0x1D,
                                  8,
                                  0,
                                  0,
                                  0,
                                  0,
                                  static_cast<uint8_t>(seconds >> 8),
                                  static_cast<uint8_t>(seconds)};
        // The caller's buffer may be shorter than the page, so no more than it holds is copied.
        const size_t n = std::min(request.data.size(), sizeof data);
        std::memcpy(request.data.data(), data, n);
        result.transferred = n;
        return true;
    });
    // 10 and 14 are taken over as given; 20 and 0 fall outside the accepted range and give the
    // default of 5.
    for (const auto& [given, expected] : std::initializer_list<std::pair<uint16_t, uint32_t>>{
             {10, 10}, {14, 14}, {20, 5}, {0, 5}}) {
        seconds = given;
        // A copy for each case, so that the feature planted below does not carry over into the
        // next. Marking feature 0105h as cached makes the drive appear to offer the time-out page.
        DriverContext ctx = m_ctx;
        ctx.featuresLoaded = true;
        ctx.featureState[0x105] = DriverContext::featureCached;
        ctx.features[0x105].assign(16, 0);
        // 77 is a marker. With a usable page the time-out of WRITE is left alone and stays 77;
        // otherwise the defaults are set and it becomes 240.
        m_device.setAllTimeouts(77);
        initCommandTimeouts(ctx);
        for (const uint8_t opcode : {0x46, 0x5A, 0x55}) {
            EXPECT_EQ(getCommandTimeout(ctx, opcode), expected) << given;
        }
        EXPECT_EQ(getCommandTimeout(ctx, 0x2A), expected == 5 ? 240u : 77u) << given;
    }
}

TEST(HexDump, BlankAfterEveryByteAndShortLastLine) {
    const uint8_t bytes[10] = {0x12, 0, 0, 0, 0x24, 0, 0xAB, 0xCD, 0xEF, 0x01};
    EXPECT_EQ(hexDump(bytes, 6, 6), "12 00 00 00 24 00 \n");
    // Ten bytes at four a line give lines of 4, 4 and 2. Each byte is followed by a blank, even at
    // the end of a line, and no bytes at all give an empty string.
    EXPECT_EQ(hexDump(bytes, 10, 4), "12 00 00 00 \n24 00 AB CD \nEF 01 \n");
    EXPECT_EQ(hexDump(bytes, 0, 8), "");
}

TEST_F(MmcCommandTest, WaitUnitReadyWaitsInVirtualTimeAndAcceptsExpectedSenses) {
    m_fake.addFault({0x00, 1, 3, FakeFault::sense, 0x02, 0x04, 0x01});
    const int before = calls(0x00);
    // Three failures and one success make four polls with three pauses of 2 ms. The result 2 means
    // the unit became ready, 0 that a listed sense ended the wait, and 1 that it failed.
    EXPECT_EQ(waitUnitReady(m_ctx, mmcClockSeconds(), 10, {}), 2);
    EXPECT_EQ(calls(0x00) - before, 4);
    EXPECT_EQ(now(), 6) << "2 ms between the polls";

    m_fake.removeDisc();
    EXPECT_EQ(waitUnitReady(m_ctx, mmcClockSeconds(), 10, {{2, 0x3A, 0x00, 0}}), 0);
    EXPECT_TRUE(m_sink->messages().empty());
    // The same missing disc is an error once its sense is not on the list, and it is posted.
    EXPECT_EQ(waitUnitReady(m_ctx, mmcClockSeconds(), 10, {}), 1);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("NOT READY - MEDIUM NOT PRESENT(2:3A/00)"), std::string::npos);

    m_sink->clear();
    // So many failures outlast the limit of 3 seconds. The result is 1 as for an error, but
    // nothing is posted.
    m_fake.addFault({0x00, 1, 100000, FakeFault::sense, 0x02, 0x04, 0x01});
    const auto start = now();
    EXPECT_EQ(waitUnitReady(m_ctx, mmcClockSeconds(), 3, {}), 1);
    EXPECT_GE(now() - start, 3000);
    EXPECT_LE(now() - start, 3600);
    EXPECT_TRUE(m_sink->messages().empty()) << "running out of time is no drive error";
}

TEST_F(MmcCommandTest, ConfirmDiscInformationTriesFourTimesWithGrowingPauses) {
    const int before = calls(0x51);
    m_fake.addFault({0x51, 1, 4, FakeFault::sense, 0x02, 0x04, 0x08});
    EXPECT_FALSE(confirmDiscInformation(m_ctx, 4000));
    EXPECT_EQ(calls(0x51) - before, 4);
    // The spacing of 4000 gives a step of 1000 ms, and 3 x 1000 is the total for the four
    // attempts.
    EXPECT_EQ(now(), 3000) << "pauses add up to n x spacing / 4";
    // Each failure: the command dump and the report.
    EXPECT_EQ(texts().size(), 8u);

    // Two failures leave the third attempt to succeed, which is enough for a true result.
    m_fake.addFault({0x51, 1, 2, FakeFault::sense, 0x02, 0x04, 0x08});
    EXPECT_TRUE(confirmDiscInformation(m_ctx, 4));
}

// TEST UNIT READY answers "operation in progress" a number of times, each answer taking
// 100 ms, with the progress in the sense-key-specific bytes or without it.
class ProgressDrive {
public:
    // The handler keeps a pointer to this object, so the object must live as long as commands can
    // reach the handler.
    ProgressDrive(platform::scsi::fake::CFakeMmcDrive& drive,
                  platform::scsi::fake::CVirtualClock& clock, int busyPolls, bool inSense)
        : m_busy(busyPolls) {
        drive.setVendorHandler(0x00,
                               [this, &clock, inSense](const ScsiRequest&, ScsiResult& result) {
                                   // With 3 busy polls the first three calls report 2/04/07 and
                                   // the fourth succeeds, as do all later ones.
                                   if (m_busy-- <= 0) {
                                       return true;
                                   }
                                   clock.advance(milliseconds(100));
                                   result.setCheckCondition(0x02, 0x04, 0x07);
                                   if (inSense) {
                                       mark(result.sense.data());
                                   }
                                   return false;
                               });
    }

private:
    static void mark(uint8_t* sense) {
        // The top bit of byte 15 declares the next two bytes valid as a progress value; 0x8000 is
        // half of 65536, or 50 percent.
        sense[15] = 0x80;
        sense[16] = 0x80;  // 32768 of 65536
        sense[17] = 0x00;
    }
    int m_busy;
};

TEST_F(MmcCommandTest, WaitOperationCompleteReportsProgressFromTheSense) {
    for (const bool inSense : {true, false}) {
        SCOPED_TRACE(inSense);
        m_fake.clearTrace();
        const int requestSense = calls(0x03);
        ProgressDrive drive(m_fake, m_clock, 3, inSense);
        std::vector<double> percents;
        // Filled with nines so that the zeros checked below prove that success clears the sense.
        SenseInfo sense{9, 9, 9, 9};
        const auto start = now();
        // An odd value, to show that the wait puts back the time-out of TEST UNIT READY if it uses
        // its own.
        setCommandTimeout(m_ctx, 0x00, 77);
        EXPECT_EQ(waitOperationComplete(
                      m_ctx, 60000, [&](double percent) { percents.push_back(percent); }, &sense),
                  kWaitDone);
        // Without the bytes REQUEST SENSE is asked, and it has none either.
        const double percent = inSense ? 50 : -100.0 / 65536;
        EXPECT_EQ(percents, (std::vector<double>{percent, percent, percent}));
        // The three busy answers take 300 ms of the drive's time, which leaves 900 ms for the
        // waiting itself.
        EXPECT_EQ(now() - start, 1200) << "only the first poll is held back";
        EXPECT_EQ(sense.key + sense.asc + sense.ascq + sense.progress, 0);
        EXPECT_EQ(getCommandTimeout(m_ctx, 0x00), 77u);
        EXPECT_EQ(calls(0x03) - requestSense, inSense ? 0 : 3);
    }
}

TEST_F(MmcCommandTest, WaitOperationCompleteEndsOnNoMediumAndOnItsLimit) {
    m_fake.removeDisc();
    SenseInfo sense;
    EXPECT_EQ(waitOperationComplete(m_ctx, 60000, {}, &sense), kWaitDriveError);
    EXPECT_EQ(std::make_tuple(sense.key, sense.asc, sense.ascq), std::make_tuple(2, 0x3A, 0));
    // A missing medium will not resolve by waiting, so the call has to return before any time
    // passes.
    EXPECT_EQ(now(), 0);

    m_fake.insertDisc(FakeDisc::blank(Profile::cdR));
    settle();
    ProgressDrive drive(m_fake, m_clock, 1000000, true);
    // An empty callback and a null sense pointer are allowed. The million busy answers would take
    // far longer than the 5000 ms limit.
    EXPECT_EQ(waitOperationComplete(m_ctx, 5000, {}, nullptr), kWaitTimedOut);
    EXPECT_GT(now(), 5000);

    m_fake.addFault({0x00, 1, 1, FakeFault::sense, 0x03, 0x11, 0x00});
    // The busy handler is removed so that the medium error just added is what the poll meets. It
    // ends the wait at once, as it is not a state of being busy.
    m_fake.setVendorHandler(0x00, nullptr);
    EXPECT_EQ(waitOperationComplete(m_ctx, 5000, {}, &sense), kWaitDriveError);
    EXPECT_EQ(sense.key, 3);
}

TEST_F(MmcCommandTest, WaitSessionSettledFollowsTheLastSessionState) {
    const int before = calls(0x51);
    // A limit of 0 returns false without asking the drive.
    EXPECT_FALSE(waitSessionSettled(m_ctx, 0));
    EXPECT_EQ(calls(0x51), before);
    EXPECT_TRUE(waitSessionSettled(m_ctx, 10000)) << "an empty disc is settled";

    int polls = 0;
    m_fake.setVendorHandler(0x51, [&](const ScsiRequest& request, ScsiResult& result) {
        std::memset(request.data.data(), 0, request.data.size());
        // Bits 2 and 3 hold the state of the last session. The damaged state is final, so the wait
        // ends with false on the third poll, well before its limit.
        request.data[2] = ++polls < 3 ? 0x04 : 0x08;  // incomplete twice, then damaged
        result.transferred = request.data.size();
        return true;
    });
    EXPECT_FALSE(waitSessionSettled(m_ctx, 10000));
    EXPECT_EQ(polls, 3);
    // Counting up from -100 gives 102 incomplete answers, enough to use up the 5000 ms. This false
    // comes from the limit and not from the damaged state.
    polls = -100;
    const auto start = now();
    EXPECT_FALSE(waitSessionSettled(m_ctx, 5000));
    EXPECT_EQ(now() - start, 5000);
}

}  // namespace
