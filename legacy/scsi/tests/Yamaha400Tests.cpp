/*
 * Checks the exact commands and parameter lists that the CD writer classes send to a scripted fake
 * drive. A test opens a device through the fixture, calls driver methods and compares the logged
 * CDBs and the data kept per opcode with literal bytes. The log grows until take() empties it, so
 * a test calls take() before the step it wants to see alone. m_testWrite steers the mode page the
 * drive senses, and through it the driver learns that it writes in test mode. Waits are measured
 * on the fixture's clock.
 */
#include <cstdio>
#include <functional>
#include <string>

#include "legacy/scsi/Dev_TEAC56S.h"
#include "legacy/scsi/Dev_Yamaha400.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// The Yamaha family on the scripted fake drive: each command is logged as its CDB, and the
// data it sends is kept.
class Yamaha400Test : public DriveFixture {
protected:
    // The handlers go in after openDrive, so what the first opening in a test sends is not logged
    // by them. They all feed the fixture's members, so two devices opened in one test share one
    // log.
    template <class Device>
    std::unique_ptr<Device> open(const char* product = "CDR400t") {
        auto device = openDrive<Device>("YAMAHA", product, FakeDisc::blank(Profile::cdR));
        for (const uint8_t op : {0x15, 0x55, 0x5D, 0xAA, 0x35, 0x5B, 0xBB, 0xA1, 0x2A, 0x01}) {
            m_fake.setVendorHandler(op, [this](const ScsiRequest& r, ScsiResult& result) {
                m_log.push_back(hex(r.cdb.data(), r.cdbLength));
                // Only the latest data of an opcode stays here, while m_all keeps each list in
                // order; two lists sent with one opcode can be told apart only there.
                m_sent[r.cdb[0]] = Bytes(r.data.begin(), r.data.end());
                m_all.emplace_back(r.data.begin(), r.data.end());
                result.transferred = r.data.size();
                return true;
            });
        }
        // Page 05h as the drive senses it: block length 2048, test write as set, pause 2 s.
        m_fake.setVendorHandler(0x1A, [this](const ScsiRequest& r, ScsiResult& result) {
            m_log.push_back(hex(r.cdb.data(), r.cdbLength));
            // The filler shows what the driver leaves alone: a byte it sends back as EE was
            // carried over from the sensed page. The offsets set below need a buffer of at least
            // 28 bytes.
            std::fill(r.data.begin(), r.data.end(), 0xEE);
            // The length does not count its own byte, so the whole list has 68 bytes, the 44h in
            // the expected MODE SELECT. Four header bytes and the 8-byte block descriptor put the
            // page at offset 12.
            r.data[0] = 67;
            r.data[1] = 0;
            r.data[3] = 8;
            writeBigEndian24(r.data.data() + 9, 2048);
            r.data[12] = 0x05;
            r.data[14] = m_testWrite ? 0x11 : 0x01;
            r.data[15] = 0xC4;
            // The pause counts blocks: 150 at 75 a second are the 2 seconds GetConfig answers.
            writeBigEndian16(r.data.data() + 26, 150);
            result.transferred = r.data.size();
            return true;
        });
        return device;
    }
    Lines take() { return std::exchange(m_log, {}); }

    Lines m_log;
    std::map<uint8_t, Bytes> m_sent;
    std::vector<Bytes> m_all;
    bool m_testWrite = false;
};

TEST_F(Yamaha400Test, TrackAtOnceByTheWriteParametersPage) {
    auto device = open<Dev_Yamaha400>();
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, SpeedFactorToCode(4)) << "the current factor, 4 from the start";
    EXPECT_EQ(config.pauseSeconds, 2);
    EXPECT_EQ(open<Dev_Yamaha200>()->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, SpeedFactorToCode(2));
    take();

    config.speedCode = static_cast<int16_t>(SpeedFactorToCode(2));
    config.testWrite = 1;
    config.underrunProtection = 1;
    config.blockSize = 2352;
    config.pauseSeconds = 3;
    ASSERT_EQ(device->SetConfig(config, 0), 0);
    // Sensing comes first so that fields the caller does not set survive in the list sent back.
    // 0162h is 354, the double-speed rate in kB/s, once for reading and once for writing.
    EXPECT_EQ(take(), (Lines{"1A 00 05 00 FF 00", "15 10 00 00 44 00",
                             "BB 00 01 62 01 62 00 00 00 00 00 00"}));
    const Bytes& list = m_sent[0x15];
    ASSERT_EQ(list.size(), 68u);
    // Bytes 9-11 are 000930h = 2352. Byte 14 becomes 51h: write type 1, 10h for test write and 40h
    // for underrun protection. Byte 15 keeps the sensed C4h, but byte 0 goes back as 0 where 67
    // was sensed.
    EXPECT_EQ(hex(list.data(), 20), "00 00 EE 08 EE EE EE EE 00 00 09 30 05 EE 51 C4 EE 00 00 EE");
    EXPECT_EQ(readBigEndian16(list.data() + 26), 225u);

    // Each track kind gives block length, page bytes 3-4 and the session format.
    struct Row {
        int kind, dataType, sessionFlag, keepOpen;
        uint32_t blockLength;
        uint8_t b15, b16, b20;
    };
    // Only the second row passes keepOpen 1, and only it has the C0h bits in page byte 3. Page
    // byte 8, at offset 20, is 20h for data types 2 and 3 whatever sessionFlag says.
    for (const Row row :
         {Row{4, 0, 1, 0, 2352, 0x00, 0x00, 0x00}, Row{0, 1, 0, 1, 2048, 0xC4, 0x08, 0},
          Row{0, 2, 0, 0, 2048, 0x04, 0x0A, 0x20}, Row{0, 3, 1, 0, 2324, 0x04, 0x0C, 0x20}}) {
        ASSERT_EQ(device->WriteTrack(row.kind, row.dataType, row.sessionFlag, 0, 0, 10, 0, 0,
                                     row.keepOpen),
                  0);
        const Bytes& page = m_sent[0x15];
        EXPECT_EQ(readBigEndian24(page.data() + 9), row.blockLength) << row.dataType;
        EXPECT_EQ((Bytes{page[15], page[16], page[20]}), (Bytes{row.b15, row.b16, row.b20}))
            << row.dataType;
    }
    take();
    // Address -150 travels as the two's complement FFFFFF6Ah.
    ASSERT_EQ(device->Write_1(-150, 10, false, 2048), 0);
    ASSERT_EQ(device->CloseTrack(0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(take(),
              (Lines{"AA 00 FF FF FF 6A 00 00 00 0A 00 00", "35 00 00 00 00 00 00 00 00 00"}));
}

TEST_F(Yamaha400Test, FixationInTestModeByModel) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Dev_Yamaha400>()> make;
        bool closesWhenTesting;
    };
    const std::vector<Row> rows = {
        {"200", [this] { return open<Dev_Yamaha200>(); }, true},
        {"400", [this] { return open<Dev_Yamaha400>(); }, false},
        {"4260", [this] { return open<Dev_Yamaha4260>(); }, false},
        {"4416", [this] { return open<Dev_Yamaha4416>(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool testing : {false, true}) {
            auto device = row.make();
            // Set after the opening, so Fixation can learn the mode only from a page sensed during
            // its own call.
            m_testWrite = testing;
            take();
            ASSERT_EQ(device->Fixation(0, 0, 1, 0), 0);
            EXPECT_EQ(m_sent[0x15][15], 0xC4) << "keep open keeps the multi-session bits";
            const Lines trace = take();
            // When the session is closed, that is the last command. In test mode the row decides:
            // with false, Fixation still answers 0 but the 5B is left out.
            const bool closed = trace.back() == "5B 00 02 00 00 00 00 00 00 00";
            EXPECT_EQ(closed, !testing || row.closesWhenTesting);
        }
    }
}

TEST_F(Yamaha400Test, DiscAtOnceCueSheetAndTheDrivesFirstPregap) {
    DiscLayout layout;
    layout.setTrackCount(2);
    // Start, pregap and length add up along the disc: 0 + 150 + 300 puts track 2 at 450, its index
    // 1 at 600 = 00:08:00, and 600 + 200 = 800 is the lead-out at 00:10:50, sent as 0A 32.
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackMode1, FramesToMsf(450), 200, 150);
    layout.SetDiscType(kDiscDataThenAudio);
    auto device = open<Dev_Yamaha400>();
    DiscLayout empty;
    EXPECT_FALSE(device->PrepareDAO(empty, false));
    EXPECT_TRUE(take().empty()) << "no command for a layout without tracks";

    ASSERT_TRUE(device->PrepareDAO(layout, true)) << device->errorText();
    // The 30h bytes of the cue sheet are six entries of 8. The closing AA covers the first pregap
    // in one command, 96h = 150 blocks from address -150.
    EXPECT_EQ(take(),
              (Lines{"1A 00 05 00 FF 00", "55 10 00 00 00 00 00 00 40 00",
                     "5D 00 00 00 00 00 00 00 30 00", "AA 00 FF FF FF 6A 00 00 00 96 00 00"}));
    const Bytes& page = m_sent[0x55];
    // This list has no block descriptor, so the page starts at offset 8: 8 + 2 + 36h = 40h bytes.
    // C0h follows from the second argument true; the call with false below gives 00.
    EXPECT_EQ(hex(page.data() + 8, 12), "05 36 02 C0 00 00 00 00 20 00 00 00");
    EXPECT_EQ(hex(m_sent[0x5D].data(), 48),
              "01 00 00 01 00 00 00 00 "   // lead-in
              "01 01 00 01 00 00 00 00 "   // track 1 index 0 at 00:00:00
              "01 01 01 00 00 00 02 00 "   // track 1 index 1 at 00:02:00
              "41 02 00 11 00 00 06 00 "   // track 2 index 0 at 00:06:00
              "41 02 01 11 00 00 08 00 "   // track 2 index 1 at 00:08:00
              "01 AA 01 01 00 00 0A 32");  // lead-out at 00:10:50
    EXPECT_FALSE(Dev_Yamaha400::testWriteFlag());

    layout.SetDiscType(kDiscCdi);
    ASSERT_TRUE(device->PrepareDAO(layout, false));
    EXPECT_EQ(hex(m_sent[0x55].data() + 11, 1), "00");
    EXPECT_EQ(hex(m_sent[0x55].data() + 16, 1), "10");

    // The drive refusing to start the first pregap fails the preparation.
    m_fake.addFault({0xAA, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->PrepareDAO(layout, false));
}

TEST_F(Yamaha400Test, Yamaha4416EndsTheDiscByItsStatus) {
    auto device = open<Dev_Yamaha4416>();
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    m_testWrite = true;
    ASSERT_TRUE(device->PrepareDAO(layout, false));
    EXPECT_TRUE(Dev_Yamaha400::testWriteFlag());
    auto before = m_clock.now();
    EXPECT_TRUE(device->EndDAO(layout));
    // In test mode EndDAO succeeds after a fixed time, with no disc status scripted for it.
    EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(70));

    m_testWrite = false;
    ASSERT_TRUE(device->PrepareDAO(layout, false));
    int polls = 0;
    m_fake.setVendorHandler(0x51, [&](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        // The low two bits of byte 2 are the disc status: two answers of 0 (empty), then 2
        // (complete), so EndDAO must ask exactly three times.
        r.data[2] = ++polls < 3 ? 0 : 2;
        result.transferred = r.data.size();
        return true;
    });
    before = m_clock.now();
    EXPECT_TRUE(device->EndDAO(layout));
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(25));

    // The status now stays 0, so only the driver's own limit can end the polling.
    m_fake.setVendorHandler(0x51, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        result.transferred = r.data.size();
        return true;
    });
    EXPECT_FALSE(device->EndDAO(layout)) << "a disc that never finishes ends the wait";
    EXPECT_NE(device->errorText().find("did not finish"), std::string::npos);
}

TEST_F(Yamaha400Test, TrayAudioAndBlanking) {
    // The same class answers differently for two product strings, so the name decides about the
    // tray.
    EXPECT_TRUE(open<Dev_Yamaha400>("CDR400t")->CanCloseTray());
    EXPECT_FALSE(open<Dev_Yamaha400>("CDR400c")->CanCloseTray());
    EXPECT_TRUE(open<Dev_Yamaha4260>("CDR4260")->CanCloseTray());
    // Both audio reads run under the default product string, so the differing CDB byte 9 comes
    // from the class.
    auto device = open<Dev_Yamaha4416>();
    device->ReadAudio(0, 2);
    EXPECT_EQ(m_fake.trace().back().cdb[9], 0x10);
    auto plain = open<Dev_Yamaha400>();
    plain->ReadAudio(0, 2);
    EXPECT_EQ(m_fake.trace().back().cdb[9], 0x00);
    take();
    EXPECT_TRUE(device->BlankTrack());
    EXPECT_EQ(take(), (Lines{"A1 02 00 00 00 01 00 00 00 00 00 00"}));
}

// The TEAC CD-R56S writes like the Yamaha family but writes the first pregap itself.
TEST_F(Yamaha400Test, Teac56sPagesTracksAndDiscAtOnce) {
    auto device = open<Dev_TEAC56S>("CD-R56S");
    WriteConfig config;
    config.blockSize = 2048;
    config.testWrite = 1;
    config.pauseSeconds = 2;
    struct Speed {
        int16_t code;
        uint8_t sent;
    };
    // The code is not sent as it stands: 6 becomes 3, and 5 goes out as FFh.
    for (const Speed speed : {Speed{0, 0}, Speed{2, 2}, Speed{6, 3}, Speed{5, 0xFF}}) {
        config.speedCode = speed.code;
        // take() does not empty m_all; without this, indexes 0 and 1 would belong to an earlier
        // call.
        m_all.clear();
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        ASSERT_EQ(m_all.size(), 2u);
        // Header (4 bytes), block descriptor (8) with length 000800h = 2048, then page 31h with
        // the speed at offset 14. The second list carries page 05h, where 11h is write type 1 plus
        // test write.
        EXPECT_EQ(hex(m_all[0].data(), 16),
                  "00 00 00 08 01 00 00 00 00 00 08 00 31 02 " + hex(&speed.sent, 1) + " 00");
        EXPECT_EQ(hex(m_all[1].data() + 12, 3), "05 32 11");
        EXPECT_EQ(readBigEndian16(m_all[1].data() + 26), 150u);
    }
    take();
    ASSERT_EQ(device->WriteTrack(0, 3, 1, 0, 0, 10, 0, 0, 1), 0);
    const Lines track = take();
    EXPECT_EQ(track.front(), "01 00 00 00 00 00") << "REZERO UNIT first";
    const Bytes& page = m_sent[0x15];
    EXPECT_EQ(readBigEndian24(page.data() + 9), 2324u);
    EXPECT_EQ((Bytes{page[15], page[16], page[20]}), (Bytes{0xC4, 0x0C, 0x20}));
    EXPECT_EQ(readBigEndian16(page.data() + 26), 150u);

    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 300, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(450), 200, 150);
    m_testWrite = true;
    const auto before = m_clock.now();
    ASSERT_TRUE(device->PrepareDAO(layout, true)) << device->errorText();
    EXPECT_GE(m_clock.now() - before, std::chrono::seconds(8));
    EXPECT_EQ(hex(m_sent[0x55].data() + 8, 4), "05 36 12 00") << "never a next session";
    EXPECT_EQ(hex(m_sent[0x5D].data(), 16), "41 00 00 01 00 00 00 00 41 01 00 11 00 00 00 00")
        << "the host writes the first pregap: form 11h";
    const Lines dao = take();
    const auto writes = std::count_if(dao.begin(), dao.end(),
                                      [](const std::string& l) { return l.rfind("2A", 0) == 0; });
    // The 150 pregap blocks go out in 15 writes of 10. The last starts at -150 + 14 * 10 = -10 =
    // FFFFFFF6h and so ends right before address 0.
    EXPECT_EQ(writes, 15);
    EXPECT_EQ(dao.back(), "2A 00 FF FF FF F6 00 00 0A 00");

    m_fake.addFault({0x2A, 4, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->PrepareDAO(layout, false)) << "a refused pregap write is reported";

    take();
    // m_testWrite is still true, yet the close is sent. The last argument, 2, arrives in CDB byte
    // 5.
    ASSERT_EQ(device->Fixation(0, 0, 0, 2), 0);
    EXPECT_EQ(take(), (Lines{"5B 00 02 00 00 02 00 00 00 00"}));
}

// The family asks for sessions with byte 2 and fills the session table on every model.
TEST_F(Yamaha400Test, SessionTableWithTheSessionFormat) {
    auto device = open<Dev_Yamaha400>();
    Bytes cdb;
    m_fake.setVendorHandler(0x43, [&cdb](const ScsiRequest& r, ScsiResult& result) {
        cdb.assign(r.cdb.begin(), r.cdb.begin() + r.cdbLength);
        std::fill(r.data.begin(), r.data.end(), 0);
        writeBigEndian16(r.data.data(), 10);
        r.data[2] = 1, r.data[3] = 1, r.data[6] = 1;
        writeBigEndian32(r.data.data() + 8, 0);
        result.transferred = r.data.size();
        return true;
    });
    ASSERT_EQ(device->ReadTocCache(0x40, 0), 0);
    EXPECT_EQ(hex(cdb.data(), cdb.size()), "43 00 01 00 00 00 00 03 1C 40");
    const uint8_t* table = device->sessionCache();
    // The table is not a plain copy of the reply: its byte 3 is 2 where the drive answered 1.
    EXPECT_EQ((Bytes{table[2], table[3], table[4], table[7], table[12]}), (Bytes{1, 2, 1, 1, 2}));
    ASSERT_EQ(device->ReadTocCache(0, 0), 0);
    // The handler stores each CDB anew, so the change from 1 to 0 also proves that the second read
    // reached the drive.
    EXPECT_EQ(cdb[2], 0) << "the track format keeps byte 2 clear";
}

}  // namespace
