/*
 * Exercises the simulated drive's write side from the command block down to the stored bytes:
 * sequential and multi-session CD writing, random-access media, raw disc-at-once, blanking, and
 * the stores that hold the data. Most tests insert a blank disc, settle the drive, send commands,
 * and then compare the sense outcome, the next writable address and the blocks read back. Two
 * kinds of time are in play: a virtual clock that tests advance by hand or by sleeping on it, and
 * real delays set on the drive, which the slow-drive tests measure with the steady clock.
 * Addresses carry over from step to step within a test, so changing one block count shifts the
 * numbers expected after it.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDriveSupport.h"
#include "platform/scsi/fake/VirtualClock.h"

namespace platform::scsi::fake {
namespace {

using namespace testing;

// Sets the write parameters page through MODE SELECT(10): write type, multi-session field.
void selectWriteParameters(IScsiTransport& drive, std::uint8_t writeType, bool multisession) {
    // An 8-byte mode parameter header, left zero, then the page of 52 bytes: page code 0x05,
    // length 0x32 (the 50 bytes after these two) and the settings. The sum, 60, is repeated as the
    // parameter list length in the command and has to match.
    std::vector<std::uint8_t> list(8 + 52, 0);
    list[8] = 0x05;
    list[9] = 0x32;
    list[10] = writeType;
    // Multi-session goes into the top two bits; the low four hold the track mode, 4 for data. Both
    // share one byte, hence the OR.
    list[11] = static_cast<std::uint8_t>((multisession ? 0xC0 : 0x00) | 0x04);
    list[12] = 0x08;
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect10, 0x10, 0, 0, 0, 0, 0, 0, 60, 0},
                                               ScsiDirection::toDevice, list)),
              "ok");
}

// Asks for the track numbered 0xFF, the one still open for writing, and takes the address from
// bytes 12 to 15. The checks are EXPECT, since ASSERT cannot be used in a function that returns a
// value; so the indexes are guarded by hand, and a short answer gives 0 along with a failed check.
std::uint32_t nextWritableAddress(IScsiTransport& drive) {
    const auto info = ask(drive, readTrackInfo(0xFF), 36);
    EXPECT_EQ(info.size(), 36u);
    EXPECT_EQ(info.size() > 7 ? info[7] & 1 : 0, 1) << "NWA valid";
    return info.size() == 36 ? be32(info, 12) : 0;
}

TEST(FakeMmcDrive, SequentialCdWritesOnlyAtTheNextWritableAddress) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    settle(drive);
    EXPECT_EQ(nextWritableAddress(drive), 0u);

    auto first = pattern(27, 3);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 27, ScsiDirection::toDevice, first)), "ok");
    EXPECT_EQ(nextWritableAddress(drive), 27u);
    // Block 5 lies in the 27 blocks already written, so the drive must refuse it and leave the
    // next writable address at 27 for the write below.
    auto stray = pattern(1, 9);
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 5, 1, ScsiDirection::toDevice, stray)),
              "05/21/02");
    auto second = pattern(13, 4);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 27, 13, ScsiDirection::toDevice, second)), "ok");
    // Too little data for the block count is refused, nothing written.
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 40, 2, ScsiDirection::toDevice, stray)),
              "05/24/00");

    // Function 1 closes the track only; the session stays open, which is why a next writable
    // address still exists after it.
    ASSERT_EQ(
        outcome(drive, ScsiRequest::make({op::kCloseTrackSession, 0, 1, 0, 0, 0, 0, 0, 0, 0})),
        "ok");
    // Run-out and the next track's pre-gap lie between the tracks.
    EXPECT_EQ(nextWritableAddress(drive), 40u + 2 + 150);
    // Function 2 closes the session. No multi-session field was set in this test, so the disc
    // becomes complete and the track query that follows has to fail.
    ASSERT_EQ(
        outcome(drive, ScsiRequest::make({op::kCloseTrackSession, 0, 2, 0, 0, 0, 0, 0, 0, 0})),
        "ok");
    EXPECT_EQ(drive.disc().status, DiscStatus::complete);
    EXPECT_EQ(outcome(drive, readTrackInfo(0xFF)), "05/24/00") << "no invisible track";

    const auto toc =
        ask(drive, ScsiRequest::make({op::kReadToc, 0, 0, 0, 0, 0, 1, 0, 100, 0}), 100);
    // One track and the lead-out, 8 bytes each behind a 4-byte header. The second descriptor
    // starts at 12, so its track number is at 14 and its address at 16.
    ASSERT_EQ(toc.size(), 4u + 2 * 8);
    EXPECT_EQ(toc[3], 1);           // last track
    EXPECT_EQ(toc[5], 0x14);        // data track
    EXPECT_EQ(toc[14], 0xAA);       // lead-out
    EXPECT_EQ(be32(toc, 16), 40u);  // lead-out start
    const auto capacity = ask(drive, cdb10(op::kReadCapacity, 0, 0), 8);
    // READ CAPACITY gives the address of the last block, not the count: 27 + 13 = 40 blocks end at
    // 39.
    EXPECT_EQ(be32(capacity, 0), 39u);
    EXPECT_EQ(be32(capacity, 4), 2048u);

    std::vector<std::uint8_t> back(40 * 2048);
    ASSERT_EQ(outcome(drive, cdb10(op::kRead10, 0, 40, ScsiDirection::fromDevice, back)), "ok");
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(back, first);
    // Block 39 exists but 40 does not, so a read that only partly passes the end must fail as a
    // whole.
    EXPECT_EQ(outcome(drive, cdb10(op::kRead10, 39, 2, ScsiDirection::fromDevice, back)),
              "05/21/00");
}

TEST(FakeMmcDrive, MultisessionCdKeepsTheDiscOpenAndListsSessions) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdRw));
    settle(drive);
    // Must come before the session is closed: the multi-session setting is what leaves the disc
    // appendable instead of complete.
    selectWriteParameters(drive, 0x01, true);
    EXPECT_EQ(drive.writeType(), 1);
    auto data = pattern(10, 1);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 10, ScsiDirection::toDevice, data)), "ok");
    ASSERT_EQ(
        outcome(drive, ScsiRequest::make({op::kCloseTrackSession, 0, 2, 0, 0, 0, 0, 0, 0, 0})),
        "ok");
    EXPECT_EQ(drive.disc().status, DiscStatus::appendable);
    const std::uint32_t second = nextWritableAddress(drive);
    // The gap after the first session is 11400 blocks, so the second starts at 10 + 11400 = 11410.
    // After later sessions it is 6900, which puts the third at 11410 + 10 + 6900 = 18320.
    EXPECT_EQ(second, 10u + 11400);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, second, 10, ScsiDirection::toDevice, data)), "ok");
    ASSERT_EQ(
        outcome(drive, ScsiRequest::make({op::kCloseTrackSession, 0, 2, 0, 0, 0, 0, 0, 0, 0})),
        "ok");
    EXPECT_EQ(nextWritableAddress(drive), second + 10 + 6900);

    const auto info =
        ask(drive, ScsiRequest::make({op::kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, 34, 0}), 34);
    EXPECT_EQ(info[2] & 3, 1);
    EXPECT_EQ(info[4], 3) << "two closed sessions and the empty one";
    // Session format: the first track of the last session and its start.
    const auto sessions =
        ask(drive, ScsiRequest::make({op::kReadToc, 0, 1, 0, 0, 0, 0, 0, 12, 0}), 12);
    ASSERT_EQ(sessions.size(), 12u);
    EXPECT_EQ(sessions[3], 2);
    EXPECT_EQ(sessions[6], 2);
    EXPECT_EQ(be32(sessions, 8), second);
    // Full TOC: A0, A1, A2 and one track entry per session.
    const auto full =
        ask(drive, ScsiRequest::make({op::kReadToc, 0x02, 2, 0, 0, 0, 0, 0x10, 0, 0}), 4096);
    // Two sessions of 4 entries, 11 bytes each, plus the 4-byte header: 92 bytes. Entries 0 to 3
    // belong to session 1 and 4 to 7 to session 2, so track 2 is entry 7, at byte 81.
    ASSERT_EQ(full.size(), 4u + 2 * 4 * 11);
    EXPECT_EQ(full[4 + 3], 0xA0);
    EXPECT_EQ(full[4 + 3 * 11 + 3], 1);
    EXPECT_EQ(full[4 + 4 * 11], 2) << "session number of the second session's A0";
    // Track 2 starts at second + 150 frames: MSF of the absolute time.
    const std::uint32_t frames = second + 150;
    const std::size_t track2 = 4 + 7 * 11;
    EXPECT_EQ(full[track2 + 3], 2);
    EXPECT_EQ(full[track2 + 8], frames / 4500);
    EXPECT_EQ(full[track2 + 9], frames / 75 % 60);
    EXPECT_EQ(full[track2 + 10], frames % 75);
    // Blanking the last session brings back the state after the first.
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kBlank, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "ok");
    EXPECT_EQ(nextWritableAddress(drive), second);
}

TEST(FakeMmcDrive, RandomAccessMediaWriteAnywhere) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::dvdPlusRw));
    settle(drive);
    auto data = pattern(4, 8);
    // Nothing was written before block 5000; a sequential disc would refuse this address.
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 5000, 4, ScsiDirection::toDevice, data)), "ok");
    EXPECT_EQ(drive.readBlocks(5000, 4), data);
    const std::uint32_t capacity = traitsOf(Profile::dvdPlusRw).capacity;
    // Two of the four blocks would fit, but the range passes the last block and is refused.
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, capacity - 2, 4, ScsiDirection::toDevice, data)),
              "05/21/00");
    const auto answer = ask(drive, cdb10(op::kReadCapacity, 0, 0), 8);
    EXPECT_EQ(be32(answer, 0), capacity - 1);
}

// A drive slowed in real time spends at least its time on every write or read command of
// the kind; its own clock does not move for it.
TEST(FakeMmcDrive, ASlowedDriveTakesItsRealTimeForEachWriteAndRead) {
    struct Case {
        const char* name;
        bool slowWrites;
    };
    for (const Case c : {Case{"writes", true}, Case{"reads", false}}) {
        SCOPED_TRACE(c.name);
        CVirtualClock clock;
        CFakeMmcDrive drive(clock);
        drive.insertDisc(FakeDisc::blank(Profile::dvdPlusRw));
        settle(drive);
        auto data = pattern(2, 3);
        // Written before the delay is set, so that the read case has data to compare and this
        // write does not count towards the measured time.
        ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 100, 2, ScsiDirection::toDevice, data)), "ok");
        if (c.slowWrites) {
            drive.setRealWriteTime(std::chrono::milliseconds(40));
        } else {
            drive.setRealReadTime(std::chrono::milliseconds(40));
        }
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) {
            if (c.slowWrites) {
                ASSERT_EQ(
                    outcome(drive, cdb10(op::kWrite10, 100, 2, ScsiDirection::toDevice, data)),
                    "ok");
            } else {
                EXPECT_EQ(ask(drive, cdb10(op::kRead10, 100, 2), 2 * 2048), data);
            }
        }
        // Three commands of 40 ms give the lower bound of 120 ms. No upper bound is checked, as a
        // loaded machine may take longer.
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(120));
        EXPECT_EQ(drive.readBlocks(100, 2), data);
        EXPECT_EQ(clock.now().count(), 0);
    }
}

// A caller that polls a slow write on the virtual clock (as the block writer does while a
// posted write runs) sees about the real time pass, not minutes: its time-outs stay meaningful.
TEST(FakeMmcDrive, WaitersOnTheVirtualClockKeepPaceWithASlowWrite) {
    CVirtualClock clock;
    CFakeMmcDrive drive(clock);
    drive.insertDisc(FakeDisc::blank(Profile::dvdPlusRw));
    settle(drive);
    drive.setRealWriteTime(std::chrono::milliseconds(300));
    std::atomic<bool> done{false};
    // The thread works on the drive and the flag by reference, so it must be joined before they go
    // out of scope. The flag is set even when the write fails its check; otherwise the loop below
    // would not end.
    std::thread writer([&] {
        auto data = pattern(2, 5);
        EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 100, 2, ScsiDirection::toDevice, data)), "ok");
        done = true;
    });
    const auto started = clock.now();
    // Each turn asks for 100 ms of virtual time. Were the clock to jump at once while the write
    // runs, the loop would spin through a great many turns in 300 ms and go far past the 3 seconds
    // allowed below.
    while (!done) {
        clock.sleepFor(std::chrono::milliseconds(100));
    }
    writer.join();
    EXPECT_LT(clock.now() - started, std::chrono::seconds(3));
    // Without slow work the clock moves at once again.
    const auto before = std::chrono::steady_clock::now();
    clock.sleepFor(std::chrono::minutes(10));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

TEST(FakeMmcDrive, BlankingInVirtualTimeKeepsTheDriveBusyUntilDone) {
    CVirtualClock clock;
    CFakeMmcDrive drive(clock);
    drive.setBlankTime(std::chrono::seconds(80));
    drive.insertDisc(FakeDisc::recorded(Profile::cdRw, 100));
    settle(drive);
    // Bit 0x10 is the immediate bit: the command returns "ok" at once and the blanking goes on in
    // virtual time.
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kBlank, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "ok");
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})), "02/04/07");
    // Stops one second short of the 80 to show that the drive is still busy, then takes the last
    // second; readiness must come exactly at the set time.
    clock.advance(std::chrono::seconds(79));
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})), "02/04/07");
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})), "ok");
    EXPECT_EQ(drive.disc().status, DiscStatus::blank);
    EXPECT_EQ(drive.readBlocks(0, 1), std::vector<std::uint8_t>(2048, 0));
    // Without the immediate bit the command itself takes the time (minimal blank: a tenth).
    const auto before = clock.now();
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kBlank, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "ok");
    // A tenth of the 80 seconds set above, passed on the virtual clock inside the command.
    EXPECT_EQ(clock.now() - before, std::chrono::seconds(8));
}

TEST(FakeMmcDrive, DiscInAFileKeepsWhatWasWritten) {
    // The process id keeps test programs running at the same time from sharing an image file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tw-fake-disc-" + std::to_string(::getpid()) + ".img");
    {
        CFakeMmcDrive drive;
        drive.insertDisc(FakeDisc::blank(Profile::dvdR),
                         std::make_unique<CFileStore>(path.string()));
        settle(drive);
        auto data = pattern(3, 5);
        ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 3, ScsiDirection::toDevice, data)), "ok");
        // Read while the drive still exists, so the bytes must have reached the file without
        // waiting for the drive to be destroyed. The whole file is compared: 3 blocks, 6144 bytes,
        // with nothing before or after them.
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> onDisk((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(onDisk, data);
    }
    // Comes after the inner block, so the drive and its store are gone before the file is removed.
    std::filesystem::remove(path);
}

// Raw at once: 2368-byte blocks from the lead-in start the drive reports; the Q sub-channel is
// decoded for every block, program sectors are kept, and the cache flush after the lead-out
// lays out the tracks.
// The memory medium across its growth steps: bytes written before the region moves are kept,
// holes and the space past the last write read as zeros, a blank drops everything.
TEST(FakeMemoryStore, KeepsBytesAcrossGrowthAndReadsHolesAsZeros) {
    CMemoryStore store;
    std::vector<std::uint8_t> front(5000);
    for (std::size_t i = 0; i < front.size(); ++i) {
        // The factor 7 is odd, so the byte values repeat only after 256 steps, and data moved by a
        // few bytes would not compare equal.
        front[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    store.write(10, front);
    // 3 GiB does not fit a signed 32-bit number; the shift has to be done in 64 bits.
    const std::uint64_t far = std::uint64_t{3} << 30;  // several growth steps beyond
    const std::vector<std::uint8_t> tail{9, 8, 7};
    store.write(far, tail);

    // Filled with 0xEE so that a read which skips a hole instead of writing zeros is noticed.
    // Reading 5020 bytes from 0 covers 10 bytes of hole, the 5000 written and 10 more of hole.
    std::vector<std::uint8_t> back(front.size() + 20, 0xEE);
    store.read(0, back);
    EXPECT_TRUE(std::all_of(back.begin(), back.begin() + 10, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(front.begin(), front.end(), back.begin() + 10));
    EXPECT_TRUE(std::all_of(back.end() - 10, back.end(), [](auto b) { return b == 0; }));

    std::vector<std::uint8_t> edge(6, 0xEE);  // straddles the last written byte
    store.read(far - 1, edge);
    EXPECT_EQ(edge, (std::vector<std::uint8_t>{0, 9, 8, 7, 0, 0}));

    store.clear();
    // The buffer still holds 9, 8, 7 from the read before, so it passes only if the read after the
    // clear overwrites it with zeros.
    store.read(far - 1, edge);
    EXPECT_EQ(edge, std::vector<std::uint8_t>(6, 0));
    store.read(10, back);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](auto b) { return b == 0; }));
}

TEST(FakeMmcDrive, RawDiscAtOnceFromTheLeadInStart) {
    CFakeMmcDrive drive;
    drive.insertDisc(FakeDisc::blank(Profile::cdR));
    drive.setLeadInStart(99, 59, 60);  // 15 blocks before 100:00:00
    settle(drive);
    const auto info =
        ask(drive, ScsiRequest::make({op::kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, 34, 0}), 34);
    ASSERT_EQ(info.size(), 34u);
    EXPECT_EQ((std::vector<std::uint8_t>{info[17], info[18], info[19]}),
              (std::vector<std::uint8_t>{99, 59, 60}));

    std::vector<std::uint8_t> list(8 + 52, 0);
    list[8] = 0x05;
    list[9] = 0x32;
    list[10] = 0x03;  // raw
    list[12] = 0x01;  // 2352 bytes with P/Q
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kModeSelect10, 0x10, 0, 0, 0, 0, 0, 0, 60, 0},
                                               ScsiDirection::toDevice, list)),
              "ok");
    // Q of mode 1: CTL/ADR, TNO, INDEX, relative and absolute times in BCD.
    const auto blocks = [](std::int32_t lba, int count, std::uint8_t tno, std::uint8_t index) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(count) * 2368, 0);
        for (int i = 0; i < count; ++i) {
            std::uint8_t* block = out.data() + static_cast<std::size_t>(i) * 2368;
            std::fill_n(block, 2352, static_cast<std::uint8_t>(lba + i));
            const std::int32_t absolute = lba + i + 150;
            block[2352] = 0x01;
            block[2353] = tno;
            block[2354] = index;
            block[2359] =
                static_cast<std::uint8_t>(absolute / 4500 / 10 << 4 | absolute / 4500 % 10);
            block[2360] =
                static_cast<std::uint8_t>(absolute / 75 % 60 / 10 << 4 | absolute / 75 % 10);
            block[2361] = static_cast<std::uint8_t>(absolute % 75 / 10 << 4 | absolute % 75 % 10);
        }
        return out;
    };
    auto stray = blocks(-150, 1, 0x01, 0x00);
    // Addresses before block 0 travel as 32-bit two's complement, so -150 is sent as 0xFFFFFF6A.
    // It is refused because the reported lead-in start, 15 blocks before -150, makes -165 the
    // first address.
    EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, static_cast<std::uint32_t>(-150), 1,
                                   ScsiDirection::toDevice, stray)),
              "05/21/02")
        << "the write begins at the lead-in";
    // From here the four writes must join without a gap: -165 + 15 = -150, then 150 blocks up to
    // 0, 4 program blocks up to 4, and 10 blocks of lead-out.
    auto leadIn = blocks(-165, 15, 0x00, 0xA0);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, static_cast<std::uint32_t>(-165), 15,
                                   ScsiDirection::toDevice, leadIn)),
              "ok");
    auto pregap = blocks(-150, 150, 0x01, 0x00);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, static_cast<std::uint32_t>(-150), 150,
                                   ScsiDirection::toDevice, pregap)),
              "ok");
    auto program = blocks(0, 4, 0x01, 0x01);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 4, ScsiDirection::toDevice, program)), "ok");
    auto leadOut = blocks(4, 10, 0xAA, 0x01);
    ASSERT_EQ(outcome(drive, cdb10(op::kWrite10, 4, 10, ScsiDirection::toDevice, leadOut)), "ok");
    ASSERT_EQ(outcome(drive, ScsiRequest::make({op::kSynchronizeCache, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              "ok");

    const auto q = drive.rawSubchannel();
    ASSERT_EQ(q.size(), 15u + 150 + 4 + 10);
    EXPECT_EQ(q.at(-165).track, 0);
    EXPECT_EQ(q.at(-165).indexOrPoint, 0xA0);
    EXPECT_EQ(q.at(-1).indexOrPoint, 0);
    EXPECT_EQ(q.at(3).absolute, 153);
    EXPECT_EQ(q.at(4).track, 0xAA);
    const FakeDisc disc = drive.disc();
    ASSERT_EQ(disc.tracks.size(), 1u);
    EXPECT_EQ(disc.tracks[0].start, 0u);
    EXPECT_EQ(disc.tracks[0].length, 4u);
    EXPECT_TRUE(disc.tracks[0].audio);
    EXPECT_EQ(disc.status, DiscStatus::complete);
    const auto kept = drive.readRawBlocks(0, 4);
    // Sectors are packed at 2352 bytes here, not the 2368 sent, so this is the first byte of block
    // 3 and holds that block's fill value, 3.
    EXPECT_EQ(kept[2352 * 3], 3) << "program sectors kept without their sub-channel";
}

}  // namespace
}  // namespace platform::scsi::fake
