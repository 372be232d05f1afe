/*
 * Checks the cue sheet recorder classes against the fake drive, from the sheet they build to the
 * finished disc. The disc-at-once tests prepare a layout, write blocks through the driver's
 * transfer buffer and end the session, then ask the fake what it received or stored. Others cover
 * blanking, the timed end, track-at-once parameters and speed lists. Pauses run on the virtual
 * clock, so waits of a minute or more can be measured without spending them.
 */
#include <cstring>

#include "legacy/scsi/Dev_CueSheetRecorders.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;

class CueSheetRecorderTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const FakeDisc& disc = FakeDisc::blank(Profile::cdR)) {
        auto device = openDrive<Device>("TARNWELL", "FAKE RECORDER", disc);
        return device;
    }
    // Counts from the last clearing of the fake's trace; opening a drive clears it too, so the
    // commands of the open itself are not included.
    int count(uint8_t opcode) const { return static_cast<int>(commandsWith(opcode).size()); }
};

// One audio track at address 0 with the first pregap before it, three minutes long.
DiscLayout oneAudioTrack() {
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, Msf{0, 0, 0}, Msf{3, 0, 0}, Msf{0, 2, 0},
                                     Msf{}, Msf{3, 0, 0});
    return layout;
}

TEST_F(CueSheetRecorderTest, Hp8100SendsItsCueSheetByteForByte) {
    auto recorder = open<Dev_HP8100>();
    DiscLayout layout = oneAudioTrack();
    const auto before = m_clock.now();
    ASSERT_TRUE(recorder->PrepareDAO(layout, false)) << recorder->errorText();
    // Entries are 8 bytes: lead-in, track 1 index 0, index 1 and lead-out (AAh). The times end
    // each entry: index 1 comes after the 2-second pregap, and the lead-out at 2 seconds plus 3
    // minutes, 03:02:00.
    const Bytes expected = {0x01, 0x00, 0x00, 0x01, 0x00, 0, 0, 0,  //
                            0x01, 0x01, 0x00, 0x01, 0x00, 0, 0, 0,  //
                            0x01, 0x01, 0x01, 0x00, 0x00, 0, 2, 0,  //
                            0x01, 0xAA, 0x01, 0x01, 0x00, 3, 2, 0};
    EXPECT_EQ(m_fake.cueSheet(), expected);
    EXPECT_EQ(m_fake.writeType(), 2) << "session at once";
    EXPECT_EQ(count(0xAA), 0) << "the drive makes the first pregap";
    EXPECT_GE(m_clock.now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(traced("PrepareDAO: END"));
    // The last column is the entry's disc address: 03:02:00 is 13650 frames, less 150 gives 13500.
    EXPECT_TRUE(traced("01  aa  01  01  00  03  02  00  13500"));
    EXPECT_EQ(recorder->DataBlockSize(), 2352);
}

TEST_F(CueSheetRecorderTest, CueSheetsOfTheVariants) {
    DiscLayout layout;
    layout.setTrackCount(3);
    layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 1000, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(1150), 500, 150);
    layout.GetTrack(2) = TrackRecord(3, kTrackModeAudio, FramesToMsf(1650), 500, 0);
    ScsiManager& manager = m_manager;
    // Building a sheet needs only the layout, so these recorders are never opened.
    const Dev_HP8100 hp(manager);
    const Dev_SonyCRX100 sony(manager);
    const Dev_MP7040A ricoh(manager);
    struct Case {
        const Dev_CueSheetRecorder& recorder;
        uint8_t lead, firstControl, firstForm;
    };
    // The variants differ in two places: the Sony gives 01h instead of 41h as control of lead-in
    // and lead-out, and the Ricoh gives 11h instead of 14h as the form of the first pregap.
    for (const Case c : {Case{hp, 0x41, 0x41, 0x14}, Case{sony, 0x01, 0x41, 0x14},
                         Case{ricoh, 0x41, 0x41, 0x11}}) {
        const auto sheet = c.recorder.cueSheetOf(layout);
        // Lead-in, two entries each for tracks 1 and 2, one for track 3, and the lead-out make 7.
        ASSERT_EQ(sheet.size(), 7u) << "no index 0 for a track without pregap";
        EXPECT_EQ(sheet[0][0], c.lead);
        EXPECT_EQ(sheet[1][0], c.firstControl);
        EXPECT_EQ(sheet[1][3], c.firstForm);
        EXPECT_EQ((Bytes(sheet[2].begin(), sheet[2].end())), (Bytes{0x41, 1, 1, 0x11, 0, 0, 2, 0}));
        // Index 0 of track 2 falls at its start, frame 1150: 15 * 75 + 25, hence 15 seconds 25
        // frames.
        EXPECT_EQ((Bytes(sheet[3].begin(), sheet[3].end())),
                  (Bytes{0x01, 2, 0, 0x00, 0, 0, 15, 25}));
        EXPECT_EQ(sheet[5][1], 3);
        EXPECT_EQ(sheet[5][2], 1);
        EXPECT_EQ(sheet[6][0], c.lead);
        EXPECT_EQ(sheet[6][1], 0xAA);
    }
}

// A configuration that cannot be read, though the command itself went well, fails.
TEST_F(CueSheetRecorderTest, PrepareFailsWithoutTheConfiguration) {
    auto recorder = open<Dev_HP8100>();
    // Answers the mode sense with success but only an 8-byte, all-zero reply, so the driver has to
    // judge by the content and not by the command's result.
    m_fake.setVendorHandler(0x5A, [](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        result.transferred = 8;
        return true;
    });
    DiscLayout layout = oneAudioTrack();
    EXPECT_FALSE(recorder->PrepareDAO(layout, false));
    EXPECT_EQ(recorder->status(), -1);
    EXPECT_EQ(count(0x55) + count(0x5D), 0) << "nothing sent";
    DiscLayout empty;
    EXPECT_FALSE(recorder->PrepareDAO(empty, false));
}

TEST_F(CueSheetRecorderTest, HostWrittenFirstPregapThenTheDisc) {
    auto recorder = open<Dev_MP7040A>();
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 30, 150);
    ASSERT_TRUE(recorder->PrepareDAO(layout, false)) << recorder->errorText();
    // The 150 pregap blocks go out in 15 writes, which is ten blocks for each write on average.
    EXPECT_EQ(count(0xAA), 15);
    Bytes audio(30 * 2352);
    for (size_t i = 0; i < audio.size(); ++i) {
        // Sector k starts with 145 * k mod 256, so all 30 sectors differ and a swapped or repeated
        // one shows up. With i * 3 alone the pattern would come round again after 16 sectors, as
        // 16 * 7056 is a multiple of 256.
        audio[i] = static_cast<uint8_t>(i * 3 + i / 2352);
    }
    // Write_1 takes no data pointer; the blocks must be in the transfer buffer before the call.
    std::memcpy(recorder->transferBuffer(), audio.data(), audio.size());
    ASSERT_EQ(recorder->Write_1(0, 30, true, 2352), 0) << recorder->errorText();
    ASSERT_TRUE(recorder->EndDAO(layout));
    EXPECT_EQ(m_fake.readRawBlocks(0, 30), audio);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);

    auto failing = open<Dev_MP7040A>();
    m_fake.clearTrace();
    m_fake.addFault({0xAA, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(failing->PrepareDAO(layout, false));
    EXPECT_EQ(count(0xAA), 1) << "stops at the first failed write";
}

TEST_F(CueSheetRecorderTest, BlankingAndTimedEnd) {
    auto recorder = open<Dev_HP8100>(FakeDisc::recorded(Profile::cdRw, 500));
    EXPECT_TRUE(recorder->CanBlank());
    ASSERT_TRUE(recorder->BlankDisc()) << recorder->errorText();
    EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
    // Both faults have sense key 05h and differ in the additional code: 00h is taken as done and
    // leaves status 0, while 24h makes the call fail.
    m_fake.addFault({0xA1, 1, 1, FakeFault::sense, 0x05, 0x00, 0x00});
    EXPECT_TRUE(recorder->BlankDisc()) << "a failure without a sense code counts as done";
    EXPECT_EQ(recorder->status(), 0);
    m_fake.addFault({0xA1, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(recorder->BlankSession());

    auto lg = open<Dev_LG8042B>();
    m_fake.clearTrace();
    const auto before = m_clock.now();
    DiscLayout layout = oneAudioTrack();
    EXPECT_TRUE(lg->EndDAO(layout));
    // 71 test unit ready commands in 71 virtual seconds mean one poll a second.
    EXPECT_EQ(count(0x00), 71) << "speed code 24: about 70 seconds";
    EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(71));
}

TEST_F(CueSheetRecorderTest, TrackAtOnceParametersAndTray) {
    auto pca = open<Dev_Phi_Pca460>();
    EXPECT_TRUE(traced("New Dev_Phi_Pca460"));
    // The seventh character of the fixture's product name, FAKE RECORDER, is 'E'.
    EXPECT_FALSE(pca->CanCloseTray()) << "product letter 7 is not 't'";
    ASSERT_EQ(pca->WriteTrack(0, 2, 0, 0, 0, 100, 0, 0, 0), 0) << pca->errorText();
    // Points into the live transfer buffer, so after the second WriteTrack the same pointer shows
    // the new page. There the last argument 1 adds C0h to the 04h in byte 3.
    const uint8_t* page = pca->transferBuffer() + 8;
    EXPECT_EQ((Bytes{page[1], page[2], page[3], page[4], page[8]}),
              (Bytes{0x32, 0x01, 0x04, 0x0A, 0x20}));
    const auto trace = m_fake.trace();
    EXPECT_EQ(trace.back().cdb[1], 0x12) << "save pages";
    ASSERT_EQ(pca->WriteTrack(0, 1, 0, 0, 0, 100, 0, 0, 1), 0);
    EXPECT_EQ(page[3], 0xC4) << "next session allowed";

    auto hp = open<Dev_HP8100>();
    std::vector<uint32_t> speeds;
    // The list has no length; a zero entry ends it.
    for (const uint32_t* s = hp->WriteSpeedList(); *s != 0; ++s) {
        speeds.push_back(*s);
    }
    EXPECT_EQ(speeds, (std::vector<uint32_t>{1, 2, 4}));
    // The temporary drive object lives until the end of the statement, so its list is still there
    // when the fifth entry is read.
    EXPECT_EQ(open<Dev_SonyCRX140E>()->WriteSpeedList()[4], 8u);
}

}  // namespace
