// The after-write sound player on the sound system's devices: file PCMs of a test ALSA
// configuration (one child process per configuration) whose played bytes land in a file, and
// the silent device, which drains at the pace of a sound card. A "file" of these tests holds
// raw CD audio; its stream hands it out in reads of an odd size, cut through frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "kelvad/audio/AudioPlayer.h"
#include "kelvad/audio/tests/PlayerDeviceSupport.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/media/NullAudioOutDevice.h"

namespace {

using namespace playertest;
using namespace std::chrono_literals;
constexpr std::size_t kBudget = CAudioPlayer::kPlayedBytes;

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
