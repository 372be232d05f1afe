/*
 * Tests the CD device class against a simulated drive: speed and block size commands, the disc
 * layout, audio reads and the volume label. Each test opens a device through the fixture, then
 * looks at what came back and, for commands, at the bytes the drive received, taken from the trace
 * or a handler. Several checks read the device's transfer buffer straight after a call, because it
 * serves for outgoing lists as well as incoming data and the next command may overwrite it.
 */
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiCdDevice.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

class ScsiCdDeviceTest : public DriveFixture {
protected:
    std::unique_ptr<ScsiCdDevice> open(const FakeDisc& disc,
                                       const std::string& vendor = "TARNWELL") {
        const int16_t host = attach(vendor, "FAKE CD", disc);
        auto device = std::make_unique<ScsiCdDevice>(m_manager);
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    // Searches the trace from its newest entry backwards, so repeated commands give the latest
    // one. The result is empty if the opcode was never sent, which is why the caller checks the
    // size before taking bytes out of it.
    std::vector<std::uint8_t> lastCdb(std::uint8_t opcode) const {
        const auto trace = m_fake.trace();
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            if (it->cdb[0] == opcode) {
                return it->cdb;
            }
        }
        return {};
    }
};

TEST_F(ScsiCdDeviceTest, SpeedAndBlockSizeCommands) {
    auto device = open(FakeDisc::audioCd({1000}));
    EXPECT_TRUE(device->SetSpeed(-1));
    EXPECT_TRUE(m_fake.trace().empty());
    EXPECT_TRUE(device->SetSpeed(8));
    auto cdb = lastCdb(0xBB);
    ASSERT_EQ(cdb.size(), 12u);
    // Single speed counts as 177 kB/s, so 8 becomes 1416 or 0588h, sent once for reading and once
    // for writing.
    EXPECT_EQ((std::vector<uint8_t>(cdb.begin() + 2, cdb.begin() + 6)),
              (std::vector<uint8_t>{0x05, 0x88, 0x05, 0x88}));
    EXPECT_TRUE(device->SetSpeed(99));
    cdb = lastCdb(0xBB);
    // Speed 99 would give 17523, which fits in 16 bits; FFFFh is sent instead and asks for the
    // drive's highest speed.
    EXPECT_EQ((std::vector<uint8_t>(cdb.begin() + 2, cdb.begin() + 6)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    // A drive refusing the density-0 form gets the density of the size.
    struct Case {
        const char* vendor;
        int size;
        uint8_t density;
    };
    // The density depends on vendor and size together; with TOSHIBA, 2048 and 2336 share 83h, so
    // only the block length in the list tells them apart.
    const Case cases[] = {{"TARNWELL", 2352, 0x04}, {"TARNWELL", 2048, 0x01},
                          {"TARNWELL", 2336, 0xC1}, {"TOSHIBA", 2352, 0x82},
                          {"TOSHIBA", 2048, 0x83},  {"TOSHIBA", 2336, 0x83}};
    for (const auto& c : cases) {
        auto drive = open(FakeDisc::audioCd({1000}), c.vendor);
        // The fault lasts for one call: the first MODE SELECT is refused, the second passes, and
        // SetBlockSize still reports success.
        m_fake.addFault({0x15, 1, 1, FakeFault::sense, 0x05, 0x26, 0x00});
        EXPECT_TRUE(drive->SetBlockSize(c.size)) << c.vendor << " " << c.size;
        const auto trace = m_fake.trace();
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_EQ(trace[1].cdb[1], 0x10);
        // The list went out of the transfer buffer: density at byte 4, length at 9-11.
        EXPECT_EQ(drive->transferBuffer()[4], c.density) << c.vendor << " " << c.size;
        EXPECT_EQ(readBigEndian24(drive->transferBuffer() + 9), static_cast<uint32_t>(c.size));
    }
}

TEST_F(ScsiCdDeviceTest, DiscLayoutFromTheToc) {
    struct Case {
        std::vector<FakeTrack> tracks;
        uint16_t type;
        std::vector<uint16_t> modes;
        std::vector<int32_t> pregaps, lengths;
    };
    // A length is the distance to the next start or the disc's end, less the next track's pregap
    // and 152 blocks. In the second case that is 1000 - 150 - 152 = 698, then 500 - 152 = 348. A
    // pregap of 150 goes to the first track and to any following track unless both neighbours are
    // audio.
    const Case cases[] = {
        {{{0, 20000, 1, true, true}, {20000, 20000, 1, true, true}},
         kDiscAudio,
         {15, 15},
         {150, 0},
         {19848, 19848}},
        {{{0, 1000, 1, false}, {1000, 500, 1, true, true}},
         kDiscDataThenAudio,
         {1, 15},
         {150, 150},
         {698, 348}},
        {{{0, 1000, 1, false}, {1000, 500, 1, false}}, kDiscXa, {2, 2}, {150, 150}, {698, 348}},
        {{{0, 1000, 1, false}}, kDiscData, {1}, {150}, {848}},
    };
    for (const auto& c : cases) {
        FakeDisc disc = FakeDisc::recorded(Profile::cdRom, 1);
        disc.tracks = c.tracks;
        auto device = open(disc);
        DiscLayout layout;
        std::vector<int> progress;
        ASSERT_TRUE(device->ReadDiscLayout(layout, [&](int p) { progress.push_back(p); }));
        EXPECT_EQ(layout.GetDiscType(), c.type);
        ASSERT_EQ(layout.trackCount(), static_cast<int>(c.tracks.size()));
        for (int i = 0; i < layout.trackCount(); ++i) {
            const auto& record = layout.GetTrack(i);
            EXPECT_EQ(record.mode, c.modes[i]) << i;
            EXPECT_EQ(MsfToFrames(record.pregap), c.pregaps[i]) << i;
            EXPECT_EQ(MsfToFrames(record.length), c.lengths[i]) << i;
            EXPECT_EQ(MsfToAddress(record.start), static_cast<int32_t>(c.tracks[i].start));
        }
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(layout.sessionCount(), 1);
        // Starting from -1 shows that the call itself wrote the 0; its return value is the number
        // of the last session.
        int32_t address = -1;
        EXPECT_EQ(device->GetLastSessionStart(address), 1);
        EXPECT_EQ(address, 0);
    }
}

TEST_F(ScsiCdDeviceTest, AudioReadsByCommand) {
    auto device = open(FakeDisc::audioCd({300}));
    std::vector<uint8_t> pcm(10 * 2352);
    for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<uint8_t>(i * 7 + i / 2352);
    }
    m_fake.writeRawBlocks(20, pcm);
    // A result of 0 does not prove that data arrived: with no command set, the call succeeds
    // without touching the drive or filling the buffer.
    EXPECT_EQ(device->ReadAudio(20, 10), 0) << "no command: nothing read";
    EXPECT_TRUE(m_fake.trace().empty());

    ASSERT_TRUE(device->SetBlockSize(2352));
    device->setAudioReadCommand(0x28);
    ASSERT_EQ(device->ReadAudio(20, 10), 0) << device->errorText();
    EXPECT_EQ(std::memcmp(device->transferBuffer(), pcm.data(), pcm.size()), 0);
    device->setSwapSamples(true);
    ASSERT_EQ(device->ReadAudio(20, 10), 0);
    // The pattern begins 0, 7, so exchanging the bytes of a sample is visible in the first two
    // positions.
    EXPECT_EQ(device->transferBuffer()[0], pcm[1]);
    EXPECT_EQ(device->transferBuffer()[1], pcm[0]);

    // D4h: the count has one byte; a read the buffer cannot hold is refused, never cut.
    std::vector<std::vector<uint8_t>> d4;
    m_fake.setVendorHandler(
        0xD4, [&](const platform::scsi::ScsiRequest& request, platform::scsi::ScsiResult& result) {
            d4.emplace_back(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
            std::fill(request.data.begin(), request.data.end(), 0xA5);
            result.transferred = request.data.size();
            return true;
        });
    device->setAudioReadCommand(0xD4);
    EXPECT_EQ(device->ReadAudio(0, 100), 0);
    ASSERT_EQ(d4.size(), 1u);
    // This class puts the count for D4h in byte 8; the ScsiCDRom tests expect it in byte 9.
    EXPECT_EQ(d4[0][8], 100);
    // The last byte of 100 * 2352 = 235200 shows that the whole answer arrived, not just its
    // beginning.
    EXPECT_EQ(device->transferBuffer()[100 * 2352 - 1], 0xA5);
    EXPECT_EQ(device->ReadAudio(0, 300), -1);
    EXPECT_EQ(d4.size(), 1u) << "nothing sent for 300 blocks";
}

TEST_F(ScsiCdDeviceTest, VolumeLabelOfThePrimaryDescriptor) {
    auto device = open(FakeDisc::recorded(Profile::cdRom, 40));
    std::vector<uint8_t> descriptor(2048);
    descriptor[0] = 1;
    std::memcpy(descriptor.data() + 1, "CD001", 5);
    std::memcpy(descriptor.data() + 8, "CD-RTOS CD-BRIDGE", 17);
    std::memcpy(descriptor.data() + 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
    // The descriptor sits in block 17 while the call passes 0, so the lookup has to go beyond
    // block 16.
    m_fake.writeBlocks(17, descriptor);
    bool bridge = false;
    char label[64];
    ASSERT_TRUE(device->ReadVolumeLabel(0, bridge, label, sizeof label));
    // The name field holds 32 characters, but 31 are returned even though the buffer has room for
    // 64.
    EXPECT_STREQ(label, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_TRUE(bridge);
    char small[8];
    ASSERT_TRUE(device->ReadVolumeLabel(0, bridge, small, sizeof small));
    // A short buffer cuts the name to its size less one, 7 characters here, and keeps the
    // terminator.
    EXPECT_STREQ(small, "ABCDEFG");
    // From 30, even the first descriptor position, 30 + 16 = 46, lies beyond the 40 recorded
    // blocks.
    EXPECT_FALSE(device->ReadVolumeLabel(30, bridge, label, sizeof label)) << "past the end";
}

}  // namespace
