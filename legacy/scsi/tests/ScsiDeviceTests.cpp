/*
 * Exercises the generic recorder code on a simulated drive: speed conversion and speed lists,
 * tables of contents and write addresses, the ring of block buffers, and tracks written from
 * memory or a file, copied and verified. The fixture opens a device under a chosen model keyword
 * and returns the commands sent with a given opcode, so the tests can check both results and
 * traffic. A small recorder class supplies the drive-specific steps for the writing tests, where a
 * track is begun, written and ended in that order. Faults are queued ahead of the call they are
 * meant to hit.
 */
#include <cstring>
#include <fstream>

#include "legacy/scsi/BlockRing.h"
#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ProfileFile.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

// A recorder of the simplest kind: the generic track writer over a drive that takes WRITE(10)
// at its next writable address and ends a track by synchronising its cache.
class PlainRecorder : public ScsiDevice {
public:
    using ScsiDevice::ScsiDevice;
    // Reports success without sending a command, so the generic track writer can go on to the
    // address and the blocks.
    int WriteTrack(int, int, int, int, int, int32_t, int32_t, int, int) override { return 0; }
    int32_t FirstWriteAdress(int, int, int32_t, int) override {
        // Asks for the open track (number FFh); its next writable address is in bytes 12 to 15 of
        // the 28-byte answer. A failed command gives -1.
        uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 28, 0};
        return ExecCommand(10, cdb, 28, scsiDataIn) == 0
                   ? static_cast<int32_t>(readBigEndian32(transferBuffer() + 12))
                   : -1;
    }
    int CloseTrack(int, int, int, int32_t, int, int) override {
        const uint8_t cdb[10] = {0x35};
        return ExecCommand(10, cdb, 0, scsiNoData);
    }
    int Write_1(int32_t lba, int count, bool last, int blockSize) override {
        // Recorded before the write is tried, so a write that fails leaves an entry too.
        lasts.push_back(last);
        return ScsiDevice::Write_1(lba, count, last, blockSize);
    }
    std::vector<bool> lasts;
};

std::vector<uint8_t> pattern(size_t bytes, unsigned seed) {
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // The i / 2048 term raises each block by one. Without it all blocks would be alike, since
        // 31 x 2048 is a multiple of 256, and a block written to the wrong place would go
        // unnoticed.
        data[i] = static_cast<uint8_t>(i * 31 + seed + i / 2048);
    }
    return data;
}

class ScsiDeviceTest : public DriveFixture {
protected:
    // The generic recorder on a fake drive of the model (a keyword of the model table).
    template <class Device = ScsiDevice>
    std::unique_ptr<Device> open(const FakeDisc& disc, const char* model = "YAMAHACDR400") {
        const int16_t host = attach("TARNWELL", "FAKE RECORDER", disc);
        auto device = std::make_unique<Device>(m_manager);
        // The lambda is kept by the device beyond this call, so it holds its own copy of the
        // keyword.
        const std::string keyword = model;
        device->setModelOverride(
            [keyword](const std::string&) -> std::optional<std::string> { return keyword; });
        EXPECT_TRUE(device->Open(host, 0));
        // The trace is not cleared here; tests filter it by opcode or clear it themselves.
        settle();
        return device;
    }
    std::vector<std::vector<uint8_t>> commands(uint8_t opcode) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& entry : m_fake.trace()) {
            if (entry.cdb[0] == opcode) {
                out.push_back(entry.cdb);
            }
        }
        return out;
    }
    std::string message(const char* section, const char* key) const {
        return ScsiBaseDevice::driveMessage(section, key);
    }
    std::string file(const char* name) const { return (m_folder / name).string(); }
};

TEST(ScsiDeviceSpeeds, ConversionsAndLists) {
    struct Case {
        int factor, code, back;
    };
    // Some factors do not survive the round trip: 1 becomes code 0 and returns as 2, and 7 becomes
    // code 2 and returns as 4. Factor 0 maps to 99 and 65535 to -1, and both codes pass back
    // unchanged.
    for (const Case c : {Case{4, 2, 4}, Case{1, 0, 2}, Case{2, 1, 2}, Case{0, 99, 99},
                         Case{8, 8, 8}, Case{-1, -1, -1}, Case{65535, -1, -1}, Case{7, 2, 4}}) {
        EXPECT_EQ(SpeedFactorToCode(c.factor), c.code) << c.factor;
        EXPECT_EQ(SpeedCodeToFactor(SpeedFactorToCode(c.factor)), c.back) << c.factor;
    }
    EXPECT_EQ(SpeedCodeToFactor(5), 6);
    char text[] = " A B  C ";
    removeSpaces(text);
    EXPECT_STREQ(text, "ABC");
    // Four placeholders meet two values: the ones left over vanish, while %% still becomes a
    // single percent sign.
    EXPECT_EQ(fillMessage("%d of %s (%5.1f%%) %s", {"3", "x"}), "3 of x (%) ");
}

TEST_F(ScsiDeviceTest, SpeedListFromTheModelsSetting) {
    auto device = open(FakeDisc::blank(Profile::cdR));
    struct Case {
        std::optional<std::string> value;
        std::vector<uint32_t> list;
    };
    // A setting of 12 gives the steps up to 12, 7 and 96 both give the list ending at 6, and 0 or
    // no setting gives an empty list, which is just the closing 0.
    const Case cases[] = {{"12", {1, 2, 4, 6, 8, 10, 12}},
                          {"7", {1, 2, 4, 6}},
                          {"96", {1, 2, 4, 6}},
                          {"1", {1}},
                          {"2", {1, 2}},
                          {"0", {}},
                          {std::nullopt, {}}};
    for (const auto& c : cases) {
        std::string asked;
        device->setSpeedSetting([&](const std::string& model) {
            asked = model;
            return c.value;
        });
        std::vector<uint32_t> list;
        for (const uint32_t* s = device->WriteSpeedList(); *s != 0; ++s) {
            list.push_back(*s);
        }
        EXPECT_EQ(list, c.list) << c.value.value_or("none");
        // Vendor and product are joined with no separator and the product's inner space stays;
        // TARNWELL already fills the 8-character vendor field.
        EXPECT_EQ(asked, "TARNWELLFAKE RECORDER");
    }
}

TEST_F(ScsiDeviceTest, AudioReadSettingsComeFromTheMessageFile) {
    auto device = open(FakeDisc::blank(Profile::cdR));
    EXPECT_EQ(device->audioReadCommand(), 0);
    ProfileFile profile;
    profile.buildPath("MSG\\SCSI.MSG");
    EXPECT_EQ(profile.readString("READER", "TARNWELLFAKERECORDER"), "0;0") << "learned";
    // The key is the same name without its spaces. The 40 is decimal, which is 28h, the READ(10)
    // opcode; the Inquiry that follows is what makes the device take up the new entry.
    profile.writeString("READER", "TARNWELLFAKERECORDER", "40;3");
    ASSERT_TRUE(device->Inquiry());
    EXPECT_EQ(device->audioReadCommand(), 0x28);
    EXPECT_EQ(device->readerSecondValue(), 3);
}

TEST_F(ScsiDeviceTest, TracksAndWriteAddresses) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, 1);
    // The two tracks end at block 6000. After a closed session the next one starts 11250 blocks
    // later, 6750 for the lead-out and 4500 for the lead-in, giving 17250; the capacity of 74
    // minutes is 333000 blocks, which leaves 315750.
    disc.tracks = {FakeTrack{0, 1000, 1, false}, FakeTrack{1000, 5000, 1, false}};
    auto device = open(disc);
    ASSERT_EQ(device->SelectTrack(2), 0);
    EXPECT_EQ(device->selectedTrack().start, 1000);
    EXPECT_EQ(device->selectedTrack().length, 5000);
    EXPECT_EQ(device->selectedTrack().lastTrack, 2);
    EXPECT_EQ(device->selectedTrack().mode, 3);
    EXPECT_EQ(device->SelectTrack(3), -1) << "the lead-out is no track";
    EXPECT_EQ(device->SelectTrack(40), -1) << "beyond the drive's answer";
    EXPECT_EQ(device->FirstWriteAdress(0, 1, 0, 0), 17250);
    EXPECT_EQ(device->RemainingBlocks(), 333000 - 17250);
    EXPECT_EQ(device->GetLastTrack(), 2);

    m_fake.addFault({0x43, 1, 1, FakeFault::sense, 0x08, 0x00, 0x00});
    EXPECT_EQ(device->SelectTrack(1), 0) << "blank check: an empty disc";
    EXPECT_EQ(device->selectedTrack().start, 0);
    m_fake.addFault({0x43, 1, 1, FakeFault::sense, 0x08, 0x00, 0x00});
    EXPECT_EQ(device->FirstWriteAdress(0, 1, 0, 0), -150);
    m_fake.addFault({0x43, 1, 2, FakeFault::sense, 0x08, 0x00, 0x00});
    EXPECT_EQ(device->RemainingBlocks(), 0) << "a blank disc (-150) leaves nothing to count";
    // An illegal request, unlike a blank check, counts as a failure and gives -1, which is
    // distinct from the blank disc's -150.
    m_fake.addFault({0x43, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_EQ(device->FirstWriteAdress(0, 1, 0, 0), -1);
}

TEST_F(ScsiDeviceTest, VendorTrackCommandAndSessionCache) {
    auto known = open(FakeDisc::recorded(Profile::cdR, 100));
    EXPECT_EQ(known->WriteTrack(4, 3, 0, 0, 0, 100, 0, 0, 1), -1);
    EXPECT_EQ(known->errorText(), message("ERROR", "ERR_CW_NOT_SUPPORTED"));
    EXPECT_TRUE(commands(0xE6).empty());
    // The read of the table of contents is refused, yet the call returns 0 with a clear status and
    // leaves usable values in the cache.
    m_fake.addFault({0x43, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_EQ(known->ReadTocCache(0x40, 0), 0);
    EXPECT_EQ(known->status(), 0);
    EXPECT_EQ(known->sessionCache()[3], 1);
    EXPECT_EQ(known->sessionCache()[4], 1);
    EXPECT_EQ(known->sessionCache()[5 + 3], 0);

    auto unknown = open(FakeDisc::recorded(Profile::cdR, 100), "NO SUCH KEYWORD");
    // 999 is the id for a keyword that the model table does not hold. Here the vendor command is
    // sent, whereas the known model above refused without sending it.
    ASSERT_EQ(unknown->modelId(), 999);
    m_fake.setVendorHandler(0xE6, [](const ScsiRequest&, ScsiResult&) { return true; });
    EXPECT_EQ(unknown->WriteTrack(4, 3, 0, 0x1234, 0, 100, 0, 0, 1), 0);
    ASSERT_EQ(commands(0xE6).size(), 1u);
    EXPECT_EQ(commands(0xE6)[0][6], 0x06);
    // Of the 1234h passed in, this byte carries the low half.
    EXPECT_EQ(commands(0xE6)[0][9], 0x34);
    EXPECT_EQ(unknown->ReadTocCache(0x40, 0), 0);
    const uint8_t* table = unknown->sessionCache();
    EXPECT_EQ(table[2], 1);
    EXPECT_EQ(table[3], 2);
    // The table is a 4-byte header and 100 entries of 8 bytes; the first byte of an entry is its
    // session number, the fourth its first track. Entry 100 starts at 4 + 8 x 99 = 796.
    EXPECT_EQ(table[4 + 8 * 99], 100);
    EXPECT_EQ(table[4 + 3], 1) << "first track of session 1";

    // A session number outside the table changes no entry.
    for (const uint8_t last : {0, 200}) {
        // The answer names track 9 for session 0 or 200, while the entries run from 1 to 100. So 9
        // must appear in none of them, and the first track that the previous read left in entry 1
        // has to be gone.
        m_fake.setVendorHandler(0x43, [last](const ScsiRequest& request, ScsiResult& result) {
            std::fill(request.data.begin(), request.data.end(), 0);
            request.data[1] = 10;
            request.data[3] = last;
            request.data[6] = 9;
            result.transferred = 12;
            return true;
        });
        EXPECT_EQ(unknown->ReadTocCache(0x40, 0), 0);
        EXPECT_EQ(table[2], last);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(table[4 + 8 * i], i + 1);
            ASSERT_EQ(table[4 + 8 * i + 3], 0) << "entry " << i;
        }
    }
}

TEST(BlockRingTest, HoldsOneBatchLessThanItsSlots) {
    BlockRing ring(30, 16);
    EXPECT_TRUE(ring.empty());
    // Starts at 7 to show that an empty ring sets the size to 0 itself.
    uint32_t bytes = 7;
    EXPECT_EQ(ring.oldest(bytes), nullptr);
    EXPECT_EQ(bytes, 0u);
    EXPECT_FALSE(ring.release());
    // 29 commits fill the 30 slots: from then on no write slot is handed out and a further commit
    // is refused.
    for (uint32_t i = 0; i < 29; ++i) {
        ASSERT_NE(ring.writeSlot(), nullptr);
        EXPECT_TRUE(ring.commit(i + 1));
    }
    EXPECT_TRUE(ring.full());
    EXPECT_EQ(ring.writeSlot(), nullptr);
    EXPECT_FALSE(ring.commit(1));
    EXPECT_EQ(ring.level(), 29);
    ASSERT_NE(ring.oldest(bytes), nullptr);
    EXPECT_EQ(bytes, 1u);
    // Releasing the oldest slot makes room for one more commit, which brings the level back to 29.
    EXPECT_TRUE(ring.release());
    EXPECT_TRUE(ring.commit(30));
    EXPECT_EQ(ring.level(), 29) << "across the wrap";
}

TEST_F(ScsiDeviceTest, TrackFromMemory) {
    auto device = open<PlainRecorder>(FakeDisc::blank(Profile::cdR));
    const auto data = pattern(30 * 2048, 1);
    std::vector<int> progress;
    ASSERT_TRUE(device->BeginTrack(30, 0, 1, 0, 0, 0, [&](int p) { progress.push_back(p); }))
        << device->errorText();
    // The fault hits the first write only. Address and count must stay at 0, so that the same
    // blocks can be sent again.
    m_fake.addFault({0x2A, 1, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    EXPECT_FALSE(device->write(data.data(), 10 * 2048));
    EXPECT_EQ(device->blocksWritten(), 0) << "a failed write counts nothing";
    EXPECT_EQ(device->nextAddress(), 0);
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(device->write(data.data() + run * 10 * 2048, 10 * 2048)) << device->errorText();
    }
    // The first entry is the failed attempt; the last flag comes with the write that reaches the
    // 30 blocks announced. Progress has no entry for the failure: 10, 20 and 30 of 30 give 33, 66
    // and 100, rounded down.
    EXPECT_EQ(device->lasts, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    ASSERT_TRUE(device->EndTrack(0, 0, false));
    EXPECT_EQ(device->errorText(), "30 blocks written.");
    EXPECT_EQ(m_fake.readBlocks(0, 30), data);

    device->setCancel(true);
    EXPECT_FALSE(device->write(data.data(), 2048));
    EXPECT_EQ(device->errorText(), message("ERROR", "USER_BREAK"));
}

TEST_F(ScsiDeviceTest, TrackStreamedFromAFile) {
    auto device = open<PlainRecorder>(FakeDisc::blank(Profile::cdR));
    const auto data = pattern(100 * 2048, 2);
    std::ofstream(file("track.iso"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    DC_File stream;
    ASSERT_TRUE(stream.open(file("track.iso"), DC_File::openRead));
    std::vector<int> levels;
    ASSERT_EQ(device->WriteTrackFromStream(stream, 0, 2048, 1, 0, 0, 0,
                                           [&](int level) { levels.push_back(level); }),
              0)
        << device->errorText();
    std::vector<int> counts;
    for (const auto& cdb : commands(0x2A)) {
        counts.push_back(cdb[7] << 8 | cdb[8]);
    }
    // Three writes of 27 blocks and the remaining 100 - 81 = 19.
    EXPECT_EQ(counts, (std::vector<int>{27, 27, 27, 19}));
    EXPECT_EQ(m_fake.readBlocks(0, 100), data);
    EXPECT_EQ(device->errorText(), "100 blocks written.");
    EXPECT_EQ(commands(0x35).size(), 1u);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 0);
    EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 2)
        << "filled slots, never the free ones";
    EXPECT_EQ(levels.back(), 0);

    DC_File empty;
    std::ofstream(file("empty.iso")).flush();
    ASSERT_TRUE(empty.open(file("empty.iso"), DC_File::openRead));
    m_fake.clearTrace();
    // An empty file is refused before a single command reaches the drive.
    EXPECT_EQ(device->WriteTrackFromStream(empty, 0, 2048, 1, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(device->errorText(), message("ERROR", "ERR_CW_FILE_ACCESS"));
    EXPECT_TRUE(m_fake.trace().empty());

    // A failing drive still gets its track ended; the cause stays the text.
    m_fake.addFault({0x2A, 2, 1, FakeFault::sense, 0x03, 0x0C, 0x00});
    DC_File again;
    ASSERT_TRUE(again.open(file("track.iso"), DC_File::openRead));
    m_fake.clearTrace();
    EXPECT_EQ(device->WriteTrackFromStream(again, 0, 2048, 1, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(device->status(), -1);
    EXPECT_EQ(commands(0x35).size(), 1u);
    EXPECT_NE(device->errorText().find("Medium Error"), std::string::npos) << device->errorText();
}

TEST_F(ScsiDeviceTest, CopyAndVerifyADataTrack) {
    auto device = open(FakeDisc::recorded(Profile::cdRom, 300));
    const auto data = pattern(300 * 2048, 3);
    m_fake.writeBlocks(0, data);
    DC_File verify;
    std::ofstream(file("same.iso"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), 200 * 2048);
    ASSERT_TRUE(verify.open(file("same.iso"), DC_File::openRead));
    // Three not-ready answers to READ must be retried, not reported. The file holds 200 of the
    // track's 300 blocks, so the comparison goes only as far as the file.
    m_fake.addFault({0x28, 1, 3, FakeFault::sense, 0x02, 0x04, 0x01});
    EXPECT_TRUE(device->VerifyTrack(verify, 1, 2048)) << device->errorText();

    auto changed = data;
    // One flipped bit in block 100 is enough to fail the comparison.
    changed[100 * 2048 + 5] ^= 1;
    std::ofstream(file("other.iso"), std::ios::binary)
        .write(reinterpret_cast<const char*>(changed.data()), 200 * 2048);
    DC_File other;
    ASSERT_TRUE(other.open(file("other.iso"), DC_File::openRead));
    EXPECT_FALSE(device->VerifyTrack(other, 1, 2048));
    EXPECT_EQ(device->errorText(), message("ERROR", "ERR_CW_VERIFY"));

    std::ofstream(file("four.iso"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), 4 * 2048);
    DC_File four;
    ASSERT_TRUE(four.open(file("four.iso"), DC_File::openRead));
    EXPECT_FALSE(device->VerifyTrack(four, 1, 2048));
    EXPECT_EQ(device->errorText(), message("ERROR", "FILE_INVALID"));
    m_fake.addMediumError(0);
    m_fake.addMediumError(290);
    DC_File copy;
    ASSERT_TRUE(copy.open(file("copy.iso"), DC_File::openCreate));
    ASSERT_EQ(device->ReadTrack(copy, 1, 2048), 0) << device->errorText();
    copy.close();
    std::ifstream in(file("copy.iso"), std::ios::binary);
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(read.size(), 298u * 2048) << "the track less its two run-out blocks";
    auto expected = data;
    expected.resize(298 * 2048);
    // The error at block 0 blanks the first 16 blocks, the one at 290 only that block.
    std::fill(expected.begin(), expected.begin() + 16 * 2048, 0);
    std::fill(expected.begin() + 290 * 2048, expected.begin() + 291 * 2048, 0);
    EXPECT_TRUE(read == expected) << "unreadable blocks come out as zeros, never stale data";
    EXPECT_TRUE(traced("block 290 unreadable"));
}

TEST_F(ScsiDeviceTest, GenericAnswersOfTheRecorder) {
    auto device = open(FakeDisc::recorded(Profile::cdR, 10));
    DiscLayout layout;
    EXPECT_FALSE(device->PrepareDAO(layout, false));
    EXPECT_EQ(device->errorText(), "DAO not supported");
    EXPECT_FALSE(device->EndDAO(layout));
    EXPECT_EQ(device->Fixation(0, 0, 0, 1), -1);
    EXPECT_EQ(device->errorText(), message("ERROR", "ERR_CW_NOT_SUPPORTED"));
    EXPECT_FALSE(device->BlankDisc());
    EXPECT_EQ(device->errorText(), message("MESSAGE", "ERR_CW_NOT_SUPPORTED"));
    EXPECT_EQ(device->CloseTrack(1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(device->DataBlockSize(), 2048);
    EXPECT_EQ(device->XaBlockSize(), 2336);
    EXPECT_EQ(device->DefaultCapacity(), 325000);
    WriteConfig config;
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.blockSize, 2048);
    EXPECT_EQ(config.pauseSeconds, 2);
    config.blockSize = 2352;
    // The generic recorder hands back through GetConfig the block size that SetConfig was given.
    ASSERT_EQ(device->SetConfig(config, 0), 0);
    ASSERT_EQ(device->GetConfig(0, config), 0);
    EXPECT_EQ(config.blockSize, 2352);
    device->setAudioReadCommand(0);
    // The missing support shows in the text only; the return value is 0.
    EXPECT_EQ(device->ReadAudio(0, 1), 0);
    EXPECT_EQ(device->errorText(), "Read CDDA not supported");
}

// The pregap of the next track is found by playing into it and watching the Q sub-channel.
TEST_F(ScsiDeviceTest, PregapMeasuredThroughTheSubchannel) {
    auto device = open(FakeDisc::audioCd({1000, 1000}));
    int32_t offset = -1;
    EXPECT_TRUE(device->ReadSubchannel(0, offset));
    EXPECT_EQ(offset, 150);
    int polls = 0;
    m_fake.setVendorHandler(0x45, [](const ScsiRequest&, ScsiResult&) { return true; });
    m_fake.setVendorHandler(0x4B, [](const ScsiRequest&, ScsiResult&) { return true; });
    m_fake.setVendorHandler(0x42, [&](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        // The first two polls lie in index 1 at 901 and 902, the third in index 0 at 997. The
        // result is 4, one more than 1000 - 997.
        const bool inPregap = ++polls == 3;
        request.data[7] = inPregap ? 0 : 1;
        writeBigEndian32(request.data.data() + 8, inPregap ? 997 : 900 + polls);
        result.transferred = request.data.size();
        return true;
    });
    const auto before = m_clock.now();
    EXPECT_TRUE(device->ReadSubchannel(1000, offset));
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(m_clock.now() - before, std::chrono::seconds(2));
    EXPECT_EQ(commands(0x4B).size(), 1u) << "the audio is paused again";
    // Playing starts 250 blocks before the next track: 1000 - 250 = 750.
    EXPECT_EQ(static_cast<int32_t>(readBigEndian32(&commands(0x45)[0][2])), 750);
}

}  // namespace
