/*
 * Checks the JVC and TEAC drive classes by the exact SCSI commands they send. The fixture opens a
 * class on a fake blank disc, then installs handlers that answer the scripted commands and add a
 * line to m_log for each. A test calls the class, empties the log with take() and compares the
 * lines with golden ones, so each take() marks where the next expectation begins. Calls follow the
 * order of a recording: configuration, track or disc preparation, data writes, close, fixation.
 * The later tests also look at returned results: refused commands, free blocks, audio reads and a
 * verify against a file.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/Dev_JvcTeac.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

using Lines = std::vector<std::string>;

// The drive's side of the family's command set, scripted on the fake drive: every command the
// classes send is answered and logged as one line ("B3 lad nr", "C2 <data>", "2A lba n ctl").
class JvcTeacTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* vendor, const char* product) {
        // Opening comes before script(), so on a test's first open the fake drive's own replies
        // serve the commands and m_log stays empty.
        auto device = openDrive<Device>(vendor, product, FakeDisc::blank(Profile::cdR));
        script();
        return device;
    }
    void script() {
        const auto logged = [this](uint8_t opcode,
                                   std::function<std::string(const ScsiRequest&)> f) {
            // f is copied into the handler because the handler runs after script() has returned,
            // when a reference to f would dangle.
            m_fake.setVendorHandler(opcode, [this, f](const ScsiRequest& r, ScsiResult& result) {
                m_log.push_back(f(r));
                if (r.direction == platform::scsi::ScsiDirection::fromDevice) {
                    // Reads get zeros, so an answer doesn't depend on what the class left in its
                    // buffer.
                    std::fill(r.data.begin(), r.data.end(), 0);
                }
                // The full length counts as moved, so the class doesn't see a short transfer.
                result.transferred = r.data.size();
                return true;
            });
        };
        // The cast to a signed value makes pregap addresses readable: FFFFFF6Ah is logged as -150.
        const auto be32 = [](const ScsiRequest& r, int at) {
            return std::to_string(static_cast<int32_t>(readBigEndian32(&r.cdb[at])));
        };
        logged(0xB3,
               [be32](const ScsiRequest& r) { return "B3 " + be32(r, 2) + " " + be32(r, 6); });
        logged(0xC2,
               [](const ScsiRequest& r) { return "C2 " + hex(r.data.data(), r.data.size()); });
        // The line ends with control byte 9 and the byte count, so it shows both whether a write
        // is marked as continued (80h) or last (00h) and which block size was used: 55296 bytes
        // for 27 blocks is 2048 each.
        logged(0x2A, [be32](const ScsiRequest& r) {
            return "2A " + be32(r, 2) + " " + std::to_string(readBigEndian16(&r.cdb[7])) + " " +
                   hex(&r.cdb[9], 1) + " " + std::to_string(r.data.size());
        });
        // These are logged as raw command bytes, with cdbLength deciding how many: twelve for E1h,
        // ten for 35h.
        for (const uint8_t op : {0xE1, 0xE3, 0xE4, 0xE6, 0xE7, 0xEC, 0xED, 0x35}) {
            logged(op, [](const ScsiRequest& r) { return hex(r.cdb.data(), r.cdbLength); });
        }
        // MODE SELECT(6): byte 1 and the whole parameter list are logged, so a change in any page
        // byte breaks the golden line.
        logged(0x15, [](const ScsiRequest& r) {
            return "15 " + hex(&r.cdb[1], 1) + " : " + hex(r.data.data(), r.data.size());
        });
        // The vendor page: block length 2048 in the descriptor, speed code 2 (JVC byte 94,
        // TEAC byte 105).
        m_fake.setVendorHandler(0x1A, [this](const ScsiRequest& r, ScsiResult& result) {
            m_log.push_back("1A " + hex(&r.cdb[2], 1) + " " + std::to_string(r.cdb[4]));
            std::fill(r.data.begin(), r.data.end(), 0);
            // The descriptor's block length fills bytes 9 to 11, so a shorter request must not be
            // written to.
            if (r.data.size() >= 12) {
                r.data[3] = 8;
                writeBigEndian24(r.data.data() + 9, 2048);
            }
            // The size check picks the bytes that fit: a JVC request of 96 bytes gets only byte
            // 94, a TEAC request of 107 gets both.
            for (const size_t at : {size_t{94}, size_t{105}}) {
                if (r.data.size() > at) {
                    r.data[at] = m_speedByte;
                }
            }
            result.transferred = r.data.size();
            return true;
        });
        // A blank disc: READ TOC answers blank check.
        m_fake.setVendorHandler(0x43, [this](const ScsiRequest& r, ScsiResult& result) {
            m_log.push_back("43 " + hex(&r.cdb[9], 1));
            result.setCheckCondition(0x08, 0x64, 0x00);
            return true;
        });
    }
    // Golden lines of a track's limits, sub-codes and pregap written by WriteTrack.
    static Lines trackPrologue(int32_t lad, int32_t blocks, int number, bool audio) {
        // First sub-code byte after the leading one: 01h for an audio track, 41h for a data track.
        const std::string q = audio ? "01" : "41";
        char bcd[3];
        // Two decimal digits look just like the hex dump of a BCD byte, so track 12 is expected as
        // "12", not "0C". This holds for numbers 1 to 99.
        std::snprintf(bcd, sizeof bcd, "%02d", number);
        // Three limit ranges, each but the first paired with index 01: the pregap, the track's
        // first block, then the rest plus two blocks. For lad 0 and 300 blocks they are -150 to
        // -1, 0, and 1 to 301, so the track's range ends before 302.
        Lines out = {"43 00",
                     "B3 " + std::to_string(lad - 150) + " 150",
                     "C2 01 " + q + " " + bcd + " 00",
                     "B3 " + std::to_string(lad) + " 1",
                     "C2 01 " + q + " " + bcd + " 01",
                     "B3 " + std::to_string(lad + 1) + " " + std::to_string(blocks + 1),
                     "C2 00 " + q + " " + bcd + " 01"};
        // The pregap goes out in steps of five blocks. Audio fills it with 30 writes from lad -
        // 150; data starts one step later with 29 writes, the first at lad - 145. Both end at lad
        // - 1, still marked 80h because the track's data follows.
        for (int i = audio ? 0 : 1; i < 30; ++i) {
            out.push_back("2A " + std::to_string(lad - 150 + 5 * i) + " 5 80 " +
                          std::to_string(5 * (audio ? 2352 : 2048)));
        }
        return out;
    }
    // Hands over the log and leaves it empty, so the next comparison sees only commands sent after
    // this call.
    Lines take() { return std::exchange(m_log, {}); }

    Lines m_log;
    // Speed code that the scripted MODE SENSE reports at the bytes where the classes look for it.
    uint8_t m_speedByte = 2;
};

// One data track, then an audio and a data track, track at once on each class of the family.
// What differs between the classes is a row.
TEST_F(JvcTeacTest, TrackAtOnceGoldenTraces) {
    // One class with the golden lines that set it apart. The pointer type works for each row
    // because the opened classes convert to Dev_JVC2010.
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Dev_JVC2010>()> make;
        Lines config;      // SetConfig's commands for a 2048-byte data track
        Lines closeTrack;  // CloseTrack's commands after a track ending at 300 (or 500)
        int closeSeconds;  // virtual time CloseTrack waits
    };
    const Lines jvcClose = {"E1 00 00 00 00 00 00 00 00 00 00 00"};
    // TEAC sends two more commands after E1h and spends no virtual time, where the JVC rows wait
    // kCloseTrackSeconds.
    const Lines teacClose = {"E1 00 00 00 00 00 00 00 00 00 00 00",
                             "E4 00 00 00 00 80 00 00 00 00 00 00", "1A 3F 107"};
    const std::vector<Row> rows = {
        {"JVC2010",
         [this] { return open<Dev_JVC2010>("JVC", "XR-W2010"); },
         {"1A 3F 96", "15 10 : " + hex(std::vector<uint8_t>([] {
                                           // JVC2010 sends back all 96 bytes, with the speed code
                                           // in byte 94. The 8 at index 10 is the middle byte of
                                           // the block length 00 08 00h, which is 2048.
                                           std::vector<uint8_t> v(96);
                                           v[3] = 8, v[4] = 1, v[10] = 8, v[94] = 2;
                                           return v;
                                       }())
                                           .data(),
                                       96)},
         jvcClose,
         Dev_JVC2010::kCloseTrackSeconds},
        {"JVC2020",
         [this] { return open<Dev_JVC2020>("JVC", "R2626"); },
         {"1A 3F 96",
          "15 10 : 00 00 00 08 01 00 00 00 00 00 08 00 21 01 00 22 07 00 00 00 00 "
          "00 00 00 31 02 01 00"},
         jvcClose,
         Dev_JVC2010::kCloseTrackSeconds},
        {"JVC2042",
         [this] { return open<Dev_JVC2042>("JVC", "XR-W2042"); },
         {"1A 3F 96",
          "15 10 : 00 00 00 08 01 00 00 00 00 00 08 00 21 01 00 22 07 00 00 00 00 "
          "00 00 00 31 02 01 00"},
         jvcClose,
         Dev_JVC2010::kCloseTrackSeconds},
        {"TEAC",
         [this] { return open<Dev_TEAC>("TEAC", "CD-R50S"); },
         {"1A 3F 107", "15 10 : 00 00 00 08 01 00 00 00 00 00 08 00 21 01 00 31 02 02 00"},
         teacClose,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto device = row.make();
        // Speed code 2 (4x asked) through the configuration.
        EXPECT_EQ(device->FirstWriteAdress(0, 0, 0, 0), 0) << "a blank disc starts at 0";
        // Drops what the address query logged, so that row.config is compared with SetConfig's
        // commands alone.
        take();
        WriteConfig config;
        config.speedCode = 2;
        config.blockSize = 2048;
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        EXPECT_EQ(take(), row.config);

        // Track 1: data, 300 blocks at 0.
        ASSERT_EQ(device->WriteTrack(0, 1, 0, 0, 0, 300, 0, 0, 0), 0) << device->errorText();
        EXPECT_EQ(take(), trackPrologue(0, 300, 1, false));
        // 300 blocks in steps of 27 give eleven full writes and a last one of 3 blocks at 297.
        // Each call passes false, so the change from 80h to 00h on that write must come from the
        // limit WriteTrack set, not from the caller.
        for (int32_t lba = 0; lba < 300; lba += 27) {
            ASSERT_EQ(device->Write_1(lba, std::min(27, 300 - lba), false, 2048), 0);
        }
        const Lines writes = take();
        EXPECT_EQ(writes.front(), "2A 0 27 80 55296");
        EXPECT_EQ(writes.back(), "2A 297 3 00 6144") << "the write reaching the limit is the last";
        // Measured on the fixture's virtual clock, so the wait costs no real time.
        const auto before = m_clock.now();
        ASSERT_EQ(device->CloseTrack(0, 0, 1, 300, 0, 0), 0);
        EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(row.closeSeconds));
        EXPECT_EQ(take(), row.closeTrack);
        // 0 + 300 + 2 + 150 = 452: the track, its two extra blocks and room for the next pregap.
        EXPECT_EQ(device->keptNextAddress(), 452) << "lad + blocks + 2 + 150";

        // Track 2: audio at the kept address; its number counts on from the first.
        const int32_t lad = device->FirstWriteAdress(0, 0, 0, 0);
        EXPECT_EQ(lad, 452);
        // Track number 0 lets the class count on by itself, and the golden prologue expects number
        // 2. The start is the kept address 452, so its pregap begins at 302, right behind the
        // first track's range.
        ASSERT_EQ(device->WriteTrack(4, 0, 0, 0, 0, 200, lad, 0, 0), 0);
        EXPECT_EQ(take(), trackPrologue(452, 200, 2, true));
        ASSERT_EQ(device->CloseTrack(0, 0, 2, 652, 4, 0), 0);
        take();

        ASSERT_EQ(device->Fixation(0, 0, 0, 2), 0);
        // Each entry is a control byte, a track or point number and three BCD bytes. Times include
        // the 150-block offset: track 2 at 452 becomes 602 frames, or 00:08:02, and the lead-out
        // at 452 + 200 + 2 = 654 becomes 804 frames, or 00:10:54.
        EXPECT_EQ(take(), (Lines{"C2 00 00 00 41 01 00 02 00 01 02 00 08 02 01 A0 01 00 00 01 "
                                 "A1 02 00 00 41 A2 00 10 54",
                                 "E3 00 00 00 00 80 00 00 00 00 00 00"}));
        // Closing the disc clears the counter and the kept address; otherwise the next disc would
        // go on from this one.
        EXPECT_EQ(device->trackCounter(), 0);
        EXPECT_EQ(device->keptNextAddress(), 0);
    }
}

TEST_F(JvcTeacTest, Teac55sTrackUsesVendorCommandsAndContinuedWrites) {
    auto device = open<Dev_TEAC55S>("TEAC", "CD-R55S");
    WriteConfig config;
    config.speedCode = 3;
    config.testWrite = 1;
    ASSERT_EQ(device->SetConfig(config, 0), 0);
    // This class splits the pages over two selects: page 31h with the speed first, then page 21h,
    // whose last byte carries the test-write flag.
    EXPECT_EQ(take(), (Lines{"1A 3F 107", "15 10 : 00 00 00 08 01 00 00 00 00 00 08 00 31 02 FF 00",
                             "15 10 : 00 00 00 08 01 00 00 00 00 00 08 00 21 01 01"}));
    ASSERT_EQ(device->WriteTrack(0, 1, 0, 0, 0, 10, 0, 0, 0), 0);
    Lines trace = take();
    // The two entries are indexed next, so a shorter log has to stop the test here.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "EC 01 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(trace[1], "EC 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Lines(trace.begin() + 2, trace.end()), trackPrologue(0, 10, 1, false));
    ASSERT_EQ(device->Write_1(0, 10, true, 2048), 0);
    EXPECT_EQ(take(), (Lines{"2A 0 10 80 20480"})) << "every write is continued";
    ASSERT_EQ(device->CloseTrack(0, 0, 1, 10, 0, 0), 0);
    // The limits reach two blocks past the data, up to address 11. CloseTrack fills 10 and 11 with
    // 2 x 2352 = 4704 bytes, and that write carries the final 00h which Write_1 left out.
    EXPECT_EQ(take(), (Lines{"2A 10 2 00 4704", "E1 00 00 00 00 00 00 00 00 00 00 00"}));
}

// Disc at once: an audio and a data track (the layout holds block addresses).
TEST_F(JvcTeacTest, DiscAtOnceGoldenTrace) {
    DiscLayout layout;
    layout.setTrackCount(2);
    // Track 1 covers 0 to 299 and track 2 starts at 450 after a pregap of 150, so the lead-out
    // begins at 650.
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    layout.GetTrack(1) = TrackRecord(2, kTrackMode1, FramesToMsf(450), 200, 150);
    // Selects raw blocks: the last two bytes, 09 30h, are the block length 2352.
    const std::string raw = "15 00 : 00 83 00 08 04 00 00 00 00 00 09 30";
    Lines pregap;
    // Fifteen writes of ten blocks cover -150 to -1, all marked 80h since track 1 follows without
    // a break.
    for (int k = 0; k < 15; ++k) {
        pregap.push_back("2A " + std::to_string(-150 + 10 * k) + " 10 80 23520");
    }
    // Track 2 at 450 is 600 frames with the offset, 00:08:00, and the lead-out at 650 is 800
    // frames, 00:10:50. No blocks are added behind a track here, unlike track at once.
    const std::string toc =
        "C2 00 00 00 01 01 00 02 00 41 02 00 08 00 41 A0 01 00 00 41 A1 02 00 00 41 A2 00 10 "
        "50";
    {
        auto device = open<Dev_JVC2010>("JVC", "XR-W2010");
        ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
        Lines expected = {"E6 00 FF FF FF FB 00 05 22 D8 00 00", "1A 3F 96", "1A 3F 96"};
        const Lines trace = take();
        // The comparison covers entries 0 to 2 and then goes on from entry 4, so both ranges need
        // more than four lines.
        ASSERT_GT(trace.size(), 4u);
        EXPECT_EQ(Lines(trace.begin(), trace.begin() + 3), expected);
        expected = {"E4 00 00 00 00 80 00 00 00 00 00 00",
                    "B3 -150 150",
                    "C2 01 01 01 00",
                    "B3 0 300",
                    "C2 00 01 01 01",
                    "B3 300 150",
                    "C2 01 41 02 00",
                    "B3 450 200",
                    "C2 00 41 02 01",
                    "B3 650 160",
                    "C2 01 41 02 01",
                    toc,
                    raw};
        expected.insert(expected.end(), pregap.begin(), pregap.end());
        // The raw select is expected again after the pregap, before the first data write.
        expected.push_back(raw);
        EXPECT_EQ(Lines(trace.begin() + 4, trace.end()), expected);
        EXPECT_EQ(device->trackCounter(), 2);

        ASSERT_TRUE(device->EndDAO(layout));
        const Lines end = take();
        ASSERT_EQ(end.size(), 31u);
        // EndDAO writes the lead-out area itself: 30 writes of five blocks from 650 to 799, the
        // last marked 00h, then E1h. The kept address is therefore 800.
        EXPECT_EQ(end[0], "2A 650 5 80 11760");
        EXPECT_EQ(end[29], "2A 795 5 00 11760");
        EXPECT_EQ(end[30], "E1 00 00 00 00 00 00 00 00 00 00 00");
        EXPECT_EQ(device->keptNextAddress(), 800);
    }
    {
        auto device = open<Dev_TEAC55S>("TEAC", "CD-R55S");
        ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
        const Lines trace = take();
        Lines expected = {"B3 -150 150",    "C2 01 01 01 00", "B3 0 300",
                          "C2 00 01 01 01", "B3 300 150",     "C2 01 41 02 00",
                          "B3 450 200",     "C2 00 41 02 01", toc};
        expected.insert(expected.end(), pregap.begin(), pregap.end());
        ASSERT_GT(trace.size(), expected.size());
        EXPECT_EQ(trace[0], "EC 01 00 00 00 00 00 00 00 00 00 00");
        // Only the tail is compared, because the configuration commands come in between the first
        // EC and the limits.
        EXPECT_EQ(Lines(trace.end() - static_cast<long>(expected.size()), trace.end()), expected)
            << "no lead-out limits, no raw block select";
        // Raw blocks are chosen within a longer select that also holds page bytes; its position in
        // the log doesn't matter, so it is searched for.
        EXPECT_NE(std::find(trace.begin(), trace.end(),
                            "15 10 : 00 82 00 08 04 00 00 00 00 00 09 30 00 00 00 00 02 00 00 "
                            "00 00"),
                  trace.end());
        ASSERT_TRUE(device->EndDAO(layout));
        // This class ends the disc with SYNCHRONIZE CACHE (35h) alone and writes no lead-out
        // blocks.
        EXPECT_EQ(take(), (Lines{"35 00 00 00 00 00 00 00 00 00"}));
    }
}

TEST_F(JvcTeacTest, FixationKeepOpenAndFailures) {
    auto device = open<Dev_JVC2010>("JVC", "XR-W2010");
    ASSERT_EQ(device->Fixation(0, 0, 1, 0), 0);
    EXPECT_EQ(take().back(), "E3 00 00 00 00 00 00 00 00 00 00 00") << "keep open: byte 5 = 00h";
    // Sense 03/0C/00 is a medium error while writing.
    m_fake.addFault({0xE3, 1, 1, platform::scsi::fake::FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_NE(device->Fixation(0, 0, 0, 0), 0) << "a refused close is reported";
    // A refused SET LIMITS is passed over.
    m_fake.addFault({0xB3, 1, 1, platform::scsi::fake::FakeFault::sense, 0x05, 0x24, 0x00});
    // SetLimits returns true and leaves status() at 0 even though the drive answered with an
    // illegal request, so a caller can't learn of the refusal.
    EXPECT_TRUE(device->SetLimits(0, 1));
    EXPECT_EQ(device->status(), 0);
    // A refused pregap write ends the track with its status.
    m_fake.addFault({0x2A, 2, 1, platform::scsi::fake::FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_NE(device->WriteTrack(4, 0, 0, 0, 0, 10, 0, 0, 0), 0);
}

TEST_F(JvcTeacTest, FreeBlocksCapacityAndAudioReads) {
    auto device = open<Dev_JVC2010>("JVC", "XR-W2010");
    struct Case {
        int32_t vendorCapacity;
        int32_t expected;
    };
    // A plausible capacity is returned as it is; one that is too large or negative becomes 0 free
    // blocks instead of reaching the caller.
    for (const Case c : {Case{333000, 333000}, Case{500000, 0}, Case{-5, 0}}) {
        m_fake.setVendorHandler(0x25, [c](const ScsiRequest& r, ScsiResult& result) {
            std::fill(r.data.begin(), r.data.end(), 0);
            writeBigEndian32(r.data.data(), static_cast<uint32_t>(c.vendorCapacity));
            result.transferred = r.data.size();
            return true;
        });
        EXPECT_EQ(device->RemainingBlocks(), c.expected) << c.vendorCapacity;
    }
    EXPECT_EQ(device->DefaultCapacity(), -10);

    // The data counts as fully moved although the command ends in a check condition with sense key
    // 3, which would normally mean failure.
    m_fake.setVendorHandler(0xD8, [](const ScsiRequest& r, ScsiResult& result) {
        result.transferred = r.data.size();
        result.setCheckCondition(0x03, 0xD7, 0x00);
        return true;
    });
    EXPECT_EQ(device->ReadAudio(0, 4), 0) << "ASC D7h counts as read";
    const auto read = m_fake.trace().back();
    EXPECT_EQ(read.dataLength, 4u * 2352);
    EXPECT_EQ(device->readCdda(0, 4, true), 0);
    // The flag adds 16 bytes to each block: 2352 + 16 = 2368, so four blocks take 9472 bytes.
    EXPECT_EQ(m_fake.trace().back().dataLength, 4u * 2368);
    // 1000 x 2368 is 2,368,000 bytes.
    EXPECT_NE(device->readCdda(0, 1000, true), 0) << "more than the transfer buffer holds";
}

// VerifyTrack reads the track back and compares it with the file.
TEST_F(JvcTeacTest, VerifyReadsTheTrackBack) {
    // open() isn't used here because it puts in a blank disc, and the verify needs 100 recorded
    // blocks to read.
    const int16_t host = attach("JVC", "XR-W2010", FakeDisc::recorded(Profile::cdR, 100));
    Dev_JVC2010 device(m_manager);
    device.setModelOverride([](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(device.Open(host, 0));
    settle();
    m_fake.setVendorHandler(0x1A, [](const ScsiRequest& r, ScsiResult& result) {
        std::fill(r.data.begin(), r.data.end(), 0);
        r.data[3] = 8;
        writeBigEndian24(r.data.data() + 9, 2048);
        result.transferred = r.data.size();
        return true;
    });
    m_fake.setVendorHandler(0x15, [](const ScsiRequest& r, ScsiResult& result) {
        result.transferred = r.data.size();
        return true;
    });
    // The fake disc's own content is the reference, so an unchanged file must match.
    const auto disc = m_fake.readBlocks(0, 100);
    const auto verify = [&](const std::vector<uint8_t>& data) {
        const auto path = m_folder / "track.iso";
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before DC_File opens the path. Opening it again for the second call truncates the
        // first file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
        DC_File file;
        EXPECT_TRUE(file.open(path.string(), DC_File::openRead));
        return device.VerifyTrack(file, 1, 2048);
    };
    EXPECT_TRUE(verify(disc));
    auto changed = disc;
    // Flips byte 7 of block 50. The file keeps its size, so only a comparison of the content can
    // notice.
    changed[50 * 2048 + 7] ^= 0xFF;
    EXPECT_FALSE(verify(changed)) << "a changed block fails the verify";
    // READ(10) must have been sent, which shows that the result came from the disc.
    EXPECT_GT(m_fake.callCount(0x28), 0);
}

}  // namespace
