/*
 * Checks which write modes and speeds are reported for a medium and how settings change them.
 * getWriteCaps fills a DriveWriteCaps from the opened drive and the medium's table, and values in
 * the medium's properties replace single fields afterwards. The first test compares a row of flags
 * per medium; the second changes properties between calls and reuses one result, so values left
 * over from an earlier call would show.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/writer/WriteCapabilities.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

class WriteCapabilitiesTest : public ContextFixture {};

TEST_F(WriteCapabilitiesTest, ModesByMediumFamily) {
    // The fields are all single bytes, so there is no padding and memcmp can compare whole
    // structs. Their order must match both the rows below and the list that fills got.
    struct Expected {
        uint8_t canWrite, tao, sao, realSao, dao, daoMultiSession, quickErase, mediumMarker,
            burnProof, simulate;
    };
    // The flags are independent of one another: the dual-layer DVD-R row has dao set although
    // canWrite is 0.
    const struct {
        Profile profile;
        int index;
        Expected caps;
    } cases[] = {
        {Profile::cdR, 1, {1, 1, 0, 0, 0, 0, 1, 0, 0, 1}},
        {Profile::cdRw, 2, {1, 1, 0, 0, 0, 0, 1, 0, 0, 1}},
        {Profile::dvdR, 5, {1, 1, 0, 0, 1, 0, 0, 0, 1, 1}},
        {Profile::dvdRwSequential, 7, {1, 1, 0, 0, 1, 0, 0, 0, 1, 1}},
        {Profile::dvdRDualLayer, 11, {0, 0, 0, 0, 1, 0, 0, 0, 1, 1}},
        {Profile::dvdPlusR, 6, {1, 1, 1, 1, 1, 1, 0, 1, 1, 0}},
        {Profile::dvdPlusRDualLayer, 9, {1, 1, 1, 1, 1, 1, 0, 1, 1, 0}},
        {Profile::dvdPlusRw, 8, {1, 0, 0, 0, 1, 0, 1, 1, 0, 0}},
        {Profile::dvdRwRestricted, 10, {1, 0, 0, 0, 1, 0, 1, 1, 1, 1}},
        {Profile::dvdRam, 4, {1, 0, 0, 0, 1, 0, 1, 1, 0, 0}},
        {Profile::bdR, 14, {1, 1, 1, 1, 1, 1, 0, 1, 1, 0}},
        {Profile::bdRe, 16, {1, 0, 0, 0, 1, 0, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        m_ctx.reset();
        open(FakeDisc::blank(c.profile));
        DriveWriteCaps caps;
        // These bytes belong to the caller and must come back unchanged, so they are set to values
        // that a cleared or filled field would not have.
        caps.callerFlags = {0, 7, 7, 7};
        ASSERT_TRUE(getWriteCaps(medium(c.index), caps));
        const Expected got{caps.canWrite,   caps.tao,          caps.sao,
                           caps.realSao,    caps.dao,          caps.daoMultiSession,
                           caps.quickErase, caps.mediumMarker, caps.burnProof,
                           caps.simulate};
        EXPECT_EQ(std::memcmp(&got, &c.caps, sizeof got), 0)
            << int(got.canWrite) << int(got.tao) << int(got.sao) << int(got.realSao) << int(got.dao)
            << int(got.daoMultiSession) << int(got.quickErase) << int(got.mediumMarker)
            << int(got.burnProof) << int(got.simulate);
        EXPECT_EQ(caps.callerFlags, (std::array<uint8_t, 4>{0, 7, 7, 7}));
        EXPECT_GT(caps.maxTransferLength, 0);
    }
}

TEST_F(WriteCapabilitiesTest, SettingsReplaceSingleFields) {
    open(FakeDisc::blank(Profile::cdR));
    vorx::IProperties* settings = medium(1).properties;
    // Turning the mode on turns its simulation on as well, until Caps_SimulateREALSAO says
    // otherwise further down.
    settings->Set("Caps_WriteREALSAO", 1, 1);
    settings->Set("Caps_WriteDAO", 1, 1);
    // A fractional speed is kept whole in the real-valued fields and cut to 16 in the integer
    // field and the speed list.
    settings->SetFloat("Caps_WriteMaxSpeed", 16.5f);
    DriveWriteCaps caps;
    getWriteCaps(medium(1), caps);
    EXPECT_EQ(caps.realSao, 1);
    EXPECT_EQ(caps.simulateRealSao, 1);
    EXPECT_EQ(caps.dao, 1);
    EXPECT_EQ(caps.maxWriteSpeed, 16);
    EXPECT_DOUBLE_EQ(caps.maxWriteSpeedReal, 16.5);
    EXPECT_EQ(caps.writeSpeedList.back(), 16u);
    EXPECT_DOUBLE_EQ(caps.maxWriteSpeedValue, 16.5);
    settings->Set("Caps_SimulateREALSAO", 0, 1);
    getWriteCaps(medium(1), caps);
    EXPECT_EQ(caps.simulateRealSao, 0);

    // Restricted overwrite reads its speed in kB/s and ignores the other key.
    m_ctx.reset();
    open(FakeDisc::blank(Profile::dvdRwRestricted));
    medium(10).properties->Set("Caps_WriteMaxSpeed", 8, 1);
    getWriteCaps(medium(10), caps);
    // The result still held 16 from the CD-R, so 0 shows both that this key is ignored here and
    // that the old speed is cleared.
    EXPECT_EQ(caps.maxWriteSpeed, 0);
    medium(10).properties->Set("Caps_WriteMaxSpeedKBS", 4, 1);
    getWriteCaps(medium(10), caps);
    EXPECT_EQ(caps.maxWriteSpeed, 4);

    // A read table offers nothing and clears the caller's bytes too.
    caps.callerFlags = {1, 2, 3, 4};
    getWriteCaps(medium(3), caps);
    EXPECT_EQ(caps.callerFlags, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(caps.canWrite, 0);
}

}  // namespace
