/*
 * Tests the ATAPI recorder and reader classes by what they leave on a fake disc and by the
 * commands in the drive's trace. Writing is driven both ways, block by block from memory and as a
 * whole from a file, and the disc is then read back and compared. Other tests plant faults or
 * replace the answer to one opcode to check how the classes treat errors and malformed data. The
 * last one has Python read a copied audio track.
 */
#include <cstring>
#include <fstream>

#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/Dev_ATAPI.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/tests/DriveFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;

// A 5 MiB data track.
constexpr int kTrackBlocks = 2560;

std::vector<uint8_t> isoBlocks(int count, unsigned seed) {
    std::vector<uint8_t> data(static_cast<size_t>(count) * 2048);
    for (size_t i = 0; i < data.size(); ++i) {
        // The first term repeats after 2048 bytes, because 256 * 29 is a multiple of 256. Adding
        // the block number makes neighbouring blocks differ, so a swapped or repeated block is
        // noticed.
        data[i] = static_cast<uint8_t>((i >> 3) * 29 + seed + i / 2048);
    }
    return data;
}

class AtapiRecorderTest : public DriveFixture {
protected:
    // The recorder is the default; the reader test names its own class.
    template <class Device = Dev_ATAPIRecorder>
    std::unique_ptr<Device> open(const FakeDisc& disc = FakeDisc::blank(Profile::cdR)) {
        const int16_t host = attach("TARNWELL", "FAKE RECORDER", disc);
        auto device = std::make_unique<Device>(m_manager);
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    std::vector<int> writeCounts() const {
        std::vector<int> counts;
        for (const auto& entry : m_fake.trace()) {
            if (entry.cdb[0] == 0xAA) {
                counts.push_back(static_cast<int>(readBigEndian32(&entry.cdb[6])));
            }
        }
        return counts;
    }
    int count(uint8_t opcode) const {
        int n = 0;
        for (const auto& entry : m_fake.trace()) {
            n += entry.cdb[0] == opcode ? 1 : 0;
        }
        return n;
    }
    std::string file(const std::vector<uint8_t>& data) const {
        // The name is fixed, so a second call in the same test rewrites the same file.
        const auto path = (m_folder / "track.iso").string();
        // The temporary stream closes at the end of this statement, so the data is in the file
        // before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
        return path;
    }
};

TEST_F(AtapiRecorderTest, WritesATrackFromMemory) {
    auto recorder = open();
    const auto data = isoBlocks(kTrackBlocks, 1);
    std::vector<int> progress;
    ASSERT_TRUE(recorder->BeginTrack(kTrackBlocks, 0, 1, 0, 0, 0, [&](int p) {
        progress.push_back(p);
    })) << recorder->errorText();
    // 2560 blocks make 94 writes of 27 and a last one of 22.
    for (int done = 0; done < kTrackBlocks; done += 27) {
        const int n = std::min(27, kTrackBlocks - done);
        ASSERT_TRUE(recorder->write(data.data() + done * 2048, n * 2048)) << recorder->errorText();
    }
    // From here the trace holds just the commands of EndTrack, whose flushes are counted next.
    m_fake.clearTrace();
    ASSERT_TRUE(recorder->EndTrack(0, 0, false)) << recorder->errorText();
    EXPECT_EQ(count(0x35), 2) << "the cache is synchronised twice";
    ASSERT_EQ(recorder->Fixation(0, 0, 0, 1), 0) << recorder->errorText();
    EXPECT_GE(m_clock.now(), std::chrono::seconds(190)) << "the drive's time to close the session";
    EXPECT_EQ(m_fake.readBlocks(0, kTrackBlocks), data);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(AtapiRecorderTest, StreamsATrackFromAFileAndStopsOnCancel) {
    auto recorder = open();
    const auto data = isoBlocks(kTrackBlocks, 2);
    DC_File stream;
    ASSERT_TRUE(stream.open(file(data), DC_File::openRead));
    ASSERT_EQ(recorder->WriteTrackFromStream(stream, 0, 2048, 1, 0, 0, 0, nullptr), 0)
        << recorder->errorText();
    const auto counts = writeCounts();
    // The stream is cut into the same pieces: 94 * 27 = 2538 blocks, and the 95th write takes the
    // remaining 22.
    ASSERT_EQ(counts.size(), 95u);
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end() - 1, [](int n) { return n == 27; }));
    EXPECT_EQ(counts.back(), kTrackBlocks - 94 * 27);
    EXPECT_EQ(m_fake.readBlocks(0, kTrackBlocks), data);

    auto again = open();
    DC_File second;
    ASSERT_TRUE(second.open(file(data), DC_File::openRead));
    int reports = 0;
    EXPECT_EQ(again->WriteTrackFromStream(second, 0, 2048, 1, 0, 0, 0,
                                          [&](int) {
                                              // Cancels from inside the progress callback, at the
                                              // twentieth report, while the track is still being
                                              // written.
                                              if (++reports == 20) {
                                                  again->setCancel(true);
                                              }
                                          }),
              -1);
    EXPECT_EQ(again->errorText(), ScsiBaseDevice::driveMessage("ERROR", "USER_BREAK"));
    EXPECT_FALSE(again->errorText().empty());
    const auto trace = m_fake.trace();
    ASSERT_FALSE(trace.empty());
    // After a cancel the cache is still flushed, and that is the last command the drive sees.
    EXPECT_EQ(trace.back().cdb[0], 0x35) << "still syncing";
    // Fewer than the 95 writes of a full track shows that the cancel took effect midway.
    EXPECT_LT(writeCounts().size(), 95u);
}

TEST_F(AtapiRecorderTest, WriteParametersByTrack) {
    auto recorder = open();
    struct Case {
        int trackMode, dataType, sessionFlag, closeFlag;
        // Expected bytes 4, 3 and 8 of the write parameters page, in that order.
        uint8_t blockType, trackModeByte, format;
    };
    // Data types 1, 2 and 3 select block types 8, 10 and 12: mode 1, then mode 2 form 1 and form
    // 2, the latter two with the XA session format 0x20. Just the row with session flag 1 and
    // close flag 0 gets the multisession bits 0xC0. The last row is audio, written as raw blocks
    // of type 0.
    const Case cases[] = {
        {0, 1, 0, 1, 8, 0x04, 0x00},
        {0, 2, 0, 1, 10, 0x04, 0x20},
        {0, 3, 1, 0, 12, 0xC4, 0x20},
        {4, 0, 1, 1, 0, 0x00, 0x00},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(recorder->WriteTrack(c.trackMode, c.dataType, c.sessionFlag, 0, 0, 100, 0, 0,
                                       c.closeFlag),
                  0)
            << recorder->errorText();
        const uint8_t* page = recorder->GetModePage(0x05);
        // Stops the test here, since the checks below read through the pointer.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page[2] & 0x0F, 1) << "track at once";
        EXPECT_EQ(page[4], c.blockType);
        EXPECT_EQ(page[3], c.trackModeByte);
        EXPECT_EQ(page[8], c.format);
        // The audio pause length: 150 blocks, or two seconds.
        EXPECT_EQ(readBigEndian16(page + 14), 150u);
    }
    WriteConfig config;
    ASSERT_EQ(recorder->GetConfig(0, config), 0);
    EXPECT_EQ(config.speedCode, 24) << "24x selected";
    config.testWrite = 1;
    config.speedCode = 8;
    ASSERT_EQ(recorder->SetConfig(config, 0), 0);
    // Asks the drive itself, so the setting must have been sent and not just stored in the object.
    EXPECT_TRUE(m_fake.testWrite());
}

TEST_F(AtapiRecorderTest, DriveAnswersAndTheirLimits) {
    auto recorder = open();
    std::vector<uint32_t> speeds;
    // The list ends with a zero and may be null when the drive gives no usable page.
    for (const uint32_t* s = recorder->WriteSpeedList(); s != nullptr && *s != 0; ++s) {
        speeds.push_back(*s);
    }
    EXPECT_EQ(speeds, (std::vector<uint32_t>{1, 2, 4, 6}));

    // Each fault hits one call. Sense 05/64 (illegal mode for this track) is answered with address
    // 0, while 05/24 (invalid field) is a failure. The third call, without a fault, shows that the
    // failure does not stick.
    m_fake.addFault({0x52, 1, 1, FakeFault::sense, 0x05, 0x64, 0x00});
    EXPECT_EQ(recorder->FirstWriteAdress(0, 0, 0, 0), 0);
    m_fake.addFault({0x52, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_EQ(recorder->FirstWriteAdress(0, 0, 0, 0), -1);
    EXPECT_EQ(recorder->FirstWriteAdress(0, 0, 0, 0), 0);

    // A drive that rejects START STOP UNIT as an illegal request cannot close its tray. Not ready
    // with no medium (02/3A) means that the command was understood and there is just no disc.
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(recorder->CanCloseTray());
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x02, 0x3A, 0x00});
    EXPECT_TRUE(recorder->CanCloseTray());

    // A page longer than the answer, and a length pointing past it: nothing read beyond.
    m_fake.setVendorHandler(0x5A, [](const ScsiRequest& request, ScsiResult& result) {
        std::fill(request.data.begin(), request.data.end(), 0);
        // The length field does not count its own two bytes, hence 12 for 14.
        request.data[1] = 12;  // mode data length: 14 bytes
        request.data[8] = 0x31;
        // The next page would start at 8 + 2 + 250 = 260, past the 14 bytes answered, so the
        // search for page 0x2A has to end with null. The speed list and GetConfig then fail as
        // well.
        request.data[9] = 250;
        result.transferred = 14;
        return true;
    });
    EXPECT_EQ(recorder->GetModePage(0x2A), nullptr);
    EXPECT_EQ(recorder->WriteSpeedList(), nullptr);
    WriteConfig config;
    EXPECT_EQ(recorder->GetConfig(0, config), -1);
}

TEST_F(AtapiRecorderTest, ReaderSessionsAndRawSectors) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, 1);
    // The first track ends at block 1000 and the second starts at 12400 in another session, with
    // 11400 blocks between them.
    disc.tracks = {FakeTrack{0, 1000, 1, false}, FakeTrack{12400, 600, 2, false}};
    disc.sessions = 2;
    auto reader = open<Dev_ATAPIReader>(disc);
    DiscLayout layout;
    ASSERT_TRUE(reader->ReadDiscLayout(layout, nullptr));
    ASSERT_EQ(layout.sessionCount(), 2);
    // Needs the layout just read, and fills in the session number of each track.
    ASSERT_TRUE(reader->MapTracksToSessions(layout));
    EXPECT_EQ(layout.GetTrack(0).session, 1);
    EXPECT_EQ(layout.GetTrack(1).session, 2);

    std::vector<uint8_t> readCd;
    m_fake.setVendorHandler(0xBE, [&](const ScsiRequest& request, ScsiResult& result) {
        // Keeps a copy of the command, because the request is gone once the handler returns.
        readCd.assign(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
        result.transferred = request.data.size();
        return true;
    });
    ASSERT_EQ(reader->ReadBlocks(100, 2, 2352), 0) << reader->errorText();
    // Byte 8 is the low byte of the block count. 0xF8 in byte 9 asks for sync, headers, user data
    // and error codes, which together make up the 2352 bytes.
    EXPECT_EQ((std::vector<uint8_t>{readCd[1], readCd[8], readCd[9]}),
              (std::vector<uint8_t>{0x10, 2, 0xF8}));
    ASSERT_EQ(reader->ReadBlocks(100, 2, 2048), 0) << "user data by READ(10)";
    EXPECT_EQ(count(0x28), 1);
    // The same 6 that ends the recorder's list of write speeds.
    EXPECT_EQ(reader->GetMaxSpeed(), 6);
    EXPECT_FALSE(reader->WriteCapabilityA());
}

}  // namespace

namespace {

// An audio track of a pressed CD copied by the recorder into a WAV file that Python reads.
TEST_F(AtapiRecorderTest, ReadTrackOfAnAudioCdToWave) {
    auto recorder = open(FakeDisc::audioCd({200, 100}));
    std::vector<uint8_t> pcm(200 * 2352);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // The first term alone would repeat after 256 bytes; the second makes distant parts
        // differ, so misplaced data shows up.
        pcm[i] = static_cast<uint8_t>(i * 11 + i / 977);
    }
    m_fake.writeRawBlocks(0, pcm);
    const auto path = (m_folder / "track01.wav").string();
    DC_File wav;
    ASSERT_TRUE(wav.open(path, DC_File::openCreate));
    // The block size passed is 2048, but the audio is expected in full blocks of 2352 bytes.
    ASSERT_EQ(recorder->ReadTrack(wav, 1, 2048), 0) << recorder->errorText();
    // Closed before Python opens it, so that the file is complete.
    ASSERT_TRUE(wav.close());
    // The track less its last two blocks, as the table of contents gives it.
    const auto expectedPath = (m_folder / "expected.pcm").string();
    std::ofstream(expectedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(pcm.data()), 198 * 2352);
    // Python's wave module serves as an independent reader: it checks for stereo, 16 bits and
    // 44100 Hz and compares the samples with the expected file. A failed assert ends Python with a
    // non-zero status, which system() passes on as a non-zero result.
    const std::string check =
        "/usr/bin/python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
        "assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100); "
        "assert w.readframes(w.getnframes()) == open(sys.argv[2], 'rb').read()\" " +
        path + " " + expectedPath;
    EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
