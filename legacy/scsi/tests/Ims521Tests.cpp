/*
 * Runs the classes of one recorder family on a scripted fake drive and checks what they send: mode
 * pages, track opening, block writes, fixation and session tables. The fixture's open() answers
 * the vendor commands and keeps most of them in m_sent in the order they came; take() hands out
 * one opcode's commands and empties the list. A test that needs other sensed values replaces a
 * handler after open(), since open() sets its own. Blocks travel through the device's transfer
 * buffer, which is filled before Write_1, and are then compared with what the drive got.
 */
#include <cstdio>
#include <string>

#include "legacy/scsi/Dev_HP4020.h"
#include "legacy/scsi/Dev_IMS521.h"
#include "legacy/scsi/Dev_Plasmon.h"
#include "legacy/scsi/Dev_RO1420.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

struct Sent {
    Bytes cdb;
    Bytes data;
};

// The Philips-command recorders on the fake drive, their vendor commands scripted and kept.
class Ims521Test : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* vendor = "IMS", const char* product = "CDD522") {
        auto device = openDrive<Device>(vendor, product, FakeDisc::blank(Profile::cdR));
        for (const uint8_t op : {0x55, 0xE6, 0xE9, 0x2A, 0x35, 0x15, 0xED, 0x0A}) {
            m_fake.setVendorHandler(op, [this](const ScsiRequest& r, ScsiResult& result) {
                m_sent.push_back({Bytes(r.cdb.begin(), r.cdb.begin() + r.cdbLength),
                                  Bytes(r.data.begin(), r.data.end())});
                result.transferred = r.data.size();
                return true;
            });
        }
        // The 5Ah answer is not kept, so m_sent shows the selects but not the senses before them.
        // Bytes 13 to 15 hold the block length of the descriptor behind the 8-byte header, so the
        // first page starts at byte 16.
        m_fake.setVendorHandler(0x5A, [this](const ScsiRequest& r, ScsiResult& result) {
            std::fill(r.data.begin(), r.data.end(), 0);
            writeBigEndian24(r.data.data() + 13, 2048);
            r.data[18] = m_speedByte;
            result.transferred = r.data.size();
            return true;
        });
        m_fake.setVendorHandler(0xE2, [this](const ScsiRequest& r, ScsiResult& result) {
            m_sent.push_back({Bytes(r.cdb.begin(), r.cdb.begin() + r.cdbLength), {}});
            std::fill(r.data.begin(), r.data.end(), 0);
            // The address sits unaligned in bytes 1 to 4; 1234 is what FirstWriteAdress has to
            // return.
            writeBigEndian32(r.data.data() + 1, 1234);
            result.transferred = r.data.size();
            return true;
        });
        m_fake.setVendorHandler(0xEE, [](const ScsiRequest& r, ScsiResult& result) {
            writeBigEndian16(r.data.data(), 0);
            writeBigEndian16(r.data.data() + 2, 0);
            result.transferred = 4;
            return true;
        });
        return device;
    }
    // Returns one opcode's commands and drops all others with them. A test that wants two opcodes
    // from the same step has to copy m_sent first, or the second call finds nothing.
    std::vector<Sent> take(uint8_t opcode) {
        std::vector<Sent> out;
        for (const Sent& s : m_sent) {
            if (s.cdb[0] == opcode) {
                out.push_back(s);
            }
        }
        m_sent.clear();
        return out;
    }
    static Bytes pattern(size_t bytes) {
        Bytes out(bytes);
        for (size_t i = 0; i < bytes; ++i) {
            // Neighbours differ by 13 (1, 14, 27 and so on), so a swapped pair shows; the values
            // wrap at 256.
            out[i] = static_cast<uint8_t>(i * 13 + 1);
        }
        return out;
    }
    static Bytes swapped(Bytes data) {
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            std::swap(data[i], data[i + 1]);
        }
        return data;
    }
    // Writes count raw blocks and returns the bytes the drive received, joined over however many
    // commands Write_1 split them into. Earlier 2Ah commands still in m_sent would be counted in,
    // so the list has to be cleared before the call.
    Bytes written(Dev_IMS521& device, int32_t lba, int count) {
        const Bytes data = pattern(static_cast<size_t>(count) * 2352);
        std::copy(data.begin(), data.end(), device.transferBuffer());
        EXPECT_EQ(device.Write_1(lba, count, false, 2352), 0);
        Bytes out;
        for (const Sent& s : take(0x2A)) {
            out.insert(out.end(), s.data.begin(), s.data.end());
        }
        return out;
    }

    static std::string hex16(const Bytes& data) {
        std::string out;
        char part[4];
        for (size_t i = 0; i < 16 && i < data.size(); ++i) {
            std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", data[i]);
            out += part;
        }
        return out;
    }

    std::vector<Sent> m_sent;
    uint8_t m_speedByte = 1;
};

TEST_F(Ims521Test, ConfigurationTracksAndFixationByClass) {
    struct Row {
        const char* name;
        bool is522;
        int16_t sensedCode;
        // The byte sent for speed code 1. Codes and bytes are one apart here: sensed byte 1 is
        // code 0, and code 1 goes out as byte 2.
        uint8_t speedByteForCode1;
    };
    for (const Row row : {Row{"IMS521", false, 0, 2}, Row{"IMS522", true, 0, 2}}) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Dev_IMS521> device;
        if (row.is522) {
            device = open<Dev_IMS522>();
        } else {
            device = open<Dev_IMS521>();
        }
        WriteConfig config;
        ASSERT_EQ(device->GetConfig(0, config), 0);
        EXPECT_EQ(config.speedCode, row.sensedCode) << "sensed byte 18 = 1";
        config.speedCode = 1;
        config.testWrite = 1;
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        const Bytes list = take(0x55).at(0).data;
        // 8 bytes of header, 8 of block descriptor and page 23h with its 2 + 6 bytes make 24.
        ASSERT_EQ(list.size(), 24u);
        EXPECT_EQ((Bytes{list[7], list[16], list[17], list[18], list[19]}),
                  (Bytes{8, 0x23, 0x06, row.speedByteForCode1, 1}));

        ASSERT_EQ(device->WriteTrack(4, 1, 0, 0, 0, 100, 0, 0, 0), 0);
        // WriteTrack sends a select with the block length and then E6h with the track's mode in
        // byte 6. The list is copied whole, as take() would lose one of the two.
        auto opened = m_sent;
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(readBigEndian24(opened[0].data.data() + 13), 2352u);
        EXPECT_EQ(opened[1].cdb[0], 0xE6);
        EXPECT_EQ(opened[1].cdb[6], 0x04);
        m_sent.clear();
        ASSERT_EQ(device->WriteTrack(0, 3, 0, 0, 0, 100, 0, 0, 0), 0);
        // Data mode 3 is written with 2336-byte blocks but announced to E6h as mode 2.
        EXPECT_EQ(readBigEndian24(m_sent[0].data.data() + 13), 2336u);
        EXPECT_EQ(m_sent[1].cdb[6], 0x02);
        m_sent.clear();

        EXPECT_EQ(device->FirstWriteAdress(4, 3, 0, 0), 1234);
        EXPECT_EQ(take(0xE2).at(0).cdb[3], 4) << "kind 4 ignores the data mode";
        EXPECT_EQ(device->FirstWriteAdress(0, 2, 0, 0), 1234);
        EXPECT_EQ(take(0xE2).at(0).cdb[3], 2);

        const auto before = m_clock.now();
        ASSERT_EQ(device->Fixation(0, 1, 8, 0), 0);
        EXPECT_EQ(m_clock.now(), before) << "no wait without the wait flag";
        const auto fix = take(0xE9).at(0).cdb;
        EXPECT_EQ((Bytes{fix[1], fix[8]}), (Bytes{0, 9}));
    }
    // The 522 reports code 0 only for speed byte 1.
    m_speedByte = 2;
    auto device = open<Dev_IMS522>();
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, 1);
}

TEST_F(Ims521Test, AudioSwapFromTheFirstAudioTrackAndLongWritesSplit) {
    auto device = open<Dev_IMS522>();
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 3850, 150);
    // The audio track is set at 4150 with a pregap of 150, so swapping starts at 4150 - 150 =
    // 4000, where the pregap begins.
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(4150), 200, 150);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    EXPECT_EQ(device->firstAudioAddress(), 4000);
    m_sent.clear();

    EXPECT_EQ(written(*device, 3990, 5), pattern(5 * 2352)) << "below the first audio track";
    EXPECT_EQ(written(*device, 4000, 5), swapped(pattern(5 * 2352)));

    const Bytes data = pattern(40 * 2352);
    std::copy(data.begin(), data.end(), device->transferBuffer());
    ASSERT_EQ(device->Write_1(4100, 40, false, 2352), 0);
    const auto pieces = take(0x2A);
    // 27 raw blocks are 63504 bytes; a 28th would go past 64 KB. The other 13 follow in a second
    // command.
    ASSERT_EQ(pieces.size(), 2u) << "27 blocks per command at most";
    EXPECT_EQ(readBigEndian16(&pieces[0].cdb[7]), 27u);
    EXPECT_EQ(readBigEndian16(&pieces[1].cdb[7]), 13u);
    // Joined and compared as one, so the second piece must start where the first ended and no byte
    // pair may be swapped twice.
    Bytes joined = pieces[0].data;
    joined.insert(joined.end(), pieces[1].data.begin(), pieces[1].data.end());
    EXPECT_EQ(joined, swapped(data));

    // A disc without audio swaps nothing.
    layout.GetTrack(1).mode = kTrackMode1;
    // PrepareDAO has to run again to take over the changed layout; a stale swap address of 4000
    // would swap these three blocks.
    ASSERT_TRUE(device->PrepareDAO(layout, false));
    m_sent.clear();
    EXPECT_EQ(written(*device, 4000, 3), pattern(3 * 2352));
}

TEST_F(Ims521Test, CloseTrackPassesOverAsc34) {
    auto device = open<Dev_IMS521>();
    // Sense key 5 with code 34h counts as success; the second fault, key 3 with code 0Ch, must
    // still come back as an error.
    m_fake.addFault({0x35, 1, 1, FakeFault::sense, 0x05, 0x34, 0x00});
    EXPECT_EQ(device->CloseTrack(0, 0, 0, 0, 0, 0), 0);
    m_fake.addFault({0x35, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_NE(device->CloseTrack(0, 0, 0, 0, 0, 0), 0);
}

// The HP drives: speed codes from their sensed byte and to bytes 18 and 20, and page 21h.
TEST_F(Ims521Test, HpSpeedBytesAndDiscKindPage) {
    struct Row {
        bool hp6020;
        uint8_t sensed;  // the sensed speed byte (106 or 108)
        int16_t sensedCode;
        int16_t setCode;
        uint8_t byte18, byte20;
    };
    // Code 99 has no speed of its own and goes out as byte 4, like code 2. In the class with
    // hp6020 set, code 2 gives byte 20 the value 6 when 2 was sensed but 2 when 4 was sensed, so
    // the outcome rests on the state the drive reports as well as on the code asked for.
    const Row rows[] = {
        {false, 1, 0, 0, 1, 0}, {false, 4, 2, 2, 4, 0}, {false, 3, 1, 99, 4, 0},
        {true, 1, 0, 0, 1, 1},  {true, 6, 6, 6, 2, 6},  {true, 2, 1, 2, 2, 6},
        {true, 4, 6, 2, 2, 2},  {true, 3, 1, 1, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.hp6020 << " " << int{row.sensed});
        std::unique_ptr<Dev_HP4020> device;
        if (row.hp6020) {
            device = open<Dev_HP6020>();
        } else {
            device = open<Dev_HP4020>();
        }
        // Set after open(), which installs its own 5Ah answer. The speed byte is at 106 in one
        // class and at 108 in the other, with the test-write flag at 107 in both.
        m_fake.setVendorHandler(0x5A, [&row](const ScsiRequest& r, ScsiResult& result) {
            std::fill(r.data.begin(), r.data.end(), 0);
            writeBigEndian24(r.data.data() + 13, 2048);
            r.data[row.hp6020 ? 108 : 106] = row.sensed;
            r.data[107] = 1;
            result.transferred = r.data.size();
            return true;
        });
        WriteConfig config;
        ASSERT_EQ(device->GetConfig(0, config), 0);
        EXPECT_EQ(config.speedCode, row.sensedCode);
        EXPECT_EQ(config.testWrite, 1);
        config.speedCode = row.setCode;
        config.pauseSeconds = 4;
        config.discKind = 2;
        config.audioMedium = 1;
        config.extra[0] = 1;
        config.extra[5] = 0x5A;
        m_sent.clear();
        ASSERT_EQ(device->SetConfig(config, 1), 0);
        const Bytes list = take(0x55).at(0).data;
        // The 24 bytes of the plain list and page 21h with its 2 + 14 bytes make 40; the page is
        // sent because SetConfig's second argument is 1.
        ASSERT_EQ(list.size(), 40u);
        EXPECT_EQ((Bytes{list[7], list[16], list[17], list[18], list[19], list[20]}),
                  (Bytes{8, 0x23, 0x06, row.byte18, 1, row.byte20}));
        EXPECT_EQ((Bytes{list[24], list[25], list[27], list[28]}), (Bytes{0x21, 0x0E, 0x0E, 0x5A}));
        ASSERT_EQ(device->GetConfig(0, config), 0);
        EXPECT_EQ(config.pauseSeconds, 4) << "the pause is kept by the driver";
    }
}

TEST_F(Ims521Test, Ro1420PagesSwapAndDiscAtOnce) {
    auto device = open<Dev_RO1420>();
    // Captured by reference, so the test can change the sensed byte later without setting the
    // handler again.
    uint8_t byte15 = 0x41;
    m_fake.setVendorHandler(0x1A, [&byte15](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        writeBigEndian24(r.data.data() + 9, 2048);
        r.data[15] = byte15;
        result.transferred = r.data.size();
        return true;
    });
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    // The 4 in the upper half of 41h reads as speed code 2 and bit 0 is test writing; on the way
    // out, code 0 with test writing becomes 11h.
    EXPECT_EQ(config.speedCode, 2);
    EXPECT_EQ(config.testWrite, 1);
    config.speedCode = 0;
    config.blockSize = 2352;
    ASSERT_EQ(device->SetConfig(config, 1), 0);
    const auto selects = take(0x15);
    // With the second argument 1, page 21h gets a select of its own after the speed page: 12 bytes
    // of header and descriptor plus 16 of page make the 28 below.
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0].cdb[1], 0x00);
    EXPECT_EQ(hex16(selects[0].data), "00 00 00 08 00 00 00 00 00 00 09 30 31 02 00 11");
    ASSERT_EQ(selects[1].data.size(), 28u);
    EXPECT_EQ((Bytes{selects[1].data[12], selects[1].data[13], selects[1].data[15]}),
              (Bytes{0x21, 0x0E, 0x04}));
    // A refused select is sent once more.
    m_fake.addFault({0x15, 1, 1, FakeFault::sense, 0x02, 0x04, 0x01});
    EXPECT_EQ(device->SetConfig(config, 0), 0);
    EXPECT_EQ(take(0x15).size(), 1u) << "the faulted try is not handed to the script";

    const Bytes data = pattern(30 * 2352);
    std::copy(data.begin(), data.end(), device->transferBuffer());
    ASSERT_EQ(device->Write_1(0, 30, false, 2352), 0);
    const auto pieces = take(0x0A);
    ASSERT_EQ(pieces.size(), 2u);
    // 0Ah is the six-byte write, with its block count in byte 4.
    EXPECT_EQ((Bytes{pieces[0].cdb[4], pieces[1].cdb[4]}), (Bytes{27, 3}));
    Bytes joined = pieces[0].data;
    joined.insert(joined.end(), pieces[1].data.begin(), pieces[1].data.end());
    EXPECT_EQ(joined, swapped(data)) << "every raw write is swapped";

    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    layout.SetDiscType(kDiscXa);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    const auto table = take(0xED);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].cdb[6], 3) << "the disc type as it stands";
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&table[0].data[12])), -150) << "S - 150";

    // Fixation goes by the test-write bit the drive reports and not by the configuration set
    // before: with 41h sensed no E9h is sent, with 40h it is.
    ASSERT_EQ(device->Fixation(0, 1, 1, 0), 0);
    EXPECT_TRUE(take(0xE9).empty()) << "test writing leaves the disc open";
    byte15 = 0x40;
    ASSERT_EQ(device->Fixation(0, 1, 1, 0), 0);
    EXPECT_EQ(take(0xE9).at(0).cdb[8], 0x09);
}

std::string hexAll(const Bytes& data) {
    std::string out;
    char part[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", data[i]);
        out += part;
    }
    return out;
}

// The Plasmon on the family's script: one data track, then an audio and a data track, track
// at once; every command block in order, and the blocks as the drive got them.
TEST_F(Ims521Test, PlasmonTrackAtOnceGoldenTraces) {
    for (const bool twoTracks : {false, true}) {
        auto device = open<Dev_Plasmon>("PLASMON", "CDR4240");
        EXPECT_EQ(device->modelId(), 3) << "the inquiry selects the class";
        // Drops the commands sent while opening. The fake's trace also holds the 5Ah senses that
        // m_sent leaves out, so the command order is checked on the trace and the data on m_sent.
        m_fake.clearTrace();
        m_sent.clear();
        WriteConfig config;
        config.speedCode = 1;
        config.blockSize = 2048;
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        Bytes written;
        // SetConfig senses 01DFh = 479 bytes before each select. The first list is 24 bytes long
        // (18h) and the second 48 (30h), as the argument 0 leaves the disc kind out.
        Strings expected = {"5A 00 3F 00 00 00 00 01 DF 00", "55 00 00 00 00 00 00 00 18 00",
                            "5A 00 3F 00 00 00 00 01 DF 00", "55 00 00 00 00 00 00 00 30 00"};
        // Writes one track and adds its four expected command blocks. A failed ASSERT leaves only
        // this lambda, so the code after the call still runs.
        const auto track = [&](bool audio, int blocks) {
            const int size = audio ? 2352 : 2048;
            ASSERT_EQ(device->WriteTrack(audio ? 4 : 0, audio ? 0 : 1, 0, 0, 0, blocks, 0, 0, 0),
                      0);
            const int32_t lba = device->FirstWriteAdress(audio ? 4 : 0, audio ? 0 : 1, 0, 0);
            ASSERT_EQ(lba, 1234);
            const Bytes data = pattern(static_cast<size_t>(blocks) * size);
            std::copy(data.begin(), data.end(), device->transferBuffer());
            ASSERT_EQ(device->Write_1(lba, blocks, true, size), 0);
            ASSERT_EQ(device->CloseTrack(1, 1, 1, lba + blocks, 0, 0), 0);
            written.insert(written.end(), data.begin(), data.end());
            const std::string kind = audio ? "04" : "01";
            char count[8];
            // The count stands in the write command in hex, 20 as 14 and 27 as 1B; the 04 D2
            // before it is the address 1234.
            std::snprintf(count, sizeof count, "%02X", blocks);
            expected.insert(expected.end(),
                            {"E6 00 00 00 00 00 " + kind + " 00 00 00",
                             "E2 00 00 " + kind + " 00 00 00 00 06 00",
                             "2A 00 00 00 04 D2 00 00 " + std::string(count) + " 00",
                             "35 00 00 00 00 00 00 00 00 00"});
        };
        if (twoTracks) {
            track(true, 20);
        }
        track(false, 27);
        ASSERT_EQ(device->Fixation(0, 1, 0, 1), 0);
        expected.push_back("E9 00 00 00 00 00 00 00 01 00");
        Strings sent;
        for (const auto& entry : m_fake.trace()) {
            sent.push_back(hexAll(Bytes(entry.cdb.begin(), entry.cdb.end())));
        }
        EXPECT_EQ(sent, expected);
        Bytes got;
        for (const Sent& s : take(0x2A)) {
            got.insert(got.end(), s.data.begin(), s.data.end());
        }
        EXPECT_EQ(got, written) << "no sample is swapped";
    }
}

TEST_F(Ims521Test, PlasmonConfigurationTrackBlockAndSessions) {
    auto device = open<Dev_Plasmon>();
    // Byte 51 starts as F0h to show which bits survive the select: E0h stays, 0Eh comes in from
    // the disc settings, and the result is EEh.
    m_fake.setVendorHandler(0x5A, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        writeBigEndian24(r.data.data() + 13, 2048);
        r.data[51] = 0xF0;
        r.data[76] = 1;
        r.data[77] = 1;
        result.transferred = r.data.size();
        return true;
    });
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ((std::vector<int>{config.speedCode, config.testWrite}), (std::vector<int>{0, 1}));
    config.testWrite = 0;
    config.blockSize = 2352;
    config.discKind = 2;
    config.audioMedium = 1;
    config.extra[0] = 1;
    config.extra[5] = 0x5A;
    m_sent.clear();
    ASSERT_EQ(device->SetConfig(config, 1), 0);
    const auto selects = take(0x55);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(readBigEndian16(&selects[1].cdb[7]), 82u) << "with the disc kind";
    const Bytes& second = selects[1].data;
    ASSERT_EQ(second.size(), 479u);
    EXPECT_EQ((Bytes{second[18], second[51], second[52], second[77]}), (Bytes{1, 0xEE, 0x5A, 0}))
        << "bits 5-7 of byte 51 as sensed, bit 4 cleared";
    EXPECT_EQ(readBigEndian24(&second[13]), 2352u);

    // The track block: two blocks more than the drive's length; a refusal keeps the fields.
    m_fake.setVendorHandler(0xE5, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        // The start is in bytes 2 to 5 and the length in 6 to 9; 100 becomes 102 in
        // selectedTrack().
        writeBigEndian32(r.data.data() + 2, 500);
        writeBigEndian32(r.data.data() + 6, 100);
        result.transferred = r.data.size();
        return true;
    });
    ASSERT_EQ(device->SelectTrack(1), 0);
    EXPECT_EQ(device->selectedTrack().length, 102);
    m_fake.addFault({0xE5, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_NE(device->SelectTrack(2), 0);
    EXPECT_EQ(device->selectedTrack().start, 500);

    // Session starts followed by a non-zero word are 150 too high.
    m_fake.setVendorHandler(0x43, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        writeBigEndian16(r.data.data(), 14);
        r.data[2] = 1, r.data[3] = 2;
        // 11400 is followed by 6000 and becomes 11250. The second start, -5, is left alone
        // although the word after it is 7, so this negative start is not reduced.
        writeBigEndian32(r.data.data() + 8, 11400);
        writeBigEndian32(r.data.data() + 12, 6000);
        writeBigEndian32(r.data.data() + 20, static_cast<uint32_t>(-5));
        writeBigEndian32(r.data.data() + 24, 7);
        result.transferred = r.data.size();
        return true;
    });
    ASSERT_EQ(device->ReadTocCache(0x40, 0), 0);
    const uint8_t* sessions = device->sessionCache();
    EXPECT_EQ(
        (std::vector<int32_t>{
            int32_t(readBigEndian32(sessions + 8)), int32_t(readBigEndian32(sessions + 12)),
            int32_t(readBigEndian32(sessions + 20)), int32_t(readBigEndian32(sessions + 24))}),
        (std::vector<int32_t>{11250, 6000, -5, 7}));
}

// The IMS521 family fills the session table whatever the drive model.
TEST_F(Ims521Test, SessionTableForEveryModel) {
    auto device = open<Dev_IMS522>();
    Bytes cdb;
    m_fake.setVendorHandler(0x43, [&cdb](const ScsiRequest& r, ScsiResult& result) {
        cdb.assign(r.cdb.begin(), r.cdb.begin() + r.cdbLength);
        std::fill(r.data.begin(), r.data.end(), 0);
        writeBigEndian16(r.data.data(), 10);
        r.data[2] = 1, r.data[3] = 2, r.data[6] = 3;
        writeBigEndian32(r.data.data() + 8, 11400);
        result.transferred = r.data.size();
        return true;
    });
    ASSERT_EQ(device->ReadTocCache(0x40, 0), 0);
    // The length 031Ch is 796 bytes, room for a 4-byte header and 99 entries of 8; the argument
    // 40h goes into the last byte.
    EXPECT_EQ(hexAll(cdb), "43 00 00 00 00 00 00 03 1C 40");
    const uint8_t* table = device->sessionCache();
    EXPECT_EQ((Bytes{table[2], table[3], table[4], table[12], table[15]}), (Bytes{2, 3, 1, 2, 3}));
    // The start stands at byte 8 of the reply but at 16 in the cache, one entry further on, and is
    // not reduced by 150.
    EXPECT_EQ(readBigEndian32(table + 16), 11400u);
}

}  // namespace
