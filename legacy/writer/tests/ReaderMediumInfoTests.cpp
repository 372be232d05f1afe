// The reader drivers' medium information (tracks rebuilt from the TOC, a disc information made
// up when the drive's is not usable) and the data mode of CD data tracks, on the fake drive.

#include <gtest/gtest.h>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/ReadMediumInfo.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

// Puts a made-up CD into the fake drive, lets one of the driver descriptors collect the medium
// information, and compares the resulting record byte by byte. pressedCd describes the disc, open
// loads it under a driver, refuse takes commands away from the drive, and read runs the collection
// and hands back the record. In the tests refuse comes after open and before read, so the driver
// meets the refusals while it collects. tracksOf then turns the raw track records into values that
// can be compared as a list.
constexpr uint32_t kEverything = 0x4FD;
constexpr uint8_t kReadDiscInformation = 0x51;
constexpr uint8_t kReadTrackInformation = 0x52;
constexpr uint8_t kReadCd = 0xBE;

// A finished CD of the given tracks, the last session closed.
FakeDisc pressedCd(std::vector<FakeTrack> tracks, Profile profile = Profile::cdRom) {
    FakeDisc disc;
    disc.profile = profile;
    disc.capacity = 359847;
    disc.status = DiscStatus::complete;
    // Session count and next start come from the last track, so the list must not be empty and
    // must be in disc order. Tracks at 0 and 3000, the second 2000 long, give a next start of
    // 5000.
    disc.sessions = tracks.back().session;
    disc.nextTrackStart = tracks.back().start + tracks.back().length;
    // Moved last, since the lines above still read the list.
    disc.tracks = std::move(tracks);
    return disc;
}

// A track record of the medium information: number, session, start, size, data mode.
struct TrackFacts {
    int number;
    int session;
    uint32_t start;
    uint32_t size;
    int dataMode;
    bool operator==(const TrackFacts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TrackFacts& t) {
    return out << "{track " << t.number << " session " << t.session << " start " << t.start
               << " size " << t.size << " mode " << t.dataMode << "}";
}

class ReaderMediumInfoTest : public ContextFixture {
protected:
    // A null result comes back as an empty record, so a test sees a failed collection as an empty
    // discInformation. The record is returned by value because the reference to the information
    // object ends with this method.
    CDInfoRecord read(uint32_t flags = kEverything) {
        vorx::Ref<vorx::ICDInfo> info =
            vorx::Ref<vorx::ICDInfo>::adopt(readMediumInfo(*m_ctx, flags));
        if (!info) {
            return {};
        }
        return static_cast<CCDInfo_Impl*>(info.get())->record();
    }
    // The drive never answers the command.
    void refuse(uint8_t opcode) {
        // 05/20/00 is ILLEGAL REQUEST, invalid command operation code: the answer of a drive that
        // does not implement the command.
        m_fake.addFault({opcode, 1, 1000, FakeFault::sense, 0x05, 0x20, 0x00});
    }
    // Decodes fixed offsets of 34-byte records; record 1 starts at byte 34, its start block at
    // bytes 42 to 45. The count is not checked against the array, so pass no more than
    // trackInfoCount.
    static std::vector<TrackFacts> tracksOf(const CDInfoRecord& r, uint32_t count) {
        std::vector<TrackFacts> out;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* t = r.trackInfos.data() + i * 34;
            out.push_back(
                {t[2], t[3], readBigEndian32(t + 8), readBigEndian32(t + 24), t[6] & 0x0F});
        }
        return out;
    }
};

// Disc type 20h gives mode 2 even where the block reads as mode 1. With type 00h the block
// decides, and one that cannot be read counts as mode 1; type 10h turns that into mode 2. Without
// disc information an unreadable block gives mode 1.
TEST_F(ReaderMediumInfoTest, DataModeComesFromTheFirstBlockOrTheDiscType) {
    struct Case {
        const char* name;
        bool mode2;
        bool unreadable;  // a medium error on the block
        uint8_t discType;
        int expected;
        int withoutDiscInformation;
    } const cases[] = {
        {"mode 1 track", false, false, 0x00, 1, 1},
        {"XA track", true, false, 0x00, 2, 2},
        {"mode 1 track on an XA disc", false, false, 0x20, 2, 1},
        {"unreadable XA track, CD-I disc", true, true, 0x10, 2, 1},
        {"unreadable XA track, CD-ROM disc", true, true, 0x00, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        open(pressedCd({{0, 3000, 1, false, false, c.mode2}}), kMmcWriterDriver);
        if (c.unreadable) {
            m_fake.addMediumError(16);
        }
        std::vector<uint8_t> info(34, 0);
        info[8] = c.discType;
        EXPECT_EQ(detectDataMode(*m_ctx, 16, info.data()), c.expected);
        EXPECT_EQ(detectDataMode(*m_ctx, 16, nullptr), c.withoutDiscInformation);
    }
}

TEST_F(ReaderMediumInfoTest, WriterFormAsksTheBlocksWhenTheDriveDoesNotTellTheMode) {
    FakeDisc disc = pressedCd({{0, 3000, 1, false, false, false},
                               {3000, 2000, 1, false, false, true},
                               {5000, 1500, 1, true, true}});
    // The drive reports 0Fh as the data mode, so a 1 or 2 below must come from reading the track's
    // blocks.
    disc.dataModeUnknown = true;
    open(disc, kMmcWriterDriver);
    const CDInfoRecord r = read();
    // Four records for three tracks: the writer form adds one more, which is not decoded here.
    ASSERT_EQ(r.trackInfoCount, 4u);
    const auto tracks = tracksOf(r, 3);
    EXPECT_EQ(tracks[0].dataMode, 1);
    EXPECT_EQ(tracks[1].dataMode, 2);
    EXPECT_EQ(tracks[2].dataMode, 0x0F) << "audio keeps what the drive said";
}

TEST_F(ReaderMediumInfoTest, ReaderRebuildsTracksAndSessionsFromTheToc) {
    struct Case {
        const char* name;
        std::vector<FakeTrack> tracks;
        std::vector<TrackFacts> expected;
        int sessions;
    };
    // Sizes come from the distance to the next start. Within a session and at the end of the disc
    // two blocks go: 3000 - 2 = 2998. Across the first session border 11252 go, 12400 - 11252 =
    // 1148, and across a later one 6752: 20200 - 12400 - 6752 = 1048. In the last case 11800 -
    // 11252 = 548 is below 600, so both tracks end up in session 1.
    const Case cases[] = {
        {"one session",
         {{0, 3000, 1}, {3000, 2000, 1}},
         {{1, 1, 0, 2998, 1}, {2, 1, 3000, 1998, 1}},
         1},
        // The first session's track loses the lead-out, lead-in and pregap before session 2.
        {"two sessions",
         {{0, 1000, 1}, {12400, 600, 2}},
         {{1, 1, 0, 1148, 1}, {2, 2, 12400, 598, 1}},
         2},
        {"three sessions",
         {{0, 1000, 1}, {12400, 1000, 2}, {20200, 700, 3}},
         {{1, 1, 0, 1148, 1}, {2, 2, 12400, 1048, 1}, {3, 3, 20200, 698, 1}},
         3},
        // A second session that would leave the first track under 600 blocks joins it.
        {"short first session",
         {{0, 500, 1}, {11800, 600, 2}},
         {{1, 1, 0, 548, 1}, {2, 1, 11800, 598, 1}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        open(pressedCd(c.tracks), kMmcReaderDriver);
        refuse(kReadTrackInformation);
        const CDInfoRecord r = read();
        ASSERT_EQ(r.discInformation.size(), 34u);
        EXPECT_EQ(r.mediumName, "CD-ROM");
        ASSERT_EQ(r.trackInfoCount, c.expected.size()) << "no entry for a next track";
        EXPECT_EQ(tracksOf(r, r.trackInfoCount), c.expected);
        // For the short first session pressedCd still sets two sessions, yet the record must say
        // one: the count follows the rebuilt tracks.
        EXPECT_EQ(r.discInformation[4], c.sessions);
        EXPECT_EQ(r.discInformation[6], c.expected.size());
        ASSERT_EQ(r.sessionBlock.size(), 12u);
        EXPECT_EQ(r.sessionBlock[3], c.sessions);
        // The full TOC's track entries follow the sessions found.
        for (uint32_t i = 0; i < r.fullTocValue; ++i) {
            const uint8_t* entry = r.fullToc.data() + 4 + i * 11;
            // A full TOC also has entries with points such as A0h that are not tracks; the range
            // check skips them and keeps the index into expected valid.
            if (entry[3] >= 1 && entry[3] <= c.expected.size()) {
                EXPECT_EQ(entry[0], c.expected[entry[3] - 1u].session) << "track " << +entry[3];
            }
        }
        EXPECT_EQ(m_ctx->trayLockCount, 0);
        ASSERT_FALSE(ids().empty());
        EXPECT_EQ(ids().back(), 7);
    }
}

TEST_F(ReaderMediumInfoTest, DiscInformationIsMadeUpWhenTheDriveHasNone) {
    FakeDisc disc =
        pressedCd({{0, 1000, 1, false, false, true}, {12400, 600, 2, false, false, true}});
    disc.discType = 0x20;
    open(disc, kMmcReaderDriver);
    refuse(kReadDiscInformation);
    refuse(kReadTrackInformation);
    const CDInfoRecord r = read();
    ASSERT_EQ(r.discInformation.size(), 34u);
    EXPECT_EQ(r.discInformation[2] & 0x03, 2) << "complete";
    EXPECT_EQ(r.discInformation[8], 0x20) << "disc type from the full TOC";
    EXPECT_EQ(r.discInformation[4], 2);
    EXPECT_EQ(r.discInformation[5], 2) << "first track of the last session";
    EXPECT_EQ(r.discInformation[6], 2);
    const auto tracks = tracksOf(r, r.trackInfoCount);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].dataMode, 2);
    EXPECT_EQ(tracks[1].dataMode, 2);

    // Without a TOC nothing can be made up: the disc is not recognised.
    m_ctx.reset();
    open(disc, kMmcReaderDriver);
    refuse(kReadDiscInformation);
    // 43h is READ TOC, the source the made-up information is built from.
    m_fake.addFault({0x43, 1, 1000, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_TRUE(read().discInformation.empty());
    EXPECT_EQ(ids().back(), -91);
    EXPECT_EQ(m_ctx->trayLockCount, 0);
}

TEST_F(ReaderMediumInfoTest, TrackOneIsCheckedForXaSectors) {
    struct Case {
        const char* name;
        const DriverDescriptor* driver;
        bool mode2;
        const char* medium;
        int dataMode;
        // Expected byte 8 of the disc information. No case sets the disc type on the fake disc, so
        // 20h has to follow from the XA sectors found on track 1.
        uint8_t discType;
    } const cases[] = {
        {"SCSI reader, XA track", &kScsi2ReaderDriver, true, "CD-ROM", 2, 0x20},
        {"SCSI reader, mode 1 track", &kScsi2ReaderDriver, false, "CD-ROM", 1, 0x00},
        {"MMC reader, XA track", &kMmcReaderDriver, true, "CD-R", 2, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        // A recorded CD-R: the SCSI reader names every disc "CD-ROM" without asking.
        open(pressedCd({{0, 2000, 1, false, false, c.mode2}}, Profile::cdR), *c.driver);
        const CDInfoRecord r = read();
        ASSERT_EQ(r.discInformation.size(), 34u);
        EXPECT_EQ(r.mediumName, c.medium);
        ASSERT_EQ(r.trackInfoCount, 1u);
        EXPECT_EQ(tracksOf(r, 1)[0].dataMode, c.dataMode);
        EXPECT_EQ(r.discInformation[8], c.discType);
    }
}

}  // namespace
