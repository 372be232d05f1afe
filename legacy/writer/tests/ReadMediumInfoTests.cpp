/*
 * Checks the disc description that readMediumInfo gathers from a simulated drive. Each test loads
 * a disc, opens it with the CD or the DVD driver, and compares the resulting record with the
 * disc's known contents. The big table covers the kinds of media, blank and recorded; the other
 * tests cover CD-Text, the correction of track sizes between sessions and the layer 0 size of
 * DVDs.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/ReadMediumInfo.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

constexpr uint32_t kEverything = 0x4FD;

class ReadMediumInfoTest : public ContextFixture {
protected:
    // The disc state the driver hands out, or an empty record when it hands out none.
    CDInfoRecord read(uint32_t flags = kEverything) {
        vorx::Ref<vorx::ICDInfo> info =
            vorx::Ref<vorx::ICDInfo>::adopt(readMediumInfo(*m_ctx, flags));
        if (!info) {
            return {};
        }
        return static_cast<CCDInfo_Impl*>(info.get())->record();
    }
};

TEST_F(ReadMediumInfoTest, EveryMediumIsDescribed) {
    // Status 0 is a blank disc and 2 a complete one. DVD-RAM, DVD+RW and BD-RE count as complete
    // with one track even when nothing was recorded, so their blank rows match recorded ones. PMA
    // entries are expected just for recorded CDs.
    const struct {
        Profile profile;
        bool recorded;
        const char* name;
        int status;       // disc status of the disc information
        uint32_t tracks;  // track entries, the next track last
        uint32_t toc;     // TOC entries, the lead-out last
        uint32_t pma;
        uint32_t layers;
    } cases[] = {
        {Profile::cdRom, true, "CD-ROM", 2, 2, 2, 1, 1},
        {Profile::cdR, false, "CD-R", 0, 1, 0, 0, 1},
        {Profile::cdR, true, "CD-R", 2, 2, 2, 1, 1},
        {Profile::cdRw, false, "CD-RW", 0, 1, 0, 0, 1},
        {Profile::cdRw, true, "CD-RW", 2, 2, 2, 1, 1},
        {Profile::dvdRom, true, "DVD-ROM", 2, 2, 2, 0, 1},
        {Profile::dvdR, false, "DVD-R", 0, 1, 0, 0, 1},
        {Profile::dvdR, true, "DVD-R", 2, 2, 2, 0, 1},
        {Profile::dvdRam, false, "DVD-RAM", 2, 2, 2, 0, 1},
        {Profile::dvdRwRestricted, true, "DVD-RW (RO)", 2, 2, 2, 0, 1},
        {Profile::dvdRwSequential, false, "DVD-RW", 0, 1, 0, 0, 1},
        {Profile::dvdRDualLayer, true, "DVD-R DL", 2, 2, 2, 0, 2},
        {Profile::dvdPlusRw, false, "DVD+RW", 2, 2, 2, 0, 1},
        {Profile::dvdPlusR, false, "DVD+R", 0, 1, 0, 0, 1},
        {Profile::dvdPlusR, true, "DVD+R", 2, 2, 2, 0, 1},
        {Profile::dvdPlusRDualLayer, false, "DVD+R DL", 0, 1, 0, 0, 2},
        {Profile::bdRom, true, "BD-ROM", 2, 2, 2, 0, 0},
        {Profile::bdR, false, "BD-R", 0, 1, 0, 0, 0},
        {Profile::bdR, true, "BD-R", 2, 2, 2, 0, 0},
        {Profile::bdRe, false, "BD-RE", 2, 2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.recorded ? " recorded" : " blank"));
        m_ctx.reset();
        open(c.recorded ? FakeDisc::recorded(c.profile, 1000) : FakeDisc::blank(c.profile),
             static_cast<uint16_t>(c.profile) < 0x10 ? kMmcWriterDriver : kMmcDvdDriver);
        const CDInfoRecord r = read();
        ASSERT_EQ(r.discInformation.size(), 34u);
        EXPECT_EQ(r.mediumName, c.name);
        // The low two bits of byte 2 are the disc status; the other bits are masked off.
        EXPECT_EQ(r.discInformation[2] & 0x03, c.status);
        EXPECT_EQ(r.trackInfoCount, c.tracks);
        // Track entries lie back to back at 34 bytes each, so two tracks need 68 bytes.
        EXPECT_EQ(r.trackInfos.size(), c.tracks * 34u);
        EXPECT_EQ(r.tocValue, c.toc);
        EXPECT_EQ(r.sessionBlock.size(), c.toc != 0 ? 12u : 0u);
        EXPECT_EQ(r.trackEntryCount, c.pma);
        EXPECT_EQ(r.wideEntryCount, c.layers);
        if (c.recorded) {
            // The first track as the drive wrote it.
            EXPECT_EQ(readBigEndian32(r.trackInfos.data() + 8), 0u);
            EXPECT_EQ(readBigEndian32(r.trackInfos.data() + 24), 1000u);
        }
        ASSERT_FALSE(ids().empty());
        EXPECT_EQ(ids().front(), 6);
        EXPECT_EQ(ids().back(), 7);
        // Each lock of the tray must have been undone by the time the read returns.
        EXPECT_EQ(m_ctx->trayLockCount, 0);
    }
}

TEST_F(ReadMediumInfoTest, CdTextIsReadWhereTheDiscHasIt) {
    FakeDisc disc = FakeDisc::audioCd({3000, 4500});
    open(disc, kMmcWriterDriver);
    // A disc without CD-Text is still described, with no packs.
    CDInfoRecord plain = read();
    ASSERT_EQ(plain.discInformation.size(), 34u);
    EXPECT_EQ(plain.textPackCount, 0u);
    // Two audio tracks and the lead-out; the track entries below also count three, the next track
    // being the last.
    EXPECT_EQ(plain.tocValue, 3u);
    EXPECT_EQ(plain.trackInfoCount, 3u);

    m_ctx.reset();
    // Two packs of 18 bytes. The first byte of a pack is its type, 0x80 for titles and 0x81 for
    // performers, so finding 0x81 at offset 18 proves that the packs are stored without a header.
    disc.cdText.assign(2 * 18, 0);
    disc.cdText[0] = 0x80;
    disc.cdText[18] = 0x81;
    open(disc, kMmcWriterDriver);
    const CDInfoRecord withText = read();
    ASSERT_EQ(withText.textPackCount, 2u);
    EXPECT_EQ(withText.textPacks.size(), 36u);
    EXPECT_EQ(withText.textPacks[18], 0x81);
    EXPECT_GT(withText.fullTocValue, 0u);
}

TEST_F(ReadMediumInfoTest, SessionGapsAndCompatibilitySize) {
    // The drive reports the first session's track up to the start of the second session.
    FakeDisc twoSessions;
    twoSessions.profile = Profile::cdR;
    twoSessions.capacity = 359847;
    twoSessions.status = DiscStatus::complete;
    twoSessions.sessions = 2;
    twoSessions.tracks = {FakeTrack{0, 12400, 1}, FakeTrack{12400, 600, 2}};
    twoSessions.nextTrackStart = 13000;
    open(twoSessions, kMmcWriterDriver);
    const CDInfoRecord cd = read();
    ASSERT_GE(cd.trackInfoCount, 2u);
    // The 11250 blocks taken off are the first session's lead-out of 6750 and the next lead-in of
    // 4500, which leaves 1150. The size is corrected only where another session follows.
    EXPECT_EQ(readBigEndian32(cd.trackInfos.data() + 24), 12400u - 11250u);
    EXPECT_EQ(readBigEndian32(cd.trackInfos.data() + 34 + 24), 600u)
        << "the last track keeps its size";

    // DVDs whose drive names no read compatibility address get 524,288 blocks for layer 0.
    for (const Profile profile : {Profile::dvdPlusR, Profile::dvdR}) {
        m_ctx.reset();
        // The discs are blank, so the size cannot have been derived from a recorded track.
        open(FakeDisc::blank(profile), kMmcDvdDriver);
        EXPECT_EQ(read().value77, 524288u);
    }
}

}  // namespace
