/*
 * Runs four recorder drivers against a simulated SCSI drive and compares the commands, waits and
 * written blocks with what they should produce. A table pairs the drivers with factories, and a
 * flag splits them into two kinds whose command order differs: those that keep their configuration
 * themselves and those that read it from the drive. The fixture opens a driver and then empties
 * the command trace, so expectations count from a drive that is already open. Scripted handlers
 * and injected sense codes stand in for the drive's answers where a test needs a refusal, a closed
 * disc or a drive that stays busy.
 */
#include <cstring>
#include <functional>

#include "legacy/scsi/Dev_ScsiCueSheetRecorders.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;
using Make = std::function<std::unique_ptr<Dev_ScsiCueSheetRecorder>(ScsiManager&)>;

// Wraps the construction of T in a function object, so that different classes fit one table; the
// manager is passed only at the call, because it belongs to the running test's fixture.
template <class T>
Make make() {
    return [](ScsiManager& m) { return std::make_unique<T>(m); };
}

class ScsiCueSheetRecorderTest : public DriveFixture {
protected:
    // Both hooks answer nullopt, so they supply neither a model keyword nor a speed setting. A
    // failed Open is reported with EXPECT because a fatal assertion needs a function that returns
    // void; the test then goes on with the device.
    std::unique_ptr<Dev_ScsiCueSheetRecorder> open(const Make& factory,
                                                   Profile profile = Profile::cdR) {
        const int16_t host = attach("TARNWELL", "FAKE SCSI WRITER", FakeDisc::blank(profile));
        auto device = factory(m_manager);
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        device->setSpeedSetting([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        // Clearing comes after Open and settle; otherwise the commands of opening would stand in
        // front of the expected sequences.
        m_fake.clearTrace();
        m_trace.clear();
        return device;
    }
    Bytes opcodes() const {
        Bytes out;
        for (const auto& e : m_fake.trace()) {
            out.push_back(e.cdb[0]);
        }
        return out;
    }
    // The write parameters page the drive holds.
    Bytes lastPage05() const { return Bytes(m_fake.page05().begin(), m_fake.page05().end()); }
    // The clock's tick count, which the tests compare as milliseconds: 13000 is 13 seconds.
    long long now() const { return m_clock.now().count(); }
};

struct Family {
    const char* name;
    Make factory;
    // Marks the drivers that hold the configuration themselves; it selects the expected command
    // order, delay and closing.
    bool stored;
    uint32_t fastest;
};

const Family kFamilies[] = {
    {"Dev_Plextor_PX_W1210S", make<Dev_Plextor_PX_W1210S>(), false, 12},
    {"Dev_Generic_CRD_BP4", make<Dev_Generic_CRD_BP4>(), false, 16},
    {"Dev_Panasonic7585", make<Dev_Panasonic7585>(), true, 8},
    {"Dev_Toshiba_SDR1002", make<Dev_Toshiba_SDR1002>(), true, 4},
};

Bytes repeat(Bytes head, uint8_t opcode, int times) {
    head.insert(head.end(), times, opcode);
    return head;
}

// An audio track and a data track at once: the commands in order, the cue sheet with the
// host-written first pregap, the 15 pregap writes of 10 blocks and the fixed pauses.
TEST_F(ScsiCueSheetRecorderTest, DiscAtOnceByFamily) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        auto recorder = open(f.factory);
        DiscLayout layout;
        layout.setTrackCount(2);
        // Track 1 covers blocks 0 to 29; after 150 blocks of pregap track 2 starts at 30 + 150 =
        // 180 and ends before 220. Cue sheet times add the 150 blocks before address 0: 180
        // becomes 330 frames, 4 s 30 f, and the lead-out at 220 becomes 370, 4 s 70 f.
        layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 30, 150);
        layout.GetTrack(1) = TrackRecord(2, kTrackMode1, FramesToMsf(180), 40, 150);
        const auto start = now();
        ASSERT_TRUE(recorder->PrepareDAO(layout, false)) << recorder->errorText();
        // The drivers that keep their configuration also read the disc information twice (51h)
        // before the mode select and set the speed (BBh) after it; the others go from the two mode
        // senses straight to the select.
        const Bytes expected =
            f.stored ? repeat({0x5A, 0x5A, 0x51, 0x51, 0x55, 0xBB, 0x52, 0x5D}, 0x2A, 15)
                     : repeat({0x5A, 0x5A, 0x55, 0x52, 0x5D}, 0x2A, 15);
        EXPECT_EQ(opcodes(), expected);
        EXPECT_EQ(now() - start, f.stored ? 13000 : 8000);
        for (const auto& e : m_fake.trace()) {
            if (e.cdb[0] == 0x55 || e.cdb[0] == 0x5A || e.cdb[0] == 0x2A || e.cdb[0] == 0x52) {
                EXPECT_EQ(e.cdb.size(), 10u) << "10-byte commands";
            }
        }
        // The low four bits hold the write type; the mask drops the test-write and underrun bits
        // above them.
        EXPECT_EQ(lastPage05()[2] & 0x0F, 0x02) << "session at once";
        const Bytes sheet = {
            0x01, 0x00, 0x00, 0x01, 0x00, 0, 0, 0,   // lead-in
            0x01, 0x01, 0x00, 0x00, 0x00, 0, 0, 0,   // first pregap, written by the host
            0x01, 0x01, 0x01, 0x00, 0x00, 0, 2, 0,   // track 1
            0x41, 0x02, 0x00, 0x11, 0x00, 0, 2, 30,  // its pregap
            0x41, 0x02, 0x01, 0x11, 0x00, 0, 4, 30,  // track 2
            0x01, 0xAA, 0x01, 0x01, 0x00, 0, 4, 70,  // lead-out
        };
        EXPECT_EQ(m_fake.cueSheet(), sheet);
        const auto writes = commandsWith(0x2A);
        ASSERT_EQ(writes.size(), 15u);
        // Fifteen writes of 10 blocks fill -150 to -1. The address is signed, so FFFFFF6Ah has to
        // be cast back to read as -150.
        for (size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(static_cast<int32_t>(readBigEndian32(writes[i].data() + 2)),
                      -150 + 10 * static_cast<int32_t>(i));
            EXPECT_EQ(readBigEndian16(writes[i].data() + 7), 10u);
        }
        EXPECT_TRUE(traced("PrepareDAO: END"));
        EXPECT_TRUE(traced("Speed: "));

        const uint32_t* speeds = recorder->WriteSpeedList();
        size_t n = 0;
        while (speeds[n] != 0) {
            ++n;
        }
        EXPECT_EQ(speeds[n - 1], f.fastest);
        m_fake.clearTrace();
        EXPECT_TRUE(recorder->EndDAO(layout));
        EXPECT_EQ(opcodes(), Bytes{0x35});
    }
}

// A data track at once: configuration, track set-up, blocks, flush and closing, read back.
TEST_F(ScsiCueSheetRecorderTest, TrackAtOnceByFamily) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        auto recorder = open(f.factory);
        WriteConfig config;
        config.speedCode = 2;
        config.testWrite = 0;
        config.pauseSeconds = 2;
        ASSERT_EQ(recorder->SetConfig(config, 0), 0);
        // The speed goes out before the write parameters on one kind of driver and after them on
        // the other. The parentheses round the braced lists are needed because the macro would
        // split its arguments at their commas.
        EXPECT_EQ(opcodes(), f.stored ? (Bytes{0xBB, 0x55}) : (Bytes{0x55, 0xBB}));
        const Bytes page = lastPage05();
        EXPECT_EQ(page[2], 0x01);
        // The top two bits are the multi-session field and the low 4 is the data track mode, so
        // C4h is a data track on a disc that may take a further session.
        EXPECT_EQ(page[3], 0xC4);
        EXPECT_EQ(readBigEndian16(page.data() + 14), f.stored ? 150u : 150u)
            << "two seconds as blocks, or the fixed 150";

        m_fake.clearTrace();
        EXPECT_EQ(recorder->WriteTrack(1, 1, 0, 0, 0, 16, 0, 0, 0), 0);
        EXPECT_EQ(opcodes(), f.stored ? (Bytes{0x51, 0x51, 0x5A, 0x5A, 0x55, 0xBB})
                                      : (Bytes{0x01, 0x5A, 0x5A, 0x55, 0x52}));
        EXPECT_EQ(lastPage05()[4], 0x08);
        EXPECT_EQ(lastPage05()[3], 0x04) << "no multi-session bits";

        const int32_t address = recorder->FirstWriteAdress(0, 1, 16, 0);
        ASSERT_EQ(address, 0);
        Bytes data(16 * 2048);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        // Write_1 takes its data from the transfer buffer, so the blocks must be in place before
        // the call.
        std::memcpy(recorder->transferBuffer(), data.data(), data.size());
        ASSERT_EQ(recorder->Write_1(address, 16, true, 2048), 0) << recorder->errorText();
        EXPECT_EQ(recorder->CloseTrack(1, 1, 1, 16, 0, 0), 0);
        m_fake.clearTrace();
        EXPECT_EQ(recorder->Fixation(1, 1, 0, 1), 0);
        // One kind of driver polls with TEST UNIT READY after the close, the other sends the close
        // alone.
        EXPECT_EQ(opcodes(), f.stored ? (Bytes{0x5B}) : (Bytes{0x5B, 0x00}));
        EXPECT_EQ(m_fake.readBlocks(0, 16), data);
    }
}

TEST_F(ScsiCueSheetRecorderTest, ConfigurationFromTheDrive) {
    // A fresh stored-settings drive that refuses MODE SENSE reports what it was made with.
    auto panasonic = open(make<Dev_Panasonic7585>());
    m_fake.addFault({0x5A, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    WriteConfig config;
    // The call fails, yet config is still filled from the driver's own values, and the refused
    // command is not followed by a request for the second page.
    EXPECT_NE(panasonic->GetConfig(0, config), 0);
    EXPECT_EQ(config.testWrite, 1);
    EXPECT_EQ(config.speedCode, 2);
    EXPECT_EQ(config.blockSize, 2048);
    EXPECT_EQ(config.pauseSeconds, 150);
    EXPECT_EQ(opcodes(), Bytes{0x5A});

    // A unit attention is no failure; the plain pair reads the block length from the
    // descriptor and the speed from the capabilities page.
    auto plextor = open(make<Dev_Plextor_PX_W1210S>());
    m_fake.setVendorHandler(0x5A, [](const ScsiRequest& request, ScsiResult& result) {
        // The 68 bytes are an 8-byte header, an 8-byte block descriptor and the 52-byte page. 50h
        // in the page's third byte is 40h for underrun protection plus 10h for test writing. For
        // the other page the speed sits in bytes 36 and 37.
        Bytes answer(68, 0);
        if (request.cdb[2] == 0x05) {
            answer[7] = 8;
            answer[13] = 0x00;
            answer[14] = 0x09;
            answer[15] = 0x30;  // 2352
            answer[16] = 0x05;
            answer[18] = 0x50;  // test write, underrun protection
        } else {
            answer[36] = 0x05;
            answer[37] = 0x80;  // 1408 = 8 x 176
        }
        std::copy_n(answer.begin(), std::min(answer.size(), request.data.size()),
                    request.data.begin());
        // Sense 06h/28h reports a possible medium change although the data has been delivered;
        // GetConfig has to use the answer and return 0.
        result.setCheckCondition(0x06, 0x28, 0x00);
        return false;
    });
    EXPECT_EQ(plextor->GetConfig(0, config), 0);
    EXPECT_EQ(config.testWrite, 1);
    EXPECT_EQ(config.underrunProtection, 1);
    EXPECT_EQ(config.blockSize, 2352);
    EXPECT_EQ(config.speedCode, 8);
    EXPECT_TRUE(traced("Dev_Plextor_PX_W1210S :: GetConfig speed: 8"));
    m_fake.setVendorHandler(0x5A, nullptr);
}

TEST_F(ScsiCueSheetRecorderTest, SpeedFieldsNeverAskForANegativeSpeed) {
    // Bytes 2 and 3 of the last BBh command are the read speed, 4 and 5 the write speed; a pair of
    // zeros means that none was sent.
    const auto lastSpeed = [&] {
        const auto sets = commandsWith(0xBB);
        return sets.empty() ? std::make_pair(0u, 0u)
                            : std::make_pair(readBigEndian16(sets.back().data() + 2),
                                             readBigEndian16(sets.back().data() + 4));
    };
    auto plextor = open(make<Dev_Plextor_PX_W1210S>());
    EXPECT_TRUE(plextor->SetSpeed(99));
    EXPECT_EQ(lastSpeed(), std::make_pair(0xFFFFu, 708u));
    EXPECT_TRUE(plextor->SetSpeed(4));
    EXPECT_EQ(lastSpeed(), std::make_pair(708u, 708u));

    // The speed the write sets comes from the drive's current speed through the drive's own
    // table; a code the table does not know asks for the fastest speed, not FF4Fh.
    const std::pair<int, uint32_t> panasonic[] = {{1, 177}, {4, 708}, {8, 1416}, {12, 0xFFFF}};
    for (const auto& [factor, field] : panasonic) {
        SCOPED_TRACE(factor);
        auto recorder = open(make<Dev_Panasonic7585>());
        m_fake.setVendorHandler(0x5A, [factor](const ScsiRequest& request, ScsiResult&) {
            Bytes answer(60, 0);
            answer[8] = request.cdb[2];
            // The speed is reported in units of 176 but asked for in units of 177: factor 4 gives
            // 704, sent as 02h C0h, and the expected field is 4 x 177 = 708.
            answer[28] = static_cast<uint8_t>(factor * 176 >> 8);
            answer[29] = static_cast<uint8_t>(factor * 176);
            std::copy_n(answer.begin(), std::min(answer.size(), request.data.size()),
                        request.data.begin());
            return true;
        });
        recorder->WriteTrack(1, 1, 0, 0, 0, 16, 0, 0, 0);
        EXPECT_EQ(lastSpeed().second, field);
        m_fake.setVendorHandler(0x5A, nullptr);
    }
    // Multiplied out, -1 would be -177, which is FF4Fh in 16 bits.
    EXPECT_EQ(writeSpeedField(-1), 0xFFFF);
    EXPECT_EQ(writeSpeedField(0), 0xFFFF);
}

TEST_F(ScsiCueSheetRecorderTest, ClosingWithSimulationAndAudioPause) {
    // With simulation on, the stored-settings drive closes nothing.
    auto toshiba = open(make<Dev_Toshiba_SDR1002>());
    // No SetConfig came first, so the driver still works with its initial values.
    EXPECT_EQ(toshiba->Fixation(1, 1, 0, 1), 0);
    EXPECT_TRUE(opcodes().empty());

    // A pause length of 0 writes the standard 150.
    auto plextor = open(make<Dev_Plextor_PX_W1210S>());
    WriteConfig config;
    config.pauseSeconds = 0;
    plextor->SetConfig(config, 0);
    m_fake.clearTrace();
    plextor->WriteTrack(4, 0, 0, 0, 0, 16, 0, 0, 0);
    EXPECT_EQ(readBigEndian16(lastPage05().data() + 14), 150u);
    EXPECT_EQ(lastPage05()[3], 0x00) << "audio";
}

TEST_F(ScsiCueSheetRecorderTest, RemainingSpace) {
    // Free space: a blank disc from its lead-out, nothing on a closed one.
    auto blank = open(make<Dev_Plextor_PX_W1210S>());
    const int32_t free = blank->RemainingBlocks();

    EXPECT_GT(free, 300000);
    EXPECT_TRUE(traced("21: "));
    // The disc information as a closed disc, or one whose last lead-out start (00:04:00,
    // block 150) lies before the next writable address.
    for (const uint8_t status : {uint8_t{0x02}, uint8_t{0x00}}) {
        SCOPED_TRACE(int(status));
        auto recorder = open(make<Dev_Plextor_PX_W1210S>());
        m_fake.setVendorHandler(0x51, [status](const ScsiRequest& request, ScsiResult&) {
            Bytes answer(32, 0);
            answer[2] = status;
            // The lead-out time 0 min 4 s 0 f is 300 frames, and less 150 that is block 150; with
            // the next writable address at 256 the difference is -106, which must be reported as
            // 0.
            answer[22] = 4;
            std::copy_n(answer.begin(), std::min(answer.size(), request.data.size()),
                        request.data.begin());
            return true;
        });
        m_fake.setVendorHandler(0x52, [](const ScsiRequest& request, ScsiResult&) {
            Bytes answer(28, 0);
            answer[14] = 0x01;  // next writable address 256
            std::copy_n(answer.begin(), std::min(answer.size(), request.data.size()),
                        request.data.begin());
            return true;
        });
        EXPECT_EQ(recorder->RemainingBlocks(), 0);
        // A closed disc is settled by the disc information alone; for the other status the track
        // information is read as well.
        EXPECT_EQ(opcodes(), status == 2 ? Bytes{0x51} : (Bytes{0x51, 0x52}));
        m_fake.setVendorHandler(0x51, nullptr);
        m_fake.setVendorHandler(0x52, nullptr);
    }
    auto stored = open(make<Dev_Panasonic7585>());
    EXPECT_EQ(stored->RemainingBlocks(), free);
}

TEST_F(ScsiCueSheetRecorderTest, ClosingGivesUpOnADriveThatNeverGetsReady) {
    // A drive that never gets ready after closing is given up after 30 minutes.
    auto bp4 = open(make<Dev_Generic_CRD_BP4>());
    m_fake.setVendorHandler(0x5B, [](const ScsiRequest&, ScsiResult&) { return true; });
    // 1000 refusals outlast the wait: 90 polls in 1,800,000 ms are one every 20 seconds.
    m_fake.addFault({0x00, 1, 1000, FakeFault::sense, 0x02, 0x04, 0x07});
    const auto start = now();
    EXPECT_NE(bp4->Fixation(1, 1, 0, 1), 0);
    EXPECT_EQ(now() - start, 30 * 60 * 1000);
    EXPECT_EQ(commandsWith(0x00).size(), 90u);
}

}  // namespace
