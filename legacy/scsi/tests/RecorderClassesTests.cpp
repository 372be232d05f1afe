/*
 * Checks the bytes that the vendor-specific and MMC recorder classes send, and what ends up on a
 * fake disc. For vendor commands, capture takes over an opcode, returns a prepared answer and
 * stores each CDB with its data in m_sent, where the tests look up single bytes. The
 * Dev_Panasonic7502 tests mostly leave the commands to the fake drive and read the written blocks
 * back. Injected faults exercise the repeated writes of the Yamaha class.
 */
#include <cstring>
#include <map>

#include "legacy/scsi/Dev_Panasonic7502.h"
#include "legacy/scsi/Dev_VendorRecorders.h"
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

// Adds typed opening and command capture to the drive fixture; m_sent starts empty for each test.
class RecorderClassesTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const FakeDisc& disc = FakeDisc::blank(Profile::cdR)) {
        auto device = openDrive<Device>("TARNWELL", "FAKE RECORDER", disc);
        return device;
    }
    // Records the CDB and the data sent with the opcode; answers with `answer` (data in).
    void capture(uint8_t opcode, Bytes answer = {}) {
        // The handler runs long after capture has returned, so it keeps its own copies of the
        // opcode and the answer. Capturing an opcode again, as the Panasonic test does with other
        // opcodes in turn, leaves the entries already stored in place.
        m_fake.setVendorHandler(
            opcode, [this, opcode, answer](const ScsiRequest& request, ScsiResult& result) {
                // Both parts are copied at the time of the call, because the caller may reuse its
                // buffers for the next command. For a read this is the buffer before the answer is
                // put in.
                m_sent[opcode].push_back(
                    {Bytes(request.cdb.begin(), request.cdb.begin() + request.cdbLength),
                     Bytes(request.data.begin(), request.data.end())});
                if (request.direction == platform::scsi::ScsiDirection::fromDevice) {
                    // The shorter of answer and buffer decides, so an empty answer counts as a
                    // read of zero bytes.
                    const size_t n = std::min(answer.size(), request.data.size());
                    std::copy_n(answer.begin(), n, request.data.begin());
                    result.transferred = n;
                } else {
                    result.transferred = request.data.size();
                }
                return true;
            });
    }
    struct Sent {
        Bytes cdb, data;
    };
    // Commands by opcode, in sending order. A reference taken from back() lasts until the next
    // command with that opcode, when the vector may move its elements; back() needs at least one
    // command to have been sent.
    std::map<uint8_t, std::vector<Sent>> m_sent;
};

// The block number has to enter the value: 2048 * 17 is a multiple of 256, so without i / size all
// 2048-byte blocks would be identical and a swap would go unnoticed.
std::vector<uint8_t> blocks(size_t count, size_t size, unsigned seed) {
    Bytes data(count * size);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 17 + seed + i / size);
    }
    return data;
}

TEST_F(RecorderClassesTest, PanasonicVendorPagesAndTrackCommands) {
    auto device = open<Dev_Panasonic>();
    // The answer to the mode sense: a 4-byte header and an 8-byte block descriptor, whose last
    // three bytes at offset 9 are the block size, then the pages.
    Bytes sensed(108);
    writeBigEndian24(sensed.data() + 9, 2048);
    sensed[62] = 4;
    sensed[107] = 0x02;
    sensed[15] = 0xFF;
    sensed[19] = 0xFF;
    capture(0x1A, sensed);
    capture(0x15);
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, 2);
    EXPECT_EQ(config.testWrite, 1);
    EXPECT_EQ(config.blockSize, 2048);
    // Speed codes 0, 1 and 2 become the factors 1, 2 and 4 in the page; a code outside these, here
    // 7, is sent as 2.
    for (const auto& [code, factor] : {std::pair{2, 4}, {0, 1}, {1, 2}, {7, 2}}) {
        config.speedCode = static_cast<int16_t>(code);
        config.testWrite = 0;
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        const Bytes& list = m_sent[0x15].back().data;
        // 12 bytes of header and block descriptor come before the page, so its code is at offset
        // 12 and its last byte at 19.
        ASSERT_EQ(list.size(), 20u);
        EXPECT_EQ(list[12], 0x20);
        EXPECT_EQ(list[14], factor) << "code " << code;
        EXPECT_EQ(list[19], 0xF1);
    }

    Bytes state(12);
    state[3] = 1;
    writeBigEndian32(state.data() + 4, 1000);
    capture(0xE9, state);
    capture(0xE2);
    // The address the drive reports, 1000, comes back with 150 blocks added.
    EXPECT_EQ(device->FirstWriteAdress(0, 1, 0, 0), 1150);
    ASSERT_EQ(device->WriteTrack(0, 2, 0, 0, 0, 100, 0, 0, 1), 0);
    const Bytes& pages = m_sent[0x15].back().data;
    ASSERT_EQ(pages.size(), 28u);
    EXPECT_EQ(readBigEndian24(pages.data() + 9), 2048u);
    EXPECT_EQ(pages[16], 0x24);
    EXPECT_EQ(pages[18], 0x20);
    EXPECT_EQ(readBigEndian32(pages.data() + 24), 0x12345u);
    // The last SetConfig above turned test writing off, yet the page has it on: WriteTrack goes by
    // what the drive reports.
    EXPECT_EQ(pages[15], 0xF3) << "test write from the sensed configuration";
    const Bytes& e2 = m_sent[0xE2].back().cdb;
    EXPECT_EQ((Bytes{e2[2], e2[3], e2[4], e2[5], e2[9]}), (Bytes{0x04, 0x40, 0x01, 0x01, 0x40}));

    capture(0x0A);
    ASSERT_EQ(device->Write_1(12345, 10, false, 2048), 0);
    // The CDB carries the count of 10 and no address, so the 12345 passed in does not appear in
    // it.
    EXPECT_EQ(m_sent[0x0A].back().cdb, (Bytes{0x0A, 0, 0, 0, 10, 0}));
    EXPECT_EQ(m_sent[0x0A].back().data.size(), 20480u);
}

TEST_F(RecorderClassesTest, YamahaRepeatsBusyWritesWithinABound) {
    auto device = open<Dev_Yamaha100>(FakeDisc::recorded(Profile::cdR, 10));
    capture(0x2A);
    // Sense key 9 is taken as busy. Three busy answers and the write that succeeds make four
    // calls.
    m_fake.addFault({0x2A, 1, 3, FakeFault::sense, 0x09, 0x00, 0x00});
    ASSERT_EQ(device->Write_1(5, 1, false, 2048), 0);
    EXPECT_EQ(m_fake.callCount(0x2A), 4);
    // A medium error is final: the write is not repeated and the call fails after one command.
    m_fake.addFault({0x2A, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    const int before = m_fake.callCount(0x2A);
    EXPECT_EQ(device->Write_1(5, 1, false, 2048), -1);
    EXPECT_EQ(m_fake.callCount(0x2A) - before, 1);
    // More busy answers than the class will wait for. The total is the 5 calls so far, the first
    // attempt and kBusyWrites repeats.
    m_fake.addFault({0x2A, 1, 100000, FakeFault::sense, 0x09, 0x00, 0x00});
    EXPECT_EQ(device->Write_1(5, 1, false, 2048), -1);
    EXPECT_EQ(m_fake.callCount(0x2A), 5 + Dev_Yamaha100::kBusyWrites + 1);
    EXPECT_EQ(device->errorText(), "The drive stayed busy and took no data");
}

TEST_F(RecorderClassesTest, YamahaCueSheetInBcdAndItsFirstPregap) {
    auto device = open<Dev_Yamaha100>(FakeDisc::recorded(Profile::cdR, 10));
    for (const uint8_t opcode : {0x15, 0xEA, 0xE6, 0x2A}) {
        capture(opcode);
    }
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 1000, 150);
    // Track 2 starts at 1150 because its pregap of 150 follows the 1000 blocks of track 1.
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(1150), 4500, 150);
    layout.SetDiscType(kDiscDataThenAudio);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    const Bytes& sheet = m_sent[0xEA].back().data;
    ASSERT_EQ(sheet.size(), 6u * 8);
    // Times are the address plus 150, in BCD. Track 2 at 1150 gives 1300 frames, 00:17:25, stored
    // as 0x17 0x25; the lead-out at 5650 gives 5800 frames, 01:17:25.
    const Bytes expected = {
        0x41, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,  // lead-in, data then audio
        0x41, 0x01, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00,  // track 1 pregap at 00:00:00
        0x41, 0x01, 0x01, 0x02, 0x03, 0x00, 0x02, 0x00,  // track 1 at 00:02:00
        0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x15, 0x25,  // track 2 pregap at 00:15:25
        0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x17, 0x25,  // track 2 at 00:17:25
        0x41, 0xAA, 0x01, 0x00, 0x00, 0x01, 0x17, 0x25,  // lead-out at 01:17:25
    };
    EXPECT_EQ(sheet, expected);
    EXPECT_EQ(readBigEndian16(&m_sent[0xEA].back().cdb[7]), 48u);
    EXPECT_EQ(m_sent[0xE6].size(), 1u);
    // The first pregap, 150 blocks from -150 on, goes out in 15 writes during the preparation.
    ASSERT_EQ(m_sent[0x2A].size(), 15u);
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&m_sent[0x2A][0].cdb[2])), -150);
    EXPECT_TRUE(traced("CNT TNO IDX FRM SCM MIN SEC FRA LBA"));
}

TEST_F(RecorderClassesTest, Mmc7502CueSheetAndWriteParameters) {
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 3000, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, FramesToMsf(3150), 2000, 150);
    const auto sheet = Dev_Panasonic7502::cueSheetOf(layout);
    // Here the times are plain binary, not BCD. Track 2 at 3150 gives 3300 frames, 00:44:00, and
    // the lead-out at 5150 gives 5300 frames, 01:10:50.
    const std::vector<CueEntry> expected = {
        {0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0},  {0x01, 0x01, 0x00, 0x00, 0, 0, 0, 0},
        {0x01, 0x01, 0x01, 0x00, 0, 0, 2, 0},  {0x01, 0x02, 0x00, 0x00, 0, 0, 42, 0},
        {0x01, 0x02, 0x01, 0x00, 0, 0, 44, 0}, {0x01, 0xAA, 0x01, 0x01, 0, 1, 10, 50},
    };
    EXPECT_EQ(sheet, expected);

    auto device = open<Dev_Panasonic7502>();
    ASSERT_EQ(device->WriteTrack(0, 2, 0, 0, 0, 100, 0, 0, 0), 0) << device->errorText();
    // The page is read from the transfer buffer where the class built it, behind the 8-byte header
    // of the 10-byte mode select.
    const uint8_t* page = device->transferBuffer() + 8;
    EXPECT_EQ((Bytes{page[0], page[2], page[3], page[4], page[8], page[15]}),
              (Bytes{0x05, 0x01, 0x04, 0x0A, 0x20, 150}));
    ASSERT_EQ(device->WriteTrack(4, 0, 1, 0, 0, 100, 0, 0, 1), 0);
    // The same bytes after a second track with other parameters: the block type and the session
    // format must not keep the values of the first.
    EXPECT_EQ((Bytes{page[3], page[4], page[8]}), (Bytes{0xC0, 0x00, 0x00}));
}

// Track at once on a blank CD-R: the track, its cache synchronised, the session closed.
TEST_F(RecorderClassesTest, Mmc7502WritesATrackAndClosesTheDisc) {
    auto device = open<Dev_Panasonic7502>();
    // Taken before writing, as the measure for the space used up below.
    const int32_t room = device->RemainingBlocks();
    EXPECT_GT(room, 300000);
    const auto data = blocks(300, 2048, 5);
    ASSERT_TRUE(device->BeginTrack(300, 0, 1, 0, 0, 0, nullptr)) << device->errorText();
    // Ten runs of 30 blocks deliver exactly the 300 announced to BeginTrack.
    for (int run = 0; run < 10; ++run) {
        ASSERT_TRUE(device->write(data.data() + run * 30 * 2048, 30 * 2048)) << device->errorText();
    }
    ASSERT_TRUE(device->EndTrack(0, 0, false)) << device->errorText();
    ASSERT_EQ(device->Fixation(1, 0, 0, 1), 0) << device->errorText();
    EXPECT_EQ(m_fake.readBlocks(0, 300), data);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::appendable) << "the track writer keeps it open";
    EXPECT_LT(device->RemainingBlocks(), room - 300) << "the track and the session's lead-out";
    ASSERT_EQ(device->SelectTrack(1), 0);
    EXPECT_EQ(device->selectedTrack().start, 0);
    EXPECT_EQ(device->selectedTrack().length, 300);

    auto closed = open<Dev_Panasonic7502>(FakeDisc::recorded(Profile::cdR, 1000));
    EXPECT_EQ(closed->RemainingBlocks(), 0) << "a closed disc has no room";
}

// Disc at once: cue sheet, the first pregap written by the class, then the engine's blocks.
TEST_F(RecorderClassesTest, Mmc7502WritesADiscAtOnce) {
    auto device = open<Dev_Panasonic7502>();
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 40, 150);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    EXPECT_EQ(m_fake.cueSheet().size(), 4u * 8) << "lead-in, pregap, track, lead-out";
    const auto audio = blocks(40, 2352, 9);
    // Write_1 takes the blocks from the transfer buffer, so they are placed there after the
    // preparation, which writes the pregap itself, and right before the call.
    std::memcpy(device->transferBuffer(), audio.data(), audio.size());
    ASSERT_EQ(device->Write_1(0, 40, true, 2352), 0) << device->errorText();
    ASSERT_TRUE(device->EndDAO(layout)) << device->errorText();
    // Read back at 2352 bytes a block, so every audio byte is compared and none is treated as
    // sector framing.
    EXPECT_EQ(m_fake.readRawBlocks(0, 40), audio);
}

}  // namespace
