/*
 * Runs the raw disc-at-once recorder classes against a fake drive and compares what they did with
 * values worked out here from the disc layout alone. A kRows entry opens a class on a blank CD-R;
 * writeDisc then takes it through configuration, preparation, the program area, the end of the
 * write and the closing. The fake drive in the fixture keeps the command trace and the recorded
 * sub-channel, which expectedTrace and expectSubchannel rebuild independently and compare entry by
 * entry. The remaining tests stop earlier on that path to check lead-in lengths, injected faults,
 * test-write mode and the answers that differ between classes. Several tests pick rows by index,
 * so the table's order is part of their meaning.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "legacy/scsi/Dev_RawDaoRecorders.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeSubchannel;
using platform::scsi::fake::Profile;

using Bytes = std::vector<uint8_t>;
using Make = std::function<std::unique_ptr<ScsiDevice>(ScsiManager&)>;
using Fixing = Dev_RawDaoRecorder::Variant::Fixing;

// Hides the concrete class behind one signature, so that kRows can hold factories of unrelated
// types in a plain array.
template <class T>
Make make() {
    return [](ScsiManager& m) { return std::make_unique<T>(m); };
}

// 100 minutes in frames: 100 * 60 * 75 = 450000. A lead-in ends just before it, so its length is
// this number less the start time in frames.
constexpr int32_t kLeadInEnd = 450000;
// A 2352-byte sector plus the 16 sub-channel bytes that travel with it in the same write.
constexpr size_t kRawBlock = 2368;
// Blocks the engine hands to one Write_1 in these tests: more than one raw command carries.
constexpr int kEngineCall = 40;

// One traced command. Only the size of the data is kept, and equality covers the CDB's length too,
// so a 12-byte 0x55 differs from a 10-byte one with the same leading bytes.
struct Command {
    Bytes cdb;
    size_t data = 0;
    bool operator==(const Command&) const = default;
};

// Lets a failed comparison print the CDB in hex.
std::ostream& operator<<(std::ostream& out, const Command& c) {
    // Two hex digits, a space and the terminating null.
    char text[4];
    for (const uint8_t b : c.cdb) {
        std::snprintf(text, sizeof text, "%02X ", b);
        out << text;
    }
    return out << "(" << c.data << " bytes)";
}

// Gives a CDB of exactly the wanted length, zero after the given bytes. The head must not be
// longer than the length, since the copy does not check it.
Bytes cdb(size_t length, std::initializer_list<uint8_t> head) {
    Bytes out(length, 0);
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

// Negative addresses occur in the lead-in and the first pregap; the cast sends them as two's
// complement, so -150 becomes FF FF FF 6A.
Bytes write10(int32_t lba, int count) {
    Bytes out = cdb(10, {0x2A});
    writeBigEndian32(out.data() + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(out.data() + 7, static_cast<uint32_t>(count));
    return out;
}

// Every track gets a pregap of 150 blocks, and the start is the address of index 1, not of the
// pregap. The control bits come from the mode and are compared later with the recorded
// sub-channel.
TrackRecord track(uint16_t number, uint16_t mode, int32_t start, int32_t length) {
    TrackRecord t(number, mode, FramesToMsf(start), length, 150);
    t.control = TrackRecord::controlOf(mode);
    return t;
}

// One mode-1 data track.
DiscLayout dataDisc() {
    DiscLayout layout;
    layout.setTrackCount(1);
    layout.GetTrack(0) = track(1, kTrackMode1, 0, 30);
    return layout;
}

// An audio track, then a data track behind a two-second pregap.
DiscLayout audioAndDataDisc() {
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = track(1, kTrackModeAudio, 0, 20);
    layout.GetTrack(1) = track(2, kTrackMode1, 20 + 150, 30);
    return layout;
}

int32_t startOf(const TrackRecord& t) {
    return MsfToFrames(t.start);
}
// The first address after the last track, where the postgap begins: 30 for dataDisc, 170 + 30 =
// 200 for audioAndDataDisc.
int32_t endOf(const DiscLayout& layout) {
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    return startOf(last) + MsfToFrames(last.length);
}

// The track whose area (pregap included) holds the address.
const TrackRecord& trackAt(const DiscLayout& layout, int32_t address) {
    // Searching from the back finds the latest track whose pregap has already begun. On the audio
    // and data disc, address 19 belongs to track 1 and address 20 = 170 - 150 to track 2. Whatever
    // lies before the second track's pregap falls to track 1.
    for (int i = layout.trackCount() - 1; i > 0; --i) {
        const TrackRecord& t = layout.GetTrack(i);
        if (startOf(t) - MsfToFrames(t.pregap) <= address) {
            return t;
        }
    }
    return layout.GetTrack(0);
}

// The address goes into each byte, so a block written or read at the wrong place shows up: block 0
// begins with 3, block 1 with 34. The pattern repeats after 256 addresses, more than the discs
// read back here hold.
Bytes userData(int32_t address) {
    Bytes out(2048);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(address) * 31 + 3);
    }
    return out;
}

// What the writer engine hands over: 2352-byte sectors, data sectors encoded.
void fillProgram(ScsiDevice& device, const DiscLayout& layout, int32_t lba, int count) {
    for (int i = 0; i < count; ++i) {
        const int32_t address = lba + i;
        uint8_t* block = device.transferBuffer() + static_cast<size_t>(i) * 2352;
        // The buffer still holds the previous call's blocks. Clearing it makes pregaps silent and
        // leaves zeros where no user data is copied.
        std::memset(block, 0, 2352);
        const TrackRecord& t = trackAt(layout, address);
        const bool inside = address >= startOf(t);
        if (t.isAudio()) {
            if (inside) {
                // The value runs from 1 to 128, so audio inside a track is never mistaken for the
                // zeros of a pregap.
                std::memset(block, static_cast<int>(address & 0x7F) + 1, 2352);
            }
            continue;
        }
        if (inside) {
            // In a mode-1 sector the user data follows 12 sync and 4 header bytes.
            const Bytes data = userData(address);
            std::memcpy(block + 16, data.data(), data.size());
        }
        // This also runs for the pregap of a data track, whose blocks are encoded around zero user
        // data. It must come after the copy, because the check bytes depend on the user data.
        device.EncodeSector(t, address, block);
    }
}

// A class with the model number its drives' inquiry strings select.
struct Row {
    const char* name;
    // ClassAnswers compares this with what IdentifyModel makes of the vendor and product strings.
    int model;
    const char* vendor;
    const char* product;
    Make factory;
    bool hp;  // the SCSI member: testCD and the drive's own settling first
    // Selects the closing commands in expectedTrace; some of the values lead to the same commands
    // there.
    Fixing fixation;
    // Whether the pause flag is expected in the 150 postgap blocks of the sub-channel.
    bool pauseInPostgap;
};

// The tests refer to rows by position (0, 5, 6 and 9, and each of them in ClassAnswers), so a new
// row belongs at the end.
const Row kRows[] = {
    {"Dev_Philips3600", 37, "PHILIPS", "CDD3600 CD-R/RW", make<Dev_Philips3600>(), false,
     Fixing::immediate, false},
    {"Dev_Mitsumi4801", 41, "MITSUMI", "CR-4801TE", make<Dev_Mitsumi4801>(), false,
     Fixing::recorder, true},
    {"Dev_Mitsumi4802", 55, "MITSUMI", "CR-4802TE", make<Dev_Mitsumi4802>(), false,
     Fixing::recorder, true},
    {"Dev_Mitsumi4804USB", 51, "MITSUMI", "CR-4804TE USB", make<Dev_Mitsumi4804USB>(), false,
     Fixing::closeAndSettle, false},
    {"Dev_Phi_PRW404", 53, "PHILIPS", "PCRW404", make<Dev_Phi_PRW404>(), false,
     Fixing::closeAndSettle, false},
    {"Dev_IDE_4x4x32", 54, "IDE-CD", "R/RW 4x4x32", make<Dev_IDE_4x4x32>(), false,
     Fixing::closeAndSettle, false},
    {"Dev_Waitec_Shuttle", 62, "WAITEC", "SHUTTLE", make<Dev_Waitec_Shuttle>(), false,
     Fixing::closeNoWait, false},
    {"Dev_Cyber_CW018", 67, "CyberDrv", "CW018D CD-R/RW", make<Dev_Cyber_CW018>(), false,
     Fixing::pageCloseAndWait, false},
    {"Dev_Phi_PRW1208", 73, "PHILIPS", "PCRW1208", make<Dev_Phi_PRW1208>(), false,
     Fixing::closeAndWait, false},
    {"Dev_HP3200", 35, "PHILIPS", "PCRW 406", make<Dev_HP3200>(), true, Fixing::recorder, false},
};

// The commands of a disc-at-once write, as the drive classes' tables lay them out: the raw
// write parameters, lead-in in writes of 15, first pregap in writes of 5, the program area in
// commands of at most 27 blocks, postgap and lead-out in writes of 10, the cache flush and the
// class's closing.
std::vector<Command> expectedTrace(const Row& row, const DiscLayout& layout, int32_t leadIn) {
    // Builds the whole trace in sending order. Only CDBs and data sizes are listed; what the
    // blocks contain is checked through the sub-channel and by reading back.
    std::vector<Command> out;
    const auto add = [&](Bytes c, size_t data) { out.push_back({std::move(c), data}); };
    const Bytes tur(6, 0);
    const Bytes select = cdb(10, {0x55, 0x10, 0, 0, 0, 0, 0, 0, 60});
    if (!row.hp) {
        add(cdb(12, {0xBB, 0, 0x02, 0xC4, 0x02, 0xC4}), 0);  // 4x: 4 x 177 kB/s
        add(select, 60);
        add(cdb(10, {0x51, 0, 0, 0, 0, 0, 0, 0, 34}), 34);
        add(select, 60);
    } else {
        // Each of the two probes runs two rounds, and each round sends the page once. That makes
        // the four 0x55 commands LeadInTableAndLengthBounds counts when preparation stops before
        // the final page.
        for (int probe = 0; probe < 2; ++probe) {
            // The CDB asks for 34 bytes while the request carries a 256-byte buffer. Both numbers
            // are compared.
            add(cdb(10, {0x51, 0, 0, 0, 0, 0, 0, 0, 34}), 256);
            add(cdb(10, {0x51, 0, 0, 0, 0, 0, 0, 0, 34}), 256);
            add(cdb(10, {0x5A, 0, 0x01, 0, 0, 0, 0, 0, 255}), 255);
            add(cdb(10, {0x43, 0, 0, 0, 0, 0, 0xAA, 0, 12}), 12);
            for (int round = 0; round < 2; ++round) {
                add(cdb(10, {0x51, 0, 0, 0, 0, 0, 0, 0, 24}), 24);
                add(cdb(10, {0x5A, 0, 0x05, 0, 0, 0, 0, 0, 72}), 72);
                add(select, 60);
                add(cdb(10, {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 24}), 24);
            }
        }
        add(cdb(10, {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 28}), 28);
        add(tur, 0);
        add(cdb(6, {0x1B, 0, 0, 0, 0x01}), 0);
        add(tur, 0);
        add(cdb(10, {0x51, 0, 0, 0, 0, 0, 0, 0, 34}), 34);
        add(cdb(10, {0x5A, 0, 0x05, 0, 0, 0, 0, 0, 72}), 72);
        add(select, 60);
    }
    // The lead-in ends right before the first pregap. With 76 blocks it starts at -226 and takes
    // five writes of 15 and one of 1, the last at -151.
    int32_t address = -leadIn - 150;
    for (int32_t left = leadIn; left > 0;) {
        const int n = std::min<int32_t>(15, left);
        add(write10(address, n), n * kRawBlock);
        address += n;
        left -= n;
    }
    for (address = -150; address < 0; address += 5) {
        add(write10(address, 5), 5 * kRawBlock);
    }
    const int32_t end = endOf(layout);
    // The limit of 27 applies within one engine call and blocks are not joined across calls. A
    // full call of 40 gives writes of 27 and 13; the 30 blocks of the data disc give 27 and 3.
    for (address = 0; address < end; address += kEngineCall) {
        const int call = std::min(kEngineCall, end - address);
        for (int done = 0; done < call; done += 27) {
            const int n = std::min(27, call - done);
            add(write10(address + done, n), n * kRawBlock);
        }
    }
    // 150 postgap and 6750 lead-out blocks form one run of 690 writes, with no change of write
    // size between them.
    for (address = end; address < end + 150 + 6750; address += 10) {
        add(write10(address, 10), 10 * kRawBlock);
    }
    add(cdb(10, {0x35}), 0);
    const auto track = static_cast<uint8_t>(layout.trackCount());
    // The variants differ in small ways: immediate sets bit 0 of byte 1, closeNoWait leaves out
    // the last unit-ready test, and pageCloseAndWait first sends the page again, uses 12-byte CDBs
    // and gives no track number. Three variants are alike as far as commands go.
    switch (row.fixation) {
        case Fixing::immediate:
            add(tur, 0);
            add(cdb(10, {0x5B, 0x01, 0x02, 0, 0, track}), 0);
            add(tur, 0);
            break;
        case Fixing::recorder:
        case Fixing::closeAndSettle:
        case Fixing::closeAndWait:
            add(tur, 0);
            add(cdb(10, {0x5B, 0, 0x02, 0, 0, track}), 0);
            add(tur, 0);
            break;
        case Fixing::closeNoWait:
            add(tur, 0);
            add(cdb(10, {0x5B, 0, 0x02, 0, 0, track}), 0);
            break;
        case Fixing::pageCloseAndWait:
            add(cdb(12, {0x55, 0x10, 0, 0, 0, 0, 0, 0, 60}), 60);
            add(cdb(12, {0x5B, 0, 0x02}), 0);
            add(tur, 0);
            break;
    }
    return out;
}

// Holds for 0 to 99, one decimal digit per half byte: 70 becomes 0x70.
uint8_t bcd(int value) {
    return static_cast<uint8_t>((value / 10) << 4 | value % 10);
}

// The sub-channel the drive recorded, block by block, against the layout: the lead-in's table
// (each entry three blocks, cycling), the first pregap counting down, index 0 in every pregap
// and 1 in the tracks, the postgap and the lead-out.
void expectSubchannel(const std::map<int32_t, FakeSubchannel>& q, const DiscLayout& layout,
                      int32_t leadIn, bool pauseInPostgap) {
    const int tracks = layout.trackCount();
    const int entries = tracks + 3;
    const int32_t end = endOf(layout);
    // The exact count rules out stray blocks outside the expected range; for the data disc it is
    // 76 + 150 + 30 + 150 + 6750 = 7156. After it, a gap inside the range makes at() throw.
    ASSERT_EQ(q.size(), static_cast<size_t>(leadIn + 150 + end + 150 + 6750));
    int failures = 0;
    // One wrong rule would fail for thousands of blocks, so only the first five are reported.
    const auto check = [&](int32_t a, bool ok, const char* what) {
        if (!ok && ++failures <= 5) {
            ADD_FAILURE() << what << " at block " << a;
        }
    };
    for (int32_t i = 0; i < leadIn; ++i) {
        const int32_t a = -leadIn - 150 + i;
        const FakeSubchannel& s = q.at(a);
        // With two tracks there are five entries: blocks 0 to 2 carry track 1, 3 to 5 track 2,
        // then A0h, A1h and A2h, and block 15 starts over with track 1.
        const int e = i / 3 % entries;
        const int point = e < tracks ? bcd(layout.GetTrack(e).number) : 0xA0 + (e - tracks);
        check(a, s.track == 0 && s.indexOrPoint == point, "lead-in entry");
        // The lead-in's own time runs up to the block before 100:00:00, from 449924 to 449999 for
        // 76 blocks.
        check(a, s.relative == kLeadInEnd - leadIn + i, "lead-in time");
    }
    const TrackRecord& first = layout.GetTrack(0);
    // The two times run against each other here: relative falls from 150 to 1 while absolute rises
    // from 0 to 149.
    for (int32_t j = 0; j < 150; ++j) {
        const FakeSubchannel& s = q.at(-150 + j);
        check(-150 + j,
              s.track == 1 && s.indexOrPoint == 0 && s.relative == 150 - j && s.absolute == j &&
                  s.pause && s.control == first.control,
              "first pregap");
    }
    for (int32_t a = 0; a < end; ++a) {
        // In a later pregap the relative time falls to 1 on the block before the start, then
        // counts up from 0. For a track at 170, block 20 has 150, block 169 has 1 and block 170
        // has 0. Absolute time is the address plus 150 throughout.
        const TrackRecord& t = trackAt(layout, a);
        const bool pregap = a < startOf(t);
        const FakeSubchannel& s = q.at(a);
        check(a,
              s.track == t.number && s.indexOrPoint == (pregap ? 0 : 1) &&
                  s.relative == (pregap ? startOf(t) - a : a - startOf(t)) &&
                  s.absolute == a + 150 && s.pause == pregap && s.control == t.control,
              "program area");
    }
    // The postgap still belongs to the last track, so its relative time runs on instead of
    // restarting: the first postgap block of the data disc has 30.
    const TrackRecord& last = layout.GetTrack(tracks - 1);
    for (int32_t a = end; a < end + 150; ++a) {
        const FakeSubchannel& s = q.at(a);
        check(a,
              s.track == tracks && s.indexOrPoint == 1 && s.relative == a - startOf(last) &&
                  s.absolute == a + 150 && s.pause == pauseInPostgap,
              "postgap");
    }
    // The lead-out restarts the relative time at 0, while the absolute time continues unbroken
    // from the postgap.
    for (int32_t a = end + 150; a < end + 150 + 6750; ++a) {
        const FakeSubchannel& s = q.at(a);
        check(a,
              s.track == 0xAA && s.indexOrPoint == 1 && s.relative == a - end - 150 &&
                  s.absolute == a + 150 && !s.pause,
              "lead-out");
    }
}

// Holds the steps shared by the tests: opening a row's class on a fresh blank disc, writing a
// complete disc and comparing the trace.
class RawDiscAtOnceTest : public DriveFixture {
protected:
    std::unique_ptr<ScsiDevice> open(const Row& row) {
        const int16_t host = attach(row.vendor, row.product, FakeDisc::blank(Profile::cdR));
        auto device = row.factory(m_manager);
        // Both lookups answer with nothing and are installed before Open, so no configured model
        // or speed can enter the expected commands.
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        device->setSpeedSetting([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    // SetConfig, PrepareDAO, the program area in the engine's calls, EndDAO and Fixation.
    void writeDisc(ScsiDevice& device, const Row& row, DiscLayout layout) {
        // The layout is a copy, so the one the caller checks against afterwards stays as it was.
        // This configuration goes with the 4x speed command in expectedTrace.
        WriteConfig config = RawDao::zeroConfig();
        config.speedCode = 2;
        config.blockSize = 2352;
        device.SetConfig(config, 0);
        // For the SCSI member the compared trace begins at PrepareDAO. For the other rows,
        // anything SetConfig sends stays in the trace and counts.
        if (row.hp) {
            m_fake.clearTrace();
        }
        ASSERT_TRUE(device.PrepareDAO(layout, false)) << device.errorText();
        EXPECT_EQ(m_fake.writeType(), 3) << "raw";
        const int32_t end = endOf(layout);
        for (int32_t a = 0; a < end; a += kEngineCall) {
            const int n = std::min(kEngineCall, end - a);
            // Write_1 is given no data pointer, so the blocks have to be in the transfer buffer
            // before each call.
            fillProgram(device, layout, a, n);
            ASSERT_EQ(device.Write_1(a, n, false, 2352), 0) << device.errorText();
        }
        ASSERT_TRUE(device.EndDAO(layout)) << device.errorText();
        EXPECT_EQ(device.Fixation(0, 0, 0, layout.trackCount()), 0) << device.errorText();
    }
    std::vector<Command> commands() const {
        std::vector<Command> out;
        for (const auto& e : m_fake.trace()) {
            out.push_back({e.cdb, e.dataLength});
        }
        return out;
    }
    void expectTrace(const std::vector<Command>& expected) {
        const auto actual = commands();
        // Comparing the common part first names the first command that differs; a missing or extra
        // command at the end then shows in the sizes.
        const size_t n = std::min(actual.size(), expected.size());
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(actual[i], expected[i]) << "command " << i;
        }
        EXPECT_EQ(actual.size(), expected.size());
    }
};

// Both layouts through every class: the command trace, the sub-channel the drive recorded and
// the data tracks read back.
TEST_F(RawDiscAtOnceTest, FamilyWritesBothLayouts) {
    // 99:58:74 is frame 449924, and 450000 - 449924 = 76. That is short enough for a quick run,
    // yet it covers the five-entry table of the two-track disc, 15 blocks a cycle, more than once.
    const int32_t leadIn = 76;  // from 99:58:74
    for (const Row& row : kRows) {
        for (const auto& [layoutName, layout] :
             {std::pair{"data", dataDisc()}, std::pair{"audio+data", audioAndDataDisc()}}) {
            SCOPED_TRACE(std::string(row.name) + " " + layoutName);
            auto device = open(row);
            m_fake.setLeadInStart(99, 58, 74);
            writeDisc(*device, row, layout);
            // A failed ASSERT inside writeDisc only leaves writeDisc, so the test has to ask for
            // it before going on.
            if (HasFatalFailure()) {
                return;
            }
            expectTrace(expectedTrace(row, layout, leadIn));
            expectSubchannel(m_fake.rawSubchannel(), layout, leadIn, row.pauseInPostgap);
            const TrackRecord& data = layout.GetTrack(layout.trackCount() - 1);
            const int32_t start = startOf(data);
            // The last track is the data track in both layouts: blocks 0 to 29 or 170 to 199.
            // Reading at 2048 bytes a block gives the user data alone, without the sector framing.
            ASSERT_EQ(device->ReadBlocks(start, 30, 2048), 0) << device->errorText();
            for (int32_t i = 0; i < 30; ++i) {
                ASSERT_EQ(Bytes(device->transferBuffer() + i * 2048,
                                device->transferBuffer() + (i + 1) * 2048),
                          userData(start + i))
                    << "block " << start + i;
            }
            // Dev_Mitsumi4802 is the one row announced under another name, Dev_Mitsumi4801. The
            // std::string makes this a comparison of text instead of pointers.
            EXPECT_TRUE(traced(std::string("PrepareDAO: Das ist die Klasse ") +
                               (row.hp                                       ? "Dev_HP3200"
                                : row.name == std::string("Dev_Mitsumi4802") ? "Dev_Mitsumi4801"
                                                                             : row.name)));
            // A message left from an earlier round could satisfy the check above, as
            // Dev_Mitsumi4801's would for Dev_Mitsumi4802.
            m_trace.clear();
        }
    }
}

// A data track written raw reads back through bchunk from the drive's saved image; the first
// pregap's time counts down from 00:02:00 to 00:00:01.
TEST_F(RawDiscAtOnceTest, SavedImageReadsBackThroughBchunk) {
    auto device = open(kRows[0]);
    m_fake.setLeadInStart(99, 58, 74);
    const DiscLayout layout = dataDisc();
    writeDisc(*device, kRows[0], layout);
    ASSERT_FALSE(HasFatalFailure());
    const auto q = m_fake.rawSubchannel();
    // Bytes 3 to 5 of the Q data are the relative minute, second and frame in BCD.
    EXPECT_EQ((Bytes{q.at(-150).bytes[3], q.at(-150).bytes[4], q.at(-150).bytes[5]}),
              (Bytes{0x00, 0x02, 0x00}));
    EXPECT_EQ((Bytes{q.at(-1).bytes[3], q.at(-1).bytes[4], q.at(-1).bytes[5]}),
              (Bytes{0x00, 0x00, 0x01}));

    ASSERT_TRUE(
        m_fake.saveBinCue((m_folder / "disc.bin").string(), (m_folder / "disc.cue").string()));
    // Needs the bchunk program on the path. It names its output after the given base and the track
    // number, hence back01.iso.
    const std::string command =
        "cd " + m_folder.string() + " && bchunk disc.bin disc.cue back > bchunk.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "bchunk failed";
    std::ifstream back(m_folder / "back01.iso", std::ios::binary);
    const Bytes read((std::istreambuf_iterator<char>(back)), {});
    // The track runs on through its postgap (150 blocks without user data).
    ASSERT_EQ(read.size(), size_t{30 + 150} * 2048);
    // The comparison covers the track's own 30 blocks; the 150 after them count only towards the
    // size.
    for (int32_t i = 0; i < 30; ++i) {
        ASSERT_EQ(Bytes(read.begin() + i * 2048, read.begin() + (i + 1) * 2048), userData(i))
            << "block " << i;
    }
}

// Lead-in start 97:34:23: 10927 blocks in 729 writes, the last of 7, the first at -11077; a
// three-track disc cycles its six table entries three blocks each.
TEST_F(RawDiscAtOnceTest, LeadInFromReportedStart) {
    auto device = open(kRows[5]);
    m_fake.setLeadInStart(97, 34, 23);
    DiscLayout layout;
    layout.setTrackCount(3);
    layout.GetTrack(0) = track(1, kTrackModeAudio, 0, 10);
    layout.GetTrack(1) = track(2, kTrackModeAudio, 160, 10);
    layout.GetTrack(2) = track(3, kTrackModeAudio, 320, 10);
    ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
    EXPECT_TRUE(traced("leadinlen:10927"));
    std::vector<std::pair<int32_t, int>> leadInWrites;
    for (const auto& c : commandsWith(0x2A)) {
        const auto lba = static_cast<int32_t>(readBigEndian32(c.data() + 2));
        // Reading the address back as signed separates the lead-in from the first pregap, whose
        // writes start at -150 and are left out here.
        if (lba < -150) {
            leadInWrites.emplace_back(lba, static_cast<int>(readBigEndian16(c.data() + 7)));
        }
    }
    // 728 writes of 15 cover 10920 blocks and one of 7 the rest; it starts at -157 and ends at
    // -151.
    ASSERT_EQ(leadInWrites.size(), 729u);
    EXPECT_EQ(leadInWrites.front(), (std::pair<int32_t, int>{-11077, 15}));
    EXPECT_EQ(leadInWrites.back(), (std::pair<int32_t, int>{-157, 7}));
    const auto q = m_fake.rawSubchannel();
    // Three tracks and three pointer entries make a cycle of 18 blocks, so the last two values
    // show the start of the second cycle.
    const int expected[] = {0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0xA0,
                            0xA0, 0xA0, 0xA1, 0xA1, 0xA1, 0xA2, 0xA2, 0xA2, 0x01, 0x01};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        EXPECT_EQ(q.at(-11077 + i).indexOrPoint, expected[i]) << "block " << i;
    }
    // The table's times: track starts and the lead-out as absolute times.
    EXPECT_EQ(q.at(-11077 + 3).absolute, 160 + 150);
    EXPECT_EQ(q.at(-11077 + 12).absolute, 3 * 4500) << "A1h: the last track number in PMIN";
    EXPECT_EQ(q.at(-11077 + 15).absolute, 330 + 150);
    EXPECT_EQ(q.at(-11077).relative, kLeadInEnd - 10927);
    EXPECT_EQ(q.at(-151).relative, kLeadInEnd - 1) << "the lead-in ends at 99:59:74";
}

// A disc of more tracks than the lead-in table used to hold gets every entry, cycling; a
// lead-in shorter than one write is refused before anything is written.
TEST_F(RawDiscAtOnceTest, LeadInTableAndLengthBounds) {
    // One class with the common preparation and the SCSI member, whose probes come first.
    for (const Row* row : {&kRows[5], &kRows[9]}) {
        SCOPED_TRACE(row->name);
        auto device = open(*row);
        m_fake.setLeadInStart(99, 56, 0);  // 300 blocks
        DiscLayout layout;
        layout.setTrackCount(70);
        for (int i = 0; i < 70; ++i) {
            layout.GetTrack(i) = track(static_cast<uint16_t>(i + 1), kTrackModeAudio, i * 160, 10);
        }
        ASSERT_TRUE(device->PrepareDAO(layout, false)) << device->errorText();
        const auto q = m_fake.rawSubchannel();
        // 70 tracks and three pointers make 73 entries, 219 blocks a cycle, so 300 blocks hold the
        // full table and 81 blocks of the next round.
        for (int i = 0; i < 300; ++i) {
            const int e = i / 3 % 73;
            const int point = e < 70 ? bcd(e + 1) : 0xA0 + (e - 70);
            ASSERT_EQ(q.at(-450 + i).indexOrPoint, point) << "block " << i;
        }
        EXPECT_EQ(q.at(-450 + 3 * 72).absolute, 69 * 160 + 10 + 150) << "A2h: the lead-out";

        auto faulty = open(*row);
        // 450000 - 449995 = 5, less than the 15 blocks of one lead-in write.
        m_fake.setLeadInStart(99, 59, 70);  // 5 blocks
        EXPECT_FALSE(faulty->PrepareDAO(layout, false));
        EXPECT_EQ(faulty->status(), -1);
        EXPECT_NE(faulty->errorText().find("lead-in of 5 blocks"), std::string::npos)
            << faulty->errorText();
        // The first device did write, so this count relies on the second open starting with a
        // fresh trace.
        EXPECT_TRUE(commandsWith(0x2A).empty());
        EXPECT_EQ(commandsWith(0x55).size(), row->hp ? 4u : 0u) << "only the probes' pages";
    }
}

// A failed lead-in write ends the preparation with that write's error text after the drive
// left write mode; a raw call of blocks of another size is refused.
TEST_F(RawDiscAtOnceTest, FailedLeadInWriteKeepsItsText) {
    auto device = open(kRows[5]);
    m_fake.setLeadInStart(99, 58, 74);
    // The fault hits the second write, once, with sense key 3. The first lead-in write succeeds,
    // so the drive is already writing when the error comes.
    m_fake.addFault({0x2A, 2, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    DiscLayout layout = dataDisc();
    EXPECT_FALSE(device->PrepareDAO(layout, false));
    EXPECT_NE(device->errorText().find("Medium Error"), std::string::npos) << device->errorText();
    const auto trace = m_fake.trace();
    ASSERT_GE(trace.size(), 3u);
    // The failed write is the last one, followed by two cache flushes. Both succeed, and the error
    // text checked above still has to be that of the write.
    EXPECT_EQ(trace[trace.size() - 3].cdb[0], 0x2A);
    EXPECT_EQ(trace[trace.size() - 2].cdb[0], 0x35);
    EXPECT_EQ(trace[trace.size() - 1].cdb[0], 0x35);

    auto raw = open(kRows[0]);
    m_fake.setLeadInStart(99, 58, 74);
    ASSERT_TRUE(raw->PrepareDAO(layout, false)) << raw->errorText();
    // Clearing the trace after a good preparation means the empty trace below proves that the
    // refusal came before any command was sent.
    m_fake.clearTrace();
    EXPECT_NE(raw->Write_1(0, 4, false, 2048), 0);
    EXPECT_TRUE(m_fake.trace().empty());
}

// Configuration before any SetConfig is all zero; in test-write mode the closing classes
// close nothing; the disc probe does not depend on its TOC read.
TEST_F(RawDiscAtOnceTest, StoredConfigurationTestWritesAndProbe) {
    // One row each for the immediate, closeAndSettle and closeNoWait closings.
    for (const int index : {0, 5, 6}) {
        SCOPED_TRACE(kRows[index].name);
        auto device = open(kRows[index]);
        WriteConfig config;
        ASSERT_EQ(device->GetConfig(0, config), 0);
        EXPECT_EQ(config.speedCode, 0);
        EXPECT_EQ(config.testWrite, 0);
        config.testWrite = 1;
        device->SetConfig(config, 0);
        m_fake.clearTrace();
        EXPECT_EQ(device->Fixation(0, 0, 0, 1), 0);
        EXPECT_TRUE(commandsWith(0x5B).empty());
    }
    auto hp = open(kRows[9]);
    // A fault's position counts from the moment it is added, so this one hits the next 0x43. The
    // probe still succeeds, whereas a failed 0x52 below makes it fail.
    m_fake.addFault({0x43, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_TRUE(hp->testCD());
    m_fake.addFault({0x52, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(hp->testCD());
}

// What the classes answer differently: fastest default speed, blanking, the block sizes the
// engine uses at once, and how often the first writable address reads the track information.
TEST_F(RawDiscAtOnceTest, ClassAnswers) {
    // The expected answers, with row as an index into kRows. Row 0 stands apart in block sizes and
    // track information reads, row 1 in not blanking.
    struct Answer {
        int row;
        uint32_t fastest;
        bool blanks;
        int dataBlock, xaBlock;
        size_t trackInfoReads;
    };
    const Answer answers[] = {
        {0, 4, true, 2048, 2336, 2}, {1, 4, false, 2352, 2352, 1}, {2, 4, true, 2352, 2352, 1},
        {3, 4, true, 2352, 2352, 1}, {4, 4, true, 2352, 2352, 1},  {5, 4, true, 2352, 2352, 1},
        {6, 8, true, 2352, 2352, 1}, {7, 8, true, 2352, 2352, 1},  {8, 12, true, 2352, 2352, 1},
        {9, 4, true, 2352, 2352, 1},
    };
    for (const Answer& a : answers) {
        const Row& row = kRows[a.row];
        SCOPED_TRACE(row.name);
        auto device = open(row);
        const uint32_t* speeds = device->WriteSpeedList();
        size_t n = 0;
        // The list ends with a zero, and its last entry before that is the fastest speed. The
        // check for n > 0 keeps n - 1 from wrapping around.
        while (speeds[n] != 0) {
            ++n;
        }
        ASSERT_GT(n, 0u);
        EXPECT_EQ(speeds[n - 1], a.fastest);
        EXPECT_EQ(device->CanBlank(), a.blanks);
        EXPECT_EQ(device->DataBlockSize(), a.dataBlock);
        EXPECT_EQ(device->XaBlockSize(), a.xaBlock);
        EXPECT_TRUE(device->SupportsDAOSubchannel());
        EXPECT_EQ(device->IdentifyModel(), row.model) << "the inquiry strings select the class";
        // Drops what opening and identifying sent, so that only the reads of FirstWriteAdress are
        // counted.
        m_fake.clearTrace();
        EXPECT_EQ(device->FirstWriteAdress(0, 0, 0, 0), 0) << "a blank disc starts at 0";
        EXPECT_EQ(commandsWith(0x52).size(), a.trackInfoReads);
    }
}

// The SCSI member reads the disc information before a track; a failed read is a failure,
// never a success.
TEST_F(RawDiscAtOnceTest, TrackPreparationReportsAFailedDiscRead) {
    auto device = open(kRows[9]);
    EXPECT_EQ(device->WriteTrack(4, 0, 0, 0, 0, 100, 0, 0, 1), 0) << device->errorText();
    // Both calls have the same arguments, so only the failing read can change the result. Position
    // 2 lets the first 0x51 through and fails the second.
    m_fake.addFault({0x51, 2, 1, FakeFault::sense, 0x02, 0x04, 0x00});
    EXPECT_EQ(device->WriteTrack(4, 0, 0, 0, 0, 100, 0, 0, 1), -1);
}

}  // namespace
