// The after-write sound player on the sound system's devices: file PCMs of a test ALSA
// configuration (one child process per configuration) whose played bytes land in a file, and
// the silent device, which drains at the pace of a sound card. A "file" of these tests holds
// raw CD audio; its stream hands it out in reads of an odd size, cut through frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/audio/AudioPlayer.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Cast.h"
#include "vanto/media/AudioFormat.h"
#include "vanto/media/NullAudioOutDevice.h"
#include "vanto/media/System.h"
#include "vanto/media/win32/tests/AlsaTestConfig.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using vanto::P;
using vanto::media::CAudioFormat;
using vanto::media::IAudioOutDevice;
using vanto::media::win32::alsatest::CAlsaHome;

constexpr std::size_t kCdBytesPerSecond = 44100 * 4;
constexpr std::size_t kBudget = CAudioPlayer::kPlayedBytes;

Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Noise of CD audio in which no sample is 0, so that the device's leading silence is told
// apart from the data.
Bytes cdAudio(double seconds, std::uint32_t seed) {
    const auto samples = static_cast<std::size_t>(seconds * 44100) * 2;
    Bytes bytes(samples * 2);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < samples; ++i) {
        state = state * 1664525u + 1013904223u;
        const int magnitude = 1 + static_cast<int>((state >> 8) % 30000);
        const auto value =
            static_cast<std::int16_t>((state & 0x80000000u) ? -magnitude : magnitude);
        bytes[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    }
    return bytes;
}

// What sox makes of the CD audio in the device's sample width (no dither).
Bytes soxConverted(const CAlsaHome& home, const Bytes& cd, int bits) {
    const auto in = home.path("sox-in.raw");
    const auto out = home.path("sox-out.raw");
    writeFile(in, cd);
    const std::string command = "sox -D -t raw -r 44100 -e signed-integer -b 16 -c 2 '" +
                                in.string() + "' -t raw -e signed-integer -b " +
                                std::to_string(bits) + " '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readFile(out);
}

// The played bytes of the capture file without the silence before and after them. The
// sound library primes the device with whole frames of silence.
Bytes playedPart(const Bytes& captured, std::size_t frameBytes) {
    std::size_t start = 0;
    auto silentFrame = [&](std::size_t at) {
        for (std::size_t i = at; i < at + frameBytes; ++i) {
            if (captured[i] != 0) {
                return false;
            }
        }
        return true;
    };
    while (start + frameBytes <= captured.size() && silentFrame(start)) {
        start += frameBytes;
    }
    std::size_t end = captured.size() - (captured.size() - start) % frameBytes;
    while (end >= start + frameBytes && silentFrame(end - frameBytes)) {
        end -= frameBytes;
    }
    return Bytes(captured.begin() + static_cast<std::ptrdiff_t>(start),
                 captured.begin() + static_cast<std::ptrdiff_t>(end));
}

// How a test's streams are read: the reads made, and the time each one takes.
struct SReads {
    std::atomic<int> count{0};
    std::atomic<int> delayMs{0};
};

// Raw CD audio handed out in reads of at most `chunk` bytes (fewer than asked, cut through
// frames, as a decoder's stream may give them).
class CChunkedStream : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    static constexpr std::uint32_t kChunk = 100001;

    CChunkedStream(Bytes bytes, SReads& reads) : m_bytes(std::move(bytes)), m_reads(reads) {}

    uint32_t Read(void* buffer, uint32_t length) override {
        ++m_reads.count;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_reads.delayMs.load()));
        const auto count = static_cast<uint32_t>(
            std::min<std::size_t>({length, kChunk, m_bytes.size() - m_position}));
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), count,
                    static_cast<std::uint8_t*>(buffer));
        m_position += count;
        return count;
    }
    bool IsEnd() override { return m_position == m_bytes.size(); }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        m_position = std::min(m_bytes.size(), m_position + length);
        return true;
    }
    uint64_t GetSize() override { return m_bytes.size(); }
    bool Rewind() override {
        m_position = 0;
        return true;
    }

private:
    const Bytes m_bytes;
    SReads& m_reads;
    std::size_t m_position = 0;
};

// A device of the sound system seen through a narrower list of formats (the test file PCMs
// take every format), counting what happens to it.
class CCountingDevice : public vanto::CObject, public IAudioOutDevice {
public:
    CCountingDevice(P<IAudioOutDevice> device, P<CAudioFormat> only)
        : m_device(std::move(device)), m_only(std::move(only)) {}

    vanto::String getName() override { return m_device->getName(); }
    std::int32_t getIndex() override { return m_device->getIndex(); }
    P<vanto::IArray> getSupportedFormats() override {
        const P<vanto::IArray> formats = vanto::CArray::create(1);
        formats->add(m_only.get());
        return formats;
    }
    P<CAudioFormat> findFormat(std::int32_t rate, std::int32_t bytes,
                               std::int32_t channels) override {
        asked = {rate, bytes, channels};
        return vanto::media::findClosestFormat(*getSupportedFormats(), rate, bytes, channels);
    }
    P<CAudioFormat> getFormat() override { return m_device->getFormat(); }
    bool isDefault() override { return m_device->isDefault(); }
    void open(CAudioFormat* format) override { m_device->open(format); }
    void close() override {
        m_device->close();
        ++closes;
    }
    bool isOpen() override { return m_device->isOpen(); }
    std::int32_t getState() override { return m_device->getState(); }
    double getTime() override { return m_device->getTime(); }
    double getVolume() override { return m_device->getVolume(); }
    void setVolume(double factor) override { m_device->setVolume(factor); }
    void play() override {
        m_device->play();
        ++plays;
    }
    void stop() override { m_device->stop(); }
    void pause() override { m_device->pause(); }
    std::int64_t getBufferedBytes() override { return m_device->getBufferedBytes(); }
    void write(const void* data, std::int32_t count) override {
        m_device->write(data, count);
        written += count;
    }

    std::atomic<int> plays{0};
    std::atomic<int> closes{0};
    std::atomic<std::int64_t> written{0};
    std::array<std::int32_t, 3> asked{};

private:
    const P<IAudioOutDevice> m_device;
    const P<CAudioFormat> m_only;
};

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

template <class Action>
std::chrono::milliseconds timed(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Runs the body in the death-test child and ends it with 0 when no expectation failed.
template <class Body>
void inChild(Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "raised: " << error.what();
    }
    // The death test shows the child's stderr only: repeat the failures there.
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "",
                         part.line_number(), part.summary());
        }
    }
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// The test configuration's file PCM "twplay" as the sound system lists it.
P<IAudioOutDevice> filePcm() {
    const P<vanto::IArray> devices = vanto::media::getSystem()->getOutputDevices();
    for (std::int32_t i = 0; i < devices->getCount(); ++i) {
        auto* device = vanto::interfaceCast<IAudioOutDevice>(devices->get(i));
        if (device && device->getName().toStdString() == "twplay") {
            return P<IAudioOutDevice>(device);
        }
    }
    return nullptr;
}

class AudioPlayerOnDevices : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        m_report.Init();
    }

    // A player whose files hold raw CD audio and whose device is the given one.
    std::unique_ptr<CAudioPlayer> makePlayer(const P<IAudioOutDevice>& device) {
        return std::make_unique<CAudioPlayer>(
            m_report,
            [this](const std::string& path) {
                return vorx::Ref<vorx::IReadStream>::adopt(
                    new CChunkedStream(readFile(path), reads));
            },
            [this, device] {
                ++devicesAsked;
                return device;
            });
    }

    static vanto::String pathText(const std::filesystem::path& path) {
        return vanto::String::fromUTF8Bytes(path.string());
    }

    CSessionReport m_report;
    SReads reads;
    std::atomic<int> devicesAsked{0};
};

TEST_F(AudioPlayerOnDevices, TheDeviceGetsTheCdAudioConvertedToTheFormatItTook) {
    struct Case {
        const char* what;
        int bits;
        double seconds;
        std::size_t expectedCdBytes;
    };
    // Longer files play their first 20 seconds exactly; a shorter one plays whole.
    const Case cases[] = {{"16-bit", 16, 25.0, kBudget},
                          {"24-bit", 24, 25.0, kBudget},
                          {"32-bit", 32, 21.0, kBudget},
                          {"short", 24, 3.0, 3 * kCdBytesPerSecond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAlsaHome home(std::string("player-") + c.what);
        const Bytes cd = cdAudio(c.seconds, static_cast<std::uint32_t>(c.bits));
        writeFile(home.path("sound.cda"), cd);
        EXPECT_EXIT(inChild([&] {
                        home.use(home.playbackPcm("twplay", "played.raw"));
                        const P<IAudioOutDevice> pcm = filePcm();
                        ASSERT_TRUE(pcm);
                        const auto device = vanto::newObject<CCountingDevice>(
                            pcm, vanto::newObject<CAudioFormat>(44100, c.bits, 2));
                        const auto player = makePlayer(device);
                        player->playFile(pathText(home.path("sound.cda")));
                        // The playback ends by itself once the device has played its queue.
                        EXPECT_TRUE(waitFor([&] { return device->closes == 1; }, 20s));
                        player->stop();
                        EXPECT_EQ(device->plays, 1);
                        EXPECT_FALSE(device->isOpen());
                        // CD audio is what the player asks for.
                        EXPECT_EQ(device->asked, (std::array<std::int32_t, 3>{44100, 2, 2}));
                    }),
                    ::testing::ExitedWithCode(0), "");
        const Bytes expected =
            soxConverted(home, Bytes(cd.begin(), cd.begin() + c.expectedCdBytes), c.bits);
        ASSERT_EQ(expected.size(), c.expectedCdBytes / 2 * (c.bits / 8));
        const Bytes played = playedPart(readFile(home.path("played.raw")), 2 * (c.bits / 8));
        ASSERT_EQ(played.size(), expected.size());
        EXPECT_TRUE(played == expected);
    }
}

TEST_F(AudioPlayerOnDevices, StopEndsTheFeedingAndPlayFileRestartsWithTheNewFile) {
    CAlsaHome home("player-restart");
    writeFile(home.path("long.cda"), cdAudio(25.0, 7));
    const Bytes shortCd = cdAudio(2.0, 11);
    writeFile(home.path("short.cda"), shortCd);
    EXPECT_EXIT(inChild([&] {
                    home.use(home.playbackPcm("twplay", "played.raw"));
                    const P<IAudioOutDevice> pcm = filePcm();
                    ASSERT_TRUE(pcm);
                    const auto device = vanto::newObject<CCountingDevice>(
                        pcm, vanto::newObject<CAudioFormat>(44100, 16, 2));
                    const auto player = makePlayer(device);
                    // Slow reads: the long file is still being fed when stop comes.
                    reads.delayMs = 20;
                    player->playFile(pathText(home.path("long.cda")));
                    ASSERT_TRUE(waitFor([&] { return reads.count >= 3; }, 10s));
                    const int readsAtStop = reads.count;
                    const auto stopping = timed([&] { player->stop(); });
                    EXPECT_LT(stopping, 100ms);
                    // At most the read under way when stop came; nothing of it was played.
                    EXPECT_LE(reads.count, readsAtStop + 1);
                    EXPECT_EQ(device->closes, 1);
                    EXPECT_EQ(device->plays, 0);

                    // A new file while one plays: the old one stops and the new one plays whole.
                    player->playFile(pathText(home.path("long.cda")));
                    ASSERT_TRUE(waitFor([&] { return reads.count >= readsAtStop + 3; }, 10s));
                    reads.delayMs = 0;
                    player->playFile(pathText(home.path("short.cda")));
                    EXPECT_GE(device->closes, 2);
                    EXPECT_TRUE(waitFor([&] { return device->closes == 3; }, 10s));
                    EXPECT_EQ(device->plays, 1);
                    EXPECT_EQ(devicesAsked, 3);

                    // A missing file: one log entry, no playback thread, no device.
                    player->playFile(pathText(home.path("missing.cda")));
                    player->stop();
                    EXPECT_EQ(devicesAsked, 3);
                    const std::string report = m_report.ToString();
                    const std::string entry = "CAudioPlayer::playFile - file not found &apos;" +
                                              home.path("missing.cda").string() + "&apos;";
                    const auto first = report.find(entry);
                    EXPECT_NE(first, std::string::npos) << report;
                    EXPECT_EQ(report.find(entry, first + 1), std::string::npos);
                }),
                ::testing::ExitedWithCode(0), "");
    const Bytes played = playedPart(readFile(home.path("played.raw")), 4);
    EXPECT_TRUE(played == shortCd) << played.size() << " bytes played";
}

TEST_F(AudioPlayerOnDevices, StopEndsTheWaitForTheDrainingDevice) {
    // The silent device drains one second per second: the player waits for 20 seconds.
    const auto device = vanto::newObject<CCountingDevice>(
        vanto::newObject<vanto::media::CNullAudioOutDevice>(44100, 2, 2),
        vanto::newObject<CAudioFormat>(44100, 16, 2));
    const auto player = makePlayer(device);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("player-drain-" + std::to_string(::getpid()) + ".cda");
    writeFile(file, cdAudio(21.0, 3));
    player->playFile(pathText(file));
    ASSERT_TRUE(waitFor([&] { return device->plays == 1; }, 10s));
    std::this_thread::sleep_for(50ms);
    EXPECT_GT(device->getBufferedBytes(), 0);
    const auto stopping = timed([&] { player->stop(); });
    EXPECT_LT(stopping, 100ms);
    EXPECT_EQ(device->closes, 1);
    EXPECT_EQ(device->written, static_cast<std::int64_t>(kBudget));
    std::filesystem::remove(file);
}

}  // namespace
