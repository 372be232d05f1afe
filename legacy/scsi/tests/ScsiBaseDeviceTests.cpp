/*
 * Runs the basic SCSI device class against a simulated drive: opening and naming it, sending
 * commands, reporting failures, retrying, posting without waiting and lending a buffer. Apart from
 * the address conversions, a test attaches a drive, opens a device on the adapter number it gets
 * back, then compares return values with the text, status or trace left behind. Faults queued in
 * the shared m_fake hit later commands by opcode, so a fault is added just before the call meant
 * to meet it. Pauses are measured on the fixture's m_clock.
 */
#include <fstream>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class ScsiBaseDeviceTest : public DriveFixture {};

TEST_F(ScsiBaseDeviceTest, OpenIdentifiesTheDriveAndListsItsModel) {
    const int16_t host = attach("YAMAHA", "CDR400t", FakeDisc::blank(Profile::cdR));
    ScsiBaseDevice device(m_manager);
    EXPECT_EQ(device.modelId(), 999);
    EXPECT_FALSE(device.Open(host, 1)) << "no device at target 1";
    EXPECT_EQ(device.errorText(), "");
    EXPECT_FALSE(device.isOpenDevice());

    // The override answers with nothing, so the 16 expected below has to come from the device's
    // own handling of the inquiry names.
    device.setModelOverride([](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(device.Open(host, 0)) << device.errorText();
    EXPECT_EQ(device.modelId(), 16);
    // The name keeps the fixed inquiry widths: 8 characters of vendor and 16 of product, blanks
    // included, 24 in all.
    EXPECT_EQ(device.fileName(), "YAMAHA  CDR400t         ");
    EXPECT_EQ(device.inquiryData()[0] & 0x1F, 5);
    EXPECT_EQ(device.adapterIndex(), host);
    std::ifstream list(m_folder / "tarnwell" / "devicelist_cdr.txt");
    std::string line;
    std::getline(list, line);
    // The list file drops the trailing blanks but keeps the two that pad YAMAHA to 8.
    EXPECT_EQ(line, "YAMAHA  CDR400t");

    ScsiBaseDevice unmanaged(m_manager);
    // An adapter number with nothing behind it leaves a message, while the empty target 1 above
    // failed with an empty errorText().
    EXPECT_FALSE(unmanaged.Open(static_cast<int16_t>(host + 1), 0));
    EXPECT_EQ(unmanaged.errorText(), "DeviceType failed:No device attached.");
}

TEST_F(ScsiBaseDeviceTest, FailuresNameSenseKeyOsErrorOpcodeAndCode) {
    const int16_t host = attach("TARNWELL", "FAKE", FakeDisc::recorded(Profile::cdRom, 100));
    ScsiBaseDevice device(m_manager);
    device.setModelOverride([](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(device.Open(host, 0));
    settle();

    // A length of 8 is refused before anything reaches the drive, although the opcode itself is a
    // valid one.
    const uint8_t eight[8] = {0x28};
    EXPECT_EQ(device.ExecCommand(8, eight, 0, scsiNoData), -1);
    EXPECT_EQ(device.errorText(), "Wrong SCSI-Command");
    EXPECT_TRUE(m_fake.trace().empty()) << "nothing sent";

    // The third number is how many calls fail, here one; the last three are the sense key, the
    // additional code and its qualifier, which return in the error text as hex.
    m_fake.addFault({0x28, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    const uint8_t read[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(device.ExecCommand(10, read, 2048, scsiDataIn), -1);
    EXPECT_EQ(device.status(), -1);
    const std::string expected = "Illegal Request! (OSERR:0) (support info: 28, 24, 00 )";
    EXPECT_EQ(device.errorText(), expected);
    EXPECT_EQ(device.getLastErrorText(), expected);
    EXPECT_TRUE(traced(expected));
    EXPECT_EQ(device.senseBuffer()[12], 0x24);

    // The fault is used up, so the same command now passes and status() goes from -1 back to 0.
    EXPECT_EQ(device.ExecCommand(10, read, 2048, scsiDataIn), 0);
    EXPECT_EQ(device.status(), 0);
    EXPECT_EQ(device.transferLength(), 2048u);

    ScsiBaseDevice closed(m_manager);
    // The length 6 is acceptable, so this failure comes from the device never having been opened.
    EXPECT_EQ(closed.ExecCommand(6, read, 0, scsiNoData), -1);
    EXPECT_EQ(closed.errorText(), "Not allocated");
    EXPECT_EQ(closed.PollCommand(), -1);
}

// A drive becoming ready is asked again after pauses until it is ready or the opcode's
// time-out has passed; other failures end at once.
TEST_F(ScsiBaseDeviceTest, RetryPausesUntilReadyOrTimeOut) {
    const int16_t host = attach("TARNWELL", "FAKE", FakeDisc::recorded(Profile::cdRom, 100));
    ScsiBaseDevice device(m_manager);
    device.setModelOverride([](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(device.Open(host, 0));
    settle();
    const uint8_t ready[6] = {0};

    // Three answers of "becoming ready" cost three pauses of 500 ms; the fourth call succeeds,
    // giving exactly 1500 ms.
    m_fake.addFault({0x00, 1, 3, FakeFault::sense, 0x02, 0x04, 0x01});
    auto before = m_clock.now();
    EXPECT_EQ(device.ExecCommandRetry(6, ready, 0, scsiNoData), 0);
    EXPECT_EQ(m_clock.now() - before, std::chrono::milliseconds(3 * 500));

    m_fake.addFault({0x00, 1, 1, FakeFault::sense, 0x03, 0x11, 0x00});
    const int before3 = m_fake.callCount(0x00);
    EXPECT_EQ(device.ExecCommandRetry(6, ready, 0, scsiNoData), -1);
    EXPECT_EQ(m_fake.callCount(0x00) - before3, 1) << "a medium error is not retried";
    device.setTimeout(0x00, 10);
    m_fake.addFault({0x00, 1, 100000, FakeFault::sense, 0x02, 0x04, 0x07});
    const int calls = m_fake.callCount(0x00);
    before = m_clock.now();
    EXPECT_EQ(device.ExecCommandRetry(6, ready, 0, scsiNoData), -1);
    EXPECT_GE(m_clock.now() - before, std::chrono::seconds(10));
    EXPECT_LT(m_clock.now() - before, std::chrono::seconds(11));
    // One call at once and one after each of the 20 half-second pauses that fit into 10 seconds
    // make 21.
    EXPECT_EQ(m_fake.callCount(0x00) - calls, 21);
}

TEST_F(ScsiBaseDeviceTest, PostedCommandsAndBorrowedBuffers) {
    const int16_t host = attach("TARNWELL", "FAKE", FakeDisc::recorded(Profile::cdRom, 100));
    ScsiBaseDevice device(m_manager);
    device.setModelOverride([](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(device.Open(host, 0));
    settle();
    m_fake.addFault({0xA1, 1, 1, FakeFault::sense, 0x05, 0x30, 0x05});
    const uint8_t blank[12] = {0xA1, 0x06};
    // With this flag ExecCommand returns 0 once the command is started; the outcome comes from
    // PollCommand, which gives 1 while running, then 0 or -1.
    device.SetNoWait();
    EXPECT_EQ(device.ExecCommand(12, blank, 0, scsiNoData), 0) << "started";
    int state = 1;
    while ((state = device.PollCommand()) == 1) {
    }
    EXPECT_EQ(state, -1);
    EXPECT_NE(device.errorText().find("\nIllegal Request!\nIllegal request\n"
                                      "(Support Info: a1, 30, 05 )"),
              std::string::npos)
        << device.errorText();
    // The flag held for one command only.
    const uint8_t ready[6] = {0};
    EXPECT_EQ(device.ExecCommand(6, ready, 0, scsiNoData), 0);

    std::vector<uint8_t> shared(ScsiBaseDevice::kTransferBufferSize);
    // Only a pointer is passed, so the caller must supply the full kTransferBufferSize; answers
    // then land directly in the caller's memory.
    device.setTransferBuffer(shared.data());
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    ASSERT_EQ(device.ExecCommand(6, inquiry, 36, scsiDataIn), 0);
    EXPECT_EQ(std::string(shared.begin() + 8, shared.begin() + 16), "TARNWELL");
}

TEST(ScsiConversions, AddressesAndBcd) {
    uint8_t m = 0, s = 0, f = 0;
    ScsiBaseDevice::lbaToMsf(0, m, s, f);
    EXPECT_EQ((std::array{m, s, f}), (std::array<uint8_t, 3>{0, 2, 0}));
    // An address counts from 150 frames into the disc: 359849 + 150 = 359999, which is 79 * 4500 +
    // 59 * 75 + 74.
    ScsiBaseDevice::lbaToMsf(359849, m, s, f);
    EXPECT_EQ((std::array{m, s, f}), (std::array<uint8_t, 3>{79, 59, 74}));
    EXPECT_EQ(ScsiBaseDevice::msfToLba(0, 0, 0), -150);
    EXPECT_EQ(ScsiBaseDevice::msfToLba(79, 59, 74), 359849);
    // 80h is read as decimal 80, not 128: 80 * 4500 - 150 = 359850.
    EXPECT_EQ(ScsiBaseDevice::bcdMsfToLba(0x80, 0, 0), 359850);
    EXPECT_EQ(ScsiBaseDevice::intToBcd(59), 0x59);
    EXPECT_EQ(ScsiBaseDevice::bcdToInt(0x59), 59);
    EXPECT_EQ(ScsiBaseDevice::bcdToInt(0x99), 99);
    // Only the low four bits select the text: 25h is key 5 with a flag bit set above it.
    EXPECT_STREQ(ScsiBaseDevice::senseKeyText(0x25), "Illegal Request");
}

}  // namespace
