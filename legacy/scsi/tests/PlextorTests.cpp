/*
 * Checks the Plextor 412 and 8220 classes against the fake drive. Some tests replace single
 * commands with vendor handlers to shape the answer or capture what was sent, while the others let
 * the fake disc record and compare its content. Sent commands are looked up by opcode through
 * commandsWith(), whose back() is the latest. The flow runs from reading the configuration and
 * addresses to disc at once, blanking, the write parameters page and the lead-in gap.
 */
#include <cstring>
#include <map>

#include "legacy/scsi/Dev_Plextor.h"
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

class PlextorTest : public DriveFixture {
protected:
    // Both classes are opened under the same product name, so the template argument alone picks
    // the class under test.
    template <class Device>
    std::unique_ptr<Device> open(const FakeDisc& disc = FakeDisc::blank(Profile::cdR)) {
        auto device = openDrive<Device>("PLEXTOR", "CD-R   PX-R412C", disc);
        return device;
    }
    // MODE SENSE(10) answers shaped as these drives send them: header, block descriptor, page.
    void plextorPages(uint32_t writeSpeed) {
        // Offsets count from the start of the answer: an 8-byte header, an 8-byte descriptor with
        // the block length in bytes 13 to 15, then the page at 16. The write speed at 36 is thus
        // byte 20 of page 2Ah.
        m_fake.setVendorHandler(0x5A, [writeSpeed](const ScsiRequest& request, ScsiResult& result) {
            std::fill(request.data.begin(), request.data.end(), 0);
            Bytes answer(72);
            answer[7] = 8;
            writeBigEndian24(answer.data() + 13, 2048);
            // The mask drops the two page-control bits, so current and default values get the same
            // page.
            if ((request.cdb[2] & 0x3F) == 0x2A) {
                answer[16] = 0x2A;
                writeBigEndian16(answer.data() + 36, writeSpeed);
            } else {
                answer[16] = 0x05;
                answer[18] = 0x50;  // test write, underrun protection
                // Pause length in blocks: 150 at 75 a second is the 2 seconds expected in
                // pauseSeconds.
                writeBigEndian16(answer.data() + 30, 150);
            }
            // A request shorter than 72 bytes gets a cut answer instead of a write past its
            // buffer.
            const size_t n = std::min(answer.size(), request.data.size());
            std::copy_n(answer.begin(), n, request.data.begin());
            result.transferred = n;
            return true;
        });
    }
};

TEST_F(PlextorTest, ConfigurationFromTheirPages) {
    struct Case {
        uint32_t speed;
        int16_t code412, code8220;
    };
    // Speeds are in kB/s, about 176 for single speed, so 706 is 4x and gives code 2. At 1412,
    // which is 8x, the 412 stays at its top code 2, while the 8220 answers 8.
    for (const Case c : {Case{706, 2, 2}, Case{353, 1, 1}, Case{176, 0, 0}, Case{1412, 2, 8}}) {
        auto p412 = open<Dev_Plextor412>();
        auto p8220 = open<Dev_Plextor8220>();
        plextorPages(c.speed);
        WriteConfig config;
        ASSERT_EQ(p412->GetConfig(0, config), 0);
        EXPECT_EQ(config.speedCode, c.code412) << c.speed;
        EXPECT_EQ(config.blockSize, 2048);
        EXPECT_EQ(config.testWrite, 1);
        EXPECT_EQ(config.underrunProtection, 1);
        EXPECT_EQ(config.pauseSeconds, 2);
        ASSERT_EQ(p8220->GetConfig(0, config), 0);
        EXPECT_EQ(config.speedCode, c.code8220) << c.speed;
    }
    auto device = open<Dev_Plextor412>();
    // A code outside the list still succeeds and ends as 708, the 4x write speed, with FFFFh for
    // reading.
    EXPECT_TRUE(device->SetSpeed(99));
    const Bytes speed = commandsWith(0xBB).back();
    EXPECT_EQ(readBigEndian16(&speed[2]), 0xFFFFu);
    EXPECT_EQ(readBigEndian16(&speed[4]), 708u);
    EXPECT_EQ(device->WriteSpeedList()[3], 0u);
    EXPECT_EQ(open<Dev_Plextor8220>()->WriteSpeedList()[4], 8u);
}

TEST_F(PlextorTest, AddressesReadsAndReservations) {
    auto device = open<Dev_Plextor412>();
    m_fake.setVendorHandler(0x52, [](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        // Bytes 12 to 15 hold the next writable address, sent as a signed number.
        writeBigEndian32(request.data.data() + 12, static_cast<uint32_t>(-150));
        result.transferred = request.data.size();
        return true;
    });
    EXPECT_EQ(device->FirstWriteAdress(0, 0, 0, 0), 0) << "-150 is the start of an empty disc";

    auto reader = open<Dev_Plextor412>(FakeDisc::audioCd({100}));
    // Sense key 1 means the drive delivered the data after a recovery.
    m_fake.addFault({0xBE, 1, 1, FakeFault::sense, 0x01, 0x17, 0x00});
    EXPECT_EQ(reader->ReadAudio(0, 10), 0) << "a recovered error is a success";
    const Bytes readCd = commandsWith(0xBE).back();
    EXPECT_EQ(readCd[1], 0);
    EXPECT_EQ(readCd[9], 0);
    EXPECT_EQ(readBigEndian24(&readCd[6]), 10u);

    m_fake.setVendorHandler(0x53, [](const ScsiRequest&, ScsiResult&) { return true; });
    EXPECT_TRUE(reader->ReserveTrack(4500));
    EXPECT_EQ(readBigEndian32(&commandsWith(0x53).back()[5]), 4500u);
}

TEST_F(PlextorTest, DiscAtOnceWithTheHostsFirstPregap) {
    auto device = open<Dev_Plextor412>();
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 20, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackMode1, FramesToMsf(320), 10, 300);
    // Two tracks give six entries: lead-in, index 0 and 1 of each track, lead-out. Byte 3 is 14h
    // only for the first pregap among the four track entries.
    const auto sheet = Dev_Panasonic7502::cueSheetOf(layout);
    ASSERT_EQ(sheet.size(), 6u);
    EXPECT_EQ(sheet[1][3], 0x14);
    EXPECT_EQ(sheet[2][3], 0x11);
    EXPECT_EQ(sheet[3][3], 0x11);
    EXPECT_EQ(sheet[4][3], 0x11);
    // 320 - 300 + 150 = 170 frames, which is 2 seconds and 20 frames.
    EXPECT_EQ((Bytes{sheet[3][5], sheet[3][6], sheet[3][7]}), (Bytes{0, 2, 20}))
        << "index 0 of track 2 at the time of its start - 300";

    DiscLayout one;
    one.setTrackCount(1);
    one.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 20, 150);
    const auto before = m_clock.now();
    ASSERT_TRUE(device->PrepareDAO(one, false)) << device->errorText();
    EXPECT_GE(m_clock.now() - before, std::chrono::seconds(10));
    // No track data has been sent yet, so these writes are PrepareDAO's own pregap.
    EXPECT_EQ(commandsWith(0x2A).size(), 15u);
    Bytes audio(20 * 2352);
    for (size_t i = 0; i < audio.size(); ++i) {
        // The pattern shifts from block to block: block 0 starts with 0 and block 1 with 2352 x 7
        // mod 256 = 80, so data written one block off would be noticed.
        audio[i] = static_cast<uint8_t>(i * 7);
    }
    // Write_1 takes no data pointer; it sends what lies in the transfer buffer, so the buffer has
    // to be filled first.
    std::memcpy(device->transferBuffer(), audio.data(), audio.size());
    ASSERT_EQ(device->Write_1(0, 20, true, 2352), 0);
    ASSERT_TRUE(device->EndDAO(one));
    EXPECT_EQ(commandsWith(0x35).size(), 2u);
    // Equal content from address 0 shows that the pregap writes didn't shift the track.
    EXPECT_EQ(m_fake.readRawBlocks(0, 20), audio);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);

    // A first pregap that the drive refuses makes the preparation fail.
    auto failing = open<Dev_Plextor412>();
    m_fake.addFault({0x2A, 3, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(failing->PrepareDAO(one, false));
}

TEST_F(PlextorTest, TrackAtOnceBlankingAndTheLeadInGap) {
    auto device = open<Dev_Plextor8220>(FakeDisc::recorded(Profile::cdRw, 100));
    EXPECT_TRUE(device->CanBlank());
    ASSERT_TRUE(device->BlankDisc());
    EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);

    ASSERT_EQ(device->WriteTrack(0, 3, 1, 0, 0, 10, 0, 0, 1), 0) << device->errorText();
    // WriteTrack leaves its parameter list in the transfer buffer, so the page can be read there
    // behind the 8-byte header. Any later command using the buffer may overwrite it.
    const uint8_t* page = device->transferBuffer() + 8;
    EXPECT_EQ((Bytes{page[1], page[3], page[4], page[8], page[15]}),
              (Bytes{0x32, 0xC4, 0x0C, 0x20, 150}));

    Bytes select;
    m_fake.setVendorHandler(0x15, [&](const ScsiRequest& request, ScsiResult& result) {
        // Each select replaces the last, so the checks below see the final one.
        select.assign(request.data.begin(), request.data.end());
        result.transferred = request.data.size();
        return true;
    });
    m_fake.setVendorHandler(0x2A, [](const ScsiRequest&, ScsiResult&) { return true; });
    ASSERT_TRUE(device->WriteLeadInGap());
    // Here the list is a 4-byte header, an 8-byte descriptor and the page from byte 12. The block
    // length 2368 is 2352 plus 16 bytes of sub-code, and write type 3 in byte 14 means raw.
    ASSERT_EQ(select.size(), 68u);
    EXPECT_EQ(readBigEndian24(select.data() + 9), 2368u);
    EXPECT_EQ((Bytes{select[12], static_cast<uint8_t>(select[14] & 0x0F), select[16]}),
              (Bytes{0x05, 0x03, 0x07}));
    const auto writes = commandsWith(0x2A);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&writes[0][2])), -148);
    // nextAddress() ends at -150, although the first gap write went to -148.
    EXPECT_EQ(device->nextAddress(), -150);
}

}  // namespace
