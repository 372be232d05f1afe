/*
 * Runs the cue-sheet recorder classes against one fake drive and checks the commands that reach
 * it. Factories let a table of cases build a different class per row; the fixture opens each on a
 * blank CD-R, and helpers pick commands out of the drive's trace. Tests clear that trace just
 * before the call they measure, so that commands of earlier steps are not counted.
 */
#include <functional>

#include "legacy/scsi/Dev_AtapiCueSheetRecorders.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;
using Make = std::function<std::unique_ptr<Dev_CueSheetRecorder>(ScsiManager&)>;

template <class T>
Make make() {
    // Returns the new object as its base class, so that classes with different types fit into one
    // table column.
    return [](ScsiManager& m) { return std::make_unique<T>(m); };
}

class AtapiCueSheetRecorderTest : public DriveFixture {
protected:
    std::unique_ptr<Dev_CueSheetRecorder> open(const Make& factory) {
        const int16_t host = attach("TARNWELL", "FAKE RECORDER", FakeDisc::blank(Profile::cdR));
        auto device = factory(m_manager);
        // Both hooks answer nullopt, so neither supplies a model or a speed of its own.
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        device->setSpeedSetting([](const std::string&) { return std::nullopt; });
        // ASSERT_TRUE would not compile here, as it returns without a value from a function that
        // has a result.
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    // The WRITE(12) commands as (address, blocks).
    std::vector<std::pair<int32_t, int>> writes() const {
        std::vector<std::pair<int32_t, int>> out;
        for (const auto& e : m_fake.trace()) {
            if (e.cdb[0] == 0xAA) {
                // WRITE(12) holds the address in bytes 2 to 5 and the block count in bytes 6 to 9.
                // The signed cast restores pregap addresses: 0xFFFFFF6A is -150.
                out.emplace_back(static_cast<int32_t>(readBigEndian32(e.cdb.data() + 2)),
                                 static_cast<int>(readBigEndian32(e.cdb.data() + 6)));
            }
        }
        return out;
    }
    std::vector<Bytes> commands(uint8_t opcode) const {
        std::vector<Bytes> out;
        for (const auto& e : m_fake.trace()) {
            if (e.cdb[0] == opcode) {
                out.push_back(e.cdb);
            }
        }
        return out;
    }
};

DiscLayout oneAudioTrack() {
    DiscLayout layout;
    layout.setTrackCount(1);
    // Starts at frame 0 with 30 blocks; the pregap of 150 frames is two seconds at 75 frames a
    // second.
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 30, 150);
    return layout;
}

std::vector<std::pair<int32_t, int>> pregapWrites(int blocks) {
    std::vector<std::pair<int32_t, int>> out;
    // The block count must divide 150 for the last write to end at address -1: 10 gives 15 writes,
    // the last at -10, and 25 gives six, the last at -25.
    for (int32_t address = -150; address < 0; address += blocks) {
        out.emplace_back(address, blocks);
    }
    return out;
}

// One audio track of 30 blocks with a two-second pregap, written at once by every class:
// its cue sheet, the host's pregap writes and the default speeds.
TEST_F(AtapiCueSheetRecorderTest, SessionAtOnceByClass) {
    struct Case {
        const char* name;
        Make factory;
        uint32_t fastest;
        // Bytes 0 and 3 of the pregap's cue sheet entry, the two that differ between drives or
        // from the entries around them.
        uint8_t pregapControl, pregapForm;
        int pregapBlocks;  // blocks per host write of the pregap, 0 for none
    };
    const Case cases[] = {
        {"Teac", make<Dev_Teac_CD_512EB>(), 12, 0x01, 0x00, 10},
        {"Yamaha", make<Dev_YAMAHA_CRW2100E>(), 16, 0x01, 0x00, 10},
        {"Waitec", make<Dev_Waitec_WT3284>(), 8, 0x01, 0x01, 25},
        {"Sony160", make<Dev_SonyCRX160E>(), 12, 0x01, 0x01, 0},
        {"BP1400", make<Dev_Generic_CRD_BP1400P>(), 16, 0x01, 0x00, 10},
        {"LiteOn", make<Dev_LiteOn_Ltr_12101B>(), 12, 0x01, 0x00, 10},
        {"Samsung", make<Dev_Samsung_SW408B>(), 8, 0x01, 0x00, 10},
        {"Tdk", make<Dev_TDK_CDRW161040X>(), 16, 0x01, 0x00, 10},
        {"Sony145", make<Dev_SonyCRX145E>(), 10, 0x01, 0x01, 0},
        {"LG8120", make<Dev_LG8120B>(), 12, 0x01, 0x00, 25},
        {"Nec", make<Dev_NEC_NR7500A>(), 8, 0x01, 0x00, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = open(c.factory);
        DiscLayout layout = oneAudioTrack();
        ASSERT_TRUE(recorder->PrepareDAO(layout, false)) << recorder->errorText();
        // Four entries of eight bytes: lead-in, pregap (index 0), track start (index 1) and
        // lead-out. The last three bytes are the minute, second and frame, so the track starts at
        // 0:02:00 and the lead-out, 30 blocks later, at 0:02:30.
        const Bytes expected = {0x01,
                                0x00,
                                0x00,
                                0x01,
                                0x00,
                                0,
                                0,
                                0,  //
                                c.pregapControl,
                                0x01,
                                0x00,
                                c.pregapForm,
                                0x00,
                                0,
                                0,
                                0,  //
                                0x01,
                                0x01,
                                0x01,
                                0x00,
                                0x00,
                                0,
                                2,
                                0,  //
                                0x01,
                                0xAA,
                                0x01,
                                0x01,
                                0x00,
                                0,
                                2,
                                30};
        EXPECT_EQ(m_fake.cueSheet(), expected);
        // An empty list is expected where the host leaves the pregap to the drive.
        EXPECT_EQ(writes(),
                  c.pregapBlocks == 0 ? decltype(writes()){} : pregapWrites(c.pregapBlocks));
        const uint32_t* speeds = recorder->WriteSpeedList();
        size_t n = 0;
        // The speed list ends with a zero, and the entry before it is compared with the fastest
        // speed.
        while (speeds[n] != 0) {
            ++n;
        }
        ASSERT_GT(n, 0u);
        EXPECT_EQ(speeds[n - 1], c.fastest);
        EXPECT_TRUE(recorder->CanCloseTray());
        EXPECT_EQ(recorder->XaBlockSize(), 2352);
        m_fake.clearTrace();
        ASSERT_TRUE(recorder->EndDAO(layout));
        // Counts SYNCHRONIZE CACHE: two for Waitec, none for LG8120 and one for the other classes.
        EXPECT_EQ(commands(0x35).size(), std::string(c.name) == "Waitec"   ? 2u
                                         : std::string(c.name) == "LG8120" ? 0u
                                                                           : 1u);
        m_fake.clearTrace();
    }
}

// Failed writes are failures: the pregap writes of the posted variant and every write of the
// drive that used to answer success whatever happened.
TEST_F(AtapiCueSheetRecorderTest, FailedWritesAreReported) {
    auto waitec = open(make<Dev_Waitec_WT3284>());
    // The second WRITE(12) fails once with a medium error. The trace includes the failed command,
    // so two entries mean that the third write was not sent.
    m_fake.addFault({0xAA, 2, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    DiscLayout layout = oneAudioTrack();
    EXPECT_FALSE(waitec->PrepareDAO(layout, false));
    EXPECT_EQ(writes().size(), 2u) << "stops at the failed write";

    auto yamaha = open(make<Dev_YAMAHA_CRW2100E>());
    m_fake.addFault({0xAA, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    // The failure has to show both in the result and in the status kept by the object.
    EXPECT_EQ(yamaha->Write_1(0, 1, true, 2352), -1);
    EXPECT_EQ(yamaha->status(), -1);
}

TEST_F(AtapiCueSheetRecorderTest, SpeedTablesAndClosing) {
    // Opens a fresh recorder for each speed code and returns the last SET CD SPEED command it
    // sent, or nothing if it sent none. Comparing whole commands avoids spelling out the speed
    // values.
    const auto speedOf = [&](const Make& factory, int code) {
        auto recorder = open(factory);
        m_fake.clearTrace();
        WriteConfig config;
        config.speedCode = static_cast<int16_t>(code);
        recorder->SetConfig(config, 0);
        const auto sets = commands(0xBB);
        return sets.empty() ? Bytes{} : sets.back();
    };
    // Code 99 is in neither table: this class then sends the same command as for 6, while the one
    // below sends a different one.
    EXPECT_EQ(speedOf(make<Dev_LG8120B>(), 99), speedOf(make<Dev_LG8120B>(), 6))
        << "the narrow table falls back to 6x";
    EXPECT_NE(speedOf(make<Dev_Teac_CD_512EB>(), 99), speedOf(make<Dev_Teac_CD_512EB>(), 6));

    auto teac = open(make<Dev_Teac_CD_512EB>());
    m_fake.clearTrace();
    teac->Fixation(0, 0, 1, 3);
    const auto closes = commands(0x5B);
    ASSERT_EQ(closes.size(), 1u);
    // CLOSE TRACK SESSION with function 2, which closes the session; the last argument, 3, arrives
    // as the track number in byte 5.
    EXPECT_EQ(closes[0], (Bytes{0x5B, 0, 0x02, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_TRUE(traced("Dev_Teac_CD_512EB :: Fixation(c,c,1,3)"));
}

}  // namespace
