/*
 * Checks the sizes and forms that sector types give, and the cue sheets built from a write job,
 * byte by byte. track() describes a track, a WriteJob gathers them, and build() runs
 * buildCueSheet() into a full-size buffer and returns the part that was used. A sheet is a row of
 * 8 byte entries, with the control in the high half of byte 0, the track number in byte 1, the
 * index in byte 2, the form in byte 3 and the time in bytes 5 to 7. A job that cannot be described
 * gives an empty sheet.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "legacy/writer/CueSheet.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

TEST(SectorTransferSize, ByTypeAndFields) {
    struct Case {
        int32_t type;
        uint32_t flags;
        uint32_t size;
    };
    // Parts asked for add up: for type 8, 12 sync, 4 header, 2048 user data and 288 EDC/ECC bytes
    // make 2352, and the two C2 flags add 294 and 296. Type 0 gives 2352 even with no flags, while
    // type 1 then gives 0.
    const Case cases[] = {
        {0, 0, 2352},
        {-3, readUserData, 2352},
        {1, readUserData, 2368},
        {1, 0, 0},
        {2, readUserData, 2448},
        {2, readC2, 294},
        {3, readC2Block, 296},
        {9, readUserData | readHeader | readSync, 2352},
        {13, readUserData, 2336},
        {10, readSync | readHeader | readUserData | readEdcEcc, 2352},
        {10, readUserData | readSubheader, 2056},
        {11, readUserData, 2056},
        {11, readUserData | readEdcEcc | readHeader | readSync, 2360},
        {12, readUserData | readSubheader | readHeader | readSync, 2352},
        {8, readUserData, 2048},
        {8, readUserData | readHeader | readEdcEcc | readSync, 2352},
        {8, readUserData | readC2 | readC2Block, 2048 + 294 + 296},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sectorTransferSize(c.type, c.flags), c.size)
            << "type " << c.type << " flags " << std::hex << c.flags;
    }
}

TEST(CueDataForm, ModeTwoFormsKeepTheHighBitsOfTheType) {
    EXPECT_EQ(cueDataForm(0, 9), 0x31);
    EXPECT_EQ(cueDataForm(3, 9), 0x3D);
    EXPECT_EQ(cueDataForm(4, 9), 0x30);
    EXPECT_EQ(cueDataForm(2, 11), 0x21);
    EXPECT_EQ(cueDataForm(1, 13), 0x2D);
    EXPECT_EQ(cueDataForm(4, 14), 0x20);
    // Bits above the low byte pass through, so 304h yields 320h. The unsupported pair of 5 and 11
    // puts FFh in the low byte, which 100h turns into 1FFh; the result therefore needs more than 8
    // bits.
    EXPECT_EQ(cueDataForm(0x300 | 4, 14), 0x320);
    EXPECT_FALSE(isCueFormSupported(cueDataForm(5, 9)));
    EXPECT_FALSE(isCueFormSupported(cueDataForm(0, 10)));
    EXPECT_EQ(cueDataForm(0x100 | 5, 11), 0x1FF);
}

std::string hex(const std::vector<uint8_t>& bytes) {
    // The qualified name is needed because this overload hides the global one inside the
    // namespace.
    return ::hex(bytes.data(), bytes.size());
}

class CueSheetTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR));
    }
    std::vector<uint8_t> build(int32_t type, const WriteJob& job, bool noLeadInControl = false,
                               int leadIn = kCueFormFromTrack, int leadOut = kCueFormFromTrack) {
        std::array<uint8_t, kCueSheetBytes> out;
        // A filler other than 0, so that zeros behind the sheet prove that buildCueSheet() cleared
        // the rest itself; for a refused job, with length 0, that is the whole buffer.
        out.fill(0xEE);
        const uint32_t length =
            buildCueSheet(m_ctx, type, job, out.data(), noLeadInControl, leadIn, leadOut);
        for (size_t i = length; i < out.size(); ++i) {
            EXPECT_EQ(out[i], 0) << "byte " << i << " after the sheet";
        }
        return {out.begin(), out.begin() + length};
    }
    // start is where index 1 lies and pregap is counted back from it: start 450 with pregap 150
    // puts index 0 at 300.
    static WriteTrack track(int32_t kind, int32_t number, int32_t start, int32_t length,
                            int32_t pregap = 0, uint8_t control = 4, int32_t dataMode = 0) {
        WriteTrack t;
        t.kind = kind;
        t.number = number;
        t.start = start;
        t.length = length;
        t.pregap = pregap;
        t.control = control;
        t.dataMode = dataMode;
        return t;
    }
};

TEST_F(CueSheetTest, OneDataTrackWithoutPregap) {
    WriteJob job;
    job.kind = 0;
    job.tracks = {track(trackKindMode1, 1, 0, 1000)};
    const std::vector<uint8_t> golden = {
        0x41, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00,  // lead-in
        0x41, 0x01, 0x01, 0x10, 0x00, 0x00, 0x02, 0x00,  // track 1 at 00:02:00
        0x41, 0xAA, 0x01, 0x14, 0x00, 0x00, 0x0F, 0x19,  // lead-out at 1000 = 00:15:25
    };
    EXPECT_EQ(build(5, job), golden);
    // The sheet is also posted as text, one line per entry with a space after the last byte.
    EXPECT_EQ(texts().back(),
              "41 00 00 14 00 00 00 00 \n41 01 01 10 00 00 02 00 \n41 AA 01 14 00 00 0F 19 \n");
}

// A mixed disc of the audio + data kind: a mode 1 data track, then two audio tracks with
// their pauses, all at once; the host sends the data track's user data (block type 4).
TEST_F(CueSheetTest, MixedDataAndAudioSessionEqualsTheHandWrittenSheet) {
    WriteJob job;
    job.kind = 1;
    job.tracks = {track(trackKindMode1, 1, 0, 300), track(trackKindAudio, 2, 450, 750, 150, 0),
                  track(trackKindAudio, 3, 1350, 4500, 150, 2)};
    const std::vector<uint8_t> golden = {
        0x41, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00,  // lead-in, form from track 1
        0x41, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00,  // track 1 pregap at -150
        0x41, 0x01, 0x01, 0x10, 0x00, 0x00, 0x02, 0x00,  // track 1
        0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00,  // track 2 pause at 300
        0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00,  // track 2 at 450
        0x21, 0x03, 0x00, 0x00, 0x00, 0x00, 0x12, 0x00,  // track 3 pause at 1200
        0x21, 0x03, 0x01, 0x00, 0x00, 0x00, 0x14, 0x00,  // track 3 at 1350
        0x41, 0xAA, 0x01, 0x01, 0x00, 0x01, 0x14, 0x00,  // lead-out at 5850 = 01:20:00
    };
    EXPECT_EQ(hex(build(4, job)), hex(golden));
    EXPECT_TRUE(build(5, job).empty()) << "cooked blocks cannot carry audio";

    // Raw blocks (write mode 0) give form 11h to the data track; the lead-in without the
    // track's control and with forms of the caller's choosing.
    std::vector<uint8_t> raw = golden;
    // Entries 1 and 2 are the data track's pregap and start, and byte 3 of an entry is its form.
    for (size_t entry : {1, 2}) {
        raw[entry * 8 + 3] = 0x11;
    }
    // Bytes 0 and 3 belong to the lead-in, 56 and 59 to the lead-out, which is entry 7. Leaving
    // out the control turns 41h into 01h in both.
    raw[0] = 0x01;
    raw[3] = 0x01;
    raw[56] = 0x01;
    raw[59] = 0x01;
    EXPECT_EQ(hex(build(0, job, true, 0x01, 0x01)), hex(raw));

    // With sub-channel blocks (type 1): 1Dh and 0Ch.
    const std::vector<uint8_t> sub = build(1, job);
    EXPECT_EQ(sub[11], 0x1D);
    EXPECT_EQ(sub[27], 0x0C);
}

TEST_F(CueSheetTest, ModeTwoTrackAndForms) {
    WriteJob job;
    // Data mode 11 with block type 4 gives form 20h for the track itself, while lead-in and
    // lead-out take 24h.
    job.tracks = {track(trackKindMode2, 1, 0, 500, 0, 4, 11)};
    const std::vector<uint8_t> sheet = build(4, job);
    ASSERT_EQ(sheet.size(), 24u);
    EXPECT_EQ(sheet[3], 0x24) << "lead-in form of a mode 2 track";
    EXPECT_EQ(sheet[11], 0x20);
    EXPECT_EQ(sheet[19], 0x24);
}

TEST_F(CueSheetTest, TracksThatCannotBeDescribedGiveNoSheet) {
    struct Case {
        int32_t type;
        WriteTrack track;
    };
    // Refused here are audio in cooked blocks, a mode 1 track with block type 6, data mode 10 with
    // block type 0, and a track kind of 4.
    const Case cases[] = {
        {5, track(trackKindAudio, 1, 0, 100, 0, 0)},
        {6, track(trackKindMode1, 1, 0, 100)},
        {0, track(trackKindMode2, 1, 0, 100, 0, 4, 10)},
        {0, track(4, 1, 0, 100)},
    };
    for (const auto& c : cases) {
        WriteJob job;
        job.tracks = {c.track};
        EXPECT_TRUE(build(c.type, job).empty()) << "type " << c.type << " kind " << c.track.kind;
    }
    WriteJob empty;
    EXPECT_TRUE(build(0, empty).empty());
}

TEST_F(CueSheetTest, MoreThanAHundredEntriesAreRefusedWithAMessage) {
    WriteJob job;
    // 98 tracks: lead-in, 98 entries and lead-out make exactly 100.
    for (int i = 0; i < 98; ++i) {
        job.tracks.push_back(track(trackKindAudio, i + 1, i * 1000, 1000, 0, 0));
    }
    EXPECT_EQ(build(0, job).size(), 800u);
    // One pregap more needs a 101st entry.
    job.tracks[5].pregap = 150;
    // The sheet built above has posted its own text, which would spoil the count below.
    m_sink->clear();
    EXPECT_TRUE(build(0, job).empty());
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0],
              "The session needs 101 cue sheet entries; a cue sheet holds at most 100. Nothing "
              "was sent to the drive.\n");
}

}  // namespace
