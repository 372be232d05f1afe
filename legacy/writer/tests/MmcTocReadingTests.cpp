/*
 * Checks how table of contents data is fetched from a simulated drive and how a write job becomes
 * a disc layout. The readers first ask for the 4-byte header, work out from its length how many
 * whole descriptors follow, and issue a second command for exactly that much. The tests follow
 * this through the allocation lengths in the logged commands, the returned buffer and count, and
 * the posted messages. The layout and entry lookup tests work on tables built by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/DiscLayout.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// A CD-R with a data track in each of two closed sessions.
FakeDisc twoSessionDisc() {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, 1000);
    disc.status = DiscStatus::appendable;
    // The second track starts 11400 blocks after the first ends: 6750 of lead-out, 4500 of lead-in
    // and 150 of pregap. Later sessions have a shorter lead-out of 2250, hence the 6900 before the
    // next writable address.
    disc.tracks.push_back({1000 + 11400, 500, 2, false});
    disc.sessions = 2;
    disc.nextTrackStart = 1000 + 11400 + 500 + 6900;
    return disc;
}

class MmcTocReadingTest : public WriterFixture {
protected:
    // READ TOC answers the header with the data length, then as many zero bytes as asked.
    void answerLength(uint16_t dataLength) {
        // The handler answers every READ TOC with the same length, whatever the format or
        // allocation, so one value drives both the header read and the full read. It writes four
        // header bytes and therefore needs a buffer of at least that size.
        m_fake.setVendorHandler(0x43, [dataLength](const ScsiRequest& request, ScsiResult& result) {
            std::fill(request.data.begin(), request.data.end(), 0);
            request.data[0] = static_cast<uint8_t>(dataLength >> 8);
            request.data[1] = static_cast<uint8_t>(dataLength);
            request.data[2] = 1;
            request.data[3] = 1;
            result.transferred = request.data.size();
            return true;
        });
    }
    std::vector<int> allocations() const {
        std::vector<int> out;
        for (const auto& cdb : commandsWith(0x43)) {
            // Bytes 7 and 8 of the command hold the allocation length, high byte first.
            out.push_back(cdb[7] << 8 | cdb[8]);
        }
        return out;
    }
    int scsiReports() const {
        int n = 0;
        for (const std::string& text : texts()) {
            // Only texts that begin with the prefix count; one that mentions it further on does
            // not.
            n += text.rfind("SCSI_ERROR from", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MmcTocReadingTest, TocOfAMultisessionDiscListsBothSessions) {
    open(twoSessionDisc());
    std::vector<uint8_t> toc;
    uint32_t count = 99;
    ASSERT_TRUE(readToc(m_ctx, toc, count));
    ASSERT_EQ(count, 3u);
    ASSERT_EQ(toc.size(), 4u + 3 * 8);
    EXPECT_EQ(toc[4 + 2], 1);
    EXPECT_EQ(toc[12 + 2], 2);
    EXPECT_EQ(toc[20 + 2], 0xAA);
    // The header alone takes 4 bytes; the second command asks for 4 + 3 * 8 = 28, the two tracks
    // and the lead-out.
    EXPECT_EQ(allocations(), (std::vector<int>{4, 28}));
    EXPECT_EQ(commandsWith(0x43)[0][6], 1) << "from track 1";

    std::vector<uint8_t> full;
    ASSERT_TRUE(readFullToc(m_ctx, full, count));
    // A0, A1, A2 and the track of each session.
    ASSERT_EQ(count, 8u);
    std::vector<std::pair<int, int>> sessionPoints;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* d = full.data() + 4 + i * 11;
        // In an 11-byte descriptor byte 0 is the session and byte 3 the point, which is either a
        // track number or one of A0 to A2.
        sessionPoints.emplace_back(d[0], d[3]);
    }
    const std::vector<std::pair<int, int>> expected = {{1, 0xA0}, {1, 0xA1}, {1, 0xA2}, {1, 1},
                                                       {2, 0xA0}, {2, 0xA1}, {2, 0xA2}, {2, 2}};
    EXPECT_EQ(sessionPoints, expected);
    EXPECT_EQ(commandsWith(0x43).back()[1], 0x02) << "full TOC in MSF";
    // The second session's track starts at 12400 (+150 as a disc time).
    const uint8_t* second = full.data() + 4 + 7 * 11;
    // Minutes, seconds and frames are in bytes 8 to 10. Address 12400 + 150 = 12550 is 02:47:25,
    // that is 9000 + 3525 + 25.
    EXPECT_EQ(second[8] * 4500 + second[9] * 75 + second[10], 12400 + 150);

    // Posted: the command, the header and the descriptors, one per line.
    const auto posted = texts();
    ASSERT_GE(posted.size(), 3u);
    // The posted command is the second one: 0x5C is 92, or 4 + 8 * 11.
    EXPECT_EQ(posted[posted.size() - 3], "43 02 02 00 00 00 01 00 5C 00 \n");
    EXPECT_EQ(std::count(posted.back().begin(), posted.back().end(), '\n'), 8);

    std::vector<uint8_t> pma;
    ASSERT_TRUE(readPma(m_ctx, pma, count));
    EXPECT_EQ(count, 2u);
}

TEST_F(MmcTocReadingTest, AnswerWithoutDescriptorsNeedsNoSecondCommand) {
    open(FakeDisc::recorded(Profile::cdR, 100));
    // The length excludes its own two bytes, so 2 covers just the rest of the header and leaves no
    // descriptors.
    answerLength(2);
    std::vector<uint8_t> toc;
    uint32_t count = 5;
    ASSERT_TRUE(readToc(m_ctx, toc, count));
    EXPECT_EQ(toc.size(), 4u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(allocations(), (std::vector<int>{4}));

    std::vector<uint8_t> packs{1};
    // An empty answer counts as success for the TOC but as failure for CD-Text, and the byte
    // already in the buffer must go.
    EXPECT_FALSE(readCdText(m_ctx, packs, count)) << "no packs";
    EXPECT_TRUE(packs.empty());
}

TEST_F(MmcTocReadingTest, ReadsOnlyWholeDescriptors) {
    open(FakeDisc::recorded(Profile::cdR, 100));
    // The drive announces 42 bytes in all: 4 of header, three descriptors of 11 and 5 left over.
    // The remainder is dropped before the second command, which asks for 37.
    answerLength(2 + 3 * 11 + 5);
    std::vector<uint8_t> full;
    uint32_t count = 0;
    ASSERT_TRUE(readFullToc(m_ctx, full, count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(full.size(), 37u);
    EXPECT_EQ(allocations(), (std::vector<int>{4, 37}));
}

TEST_F(MmcTocReadingTest, FailuresLeaveNothingAndReport) {
    struct Case {
        const char* name;
        bool zeroLength;
    };
    for (const Case c : {Case{"refused", false}, Case{"zero length", true}}) {
        SCOPED_TRACE(c.name);
        open(FakeDisc::blank(Profile::dvdPlusR));
        if (c.zeroLength) {
            answerLength(0);
        }
        // Buffer and count start with stale values, so the checks below prove that a failure
        // clears both.
        std::vector<uint8_t> out{1, 2};
        uint32_t count = 7;
        EXPECT_FALSE(readFullToc(m_ctx, out, count));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(scsiReports(), 1);
        // Taking the handler off keeps a forced length out of any later round.
        m_fake.setVendorHandler(0x43, nullptr);
    }
}

TEST_F(MmcTocReadingTest, CdTextPacksComeWithoutTheHeader) {
    FakeDisc disc = FakeDisc::audioCd({3000, 4000});
    for (int pack = 0; pack < 3; ++pack) {
        for (int i = 0; i < 18; ++i) {
            // The bytes run from 0 to 53 across three packs of 18, so a header left in front or a
            // lost byte would show at either end.
            disc.cdText.push_back(static_cast<uint8_t>(pack * 18 + i));
        }
    }
    open(disc);
    std::vector<uint8_t> packs;
    uint32_t count = 0;
    ASSERT_TRUE(readCdText(m_ctx, packs, count));
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(packs.size(), 54u);
    EXPECT_EQ(packs.front(), 0);
    EXPECT_EQ(packs.back(), 53);
    EXPECT_EQ(commandsWith(0x43)[0][2], 5);
}

TEST_F(MmcTocReadingTest, DiscLayoutPlacesTracksAfterTheirPregaps) {
    WriteJob job;
    job.kind = 1;
    job.sessionFormat = 0x20;
    job.startOffset = 0;
    WriteTrack data;
    data.number = 1;
    data.length = 1000;
    data.pregap = 0;
    WriteTrack audio;
    audio.kind = trackKindAudio;
    audio.number = 2;
    audio.length = 600;
    audio.pregap = 150;
    audio.trackMode = 15;
    audio.sectorType = -3;
    audio.control = 0;
    job.tracks = {data, audio};
    DiscLayout layout;
    ASSERT_TRUE(buildDiscLayout(m_ctx, job, layout));
    EXPECT_EQ(layout.GetDiscType(), kDiscDataThenAudio);
    ASSERT_EQ(layout.trackCount(), 2);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(0).start), 0);
    // The job gives this track a pregap of 0, yet the layout records the standard 150. The start
    // stays at 0, as the pregap lies before it.
    EXPECT_EQ(MsfToFrames(layout.GetTrack(0).pregap), 150) << "00:02:00 before the first track";
    EXPECT_EQ(layout.GetTrack(0).mode, 1);
    // The second track starts after the first track and its own pregap: 1000 + 150 = 1150. Adding
    // 600 gives the end at 1750 in the posted table.
    EXPECT_EQ(MsfToFrames(layout.GetTrack(1).start), 1150);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(1).length), 600);
    EXPECT_EQ(layout.GetTrack(1).mode, 15);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(),
              "TOC\nTrack\tStart\tEnd\tLength\tPregap\tPostgap\n"
              "00\t00000\t01000\t01000\t00150\t00000\n"
              "01\t01150\t01750\t00600\t00150\t00000\n"
              "Length:1750\n");

    job.tracks.assign(101, data);
    EXPECT_FALSE(buildDiscLayout(m_ctx, job, layout)) << "more tracks than a layout holds";
}

TEST(FindTocEntry, TakesTheLastEntryStartingAtOrBeforeTheAddress) {
    // Starts 00:02:00 (block 0), 00:04:00 (150) and 01:00:00 (4350).
    const uint8_t entries[24] = {0, 0, 1, 0, 0, 0, 2, 0,  //
                                 0, 0, 2, 0, 0, 0, 4, 0,  //
                                 0, 0, 3, 0, 0, 1, 0, 0};
    EXPECT_EQ(tocEntryAddress(entries), 0);
    struct Case {
        int64_t lba;
        int index;
    };
    for (const Case c : {Case{-150, 0}, Case{0, 0}, Case{149, 0}, Case{150, 1}, Case{4349, 1},
                         Case{4350, 2}, Case{99999, 2}}) {
        // The result points into the caller's table. An address before the first start, such as
        // -150, still yields the first entry, and one past the last start yields the last.
        EXPECT_EQ(findTocEntry(entries, sizeof entries, c.lba), entries + c.index * 8) << c.lba;
    }
    EXPECT_EQ(findTocEntry(entries, 7, 4350), entries) << "fewer than 8 bytes";
}

}  // namespace
