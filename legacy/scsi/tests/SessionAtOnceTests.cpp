/*
 * Checks four session-at-once recorder drivers against a simulated drive that stores what it is
 * sent. A table holds their expected commands; the tests run a driver, take the trace as hex text,
 * which also empties it, compare it with lines built from the table, and read the disc back. Two
 * drivers ask the drive for its configuration and are answered by a scripted MODE SENSE. The other
 * two keep it themselves, simulate until SetConfig changes that, and query the buffer after each
 * write. Because taking the trace empties it, expected lines have to be compared step by step, in
 * the order of the calls.
 */
#include <cstdio>
#include <functional>
#include <string>

#include "legacy/scsi/Dev_SessionAtOnce.h"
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

// Builds the expected text of a WRITE(10): address -150 and 10 blocks give 2A 00 FF FF FF 6A 00 00
// 0A 00. The negative address is cast to unsigned to be stored as two's complement.
std::string write10(int32_t lba, int count) {
    uint8_t cdb[10] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return hex(cdb, 10);
}

// Whole commands in the text form that take() returns. The lengths are part of the check: 3Ch is
// 60 bytes, an 8-byte header and the 52-byte page, and 1Ch is 28 bytes of track information.
const std::string kRezero = "01 00 00 00 00 00";
const std::string kSelect = "55 10 00 00 00 00 00 00 3C 00";
const std::string kTrackInfo = "52 01 00 00 00 FF 00 00 1C 00";
const std::string kDiscInfo = "51 00 00 00 00 00 00 00 22 00";
const std::string kSync = "35 00 00 00 00 00 00 00 00 00";
const std::string kBufferCapacity = "5C 00 00 00 00 00 00 00 0C 00";
const std::string kReady = "00 00 00 00 00 00";

// The session-at-once recorders on the fake MMC drive, which writes and keeps what they send.
// The drives that ask for their configuration answer MODE SENSE(10) by script: page 05h with a
// block descriptor for the Sanyo, without one for the JVC, and page 2Ah with the current
// write speed in its last two bytes.
class SessionAtOnceTest : public DriveFixture {
protected:
    template <class Device>
    std::unique_ptr<Device> open(const char* vendor, const char* product) {
        auto device = openDrive<Device>(vendor, product, FakeDisc::blank(Profile::cdR));
        // The scripted answers are set only after the drive is open; opening itself runs on the
        // simulated drive's own replies.
        m_fake.setVendorHandler(0x01, [](const ScsiRequest&, ScsiResult&) { return true; });
        // Of the product names used here only XR-W2082 contains 2082, and it gets the layout
        // without a block descriptor.
        const bool descriptor = std::string(product).find("2082") == std::string::npos;
        // The handler keeps this and reads the two members at each command, so a test can change
        // test writing or speed after the drive is open.
        m_fake.setVendorHandler(0x5A, [this, descriptor](const ScsiRequest& r, ScsiResult& result) {
            std::fill(r.data.begin(), r.data.end(), 0);
            if (r.cdb[2] == 0x05) {
                // With a descriptor the page starts after 8 + 8 bytes, without one after 8; the
                // block length is then in bytes 13 to 15.
                uint8_t* page = r.data.data() + (descriptor ? 16 : 8);
                if (descriptor) {
                    r.data[7] = 8;
                    writeBigEndian24(r.data.data() + 13, 2048);
                }
                page[0] = 0x05;
                page[1] = 0x32;
                page[2] = m_testWrite ? 0x11 : 0x01;
            } else {
                // The answer is sized by the request: 38 bytes with a descriptor and 30 without
                // put the speed at 36 or 28, both times bytes 20 and 21 of the page.
                writeBigEndian16(r.data.data() + r.data.size() - 2, m_writeSpeed);
            }
            result.transferred = r.data.size();
            return true;
        });
        return device;
    }
    // Reading the trace also empties it, so a call returns just the commands since the last one. A
    // forgotten call makes the next comparison fail on leftovers.
    Lines take() {
        Lines out;
        for (const auto& entry : m_fake.trace()) {
            out.push_back(hex(entry.cdb.data(), entry.cdb.size()));
        }
        m_fake.clearTrace();
        return out;
    }
    static Bytes pattern(size_t bytes, int seed) {
        Bytes out(bytes);
        for (size_t i = 0; i < bytes; ++i) {
            out[i] = static_cast<uint8_t>(i * 11 + seed);
        }
        return out;
    }
    // Blocks from the transfer buffer, 23 raw blocks or 27 others a call, as the track writer.
    void writeBlocks(ScsiDevice& device, int32_t lba, int32_t blocks, int blockSize,
                     const Bytes& data) {
        // 300 blocks of 2048 bytes go out as 11 x 27 and 3, 200 raw blocks as 8 x 23 and 16.
        // writeLines repeats this split, so both must change together.
        const int batch = blockSize == 2352 ? 23 : 27;
        for (int32_t done = 0; done < blocks; done += batch) {
            const int n = std::min<int32_t>(batch, blocks - done);
            std::copy_n(data.begin() + done * blockSize, n * blockSize, device.transferBuffer());
            // The last-block flag is set when done + n reaches the total. A failed assertion
            // leaves only this helper, not the calling test.
            ASSERT_EQ(device.Write_1(lba + done, n, done + n == blocks, blockSize), 0)
                << device.errorText();
        }
    }
    Lines writeLines(int32_t lba, int32_t blocks, int blockSize, bool bufferQuery) {
        Lines out;
        const int batch = blockSize == 2352 ? 23 : 27;
        for (int32_t done = 0; done < blocks; done += batch) {
            out.push_back(write10(lba + done, std::min<int32_t>(batch, blocks - done)));
            if (bufferQuery) {
                out.push_back(kBufferCapacity);
            }
        }
        return out;
    }

    bool m_testWrite = false;
    uint16_t m_writeSpeed = 4 * 176;
    std::vector<uint32_t> m_pauses;
};

// One driver's expected traffic, split at the MODE SELECT of WriteTrack, since that command is
// common to the rows. The make function opens the device anew on each call.
struct Row {
    const char* name;
    std::function<std::unique_ptr<Dev_SessionAtOnceRecorder>(SessionAtOnceTest&)> make;
    Lines getConfig;        // GetConfig's commands
    Lines setConfig;        // SetConfig's commands (speed code 2)
    Lines trackStart;       // WriteTrack's commands before its MODE SELECT
    Lines trackEnd;         // and after it
    // Besides leaving GetConfig and SetConfig without commands, this implies a buffer query after
    // each write, a 10-second wait in CloseTrack and a closing without a ready poll.
    bool stored;            // the configuration kept by the driver
    int32_t addressOffset;  // FirstWriteAdress below the drive's next writable address
    int model;              // what the drive's inquiry selects
};

std::vector<Row> rows(
    const std::function<std::unique_ptr<Dev_SessionAtOnceRecorder>(int)>& opener) {
    // 44h and 26h are 68 and 38 bytes, 3Ch and 1Eh below are 60 and 30: the 8 bytes of difference
    // are the block descriptor.
    const Lines sanyoSense = {"5A 00 05 00 00 00 00 00 44 00", "5A 00 2A 00 00 00 00 00 26 00"};
    const Lines jvcSense = {"5A 00 05 00 00 00 00 00 3C 00", "5A 00 2A 00 00 00 00 00 1E 00"};
    Lines sanyoTrack = {kRezero};
    sanyoTrack.insert(sanyoTrack.end(), sanyoSense.begin(), sanyoSense.end());
    Lines jvcTrack = {kRezero};
    jvcTrack.insert(jvcTrack.end(), jvcSense.begin(), jvcSense.end());
    // Speed code 2 is 4x: the JVC sends 4 x 176 = 704 (02C0h), the others 4 x 177 = 708 (02C4h).
    // The last two rows have no lines for GetConfig and SetConfig, because those calls send
    // nothing; WriteTrack sends the speed instead.
    return {
        {"SanyoR800",
         [opener](SessionAtOnceTest&) { return opener(0); },
         sanyoSense,
         {"BB 00 FF FF 02 C4 00 00 00 00 00 00", kSelect},
         sanyoTrack,
         {kTrackInfo},
         false,
         0,  // the fake drive marks its address valid: it is taken as it stands
         43},
        {"JVC2082",
         [opener](SessionAtOnceTest&) { return opener(1); },
         jvcSense,
         {"BB 00 FF FF 02 C0 00 00 00 00 00 00", kSelect},
         jvcTrack,
         {kTrackInfo},
         false,
         0,
         44},
        {"Panasonic7582",
         [opener](SessionAtOnceTest&) { return opener(2); },
         {},
         {},
         {kDiscInfo, kDiscInfo},
         {"BB 00 FF FF 02 C4 00 00 00 00 00 00"},
         true,
         0,
         45},
        {"HP9200",
         [opener](SessionAtOnceTest&) { return opener(3); },
         {},
         {},
         {kDiscInfo, kDiscInfo},
         {"BB 00 FF FF 02 C4 00 00 00 00 00 00"},
         true,
         0,
         48},
    };
}

class SessionAtOnceFamilyTest : public SessionAtOnceTest {
protected:
    // The numbers are those that rows() passes to its opener. The vendor and product text matters
    // too: it selects the model that the tests compare.
    std::unique_ptr<Dev_SessionAtOnceRecorder> openClass(int which) {
        switch (which) {
            case 0:
                return open<Dev_SanyoR800>("SANYO", "CD-R CRD-R800S");
            case 1:
                return open<Dev_JVC2082>("JVC", "XR-W2082");
            case 2:
                return open<Dev_Panasonic7582>("MATSHITA", "CD-R   CW-7582");
            default:
                return open<Dev_HP9200>("HP", "CD-Writer+ 9200");
        }
    }
    std::vector<Row> familyRows() {
        return rows([this](int which) { return openClass(which); });
    }
};

// One data track, then an audio and a data track, track at once on each class; the drive's
// next writable address and the blocks written are the fake drive's.
TEST_F(SessionAtOnceFamilyTest, TrackAtOnceGoldenTraces) {
    for (const Row& row : familyRows()) {
        SCOPED_TRACE(row.name);
        for (const bool twoTracks : {false, true}) {
            auto device = row.make(*this);
            EXPECT_EQ(device->modelId(), row.model) << "the inquiry selects the class";
            WriteConfig config;
            ASSERT_EQ(device->GetConfig(0, config), 0);
            EXPECT_EQ(take(), row.getConfig);
            config.speedCode = 2;
            config.testWrite = 0;
            config.blockSize = 2048;
            config.pauseSeconds = 2;
            ASSERT_EQ(device->SetConfig(config, 1), 0);
            EXPECT_EQ(take(), row.setConfig);

            struct Track {
                bool audio;
                int32_t blocks;
            };
            std::vector<Track> tracks = {{false, 300}};
            if (twoTracks) {
                // The audio track goes in front, so the data track is written behind it and the
                // block size changes between the tracks.
                tracks.insert(tracks.begin(), Track{true, 200});
            }
            std::vector<std::pair<int32_t, Bytes>> written;
            for (size_t t = 0; t < tracks.size(); ++t) {
                const Track& track = tracks[t];
                const int size = track.audio ? 2352 : 2048;
                ASSERT_EQ(device->WriteTrack(track.audio ? 4 : 0, track.audio ? 0 : 1, 0, 0, 0,
                                             track.blocks, 0, 0, 1),
                          0)
                    << device->errorText();
                EXPECT_EQ(m_fake.writeType(), 1) << "track at once";
                EXPECT_FALSE(m_fake.testWrite());
                const int32_t reported = device->FirstWriteAdress(0, 0, 0, 0);
                const int32_t lba = reported == 0 ? 0 : reported + row.addressOffset;
                const Bytes data = pattern(static_cast<size_t>(track.blocks) * size, int(t));
                Lines expected = row.trackStart;
                expected.push_back(kSelect);
                expected.insert(expected.end(), row.trackEnd.begin(), row.trackEnd.end());
                // This is the request made by FirstWriteAdress; where trackEnd holds one as well,
                // that one is WriteTrack's.
                expected.push_back(kTrackInfo);
                EXPECT_EQ(take(), expected) << t;
                writeBlocks(*device, lba, track.blocks, size, data);
                const auto before = m_clock.now();
                ASSERT_EQ(device->CloseTrack(1, 1, int(t) + 1, lba + track.blocks, 0, 0), 0);
                // Simulated time: the drivers that keep their configuration wait 10 seconds in
                // CloseTrack, the others not at all.
                EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(row.stored ? 10 : 0));
                expected = writeLines(lba, track.blocks, size, row.stored);
                expected.push_back(kSync);
                EXPECT_EQ(take(), expected) << t;
                written.emplace_back(lba, data);
            }
            ASSERT_EQ(device->Fixation(1, 0, 0, int(tracks.size())), 0);
            const uint8_t n = static_cast<uint8_t>(tracks.size());
            if (row.stored) {
                // 02h closes the session. One kind of driver leaves the track number 0 and sends
                // nothing more; the other puts the track count there and then polls for ready.
                EXPECT_EQ(take(), (Lines{"5B 00 02 00 00 00 00 00 00 00"}));
            } else {
                EXPECT_EQ(take(), (Lines{"5B 00 02 00 00 " + hex(&n, 1) + " 00 00 00 00", kReady}));
            }
            // Read back only after closing, which also shows that the second track left the first
            // intact.
            for (size_t t = 0; t < tracks.size(); ++t) {
                const auto& [lba, data] = written[t];
                const uint32_t count = static_cast<uint32_t>(tracks[t].blocks);
                const Bytes back = tracks[t].audio ? m_fake.readRawBlocks(lba, count)
                                                   : m_fake.readBlocks(lba, count);
                EXPECT_EQ(back, data) << "read back track " << t;
            }
        }
    }
}

// The cue sheets of an audio and a data track and of one data track; the first pregap written
// by the host (all but the HP 9200), the tracks' blocks, and the disc read back.
TEST_F(SessionAtOnceFamilyTest, DiscAtOnceCueSheetsAndPregap) {
    DiscLayout mixed;
    mixed.setTrackCount(2);
    // Track 2 starts at 200 + 150 = 350 and the disc ends at 650. With 150 added, its pregap is at
    // 350 frames (4 s 50 f, 04 32), its start at 500 (06 32) and the lead-out at 800 (0A 32).
    mixed.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 200, 150);
    mixed.GetTrack(1) = TrackRecord(2, kTrackMode1, FramesToMsf(350), 300, 150);
    DiscLayout data;
    data.setTrackCount(1);
    data.GetTrack(0) = TrackRecord(1, kTrackMode1, FramesToMsf(0), 300, 150);
    struct Sheet {
        const DiscLayout* layout;
        std::string hp, others;  // the first pregap's entry differs
        std::string rest;
        int32_t end;
    };
    const Sheet sheets[] = {
        {&mixed, "01 01 00 01 00 00 00 00", "01 01 00 00 00 00 00 00",
         "01 01 01 00 00 00 02 00 41 02 00 11 00 00 04 32 41 02 01 11 00 00 06 32 "
         "01 AA 01 01 00 00 0A 32",
         650},
        {&data, "41 01 00 14 00 00 00 00", "41 01 00 11 00 00 00 00",
         "41 01 01 11 00 00 02 00 41 AA 01 01 00 00 06 00", 300},
    };
    for (const Row& row : familyRows()) {
        SCOPED_TRACE(row.name);
        const bool hp = std::string(row.name) == "HP9200";
        for (const Sheet& sheet : sheets) {
            auto device = row.make(*this);
            if (row.stored) {
                // These recorders simulate until they are told otherwise.
                WriteConfig config;
                ASSERT_EQ(device->GetConfig(0, config), 0);
                config.testWrite = 0;
                ASSERT_EQ(device->SetConfig(config, 0), 0);
            }
            take();
            const auto before = m_clock.now();
            ASSERT_TRUE(device->PrepareDAO(*const_cast<DiscLayout*>(sheet.layout), false))
                << device->errorText();
            EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(row.stored ? 13 : 8));
            // The lead-in takes the control bits of the first track: 0 for audio, 4 for data.
            const std::string leadIn =
                sheet.layout == &mixed ? "01 00 00 01 00 00 00 00 " : "41 00 00 01 00 00 00 00 ";
            const Bytes cue = m_fake.cueSheet();
            EXPECT_EQ(hex(cue.data(), cue.size()),
                      leadIn + (hp ? sheet.hp : sheet.others) + " " + sheet.rest);

            // Unlike WriteTrack, the preparation sends no REZERO UNIT: the drivers that ask the
            // drive begin with their mode senses, the others with the disc information.
            Lines expected = row.getConfig;
            if (row.stored) {
                expected.insert(expected.end(), {kDiscInfo, kDiscInfo});
            }
            expected.push_back("55 10 00 00 00 00 00 00 3C 00");
            if (row.stored) {
                expected.push_back("BB 00 FF FF 02 C4 00 00 00 00 00 00");
            }
            expected.push_back(kTrackInfo);
            uint8_t send[10] = {0x5D};
            // One byte holds the length: the mixed disc's 6 entries of 8 bytes are 30h, the single
            // data track's 4 are 20h.
            send[8] = static_cast<uint8_t>(cue.size());
            expected.push_back(hex(send, 10));
            if (!hp) {
                for (int i = 0; i < 15; ++i) {
                    expected.push_back(write10(-150 + 10 * i, 10));
                    if (row.stored) {
                        expected.push_back(kBufferCapacity);
                    }
                }
            }
            EXPECT_EQ(take(), expected);
            if (hp) {
                continue;  // the fake drive cannot generate the first pregap's blocks
            }
            // Everything from block 0 to the end comes from the host as raw 2352-byte blocks, the
            // data track and the pregap between the tracks included: 200 + 150 + 300 = 650.
            const Bytes blocks = pattern(static_cast<size_t>(sheet.end) * 2352, 3);
            writeBlocks(*device, 0, sheet.end, 2352, blocks);
            ASSERT_TRUE(device->EndDAO(*const_cast<DiscLayout*>(sheet.layout)));
            EXPECT_EQ(m_fake.readRawBlocks(0, static_cast<uint32_t>(sheet.end)), blocks);
        }
    }
}

TEST_F(SessionAtOnceFamilyTest, AddressesSpeedsAndPauses) {
    // The Sanyo reports 75 blocks below the next writable address, 0 as 0, unless it marks the
    // address valid (an MMC drive of the family); the JVC as it is.
    struct Case {
        int which;
        int32_t next;
        bool markedValid;
        int32_t expected;
    };
    for (const Case c : {Case{0, 12000, false, 11925}, Case{0, 0, false, 0},
                         Case{0, 12000, true, 12000}, Case{1, 12000, false, 12000}}) {
        auto device = openClass(c.which);
        m_fake.setVendorHandler(0x52, [&c](const ScsiRequest& r, ScsiResult& result) {
            std::fill(r.data.begin(), r.data.end(), 0);
            // Bit 0 of byte 7 says whether the next writable address is valid; for the Sanyo it
            // decides between 12000 and 12000 - 75 = 11925.
            r.data[7] = c.markedValid ? 0x01 : 0x00;
            writeBigEndian32(r.data.data() + 12, static_cast<uint32_t>(c.next));
            result.transferred = r.data.size();
            return true;
        });
        EXPECT_EQ(device->FirstWriteAdress(0, 0, 0, 0), c.expected) << c.which << " " << c.next;
    }

    // Speed tables: an unknown code asks the highest speed (the JVC: 255 x 176).
    struct Speed {
        int which;
        int16_t code;
        std::string command;
    };
    // Code 0 asks for 2 x 177 = 354, which is 0162h; 255 x 176 = 44880 is AF50h.
    for (const Speed& s : {Speed{0, 0, "BB 00 FF FF 01 62 00 00 00 00 00 00"},
                           Speed{1, 3, "BB 00 FF FF AF 50 00 00 00 00 00 00"},
                           Speed{2, 3, "BB 00 FF FF FF FF 00 00 00 00 00 00"},
                           Speed{3, 3, "BB 00 FF FF FF FF 00 00 00 00 00 00"}}) {
        auto device = openClass(s.which);
        WriteConfig config;
        device->GetConfig(0, config);
        config.speedCode = s.code;
        ASSERT_EQ(device->SetConfig(config, 0), 0);
        // Some drivers send the speed in SetConfig, others only here, so the command is searched
        // for in the traffic of both calls.
        device->WriteTrack(0, 1, 0, 0, 0, 10, 0, 0, 0);
        const Lines sent = take();
        EXPECT_NE(std::find(sent.begin(), sent.end(), s.command), sent.end()) << s.which;
    }

    // The JVC reads 255 x 176 kB/s as code 8.
    auto jvc = openClass(1);
    // Set after opening, which works because the MODE SENSE handler reads it at the time of the
    // command.
    m_writeSpeed = 255 * 176;
    WriteConfig config;
    ASSERT_EQ(jvc->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, 8);

    // The CW-7582 before any SetConfig: test writing at 4x with 2048-byte blocks.
    auto matshita = openClass(2);
    ASSERT_EQ(matshita->GetConfig(0, config), 0);
    EXPECT_EQ((std::vector<int>{config.testWrite, config.speedCode, config.blockSize}),
              (std::vector<int>{1, 2, 2048}));
    ASSERT_EQ(matshita->Fixation(1, 0, 0, 1), 0);
    EXPECT_TRUE(take().empty()) << "test writing leaves the disc open";

    // The pause: SetConfig puts seconds x 75, WriteTrack the number itself (150 for 0).
    for (const uint16_t pause : {uint16_t{2}, uint16_t{0}}) {
        auto sanyo = openClass(0);
        m_fake.setVendorHandler(0x55, [this](const ScsiRequest& r, ScsiResult& result) {
            // The parameter list has an 8-byte header and no descriptor, so the pause at page
            // offset 14 is in bytes 22 and 23.
            m_pauses.push_back(readBigEndian16(r.data.data() + 8 + 14));
            result.transferred = r.data.size();
            return true;
        });
        m_pauses.clear();
        ASSERT_EQ(sanyo->GetConfig(0, config), 0);
        config.pauseSeconds = pause;
        ASSERT_EQ(sanyo->SetConfig(config, 0), 0);
        sanyo->WriteTrack(4, 0, 0, 0, 0, 10, 0, 0, 0);
        // For 2 the two mode selects carry 150 and then 2; for 0 they carry 0 and then 150.
        EXPECT_EQ(m_pauses, (std::vector<uint32_t>{pause * 75u, pause == 0 ? 150u : pause}));
    }
}

// The CW-7582 asks for its buffer after every write: the answer must not land in the zero
// blocks of the first pregap that it sends again and again.
TEST_F(SessionAtOnceFamilyTest, FirstPregapStaysZeroWithTheBufferQuery) {
    auto device = openClass(2);
    std::vector<Bytes> sent;
    m_fake.setVendorHandler(0x2A, [&sent](const ScsiRequest& r, ScsiResult& result) {
        // Copied at the moment of the write, since the data is only a view of the sender's buffer,
        // which later commands may change.
        sent.emplace_back(r.data.begin(), r.data.end());
        result.transferred = r.data.size();
        return true;
    });
    m_fake.setVendorHandler(0x5C, [](const ScsiRequest& r, ScsiResult& result) {
        // ABh stands out from the zeros: if the answer shared memory with the pregap blocks,
        // writes from the second on would carry it.
        std::fill(r.data.begin(), r.data.end(), 0xAB);
        result.transferred = r.data.size();
        return true;
    });
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    ASSERT_EQ(sent.size(), 15u);
    for (const Bytes& blocks : sent) {
        EXPECT_EQ(blocks, Bytes(10 * 2352, 0));
    }
}

TEST_F(SessionAtOnceFamilyTest, RefusedCueSheetOrPregapFailsThePreparation) {
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 150);
    auto device = openClass(0);
    DiscLayout empty;
    EXPECT_FALSE(device->PrepareDAO(empty, false));
    m_fake.addFault({0x5D, 1, 1, FakeFault::sense, 0x05, 0x26, 0x00});
    EXPECT_FALSE(device->PrepareDAO(layout, false));
    // The cue sheet fault was used up by the attempt before, so this one gets past the cue sheet
    // and fails in the first pregap write instead.
    m_fake.addFault({0x2A, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->PrepareDAO(layout, false));
    EXPECT_TRUE(traced("Dev_SanyoR800 :: PrepareDAO"));
}

// Audio reads pass over recovered errors and additional sense code D7h; the HP 9200 alone
// blanks.
TEST_F(SessionAtOnceFamilyTest, AudioReadsAndBlanking) {
    auto sanyo = openClass(0);
    const std::vector<uint32_t> lengths = {300};
    m_fake.insertDisc(FakeDisc::audioCd(lengths));
    settle();
    ASSERT_EQ(sanyo->ReadAudio(10, 2), 0) << sanyo->errorText();
    // The last command is the read itself: 0Ah is address 10, 02 the count, and 10h asks for the
    // user data alone.
    EXPECT_EQ(take().back(), "BE 00 00 00 00 0A 00 00 02 10 00 00");
    m_fake.addFault({0xBE, 1, 1, FakeFault::sense, 0x03, 0xD7, 0x00});
    EXPECT_EQ(sanyo->ReadAudio(10, 2), 0);
    // The sense key is 03h as before, but with 11h, an unrecovered read error, the read does fail;
    // so it is the additional code D7h that makes the difference.
    m_fake.addFault({0xBE, 1, 1, FakeFault::sense, 0x03, 0x11, 0x00});
    EXPECT_NE(sanyo->ReadAudio(10, 2), 0);
    EXPECT_FALSE(sanyo->CanBlank());

    auto hp = openClass(3);
    m_fake.insertDisc(FakeDisc::recorded(Profile::cdRw, 1000));
    settle();
    EXPECT_TRUE(hp->CanBlank());
    EXPECT_FALSE(hp->CanBlankAlt());
    ASSERT_TRUE(hp->BlankDisc()) << hp->errorText();
    EXPECT_EQ(m_fake.callCount(0xA1), 1);
    EXPECT_GT(hp->RemainingBlocks(), 0) << "the blanked disc has room";
}

// The JVC writes the first pregap at -150 to -1 whatever the first track's pregap; the Sanyo
// from the track's own pregap start.
TEST_F(SessionAtOnceFamilyTest, FirstPregapAddressByClass) {
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, FramesToMsf(0), 300, 75);
    for (const auto& [which, first] : {std::pair{0, -75}, std::pair{1, -150}}) {
        auto device = openClass(which);
        std::vector<int32_t> addresses;
        m_fake.setVendorHandler(0x2A, [&addresses](const ScsiRequest& r, ScsiResult& result) {
            addresses.push_back(static_cast<int32_t>(readBigEndian32(&r.cdb[2])));
            result.transferred = r.data.size();
            return true;
        });
        ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
        ASSERT_EQ(addresses.size(), 15u);
        EXPECT_EQ(addresses.front(), first) << which;
        // Fifteen writes 10 blocks apart put the last 14 x 10 = 140 above the first: -10 for the
        // JVC.
        EXPECT_EQ(addresses.back(), first + 140) << which;
    }
}

}  // namespace
