/*
 * Checks the fake drive's CD behaviour, and some DVD answers, purely through SCSI commands and
 * their sense codes. Each test inserts a disc, calls settle to take the unit attention, sets modes
 * where needed and then reads or writes. The results are compared with generated patterns, with
 * the raw blocks the drive kept or with its disc description. The order of commands matters, above
 * all for session-at-once writing, where the tests also try steps too early and expect a refusal.
 */
#include <gtest/gtest.h>

#include "FakeDriveSupport.h"

namespace platform::scsi::fake {
namespace {

using namespace testing;

// The bytes repeat every 256 positions, but a block is 9 * 256 + 48 bytes long, so each block
// starts 48 * 13 = 112 (mod 256) above the one before. A read that is off by one block therefore
// fails the comparison.
std::vector<std::uint8_t> audioPattern(std::uint32_t blocks, std::uint8_t seed) {
    std::vector<std::uint8_t> data(std::size_t{blocks} * 2352);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(seed * 31 + i * 13);
    }
    return data;
}

// Builds a READ CD command: the expected sector type sits in bits 2 to 4 of byte 1, the count
// takes 24 bits in bytes 6 to 8, and the last two parameters select main-channel fields and
// sub-channel data. It carries no buffer; ask adds one.
ScsiRequest readCd(std::uint32_t lba, std::uint32_t count, std::uint8_t type, std::uint8_t fields,
                   std::uint8_t sub = 0) {
    return ScsiRequest::make(
        {op::kReadCd, static_cast<std::uint8_t>(type << 2), static_cast<std::uint8_t>(lba >> 24),
         static_cast<std::uint8_t>(lba >> 16), static_cast<std::uint8_t>(lba >> 8),
         static_cast<std::uint8_t>(lba), static_cast<std::uint8_t>(count >> 16),
         static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), fields, sub, 0});
}

TEST(FakeMmcDrive, AudioCdReadsRawBlocksByReadCdAndByReadWith2352ByteBlocks) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::audioCd({100, 50}));
    const auto audio = audioPattern(150, 1);
    drive.writeRawBlocks(0, audio);
    settle(drive);

    const auto toc =
        ask(drive, ScsiRequest::make({op::kReadToc, 0, 0, 0, 0, 0, 1, 0, 100, 0}), 100);
    // Four header bytes and three 8-byte descriptors: two tracks and the lead-out.
    ASSERT_EQ(toc.size(), 4u + 3 * 8);
    EXPECT_EQ(toc[5], 0x10) << "audio control";
    // Byte 16 is the address in the second descriptor (4 + 8 + 4), so track 2 starts where the 100
    // blocks of track 1 end.
    EXPECT_EQ(be32(toc, 16), 100u);

    // Blocks 98 to 101 cross the border between the two tracks.
    const auto blocks = ask(drive, readCd(98, 4, 1, 0x10), 4 * 2352);
    ASSERT_EQ(blocks.size(), 4u * 2352);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), audio.begin() + 98 * 2352));
    EXPECT_EQ(outcome(drive, readCd(0, 1, 2, 0x10)), "05/64/00") << "not a mode 1 block";
    std::vector<std::uint8_t> block(2048);
    // The block length is still 2048 here, and an audio block cannot be delivered in that size.
    EXPECT_EQ(outcome(drive, cdb10(op::kRead10, 0, 1, ScsiDirection::fromDevice, block)),
              "05/64/00");

    // With Q sub-channel: track 2, index 1, relative 00:00:02, absolute 00:03:27 (252 + 150).
    const auto withQ = ask(drive, readCd(102, 1, 1, 0x10, 2), 2352 + 16);
    ASSERT_EQ(withQ.size(), 2352u + 16);
    const std::vector<std::uint8_t> q(withQ.begin() + 2352, withQ.end());
    EXPECT_EQ(q[0], 0x01);
    EXPECT_EQ(q[1], 0x02);
    EXPECT_EQ(q[5], 0x02);
    EXPECT_EQ(q[7], 0x00);
    EXPECT_EQ(q[8], 0x03);
    // Times are in BCD: block 102 is frame 252 from the disc's start, 3 * 75 + 27, and the 27 is
    // stored as 0x27.
    EXPECT_EQ(q[9], 0x27);

    // READ(10) delivers 2352-byte blocks once MODE SELECT set that block length.
    std::vector<std::uint8_t> list{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0x09, 0x30};
    // The last two bytes of the list's block descriptor are 0x0930, which is 2352.
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect6, 0x10, 0, 0, 12, 0},
                                               ScsiDirection::toDevice, list)),
              "ok");
    const auto viaRead = ask(drive, cdb10(op::kRead10, 149, 1), 2352);
    ASSERT_EQ(viaRead.size(), 2352u);
    EXPECT_TRUE(std::equal(viaRead.begin(), viaRead.end(), audio.begin() + 149 * 2352));
}

TEST(FakeMmcDrive, RawTrackAtOnceKeepsTheMainPartOfEachBlock) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    settle(drive);
    // Eight header bytes and the 52-byte page; the page's own length byte, 0x32, leaves out its
    // first two bytes.
    std::vector<std::uint8_t> page(8 + 52, 0);
    page[8] = 0x05;
    page[9] = 0x32;
    page[10] = 0x01;  // track at once
    page[11] = 0x00;  // audio track
    page[12] = 0x01;  // 2368-byte blocks: raw + 16 sub-channel bytes
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect10, 0x10, 0, 0, 0, 0, 0, 0, 60, 0},
                                               ScsiDirection::toDevice, page)),
              "ok");
    std::vector<std::uint8_t> data(3 * 2368);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The 16 sub-channel bytes of each block get a fixed mark, so they would show up in the
        // comparison if the drive kept them.
        data[i] = static_cast<std::uint8_t>(i % 2368 < 2352 ? i * 3 : 0xEE);
    }
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 3, ScsiDirection::toDevice, data)), "ok");
    // Block 1 is checked rather than block 0, because only from there on do the host's 2368-byte
    // step and the store's 2352-byte step differ.
    const auto kept = drive.readRawBlocks(1, 1);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), data.begin() + 2368));
    // No close was sent, so the disc description is expected to include the track that is still
    // open.
    EXPECT_TRUE(drive.disc().tracks.at(0).audio);
}

// A cue sheet of one audio track with its 2-second pre-gap, written session at once from -150.
TEST(FakeMmcDrive, SessionAtOnceFollowsTheCueSheet) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    settle(drive);
    std::vector<std::uint8_t> page(8 + 52, 0);
    page[8] = 0x05;
    page[9] = 0x32;
    page[10] = 0x02;  // session at once
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect10, 0x10, 0, 0, 0, 0, 0, 0, 60, 0},
                                               ScsiDirection::toDevice, page)),
              "ok");
    auto audio = audioPattern(10, 4);
    std::vector<std::uint8_t> one(2352);
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 1, ScsiDirection::toDevice, one)), "05/2C/00")
        << "no cue sheet yet";
    // Each entry has eight bytes and ends in minute, second and frame. Second 2 is frame 150,
    // which is block 0; the lead-out at frame 160 is therefore block 10, and the program area
    // holds ten blocks.
    std::vector<std::uint8_t> cue{
        0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,  // lead-in
        0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // track 1 index 0 at 00:00:00
        0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,  // track 1 index 1 at 00:02:00
        0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x02, 0x0A,  // lead-out at 00:02:10
    };
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kSendCueSheet, 0, 0, 0, 0, 0, 0, 0, 32, 0},
                                               ScsiDirection::toDevice, cue)),
              "ok");
    EXPECT_EQ(drive.cueSheet(), cue);
    // The pre-gap from -150 (0xFFFFFF6A), then the program area.
    std::vector<std::uint8_t> gap(150 * 2352);
    // Block 0 is refused as long as the pre-gap has not been written.
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 10, ScsiDirection::toDevice, audio)),
              "05/21/02");
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0xFFFFFF6A, 150, ScsiDirection::toDevice, gap)),
              "ok");
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kSynchronizeCache, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "05/2C/00")
        << "the program area is not written yet";
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 10, ScsiDirection::toDevice, audio)), "ok");
    // The same command that failed above now succeeds and finishes the disc, since the ten blocks
    // up to the lead-out are there.
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kSynchronizeCache, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "ok");
    const FakeDisc disc = drive.disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    ASSERT_EQ(disc.tracks.size(), 1u);
    // The 150 pre-gap blocks count neither in the start nor in the length of the track.
    EXPECT_EQ(disc.tracks[0].start, 0u);
    EXPECT_EQ(disc.tracks[0].length, 10u);
    EXPECT_TRUE(disc.tracks[0].audio);
    EXPECT_EQ(drive.readRawBlocks(0, 10), audio);
}

TEST(FakeMmcDrive, FormatAtipAndBufferCapacity) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::dvdRwSequential));
    settle(drive);
    std::vector<std::uint8_t> list{0, 0x02, 0, 8, 0, 0, 0, 0, 0x54, 0, 0, 0};
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kFormatUnit, 0x11, 0, 0, 0, 0},
                                               ScsiDirection::toDevice, list)),
              "ok");
    EXPECT_EQ(drive.disc().profile, Profile::dvdRwRestricted);
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})), "02/04/07")
        << "an immediate format keeps the drive busy";
    // Waits on the drive's own clock, the one its busy time is measured by.
    drive.clock().sleepFor(std::chrono::minutes(2));
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})), "ok");

    // A new disc raises a new unit attention, so settle is needed again after each change.
    drive.insertDisc(FakeDisc::blank(Profile::cdRw));
    settle(drive);
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kFormatUnit, 0x11, 0, 0, 0, 0})), "05/30/05");
    const auto atip = ask(drive, ScsiRequest::make({op::kReadToc, 0, 4, 0, 0, 0, 0, 0, 28, 0}), 28);
    ASSERT_EQ(atip.size(), 28u);
    EXPECT_EQ(atip[6] & 0x40, 0x40) << "rewritable";
    // A minute has 60 * 75 = 4500 frames, so the expected value is 80, in plain binary.
    EXPECT_EQ(atip[12], (360000 + 150) / 4500);
    const auto buffer =
        ask(drive, ScsiRequest::make({op::kReadBufferCapacity, 0, 0, 0, 0, 0, 0, 0, 12, 0}), 12);
    EXPECT_EQ(be32(buffer, 4), 2u * 1024 * 1024);
    drive.insertDisc(FakeDisc::recorded(Profile::dvdRom, 5));
    settle(drive);
    // The same request on a DVD is refused, as this information exists only on recordable CDs.
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kReadToc, 0, 4, 0, 0, 0, 0, 0, 28, 0})),
              "05/24/00");
}

}  // namespace
}  // namespace platform::scsi::fake
