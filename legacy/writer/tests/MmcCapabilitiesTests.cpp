/*
 * Checks what a medium driver allows and how far settings may change it. The access flags start
 * from the driver's table, and properties may override them where the table has drive features;
 * the transfer length is bounded by the drive object's buffer. The exclusive drive lock is tested
 * as well, including a refusal, after which commands must still work.
 */
#include <gtest/gtest.h>

#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

class MmcCapabilitiesTest : public ContextFixture {};

TEST_F(MmcCapabilitiesTest, RandomAccessByMedium) {
    const struct {
        Profile profile;
        int index;
        AccessCaps caps;
    } cases[] = {
        {Profile::dvdPlusRw, 8, {1, 1, 1, 1, 0}},
        {Profile::dvdRwSequential, 7, {1, 1, 1, 0, 0}},
        {Profile::dvdRwRestricted, 10, {1, 1, 1, 0, 0}},
        {Profile::dvdRam, 4, {1, 1, 1, 1, 0}},
        {Profile::bdRe, 16, {1, 1, 1, 1, 0}},
        {Profile::dvdPlusR, 6, {1, 0, 0, 0, 0}},
        {Profile::cdR, 1, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        m_ctx.reset();
        open(FakeDisc::blank(c.profile));
        AccessCaps caps{};
        // 9 is no valid flag, so an entry left unwritten would be noticed.
        caps.fill(9);
        EXPECT_TRUE(getAccessCaps(medium(c.index), caps));
        EXPECT_EQ(caps, c.caps);
    }
    // The plain driver's table offers nothing.
    m_ctx.reset();
    open(FakeDisc::blank(Profile::dvdRam), kPlainDriver);
    AccessCaps none{};
    // Offering nothing still counts as success; callers have to look at the flags and not at the
    // return value.
    EXPECT_TRUE(getAccessCaps(medium(4), none));
    EXPECT_EQ(none, AccessCaps{});
}

TEST_F(MmcCapabilitiesTest, TheConfigurationOverridesTheDrive) {
    open(FakeDisc::blank(Profile::dvdRam));
    // The table gives {1, 1, 1, 1, 0} for DVD-RAM. Clearing verify changes the third flag and
    // setting the flush changes the fifth.
    medium(4).properties->Set("Caps_Verify", 0, 1);
    medium(4).properties->Set("Caps_FlushAfterWriteBeforeRead", 1, 1);
    AccessCaps caps{};
    getAccessCaps(medium(4), caps);
    EXPECT_EQ(caps, (AccessCaps{1, 1, 0, 1, 1}));
    // Tables without drive features take no overrides.
    medium(6).properties->Set("Caps_Write", 1, 1);
    // The array still holds the DVD-RAM flags, so all five have to be written anew.
    getAccessCaps(medium(6), caps);
    EXPECT_EQ(caps, (AccessCaps{1, 0, 0, 0, 0}));
}

TEST_F(MmcCapabilitiesTest, TransferLengthIsCappedStoredAndNeverBeyondTheBuffer) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // The fraction is cut off, not rounded: 65536.7 gives 65536.
    medium(6).properties->SetFloat("Caps_MaxTransferLength", 65536.7f);
    EXPECT_EQ(getMaxTransferLength(medium(6)), 65536u);
    medium(6).properties->SetFloat("Caps_MaxTransferLength", 2048);
    // The first result was stored, so a later change of the property has no effect on this driver.
    EXPECT_EQ(getMaxTransferLength(medium(6)), 65536u);
    // Another driver has its own stored length and is not bound by the cap set above.
    const uint32_t uncapped = getMaxTransferLength(medium(5));
    EXPECT_GT(uncapped, 0u);
    EXPECT_LE(uncapped, 310000u);
    // A configured length larger than the drive object's buffer would overrun it.
    medium(8).properties->Set("MaxTransferLength", 1000000, 1);
    EXPECT_EQ(getMaxTransferLength(medium(8)), 310000u);
}

TEST_F(MmcCapabilitiesTest, TheDriveLockKeepsOtherProgramsOut) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    EXPECT_TRUE(lockDrive(ctx, true));
    EXPECT_TRUE(m_fake.isLockedExclusive());
    EXPECT_TRUE(lockDrive(ctx, false));
    EXPECT_FALSE(m_fake.isLockedExclusive());

    // The refusal has to reach the user as a message and also remain in the writer's error text.
    m_fake.setHeldElsewhere("Device or resource busy");
    m_sink->clear();
    EXPECT_FALSE(lockDrive(ctx, true));
    EXPECT_FALSE(m_fake.isLockedExclusive());
    EXPECT_TRUE(posted("Device or resource busy"));
    EXPECT_EQ(ctx.writer->errorText(), "Device or resource busy");
    // The drive stays usable without the lock.
    EXPECT_TRUE(testUnitReady(ctx));
}

}  // namespace
