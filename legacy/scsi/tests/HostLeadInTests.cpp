/*
 * Takes two recorder classes through disc-at-once and track writing on a scripted fake drive and
 * checks the commands and blocks they send. The fixture answers EEh from m_leadIn and m_leadOut
 * and appends the scripted commands, with copies of the data sent, to m_sent; the tests filter
 * that list by opcode. PrepareDAO has to run before EndDAO, since it fetches the lead-out length
 * that EndDAO writes out. The list keeps growing, so a test clears it before a step it wants to
 * look at alone.
 */
#include <cstdio>
#include <string>

#include "legacy/scsi/Dev_MP6200.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;

// One command as the scripted drive took it.
struct Sent {
    Bytes cdb;
    Bytes data;
};

// The MP6200 recorders on the fake drive: EEh answers the lead lengths, every write and vendor
// command is kept with its data.
class HostLeadInTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* product) {
        auto device = openDrive<Device>("RICOH", product, FakeDisc::blank(Profile::cdR));
        // These handlers go in after the drive is opened, so opening runs on the fake's own
        // answers and leaves nothing in m_sent.
        for (const uint8_t op : {0x15, 0xED, 0xAA, 0x2A, 0x35}) {
            m_fake.setVendorHandler(op, [this](const ScsiRequest& r, ScsiResult& result) {
                // The data is copied since the request only views the driver's buffer, which is
                // filled again for later blocks.
                m_sent.push_back({Bytes(r.cdb.begin(), r.cdb.begin() + r.cdbLength),
                                  Bytes(r.data.begin(), r.data.end())});
                result.transferred = r.data.size();
                return true;
            });
        }
        m_fake.setVendorHandler(0xEE, [this](const ScsiRequest& r, ScsiResult& result) {
            m_sent.push_back({Bytes(r.cdb.begin(), r.cdb.begin() + r.cdbLength), {}});
            // Lead-in length in bytes 0 and 1, lead-out length in bytes 2 and 3. Both members are
            // read when the command arrives, so a test may change them between two calls.
            writeBigEndian16(r.data.data(), static_cast<uint32_t>(m_leadIn));
            writeBigEndian16(r.data.data() + 2, static_cast<uint32_t>(m_leadOut));
            result.transferred = 4;
            return true;
        });
        return device;
    }
    // Copies the matching commands and leaves m_sent as it is.
    std::vector<Sent> writes(uint8_t opcode) const {
        std::vector<Sent> out;
        for (const Sent& s : m_sent) {
            if (s.cdb[0] == opcode) {
                out.push_back(s);
            }
        }
        return out;
    }
    static DiscLayout layout(uint16_t firstMode) {
        DiscLayout out;
        out.setTrackCount(2);
        out.GetTrack(0) = TrackRecord(1, firstMode, FramesToMsf(0), 300, 150);
        // The second track starts at 450 and runs 200 blocks, so the lead-out begins at 650.
        out.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(450), 200, 150);
        return out;
    }

    std::vector<Sent> m_sent;
    int m_leadIn = 25, m_leadOut = 30;
};

TEST_F(HostLeadInTest, Mp6200sWritesLeadInPregapAndLeadOut) {
    auto device = open<Dev_MP6200S>("MP6200S");
    DiscLayout disc = layout(kTrackMode1);
    disc.SetDiscType(kDiscXa);
    ASSERT_TRUE(device->PrepareDAO(disc, false)) << device->errorText();
    EXPECT_EQ(device->leadOutBlocks(), 30);

    const auto select = writes(0x15);
    ASSERT_EQ(select.size(), 1u);
    // Bytes 9 to 11 are the block length: 0930h is 2352, a raw sector, so the blocks below carry
    // their own sync and header.
    EXPECT_EQ(select[0].data, (Bytes{0x00, 0xA8, 0x00, 0x08, 0, 0, 0, 0, 0x00, 0x09, 0x30, 0}));
    const auto table = writes(0xED);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].cdb.size(), 10u);
    EXPECT_EQ(table[0].cdb[6], 0x23) << "disc type 3 coded";
    EXPECT_EQ(table[0].cdb[8], 40);
    const Bytes& t = table[0].data;
    EXPECT_EQ((Bytes{t[1], t[2], t[21], t[22]}), (Bytes{20, 0x04, 20, 0x02}))
        << "data kind 04h, the MP6200S's audio kind 02h";
    EXPECT_EQ(readBigEndian32(&t[20 + 12]), 450u);
    EXPECT_EQ(readBigEndian32(&t[20 + 16]), 650u);

    const auto blocks = writes(0xAA);
    ASSERT_EQ(blocks.size(), 3u + 150u) << "lead-in 10 + 10 + 5, then 150 single pregap blocks";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readBigEndian32(&blocks[i].cdb[2]), 0u) << "lead-in goes to LBA 0";
    }
    EXPECT_EQ(readBigEndian16(&blocks[2].cdb[8]), 5u) << "the shorter last chunk";
    // The fifth block of this chunk is the 25th of the lead-in: the lead-in starts at -150 - 25 =
    // -175, so this one is -175 + 24 = -151.
    const uint8_t* last = blocks[2].data.data() + 4 * 2352;
    EXPECT_EQ((Bytes{last[0], last[1], last[11], last[12], last[13], last[14], last[15]}),
              (Bytes{0x00, 0xFF, 0x00, 0x00, 0x00, 0x95, 0x02}))
        << "address -151, mode 2 on an XA disc";
    const Sent& pregap = blocks[3];
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&pregap.cdb[2])), -150);
    // Address -150 has the header time 00:00:00. Bytes 18 and 22 are the submode and its copy, 20h
    // for form 2, and the last four bytes of the block hold its checksum.
    const uint8_t* p = pregap.data.data();
    EXPECT_EQ((Bytes{p[12], p[13], p[14], p[18], p[22], p[2348], p[2351]}),
              (Bytes{0x00, 0x00, 0x00, 0x20, 0x20, 0x3F, 0xBE}));
    // -1 + 150 = 149 frames, which is one second of 75 frames and 74 more, written as BCD.
    EXPECT_EQ(blocks.back().data[14], 0x74) << "address -1 is 00:01:74";

    m_sent.clear();
    ASSERT_TRUE(device->EndDAO(disc));
    const auto leadOut = writes(0xAA);
    ASSERT_EQ(leadOut.size(), 3u);
    // The 30 lead-out blocks go out in tens from the end of the last track.
    EXPECT_EQ(readBigEndian32(&leadOut[0].cdb[2]), 650u);
    EXPECT_EQ(m_sent.back().cdb[0], 0x35);
}

TEST_F(HostLeadInTest, LeadLengthsAndFailures) {
    auto device = open<Dev_MP6200S>("MP6200S");
    // With no lead-in, the first block written is already the pregap at -150.
    m_leadIn = 0;
    DiscLayout audio = layout(kTrackModeAudio);
    audio.SetDiscType(7);
    ASSERT_TRUE(device->PrepareDAO(audio, false));
    EXPECT_EQ(writes(0xED)[0].cdb[6], 0) << "an unknown disc type";
    const auto blocks = writes(0xAA);
    ASSERT_EQ(blocks.size(), 150u) << "no lead-in blocks";
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&blocks[0].cdb[2])), -150);
    EXPECT_EQ(blocks[0].data, Bytes(2352, 0)) << "audio: the buffer as the lead-in left it";

    m_leadIn = 25;
    m_sent.clear();
    ASSERT_TRUE(device->PrepareDAO(audio, false));
    const Bytes leadIn = writes(0xAA)[0].data;
    Bytes expected(2352, 0);
    putHeaderTime(expected.data() + 12, -175);
    EXPECT_EQ(Bytes(leadIn.begin(), leadIn.begin() + 2352), expected)
        << "audio lead-in blocks are zero but for the header time";

    m_fake.addFault({0xEE, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(device->PrepareDAO(audio, false));
    // The 30 from the call before must not survive a refused EEh.
    EXPECT_EQ(device->leadOutBlocks(), 0);

    m_sent.clear();
    m_fake.addFault({0xAA, 5, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->PrepareDAO(audio, false));
    const std::string error = device->errorText();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m_sent.back().cdb[0], 0x35) << "CloseTrack ends write mode";
    // The error text outlives the 35h sent after the failed write, and reading it does not clear
    // it.
    EXPECT_EQ(device->errorText(), error);
}

TEST_F(HostLeadInTest, Mp6200aUsesPacketsAndTheDrivesPosition) {
    auto device = open<Dev_MP6200A>("MP6200A");
    m_leadIn = 12;
    DiscLayout disc = layout(kTrackMode1);
    ASSERT_TRUE(device->PrepareDAO(disc, false)) << device->errorText();
    EXPECT_TRUE(writes(0x15).empty()) << "no block size select";
    ASSERT_EQ(writes(0xED).size(), 1u);
    EXPECT_EQ(writes(0xED)[0].cdb.size(), 12u);
    EXPECT_EQ(writes(0xED)[0].data[22], 0x00) << "audio kind 00h";
    const auto blocks = writes(0x2A);
    // 12 lead-in blocks make one chunk of 10 and one of 2.
    ASSERT_EQ(blocks.size(), 2u + 150u);
    EXPECT_EQ(blocks[0].cdb.size(), 10u);
    EXPECT_EQ(readBigEndian32(&blocks[0].cdb[2]), 0u);
    EXPECT_EQ(blocks[0].cdb[8], 10);
    EXPECT_EQ(blocks[1].cdb[8], 2);
}

// The MP6200S opens a track with its own 64-byte list: the sensed page header stays, the block
// length of other data modes is the configuration's, and the audio pause is 150.
TEST_F(HostLeadInTest, Mp6200sTrackParametersInItsOwnList) {
    auto device = open<Dev_MP6200S>("MP6200S");
    // The sensed values differ from most of what the driver has to write: the block length 2336
    // shows up only where the data type has no length of its own, and a pause of 300 must turn
    // into 150.
    m_fake.setVendorHandler(0x1A, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        r.data[3] = 8;
        writeBigEndian24(r.data.data() + 9, 2336);
        r.data[12] = 0x85;
        r.data[13] = 0x32;
        r.data[14] = 0x11;
        writeBigEndian16(r.data.data() + 26, 300);
        result.transferred = r.data.size();
        return true;
    });
    struct Row {
        int kind, dataType;
        uint32_t length;
        uint8_t b15, b16;
    };
    for (const Row& row : {Row{4, 0, 2352, 0x00, 0x00}, Row{0, 1, 2048, 0x04, 0x08},
                           Row{0, 3, 2324, 0x04, 0x0C}, Row{0, 7, 2336, 0x00, 0x00}}) {
        m_sent.clear();
        ASSERT_EQ(device->WriteTrack(row.kind, row.dataType, 0, 0, 0, 10, 0, 0, 0), 0);
        const auto select = writes(0x15);
        ASSERT_EQ(select.size(), 1u);
        EXPECT_EQ(select[0].cdb, (Bytes{0x15, 0x10, 0, 0, 64, 0}));
        const Bytes& list = select[0].data;
        ASSERT_EQ(list.size(), 64u);
        EXPECT_EQ(readBigEndian24(&list[9]), row.length) << row.dataType;
        EXPECT_EQ((Bytes{list[3], list[12], list[13], list[14], list[15], list[16]}),
                  (Bytes{8, 0x85, 0x32, 0x11, row.b15, row.b16}))
            << row.dataType;
        EXPECT_EQ(readBigEndian16(&list[26]), 150u);
    }
}

}  // namespace
