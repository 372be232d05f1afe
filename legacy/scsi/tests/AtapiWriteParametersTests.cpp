/*
 * Drives the ATAPI write-parameter recorder classes against the fake drive and compares the
 * commands and parameter lists they send with literal hex. The scripted handlers append each
 * command block to one log and keep the latest payload per opcode. A test calls a driver method,
 * empties the log, then looks into the kept payload.
 */
#include <cstdio>
#include <string>

#include "legacy/scsi/Dev_AtapiWriteParameters.h"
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

// The ATAPI write-parameter recorders on the fake drive, which senses page 05h itself; the
// writing commands are scripted and logged.
class AtapiPageTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* product) {
        auto device = openDrive<Device>("ATAPI", product, FakeDisc::blank(Profile::cdR));
        // Installed after the drive is open and settled, so the first open of a test leaves
        // nothing in the log.
        for (const uint8_t op : {0x55, 0x5D, 0xAA, 0x2A, 0x35, 0x5B}) {
            m_fake.setVendorHandler(op, [this](const ScsiRequest& r, ScsiResult& result) {
                // Only cdbLength bytes are printed, so a 10-byte and a 12-byte command with the
                // same opcode give different lines.
                m_log.push_back(hex(r.cdb.data(), r.cdbLength));
                m_sent[r.cdb[0]] = Bytes(r.data.begin(), r.data.end());
                result.transferred = r.data.size();
                return true;
            });
        }
        return device;
    }
    // In frames, track 1 takes 0 to 450 (150 pregap, 300 data) and track 2 takes 450 to 800 (150
    // pregap, 200 audio). Disc addresses are 150 lower, so the audio ends at address 650.
    static DiscLayout dataThenAudio() {
        DiscLayout layout;
        layout.setTrackCount(2);
        layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 300, 150);
        layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(450), 200, 150);
        layout.SetDiscType(kDiscDataThenAudio);
        return layout;
    }
    Lines take() { return std::exchange(m_log, {}); }

    Lines m_log;
    std::map<uint8_t, Bytes> m_sent;
};

TEST_F(AtapiPageTest, Yamaha401DiscAtOnceAndTrackPages) {
    auto device = open<Dev_Yamaha401>("CRW260t");
    EXPECT_TRUE(device->CanCloseTray());
    DiscLayout layout = dataThenAudio();
    ASSERT_TRUE(device->PrepareDAO(layout, true)) << device->errorText();
    // FF FF FF 6A is address -150 and 96h is 150 blocks, the first pregap. 30h is 48 bytes, six
    // cue entries of 8.
    EXPECT_EQ(take(),
              (Lines{"55 10 00 00 00 00 00 00 40 00 00 00", "5D 00 00 00 00 00 00 00 30 00 00 00",
                     "AA 00 FF FF FF 6A 00 00 00 96 00 00"}));
    const Bytes& list = m_sent[0x55];
    EXPECT_EQ(hex(list.data() + 8, 4), "05 32 02 C0");
    EXPECT_EQ(list[16], 0x20) << "data then audio: session format 20h";
    EXPECT_EQ(readBigEndian16(list.data() + 22), 150u);
    // The last three bytes of an entry are its time: 00 06 00 is frame 450, and the lead-out at 00
    // 0A 32 is 10 seconds 50 frames, frame 800.
    EXPECT_EQ(hex(m_sent[0x5D].data(), 48),
              "41 00 00 01 00 00 00 00 41 01 00 14 00 00 00 00 41 01 01 11 00 00 02 00 "
              "01 02 00 00 00 00 06 00 01 02 01 00 00 00 08 00 41 AA 01 01 00 00 0A 32");

    m_fake.addFault({0xAA, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->PrepareDAO(layout, false)) << "a refused pregap start is reported";

    take();
    ASSERT_EQ(device->WriteTrack(0, 2, 0, 0, 0, 10, 0, 0, 1), 0);
    // Points into the kept payload, which the next 55h command replaces, so it has to be read
    // before that.
    const uint8_t* page = m_sent[0x55].data() + 8;
    EXPECT_EQ(hex(page + 2, 3), "01 C4 0A");
    EXPECT_EQ(page[8], 0x20);
    ASSERT_EQ(device->Write_1(100, 7, false, 2048), 0);
    take();
    ASSERT_EQ(device->Fixation(0, 0, 0, 1), 0);
    const Lines fix = take();
    EXPECT_EQ(fix.back(), "5B 00 02 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(m_sent[0x55][8 + 3] & 0xF0, 0) << "no next session: bits 4-7 cleared";

    struct Code {
        int code, factor;
    };
    for (const Code c :
         {Code{0, 2}, Code{1, 2}, Code{2, 4}, Code{8, 8}, Code{40, 40}, Code{9, 6}, Code{42, 6}}) {
        EXPECT_EQ(Dev_Yamaha401::factorOfCode(c.code), c.factor) << c.code;
    }
}

TEST_F(AtapiPageTest, DeltaAndHp3100PregapsOnlyWhereTheLayoutHasThem) {
    DiscLayout layout = dataThenAudio();
    // Without this pregap the index 0 entry of track 2 drops out and the sheet shrinks from 48 to
    // 40 bytes (28h); index 1 stays at 00:08:00.
    layout.GetTrack(1).pregap = Msf{};
    auto delta = open<Dev_Delta>("DELTA");
    ASSERT_TRUE(delta->PrepareDAO(layout, false)) << delta->errorText();
    EXPECT_EQ(take(),
              (Lines{"55 10 00 00 00 00 00 00 3C 00 00 00", "5D 00 00 00 00 00 00 00 28 00 00 00",
                     "AA 00 FF FF FF 6A 00 00 00 96 00 00"}));
    EXPECT_EQ(hex(m_sent[0x5D].data(), 32),
              "41 00 00 01 00 00 00 00 41 01 00 14 00 00 00 00 41 01 01 11 00 00 02 00 "
              "01 02 01 00 00 00 08 00");
    ASSERT_TRUE(delta->EndDAO(layout));
    const Lines end = take();
    // Fifteen writes of 10 blocks (0Ah) make up the 150-block postgap, and the cache flush (35h)
    // comes last.
    ASSERT_EQ(end.size(), 16u);
    EXPECT_EQ(end[0], "AA 00 00 00 02 8A 00 00 00 0A 00 00") << "postgap at 650";
    EXPECT_EQ(end[15], "35 00 00 00 00 00 00 00 00 00 00 00");
    m_fake.addFault({0xAA, 3, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(delta->EndDAO(layout)) << "a refused postgap write is reported";
    ASSERT_EQ(delta->Write_1(5, 2, false, 2048), 0);
    // Both drives share the log, so it is emptied here to make trace[0] below the HP3100's first
    // command.
    take();

    auto hp = open<Dev_HP3100>("HP3100");
    ASSERT_TRUE(hp->PrepareDAO(layout, false));
    const Lines trace = take();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0], "55 10 00 00 00 00 00 00 3C 00") << "a 10-byte command";
    EXPECT_EQ(m_sent[0x55].size(), 60u);
    EXPECT_EQ(m_sent[0x55][16], 0x20);
    EXPECT_EQ(trace.back(), "AA 00 FF FF FF 6A 00 00 00 96 00 00");
    ASSERT_EQ(hp->Write_1(5, 2, false, 2048), 0);
    EXPECT_EQ(take(), (Lines{"2A 00 00 00 00 05 00 00 02 00"}));
}

}  // namespace
