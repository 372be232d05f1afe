/*
 * Checks the CD reader class against a simulated drive: table of contents, audio extraction by
 * several read commands, track access like a file, calibration, mode pages, speed and volume. The
 * fixture's open() attaches a disc and returns an opened device; tests then put blocks on the disc
 * or install handlers that answer an opcode in place of the drive. Results come back through the
 * device's transfer buffer, through a caller's buffer, or as a layout object. Order matters in the
 * audio tests: a read command must be chosen before a read sends anything, and the block size is
 * set to 2352 first.
 */
#include <cstring>
#include <fstream>

#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ProfileFile.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

class ScsiCDRomTest : public DriveFixture {
protected:
    // Attaches a new simulated drive holding the disc and hands the opened device to the caller,
    // who owns it. A failed Open is reported but does not stop the test, since this helper has to
    // return a value.
    std::unique_ptr<ScsiCDRom> open(const FakeDisc& disc) {
        const int16_t host = attach("TARNWELL", "FAKE READER", disc);
        auto device = std::make_unique<ScsiCDRom>(m_manager);
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    // Audio of the blocks: every sample different.
    std::vector<uint8_t> putAudio(uint32_t lba, uint32_t blocks) {
        std::vector<uint8_t> pcm(blocks * 2352);
        for (size_t i = 0; i < pcm.size(); ++i) {
            // Multiplying by 13 alone would repeat after 256 bytes; the slow second term shifts
            // the pattern, so index 0 gives 0 while index 256 gives 1.
            pcm[i] = static_cast<uint8_t>(i * 13 + i / 251);
        }
        m_fake.writeRawBlocks(lba, pcm);
        return pcm;
    }
    // A vendor read command answering the audio put at `first` (the handler runs inside the
    // drive, which it must not call back).
    void answerAudio(uint8_t opcode, const std::vector<uint8_t>& pcm, uint32_t first,
                     std::vector<std::vector<uint8_t>>& seen) {
        // The handler holds references to pcm and seen, so both must outlive the commands sent to
        // this opcode; the start address is copied.
        m_fake.setVendorHandler(opcode, [&pcm, first, &seen](const ScsiRequest& request,
                                                             ScsiResult& result) {
            seen.emplace_back(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
            // A 6-byte command carries its address in bytes 1-3, the longer ones in bytes 2-5.
            const uint32_t lba = request.cdbLength == 6 ? readBigEndian24(&request.cdb[1])
                                                        : readBigEndian32(&request.cdb[2]);
            // The requested address must not be below the first block stored, because the
            // difference is unsigned. Block 105 with audio put at 100 starts at 5 * 2352 = 11760.
            const size_t from = size_t{lba - first} * 2352;
            const size_t n = std::min(request.data.size(), pcm.size() - from);
            std::copy_n(pcm.begin() + static_cast<std::ptrdiff_t>(from), n, request.data.begin());
            result.transferred = n;
            return true;
        });
    }
};

TEST_F(ScsiCDRomTest, TocOfAMixedDiscToLayout) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdRom, 1);
    disc.tracks = {FakeTrack{0, 3000, 1, false}, FakeTrack{3150, 2000, 1, true, true},
                   FakeTrack{5150, 1000, 1, true, true}};
    auto device = open(disc);
    std::vector<uint8_t> descriptor(2048);
    // A primary volume descriptor has type 1 in byte 0 and its volume name from byte 40; placed in
    // block 16, it supplies the disc title.
    descriptor[0] = 1;
    std::memcpy(descriptor.data() + 40, "MIXED", 5);
    m_fake.writeBlocks(16, descriptor);
    DiscLayout layout;
    std::vector<int> progress;
    ASSERT_TRUE(device->ReadToc(
        layout, [&](int p) { progress.push_back(p); }, true))
        << device->errorText();
    EXPECT_EQ(layout.GetDiscType(), kDiscDataThenAudio);
    EXPECT_STREQ(layout.GetDiscTitle(), "MIXED");
    ASSERT_EQ(layout.trackCount(), 3);
    const uint16_t modes[] = {1, 15, 15};
    const int32_t pregaps[] = {150, 150, 0};
    // The data track runs 3150 blocks to the next start; taking off that track's pregap of 150 and
    // 2 more blocks leaves 2998. The audio tracks keep their full distance to the next start or
    // the disc's end.
    const int32_t lengths[] = {3148 - 150, 2000, 1000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.GetTrack(i).mode, modes[i]) << i;
        EXPECT_EQ(MsfToFrames(layout.GetTrack(i).pregap), pregaps[i]) << i;
        EXPECT_EQ(MsfToFrames(layout.GetTrack(i).length), lengths[i]) << i;
        EXPECT_EQ(layout.GetTrack(i).session, 1);
    }
    EXPECT_EQ(MsfToAddress(layout.GetTrack(1).start), 3150);
    // Progress is the whole percentage after each of three tracks, 33, 66 and 100, followed by a
    // closing 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100, 100}));
    EXPECT_TRUE(traced("ScsiCDRom :: ReadToc (4)"));
}

TEST_F(ScsiCDRomTest, AudioReadsByEveryCommand) {
    auto device = open(FakeDisc::audioCd({400, 400}));
    const auto pcm = putAudio(100, 20);
    EXPECT_FALSE(device->CanReadCDDA());
    // Without a chosen command the read fails before reaching the drive, unlike a command the
    // drive refuses.
    EXPECT_FALSE(device->ReadCDDA(100, 20));
    EXPECT_TRUE(m_fake.trace().empty()) << "nothing sent without a command";
    EXPECT_EQ(device->GetAudioProblems(), 2);

    std::vector<std::vector<uint8_t>> seen;
    // These four opcodes need a handler; 28h and BEh in the loop below are answered by the
    // simulated drive itself.
    for (const uint8_t opcode : {0x08, 0xD4, 0xD8, 0xE8}) {
        answerAudio(opcode, pcm, 100, seen);
    }
    ASSERT_TRUE(device->SetBlockSize(2352));
    for (const uint8_t opcode : {0x28, 0xBE, 0x08, 0xD4, 0xD8, 0xE8}) {
        device->SetCddaCommand(opcode);
        // Clearing the buffer matters because the previous pass left the very same audio there; a
        // read that delivered nothing would otherwise still compare equal.
        std::memset(device->transferBuffer(), 0, pcm.size());
        ASSERT_TRUE(device->ReadCDDA(100, 20)) << std::hex << int(opcode) << device->errorText();
        EXPECT_EQ(std::memcmp(device->transferBuffer(), pcm.data(), pcm.size()), 0)
            << std::hex << int(opcode);
        EXPECT_EQ(device->ReadAudio(100, 20), 0);
    }
    // Four handled opcodes are read twice each, by ReadCDDA and ReadAudio, so entries 0, 2, 4 and
    // 6 are the first reads with 08h, D4h, D8h and E8h.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].size(), 6u);
    EXPECT_EQ(seen[0][4], 20);
    EXPECT_EQ(seen[2].size(), 12u);
    EXPECT_EQ(seen[2][9], 20) << "D4h: count in byte 9";
    EXPECT_EQ(readBigEndian32(&seen[4][6]), 20u) << "D8h: count in bytes 6-9";
    EXPECT_EQ(seen[6][9], 0) << "another command carries the address only";
    const auto readCd = m_fake.trace();
    // The flag makes the test fail if no BEh command was traced, when the checks inside the loop
    // would not run at all.
    bool sawReadCd = false;
    for (const auto& entry : readCd) {
        if (entry.cdb[0] == 0xBE) {
            sawReadCd = true;
            // In READ CD, 04h in byte 1 asks for audio sectors, and F0h in byte 9 selects sync,
            // headers and user data; bytes 6-8 hold the block count.
            EXPECT_EQ(entry.cdb[1], 0x04);
            EXPECT_EQ(entry.cdb[9], 0xF0);
            EXPECT_EQ(readBigEndian24(&entry.cdb[6]), 20u);
        }
    }
    EXPECT_TRUE(sawReadCd);

    device->SetCddaCommand(0x28);
    device->setSwapSamples(true);
    ASSERT_TRUE(device->ReadCDDA(100, 1));
    // Swapping exchanges the two bytes of a 16-bit sample: the pattern starts 0, 13 and must
    // arrive as 13, 0.
    EXPECT_EQ(device->transferBuffer()[0], pcm[1]);
    EXPECT_EQ(device->transferBuffer()[1], pcm[0]);
}

TEST_F(ScsiCDRomTest, DetectCddaKeepsTheFirstCommandThatReads) {
    auto device = open(FakeDisc::audioCd({400}));
    ASSERT_TRUE(device->DetectCDDA(1)) << device->errorText();
    EXPECT_EQ(device->GetCddaCommand(), 0x28);
    ProfileFile profile;
    profile.buildPath("MSG\\CDROM.MSG");
    // The command is stored in decimal under the vendor alone, 28h as 40, while SaveDriveSettings
    // writes under vendor and product joined together.
    EXPECT_EQ(profile.readString("TARNWELL", "CDDA"), "40");
    ASSERT_TRUE(device->SaveDriveSettings());
    EXPECT_EQ(profile.readString("TARNWELLFAKE READER", "AUDIOPROBLEMS"), "1");
    EXPECT_EQ(profile.readString("TARNWELLFAKE READER", "TYPE"), "SCSI");

    // The data disc has no track to try a command on, so detection fails with a message of its
    // own.
    auto data = open(FakeDisc::recorded(Profile::cdRom, 100));
    EXPECT_FALSE(data->DetectCDDA(1));
    EXPECT_EQ(data->errorText(), "no audio track");
}

// A track read through the file-like interface and stored as WAV reads back with Python.
TEST_F(ScsiCDRomTest, TrackToWaveAndPartialReads) {
    auto device = open(FakeDisc::audioCd({300, 50}));
    const auto pcm = putAudio(0, 300);
    ASSERT_TRUE(device->SetBlockSize(2352));
    ASSERT_TRUE(device->selectTrack(1, 2352));
    EXPECT_EQ(device->fileSize(), 300u * 2352);
    DC_File wav;
    const auto path = (m_folder / "track01.wav").string();
    ASSERT_TRUE(wav.open(path, DC_File::openCreate));
    WaveHeader header;
    // The header goes out ahead of the samples, so its size comes from fileSize(), here 300 * 2352
    // = 705600 bytes.
    initWaveHeader(header, device->fileSize());
    writeWaveHeader(wav, header);
    std::vector<uint8_t> chunk(27 * 2352);
    // Eleven passes of 27 blocks cover 297, so the last pass asks for only 3; asking for the full
    // 27 would run past the track.
    for (int32_t done = 0; done < 300; done += 27) {
        const int32_t n = std::min(27, 300 - done);
        ASSERT_TRUE(device->readData(chunk.data(), n * 2352));
        ASSERT_TRUE(wav.write(chunk.data(), n * 2352));
    }
    EXPECT_EQ(device->tell(), 300 * 2352);
    ASSERT_TRUE(wav.close());
    // A block of 2352 bytes holds 588 stereo frames of 4 bytes, so 300 blocks make 176400 frames.
    // A failed assertion makes Python exit with a value other than 0.
    const std::string check =
        "/usr/bin/python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
        "assert (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()) == "
        "(2, 2, 44100, 300 * 588); d=w.readframes(w.getnframes()); "
        "assert d == open(sys.argv[2], 'rb').read()\" " +
        path + " " + (m_folder / "pcm").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the file.
    std::ofstream(m_folder / "pcm", std::ios::binary)
        .write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    EXPECT_EQ(std::system(check.c_str()), 0);

    // Three blocks asked with one left: the one block, then zeros.
    ASSERT_TRUE(device->seek(299 * 2352, 0));
    // The EEh filling shows that the zeros checked below were written by readData and were not
    // there beforehand.
    std::vector<uint8_t> tail(3 * 2352, 0xEE);
    ASSERT_TRUE(device->readData(tail.data(), 3 * 2352));
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 2352, pcm.end() - 2352));
    EXPECT_TRUE(std::all_of(tail.begin() + 2352, tail.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(device->readData(tail.data(), 2352)) << "past the end";
    EXPECT_FALSE(device->seek(100, 0)) << "not a whole block";
    EXPECT_FALSE(device->seek(301 * 2352, 0));
    ASSERT_TRUE(device->rewind());
    // The read is only posted: the returned pointer is available at once, but its contents count
    // only after PollCommand stops returning 1.
    uint8_t* posted = device->readNextBlocks(2 * 2352);
    ASSERT_NE(posted, nullptr);
    int state = 1;
    while ((state = device->PollCommand()) == 1) {
    }
    EXPECT_EQ(state, 0);
    EXPECT_EQ(std::memcmp(posted, pcm.data(), 2 * 2352), 0);
    device->close();
    EXPECT_FALSE(device->isOpen());
}

TEST_F(ScsiCDRomTest, CalibrationFindsTheFullTocForm) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, 1);
    disc.tracks = {FakeTrack{0, 1000, 1, false}, FakeTrack{12400, 600, 2, false}};
    disc.sessions = 2;
    auto device = open(disc);
    std::vector<std::string> reports;
    // The lengths passed in, 998 and 598, are the tracks' 1000 and 600 blocks less 2, the same
    // measure ReadToc gives as the extent further down.
    ASSERT_TRUE(device->CalibrateToc([&](const std::string& text) { reports.push_back(text); }, 1,
                                     998, 2, 598));
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[0], "<--");
    EXPECT_EQ(reports[1], "<---");
    EXPECT_EQ(reports.back().substr(reports.back().size() - 2), "->");
    EXPECT_EQ(device->settings().tocPos1, 9);
    // In the last byte of a ten-byte READ TOC, 80h sets format 2 in the top two bits, the full
    // table that carries session numbers.
    EXPECT_EQ(device->settings().tocValue1, 0x80);
    DiscLayout layout;
    ASSERT_TRUE(device->ReadToc(layout, nullptr, true));
    EXPECT_EQ(layout.GetTrack(0).session, 1);
    EXPECT_EQ(layout.GetTrack(1).session, 2);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(1).extent), 598);
}

TEST_F(ScsiCDRomTest, ModePagesWithinTheAnswer) {
    auto device = open(FakeDisc::recorded(Profile::cdRom, 10));
    const uint8_t* page = device->GetModePage(0x2A);
    ASSERT_NE(page, nullptr);
    // The top two bits of a mode page's first byte are not part of its code and have to be masked
    // off before comparing.
    EXPECT_EQ(page[0] & 0x3F, 0x2A);
    EXPECT_EQ(device->GetModePage(0x31), nullptr);
    // A drive whose page claims more bytes than it sent.
    m_fake.setVendorHandler(0x1A, [](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        // Byte 0 leaves itself out of the count, so 31 bytes are sent, while a page at byte 12
        // claiming 200 bytes would end at 214. GetModePage must return null instead of a pointer
        // to such a page.
        request.data[0] = 30;
        request.data[12] = 0x20;
        request.data[13] = 200;
        result.transferred = 31;
        return true;
    });
    EXPECT_EQ(device->GetModePage(0x20), nullptr);
    EXPECT_EQ(device->GetModePage(0x23), nullptr);
}

// A drive without SET CD SPEED takes its speed through its vendor page.
TEST_F(ScsiCDRomTest, SpeedThroughAVendorPage) {
    auto device = open(FakeDisc::recorded(Profile::cdRom, 10));
    // Two refusals are queued, one for each of the speeds 2 and 8 set below; without them the
    // vendor page would not be needed.
    m_fake.addFault({0xBB, 1, 2, FakeFault::sense, 0x05, 0x20, 0x00});
    std::vector<uint8_t> selected;
    m_fake.setVendorHandler(0x1A, [](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        request.data[0] = 21;
        request.data[3] = 8;
        request.data[10] = 0x08;  // block length 2048
        request.data[12] = 0x23;
        request.data[13] = 6;
        result.transferred = 22;
        return true;
    });
    m_fake.setVendorHandler(0x15, [&](const ScsiRequest& request, ScsiResult& result) {
        // Each new list replaces the previous one, so the checks below see the latest MODE SELECT
        // only.
        selected.assign(request.data.begin(), request.data.end());
        result.transferred = request.data.size();
        return true;
    });
    EXPECT_TRUE(device->SetSpeed(0)) << "0 leaves the speed";
    EXPECT_TRUE(selected.empty());
    ASSERT_TRUE(device->SetSpeed(2));
    // The list is a 4-byte header, the 8-byte block descriptor and a page of 2 + 6 bytes, 20 in
    // all, although the drive had sent 22.
    ASSERT_EQ(selected.size(), 20u);
    EXPECT_EQ(selected[3], 8);
    EXPECT_EQ(selected[10], 0x08) << "the sensed block descriptor";
    EXPECT_EQ(selected[12], 0x23);
    EXPECT_EQ(selected[14], 2);
    EXPECT_EQ(selected[16], 2);
    ASSERT_TRUE(device->SetSpeed(8));
    // The page does not carry the speed itself: 2 went out as 2, but 8 goes out as 4.
    EXPECT_EQ(selected[14], 4);

    ASSERT_TRUE(device->SetVolume(0));
    // Again 20 bytes, but put together differently: a 4-byte header and a 16-byte audio page with
    // no block descriptor. Bytes 12 and 14 route the two channels, and 13 and 15 are their
    // volumes, so 0 means silence here, not "leave as it is".
    EXPECT_EQ(selected.size(), 20u);
    EXPECT_EQ(
        (std::vector<uint8_t>{selected[4], selected[12], selected[13], selected[14], selected[15]}),
        (std::vector<uint8_t>{0x0E, 0x01, 0, 0x02, 0}));
}

}  // namespace
