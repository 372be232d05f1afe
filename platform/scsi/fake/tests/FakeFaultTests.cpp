/*
 * Checks how the fake drive fails and how it recovers: scripted faults, damaged blocks, a missing
 * or changed disc, refused vendor commands and bad mode lists. Most checks compare the short text
 * from outcome, while others look at sense bytes, transferred lengths or the drive's trace. Unit
 * attention and stored sense are handed out once, so the order of commands inside a test is part
 * of what it checks.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "FakeDriveSupport.h"

namespace platform::scsi::fake {
namespace {

using namespace testing;

ScsiRequest testUnitReady() {
    return ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0});
}

// Each script is answered as written, then the drive is itself again.
TEST(FakeMmcDrive, ScriptedFaultsAnswerAsWrittenThenStop) {
    struct Case {
        const char* name;
        FakeFault fault;
        std::vector<std::string> answers;  // TEST UNIT READY, one after the other
    };
    // A fault starts with the opcode it applies to (nullopt for any), the matching call at which
    // it begins and the number of calls it lasts. With 3 and 1, calls one and two succeed, the
    // third fails and the fourth succeeds again.
    const Case cases[] = {
        {"becoming ready 3 times",
         {std::nullopt, 1, 3, FakeFault::sense, 0x02, 0x04, 0x01},
         {"02/04/01", "02/04/01", "02/04/01", "ok"}},
        {"busy twice", {std::nullopt, 1, 2, FakeFault::busy}, {"busy", "busy", "ok"}},
        {"third call fails",
         {op::kTestUnitReady, 3, 1, FakeFault::sense, 0x04, 0x44, 0x00},
         {"ok", "ok", "04/44/00", "ok"}},
        {"system refusal", {std::nullopt, 1, 1, FakeFault::osError, 0, 0, 0, EIO}, {"os:5", "ok"}},
        {"other opcode untouched", {op::kInquiry, 1, 5, FakeFault::busy}, {"ok", "ok"}},
    };
    // Each case gets its own drive, so a fault that is not used up, such as the INQUIRY one,
    // cannot reach the next case.
    for (const Case& c : cases) {
        CFakeMmcDrive drive;
        drive.insertDisc(FakeDisc::recorded(Profile::dvdRom, 10));
        settle(drive);
        // Added after settle, whose TEST UNIT READY must not count: the case that fails on the
        // third call expects two good answers first.
        drive.addFault(c.fault);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(outcome(drive, testUnitReady()), c.answers[i]) << c.name << " #" << i;
        }
    }
}

TEST(FakeMmcDrive, MediumErrorStopsTheReadAtItsBlock) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::recorded(Profile::cdRom, 50));
    drive.writeBlocks(0, pattern(50, 2));
    settle(drive);
    drive.addMediumError(20);
    std::vector<std::uint8_t> buffer(30 * 2048);
    ScsiResult result;
    // The read covers blocks 10 to 39, so ten good blocks come before the damaged block 20; these
    // are the 10 * 2048 bytes expected below.
    EXPECT_FALSE(
        drive.execute(cdb10(op::kRead10, 10, 30, ScsiDirection::fromDevice, buffer), result));
    EXPECT_EQ(result.senseKey(), 0x03);
    EXPECT_EQ(result.asc(), 0x11);
    EXPECT_EQ(result.transferred, 10u * 2048);
    EXPECT_EQ(result.sense[0] & 0x80, 0x80);
    EXPECT_EQ(result.sense[6], 20) << "the information field names the bad block";
    // Blocks 21 to 49 read normally, so the error belongs to one block only. This success also
    // stands between the error and REQUEST SENSE, which must still report the earlier sense.
    EXPECT_EQ(outcome(drive, cdb10(op::kRead10, 21, 29, ScsiDirection::fromDevice, buffer)), "ok");
    // REQUEST SENSE hands out the last sense once.
    const auto sense = ask(drive, ScsiRequest::make({op::kRequestSense, 0, 0, 0, 18, 0}), 18);
    ASSERT_EQ(sense.size(), 18u);
    EXPECT_EQ(sense[2], 0x03);
    EXPECT_EQ(sense[12], 0x11);
    // The second request finds the sense key back at 0.
    EXPECT_EQ(ask(drive, ScsiRequest::make({op::kRequestSense, 0, 0, 0, 18, 0}), 18)[2], 0);
}

TEST(FakeMmcDrive, NoDiscAndDiscChange) {
    CFakeMmcDrive drive;
    drive.setIdentity("TARNWELL", "WRITER 3000", "2.10");
    EXPECT_EQ(outcome(drive, testUnitReady()), "02/3A/00");
    std::vector<std::uint8_t> block(2048);
    EXPECT_EQ(outcome(drive, cdb10(op::kRead10, 0, 1, ScsiDirection::fromDevice, block)),
              "02/3A/00");
    // INQUIRY answers without a disc; the allocation length bounds it.
    const auto inquiry = ask(drive, ScsiRequest::make({op::kInquiry, 0, 0, 0, 36, 0}), 64);
    // The buffer has 64 bytes, but the command block allows 36, and the smaller number decides.
    ASSERT_EQ(inquiry.size(), 36u);
    EXPECT_EQ(inquiry[0], 0x05);
    // Bytes 8 to 35 hold vendor (8), product (16) and revision (4); the product name has 11
    // characters and is filled up with five spaces.
    EXPECT_EQ(std::string(inquiry.begin() + 8, inquiry.begin() + 36),
              "TARNWELLWRITER 3000     2.10");
    EXPECT_EQ(ask(drive, ScsiRequest::make({op::kInquiry, 0, 0, 0, 5, 0}), 64).size(), 5u);

    drive.insertDisc(FakeDisc::recorded(Profile::cdRom, 10));
    // The new disc is reported once as 06/28/00, and only the following command sees a ready
    // drive.
    EXPECT_EQ(outcome(drive, testUnitReady()), "06/28/00");
    EXPECT_EQ(outcome(drive, testUnitReady()), "ok");
    drive.removeDisc();
    EXPECT_EQ(outcome(drive, testUnitReady()), "02/3A/00");
}

TEST(FakeMmcDrive, TraceKeepsEveryCommandBlockAndItsAnswer) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    // Used in place of settle; it takes the unit attention and becomes the first trace entry,
    // which is why 0x28 is expected there.
    outcome(drive, testUnitReady());
    auto data = pattern(2, 0);
    outcome(drive, cdb10(op::kWrite10, 0, 2, ScsiDirection::toDevice, data));
    outcome(drive, ScsiRequest::make({0xE8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const auto trace = drive.trace();
    // Failed commands are recorded too: the first and the third of these did not succeed.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0].asc, 0x28);
    // 0x2A is WRITE(10), with the count of 2 in the low byte of its length field.
    EXPECT_EQ(trace[1].cdb, (std::vector<std::uint8_t>{0x2A, 0, 0, 0, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(trace[1].dataLength, 2u * 2048);
    EXPECT_EQ(trace[1].direction, ScsiDirection::toDevice);
    EXPECT_EQ(trace[2].senseKey, 0x05) << "a vendor command without a script is refused";
    EXPECT_EQ(drive.callCount(op::kWrite10), 1);

    // A script answers a vendor command.
    drive.setVendorHandler(0xE8, [](const ScsiRequest&, ScsiResult&) { return true; });
    // The same command block that was refused above succeeds once a handler is set for its opcode.
    EXPECT_EQ(outcome(drive, ScsiRequest::make({0xE8, 0, 0, 0, 0, 0, 0, 0, 0, 0})), "ok");
}

TEST(FakeMmcDrive, ModePagesAndTheirBounds) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    settle(drive);
    // MODE SENSE(6) with its block descriptor: 2048-byte blocks, then page 2Ah.
    const auto six = ask(drive, ScsiRequest::make({op::kModeSense6, 0, 0x2A, 0, 255, 0}), 255);
    // Four header bytes, eight of block descriptor and at least the first two of the page.
    ASSERT_GE(six.size(), 14u);
    EXPECT_EQ(six[3], 8);
    EXPECT_EQ(six[10] << 8 | six[11], 2048);
    EXPECT_EQ(six[12], 0x2A);
    const auto ten =
        ask(drive, ScsiRequest::make({op::kModeSense10, 0, 0x05, 0, 0, 0, 0, 0, 255, 0}), 255);
    ASSERT_GE(ten.size(), 10u);
    // The page follows the 8-byte header directly, so this answer has no block descriptor, unlike
    // the six-byte form above.
    EXPECT_EQ(ten[8], 0x05);
    EXPECT_EQ(ten[10] & 0x0F, 1) << "track at once by default";
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kModeSense10, 0, 0x0E, 0, 0, 0, 0, 0, 255, 0})),
              "05/24/00");

    // MODE SELECT(6) sets the block length; unknown lengths and lists that claim more than was
    // sent are refused.
    std::vector<std::uint8_t> list{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0x09, 0x30};
    // The descriptor ends in 0x0930, a block length of 2352, which the next MODE SENSE has to
    // report back.
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect6, 0x10, 0, 0, 12, 0},
                                               ScsiDirection::toDevice, list)),
              "ok");
    const auto after = ask(drive, ScsiRequest::make({op::kModeSense6, 0, 0x2A, 0, 255, 0}), 255);
    EXPECT_EQ(after[10] << 8 | after[11], 2352);
    // Now 0x0931, or 2353, which is no known block length.
    list[11] = 0x31;
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect6, 0x10, 0, 0, 12, 0},
                                               ScsiDirection::toDevice, list)),
              "05/26/00");
    // The page announces 0x32 (50) further bytes, but the list ends after one of them.
    std::vector<std::uint8_t> truncated{0, 0, 0, 0, 0x05, 0x32, 0x02};
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect6, 0x10, 0, 0, 7, 0},
                                               ScsiDirection::toDevice, truncated)),
              "05/26/00");
    // The header claims 200 bytes of block descriptors in a list of four bytes; this is refused
    // with a different code from the cut-off page.
    std::vector<std::uint8_t> header{0, 0, 0, 200};
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect6, 0x10, 0, 0, 4, 0},
                                               ScsiDirection::toDevice, header)),
              "05/1A/00");
}

}  // namespace
}  // namespace platform::scsi::fake
