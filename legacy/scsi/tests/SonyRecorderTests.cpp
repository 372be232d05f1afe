#include <cstdio>
#include <functional>
#include <string>

#include "legacy/scsi/Dev_Sony924.h"
#include "legacy/scsi/Dev_Sony948S.h"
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

// The page bytes of the Sony vendor page a select changes.
constexpr size_t kShown[] = {0, 1, 2, 3, 5, 8, 9, 10, 11, 75, 98, 99, 116, 117, 150};

// The Sony family's drive side, scripted on the fake drive: the vendor page (always sensed the
// same), the vendor commands logged as their CDBs, selects as the page bytes they change, and
// E1h's data kept as the disc's.
class SonyRecorderTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* product) {
        auto device = openDrive<Device>("SONY", product, FakeDisc::blank(Profile::cdR));
        m_page.assign(152, 0);
        m_page[0] = 0x97, m_page[1] = 0x11, m_page[2] = 0x22, m_page[3] = 0x08;
        m_page[5] = m_page[6] = m_page[7] = 0x33;
        writeBigEndian24(m_page.data() + 9, 2048);
        m_page[75] = 0x01, m_page[82] = 0x80, m_page[84] = 0x01, m_page[85] = 0x02;
        m_page[96] = 0x80, m_page[99] = 0x05, m_page[115] = 0x07, m_page[116] = 0x10;
        m_page[117] = 0x55, m_page[150] = 0x01;
        m_fake.setVendorHandler(0x1A, [this](const ScsiRequest& r, ScsiResult& result) {
            m_log.push_back(hex(r.cdb.data(), 6));
            std::fill(r.data.begin(), r.data.end(), 0);
            if (r.cdb[2] == 0x3F) {
                writeBigEndian32(m_page.data() + 124, static_cast<uint32_t>(m_next));
                std::copy_n(m_page.begin(), std::min(r.data.size(), m_page.size()), r.data.begin());
            } else if (r.data.size() >= 28) {
                std::copy(m_capacity, m_capacity + 3, r.data.begin() + 25);
            }
            result.transferred = r.data.size();
            return true;
        });
        m_fake.setVendorHandler(0x15, [this](const ScsiRequest& r, ScsiResult& result) {
            std::string line = "15 " + hex(&r.cdb[1], 1) + " " + std::to_string(r.cdb[4]) + ":";
            for (const size_t at : kShown) {
                line += " " + hex(&r.data[at], 1);
            }
            m_log.push_back(line);
            m_blockSize = readBigEndian24(&r.data[9]);
            result.transferred = r.data.size();
            return true;
        });
        m_fake.setVendorHandler(0xE1, [this](const ScsiRequest& r, ScsiResult& result) {
            m_log.push_back(hex(r.cdb.data(), 10));
            m_written.insert(m_written.end(), r.data.begin(), r.data.end());
            m_next += static_cast<int32_t>(r.data.size() / m_blockSize);
            result.transferred = r.data.size();
            return true;
        });
        for (const uint8_t op : {0xF0, 0xF1, 0xF5, 0xF6, 0x01}) {
            m_fake.setVendorHandler(op, [this](const ScsiRequest& r, ScsiResult& result) {
                m_log.push_back(hex(r.cdb.data(), r.cdbLength));
                result.transferred = r.data.size();
                return true;
            });
        }
        return device;
    }
    Lines take() { return std::exchange(m_log, {}); }
    static Bytes pattern(size_t bytes, int seed) {
        Bytes out(bytes);
        for (size_t i = 0; i < bytes; ++i) {
            out[i] = static_cast<uint8_t>(i * 7 + seed);
        }
        return out;
    }
    // Writes the track's blocks as the track writer does (23 raw blocks or 27 others a call).
    void writeBlocks(ScsiDevice& device, int32_t lba, int32_t blocks, int blockSize,
                     const Bytes& data) {
        const int batch = blockSize == 2352 ? 23 : 27;
        for (int32_t done = 0; done < blocks; done += batch) {
            const int n = std::min<int32_t>(batch, blocks - done);
            std::copy_n(data.begin() + done * blockSize, n * blockSize, device.transferBuffer());
            ASSERT_EQ(device.Write_1(lba + done, n, done + n == blocks, blockSize), 0);
        }
    }

    Bytes m_page;
    uint8_t m_capacity[3] = {74, 0, 0};
    int32_t m_next = 0;
    uint32_t m_blockSize = 2048;
    Lines m_log;
    Bytes m_written;
};

const std::string kSense = "1A 00 3F 00 98 00";

// One data track, then an audio and a data track, track at once on each class of the family;
// what differs between the classes is a row.
TEST_F(SonyRecorderTest, TrackAtOnceGoldenTraces) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Dev_Sony924>()> make;
        std::string start;      // the writer's SetConfig (code 2, 2048 bytes, flag set)
        std::string withTrack;  // WriteTrack's first select, track number at "TT"
        std::string data;       // its second select for a mode-1 track
        std::string audio;      // and for an audio track
        bool counted;           // REZERO first; F5h/F0h numbered by the class
        int model;              // what the drive's inquiry selects
    };
    const std::vector<Row> rows = {
        {"924", [this] { return open<Dev_Sony924>("CD-R   CDU921S"); },
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 07 05 10 55 03",
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 TT 05 10 55 01",
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 00 05 10 55 01",
         "15 10 152: 00 11 22 08 00 00 00 09 30 01 00 05 00 55 01", false, 5},
        {"926", [this] { return open<Dev_Sony926>("CD-R   CDU926S"); },
         "15 10 152: 00 00 00 08 33 00 00 08 00 01 07 05 10 55 03",
         "15 10 152: 00 00 00 08 33 00 00 08 00 01 TT 05 10 55 01",
         "15 10 152: 00 00 00 08 33 00 00 08 00 01 00 05 10 00 01",
         "15 10 152: 00 00 00 08 33 00 00 09 30 01 00 05 00 00 01", false, 15},
        {"948S", [this] { return open<Dev_Sony948S>("CD-R   CDU948S"); },
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 07 05 10 55 03",
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 TT 05 10 55 01",
         "15 10 152: 00 11 22 08 00 00 00 08 00 01 00 05 10 55 01",
         "15 10 152: 00 11 22 08 00 00 00 09 30 01 00 05 00 55 01", true, 32},
    };
    const auto openTrack = [](const Row& row, int track, bool audio, int number) {
        std::string first = row.withTrack;
        first.replace(first.find("TT"), 2, hex(std::vector<uint8_t>{uint8_t(track)}.data(), 1));
        Lines out;
        if (row.counted) {
            out.push_back("01 00 00 00 00 00");
        }
        const uint8_t n = static_cast<uint8_t>(row.counted ? number : track);
        out.insert(out.end(), {kSense, kSense, first, kSense, kSense, audio ? row.audio : row.data,
                               "F5 00 00 00 00 " + hex(&n, 1) + " 00 00 00 00", kSense});
        return out;
    };
    const auto writes = [](int blocks, int blockSize) {
        Lines out;
        const int batch = blockSize == 2352 ? 23 : 27;
        for (int done = 0; done < blocks; done += batch) {
            uint8_t count[3];
            writeBigEndian24(count,
                             static_cast<uint32_t>(std::min(batch, blocks - done) * blockSize));
            out.push_back("E1 " + hex(count, 3) + " 00 00 00 00 00 00");
        }
        return out;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool twoTracks : {false, true}) {
            auto device = row.make();
            EXPECT_EQ(device->modelId(), row.model) << "the inquiry selects the class";
            m_next = 0;
            m_written.clear();
            WriteConfig config;
            ASSERT_EQ(device->GetConfig(0, config), 0);
            config.speedCode = 2;
            config.testWrite = 0;
            config.blockSize = 2048;
            ASSERT_EQ(device->SetConfig(config, 1), 0);
            EXPECT_EQ(take(), (Lines{kSense, kSense, row.start}));

            Lines expected;
            Bytes data;
            int track = 1;
            const auto writeTrack = [&](bool audio, int32_t blocks) {
                const int size = audio ? 2352 : 2048;
                ASSERT_EQ(
                    device->WriteTrack(audio ? 4 : 0, audio ? 0 : 1, track, 0, 0, blocks, 0, 0, 0),
                    0);
                const int32_t lba = device->FirstWriteAdress(0, 0, 0, 0);
                EXPECT_EQ(lba, m_next) << "the page's next writable address";
                const Bytes blocksData = pattern(static_cast<size_t>(blocks) * size, track);
                writeBlocks(*device, lba, blocks, size, blocksData);
                ASSERT_EQ(device->CloseTrack(1, 1, track, lba + blocks, audio ? 4 : 0, 0), 0);
                data.insert(data.end(), blocksData.begin(), blocksData.end());
                for (const auto& line : openTrack(row, track, audio, track)) {
                    expected.push_back(line);
                }
                for (const auto& line : writes(blocks, size)) {
                    expected.push_back(line);
                }
                const uint8_t n = static_cast<uint8_t>(track);
                expected.push_back("F0 00 00 00 00 " + hex(&n, 1) + " 00 00 00 00");
                ++track;
            };
            if (twoTracks) {
                writeTrack(true, 200);
            }
            writeTrack(false, 300);
            const auto before = m_clock.now();
            ASSERT_EQ(device->Fixation(1, 0, 0, track - 1), 0);
            EXPECT_EQ(m_clock.now(), before) << "the fake drive is ready at once";
            expected.push_back("F1 00 01 00 00 00 00 00 00 00");
            EXPECT_EQ(take(), expected);
            EXPECT_EQ(m_written, data) << "the drive got every block as written";
        }
    }
}

TEST_F(SonyRecorderTest, SpeedCapacityAndFixationBytes) {
    auto device = open<Dev_Sony924>("CD-R   CDU924S");
    EXPECT_EQ(device->GetMaxSpeed(), 6);
    m_page[150] = 3;
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, 2) << "byte 150 = 3 reads as code 2";
    EXPECT_EQ(config.audioMedium, 1);
    EXPECT_EQ((Bytes{config.extra[5], config.extra[8], config.extra[11], config.extra[12]}),
              (Bytes{0x07, 0x02, 0x05, 0x10}));

    // Capacity 74:00:00 less 150 blocks, less the next writable address.
    m_next = 1000;
    EXPECT_EQ(device->RemainingBlocks(), 74 * 4500 - 150 - 1000);
    std::copy_n(Bytes{99, 0, 0}.begin(), 3, m_capacity);
    EXPECT_EQ(device->RemainingBlocks(), 0) << "a capacity above 400000 blocks is not used";
    take();

    ASSERT_EQ(device->Fixation(0, 0, 1, 1), 0);
    EXPECT_EQ(take(), (Lines{"F1 00 00 00 00 00 00 00 01 00"})) << "keep open: byte 8 = 1";
    ASSERT_EQ(device->SendVendorByte(0x42), 0);
    EXPECT_EQ(take(), (Lines{"F6 00 00 00 00 42"}));

    auto sony926 = open<Dev_Sony926>("CD-R   CDU926S");
    take();
    config.speedCode = 6;
    ASSERT_EQ(sony926->SetConfig(config, 0), 0);
    EXPECT_EQ(take(), (Lines{kSense, "15 10 152: 00 00 00 08 33 00 00 08 00 01 00 05 10 00 FF"}))
        << "code 6 asks the highest speed";
}

TEST_F(SonyRecorderTest, Sony948sCountsTracksAndSkipsFixationWhileTesting) {
    auto device = open<Dev_Sony948S>("CD-R   CDU948S");
    EXPECT_EQ(device->GetMaxSpeed(), 2);
    EXPECT_EQ(Dev_Sony948S::testWriteFlag(), 1) << "test writing from construction";
    ASSERT_EQ(device->Fixation(1, 0, 0, 0), 0);
    EXPECT_TRUE(take().empty()) << "nothing sent until a SetConfig without test writing";

    // Test writing (the drive's page keeps the flag): every track is number 1 and is not closed.
    m_page[75] = 0x03;
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    config.testWrite = 1;
    ASSERT_EQ(device->SetConfig(config, 1), 0);
    for (const int track : {1, 2}) {
        take();
        ASSERT_EQ(device->WriteTrack(0, 1, track, 0, 0, 10, 0, 0, 0), 0);
        EXPECT_EQ(take().back(), "F5 00 00 00 00 01 00 00 00 00") << track;
        const auto before = m_clock.now();
        ASSERT_EQ(device->CloseTrack(1, 1, track, 0, 0, 0), 0);
        EXPECT_EQ(take(), (Lines{"01 00 00 00 00 00", "01 00 00 00 00 00 00 00 00 00"}));
        EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(10));
    }

    // A negative next writable address reads as 0.
    m_next = -5;
    EXPECT_EQ(device->FirstWriteAdress(0, 0, 0, 0), 0);
    EXPECT_TRUE(traced("Dev_Sony948S :: FirstWriteAdress1"));
    EXPECT_TRUE(traced("Dev_Sony948S :: GetConfig1 retval: 0"));
    EXPECT_TRUE(traced("Dev_Sony948S :: SetConfig2 retval: 0"));
}

// CloseTrack and Fixation report a refused command instead of answering success.
TEST_F(SonyRecorderTest, Sony948sReportsRefusedCloseAndFixation) {
    auto device = open<Dev_Sony948S>("CD-R   CDU948S");
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    config.testWrite = 0;
    ASSERT_EQ(device->SetConfig(config, 1), 0);
    m_fake.addFault({0xF0, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_NE(device->CloseTrack(1, 1, 1, 0, 0, 0), 0);
    EXPECT_FALSE(device->errorText().empty());
    EXPECT_EQ(Dev_Sony948S::trackCounter(), 2) << "the track was counted before the close";
    m_fake.addFault({0xF1, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_NE(device->Fixation(1, 0, 0, 1), 0);
    EXPECT_EQ(Dev_Sony948S::trackCounter(), 1);
    m_fake.addFault({0x01, 1, 1, FakeFault::sense, 0x02, 0x3A, 0x00});
    config.testWrite = 1;
    ASSERT_EQ(device->SetConfig(config, 1), 0);
    EXPECT_NE(device->CloseTrack(1, 1, 1, 0, 0, 0), 0) << "a refused REZERO UNIT in test mode";
}

}  // namespace
