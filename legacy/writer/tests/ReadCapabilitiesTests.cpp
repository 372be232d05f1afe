/*
 * Checks which read and tray capabilities are reported for a drive, and whether each comes from
 * the drive's answers, from the settings or from the driver type. Each test opens a simulated
 * drive with a disc and a driver, sets properties on the medium or the device, and asks again to
 * see which source wins. The caps record is reused between calls, so the expectations also show
 * which fields a call overwrites.
 */
#include <gtest/gtest.h>

#include "legacy/writer/ReadCapabilities.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class ReadCapabilitiesTest : public ContextFixture {};

TEST_F(ReadCapabilitiesTest, CdMediaFromTheFeaturesAndThePage) {
    open(FakeDisc::blank(Profile::cdR));
    DriveReadCaps caps;
    // Recognisable bytes, to show that a query on this driver leaves the caller's flags as they
    // were.
    caps.callerFlags = {0x00, 0xAB, 0xCD, 0xEF};
    ASSERT_TRUE(getReadCaps(medium(1), caps));
    EXPECT_EQ(caps.canRead, 1);
    EXPECT_EQ(caps.canReadCdText, 1);
    EXPECT_EQ(caps.canReadAudio, 1);
    EXPECT_EQ(caps.audioStreamAccurate, 1);
    EXPECT_EQ(caps.canReadSubChannel, 0);
    EXPECT_EQ(caps.jitterCorrectionOverlap, 0);
    // The rate is divided by the unit and cut to a whole factor: 7056 / 176 is about 40.09.
    EXPECT_EQ(caps.maxReadSpeed, 40);  // 7056 kB/s
    ASSERT_NE(caps.readSpeedList, nullptr);
    EXPECT_EQ(caps.readSpeedList->back(), 40u);
    EXPECT_DOUBLE_EQ(caps.maxReadSpeedValue, 40);
    EXPECT_DOUBLE_EQ(caps.kbsPerX, 176);
    EXPECT_EQ(caps.trayOperations, 0);
    EXPECT_GT(caps.maxTransferLength, 0);
    EXPECT_EQ(caps.callerFlags, (std::array<uint8_t, 4>{0x00, 0xAB, 0xCD, 0xEF}));

    // Settings replace what the drive says; a speed of 0 asks the medium when the caller
    // wants a speed.
    medium(1).properties->SetFloat("Caps_ReadMaxSpeed", 0);
    medium(1).properties->Set("Caps_ReadAudioCorrect", 0, 1);
    medium(1).properties->Set("Caps_ReadSubChannel", 1, 1);
    // This flag is the caller's request for a speed. The setting of 0 is still reported as 0,
    // while maxReadSpeedValue is filled from the medium.
    caps.callerFlags[0] = 0x01;
    getReadCaps(medium(1), caps);
    EXPECT_EQ(caps.maxReadSpeed, 0);
    EXPECT_DOUBLE_EQ(caps.maxReadSpeedSetting, 0);
    EXPECT_GT(caps.maxReadSpeedValue, 0);
    EXPECT_EQ(caps.audioStreamAccurate, 0);
    // Once the stream is declared not accurate, an overlap of 4 appears for jitter correction; it
    // was 0 before.
    EXPECT_EQ(caps.jitterCorrectionOverlap, 4);
    EXPECT_EQ(caps.canReadSubChannel, 1);
    EXPECT_EQ(caps.readSpeedList, nullptr);
}

TEST_F(ReadCapabilitiesTest, DvdBdReaderAndPlainDriverVariants) {
    DriveReadCaps caps;
    open(FakeDisc::blank(Profile::dvdPlusR));
    getReadCaps(medium(6), caps);
    EXPECT_EQ(caps.canRead, 1);
    EXPECT_DOUBLE_EQ(caps.kbsPerX, 1385);
    EXPECT_EQ(caps.maxReadSpeed, 5);  // 7056 / 1385
    ASSERT_NE(caps.readSpeedList, nullptr);
    EXPECT_EQ(caps.readSpeedList->back(), 4u) << "4 and 6 are equally near: the first";
    EXPECT_EQ(caps.canReadAudio, 0);
    EXPECT_DOUBLE_EQ(caps.maxReadSpeedValue, 0);

    getReadCaps(medium(14), caps);
    EXPECT_EQ(caps.canRead, 1) << "the drive lists BD-ROM";
    EXPECT_DOUBLE_EQ(caps.kbsPerX, 4496);
    EXPECT_EQ(caps.readSpeedList, nullptr);
    m_ctx.reset();

    open(FakeDisc::recorded(Profile::cdRom, 100), kScsi2ReaderDriver);
    medium(0).properties->Set("Caps_ReadMaxSpeed", 24, 1);
    getReadCaps(medium(0), caps);
    EXPECT_EQ(caps.canRead, 1);
    EXPECT_EQ(caps.canReadAudio, 1);
    EXPECT_EQ(caps.maxReadSpeed, 24);
    ASSERT_NE(caps.readSpeedList, nullptr);
    // An empty list differs from none at all: here the pointer is set, while a maximum of 0 or a
    // BD medium leaves it null.
    EXPECT_TRUE(caps.readSpeedList->empty());
    EXPECT_DOUBLE_EQ(caps.kbsPerX, 0);
    EXPECT_TRUE(commandsWith(0x46).empty() && commandsWith(0x5A).empty()) << "no probing";
    m_ctx.reset();

    open(FakeDisc::blank(Profile::cdR), kPlainDriver);
    caps.callerFlags = {1, 2, 3, 4};
    getReadCaps(medium(1), caps);
    // Unlike the drivers above, the plain driver clears the caller's flags too.
    EXPECT_EQ(caps.callerFlags, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(caps.canRead, 0);
}

TEST_F(ReadCapabilitiesTest, TrayFromTheDriveElseFromTheSettings) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR));
    // These settings contradict the drive on purpose, so the results show whose word was taken.
    ctx.configuration->Set("Caps_Eject", 0, 1);
    ctx.configuration->Set("Caps_LoadingMechanism", 3, 1);
    TrayCaps tray;
    ASSERT_TRUE(getTrayCaps(ctx, tray));
    EXPECT_EQ(tray.canEject, 1);
    EXPECT_EQ(tray.canCloseTray, 0);
    EXPECT_EQ(tray.loadingMechanism, 0) << "the drive answered: settings of eject and mechanism "
                                           "are not asked";
    // The close tray setting does count even when the drive answers, unlike the other two.
    ctx.configuration->Set("Caps_CloseTray", 1, 1);
    ASSERT_TRUE(getTrayCaps(ctx, tray));
    EXPECT_EQ(tray.canCloseTray, 1);
    m_ctx.reset();

    // A drive that answers neither: the loading mechanism setting alone is enough.
    DeviceContext& silent = open(FakeDisc::blank(Profile::cdR));
    // Both commands have to go on failing through two getTrayCaps calls, hence the high repeat
    // count. Sense key 5 with code 0x20 means the command is not supported.
    m_fake.addFault(FakeFault{.opcode = 0x46, .times = 100, .key = 5, .asc = 0x20});
    m_fake.addFault(FakeFault{.opcode = 0x5A, .times = 100, .key = 5, .asc = 0x20});
    // With no answer and no loading mechanism set, the call reports failure.
    EXPECT_FALSE(getTrayCaps(silent, tray));
    silent.configuration->Set("Caps_LoadingMechanism", 2, 1);
    ASSERT_TRUE(getTrayCaps(silent, tray));
    EXPECT_EQ(tray.loadingMechanism, 2);
}

}  // namespace
