// The after-write sound player: the engine decodes the file to CD audio, the player feeds a
// device of the test's own (the silent device with its feeding counted) and waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "kelvad/app/AudioCDReadStreamContainer.h"
#include "kelvad/audio/AudioPlayer.h"
#include "kelvad/audio/tests/PlayerDeviceSupport.h"
#include "kelvad/support/SessionReport.h"
#include "kuv2/ffmpeg/tests/MediaFixtures.h"
#include "vanto/media/NullAudioOutDevice.h"
#include "vorx/Objects.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace {

using vorx::Ref;

// Waits (at most 10 s) until the counter reaches the value.
bool reaches(const std::atomic<int>& counter, int value) {
    for (int round = 0; round < 1000 && counter < value; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return counter >= value;
}

// The silent device, counting what it is fed; its queue drains at once, or never.
class CCountingDevice : public vanto::media::CNullAudioOutDevice {
public:
    explicit CCountingDevice(bool drains) : CNullAudioOutDevice(44100, 2, 2), m_drains(drains) {}
    void write(const void* data, std::int32_t count) override {
        written += count;
        CNullAudioOutDevice::write(data, count);
    }
    std::int64_t getBufferedBytes() override { return m_drains ? 0 : 1; }
    void play() override {
        ++plays;
        CNullAudioOutDevice::play();
    }
    void close() override {
        CNullAudioOutDevice::close();
        ++closes;
    }

    std::atomic<std::int64_t> written{0};
    std::atomic<int> plays{0};
    std::atomic<int> closes{0};

private:
    const bool m_drains;
};

class AudioPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        vorx::engine::install();
        m_report.Init();
        const Ref<vorx::IManager> manager =
            Ref<vorx::IManager>::adopt(vorx::engine::CEngineManager::create());
        m_streams = vanto::newObject<CAudioCDReadStreamContainer>([manager] { return manager; });
    }

    template <class Device>
    CAudioPlayer makePlayer(const vanto::P<Device>& device) {
        return CAudioPlayer(
            m_report,
            [this](const std::string& path) {
                ++streamsAsked;
                const auto url = Ref<vorx::IString>::adopt(
                    vorx::makeNarrowText(vorx::engine::fileLocatorOf(path).c_str(), -1));
                return m_streams->getStream(url.get(), 0);
            },
            [this, device]() -> vanto::P<vanto::media::IAudioOutDevice> {
                ++devicesAsked;
                return device;
            });
    }

    CSessionReport m_report;
    vanto::P<CAudioCDReadStreamContainer> m_streams;
    std::atomic<int> streamsAsked{0};
    std::atomic<int> devicesAsked{0};
};

TEST_F(AudioPlayer, AMissingFileIsLoggedOnceAndPlaysNothing) {
    const auto device = vanto::newObject<CCountingDevice>(true);
    CAudioPlayer player = makePlayer(device);
    player.playFile(vanto::String(u"/nowhere/done.wav"));
    player.stop();
    const std::string report = m_report.ToString();
    // The report writes the quotes as entities.
    const std::string entry =
        "CAudioPlayer::playFile - file not found &apos;/nowhere/done.wav&apos;";
    ASSERT_NE(report.find(entry), std::string::npos) << report;
    EXPECT_EQ(report.find(entry, report.find(entry) + 1), std::string::npos);
    EXPECT_EQ(devicesAsked, 0);
    EXPECT_EQ(streamsAsked, 0);
}

TEST_F(AudioPlayer, AShortFilePlaysCompletely) {
    KUV2_REQUIRE_FIXTURES();
    const auto device = vanto::newObject<CCountingDevice>(true);
    CAudioPlayer player = makePlayer(device);
    player.playFile(vanto::String::fromUTF8Bytes(kuv2test::fixture("wav16.wav").string()));
    // The playback ends by itself once the device has played what it was fed.
    ASSERT_TRUE(reaches(device->closes, 1));
    player.stop();
    // 2.5 s of CD audio, played once.
    EXPECT_EQ(device->plays, 1);
    EXPECT_NEAR(static_cast<double>(device->written), 2.5 * 44100 * 4, 44100 * 4 * 0.05);
    EXPECT_FALSE(device->isOpen());
}

TEST_F(AudioPlayer, StopEndsTheWaitAndANewFileStopsTheOldOne) {
    KUV2_REQUIRE_FIXTURES();
    const auto device = vanto::newObject<CCountingDevice>(false);
    CAudioPlayer player = makePlayer(device);
    const vanto::String file =
        vanto::String::fromUTF8Bytes(kuv2test::fixture("wav16.wav").string());
    // The device never drains: only stop ends each playback, here while it waits.
    player.playFile(file);
    ASSERT_TRUE(reaches(device->plays, 1));
    player.playFile(file);
    EXPECT_EQ(device->closes, 1);
    ASSERT_TRUE(reaches(device->plays, 2));
    player.stop();
    EXPECT_EQ(devicesAsked, 2);
    EXPECT_EQ(device->closes, 2);
    EXPECT_EQ(device->written, 2 * 441000);
}

// The engine's CD audio of a file on the file PCM of the test ALSA configuration, once as a
// 16-bit and once as a 24-bit device: the played bytes are sox's conversion of the first
// 3,528,000 bytes of that CD audio.
TEST_F(AudioPlayer, TheEnginesCdAudioReachesTheDeviceInItsFormat) {
    using namespace playertest;
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int bits : {16, 24}) {
        SCOPED_TRACE(bits);
        CAlsaHome home("app-player-" + std::to_string(bits));
        writeFile(home.path("source.raw"), cdAudio(22.0, 5));
        const std::string flac = home.path("source.flac").string();
        const std::string command = "sox -t raw -r 44100 -e signed-integer -b 16 -c 2 '" +
                                    home.path("source.raw").string() + "' '" + flac + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The CD audio the engine makes of the file, read here to its end.
        Bytes cd;
        {
            const auto url = Ref<vorx::IString>::adopt(
                vorx::makeNarrowText(vorx::engine::fileLocatorOf(flac).c_str(), -1));
            const Ref<vorx::IReadStream> stream = m_streams->getStream(url.get(), 0);
            ASSERT_TRUE(stream);
            std::vector<std::uint8_t> block(1 << 16);
            while (const std::uint32_t read =
                       stream->Read(block.data(), static_cast<std::uint32_t>(block.size()))) {
                cd.insert(cd.end(), block.begin(), block.begin() + read);
            }
        }
        ASSERT_GT(cd.size(), static_cast<std::size_t>(CAudioPlayer::kPlayedBytes));
        cd.resize(CAudioPlayer::kPlayedBytes);
        EXPECT_EXIT(inChild([&] {
                        home.use(home.playbackPcm("twplay", "played.raw"));
                        const P<IAudioOutDevice> pcm = filePcm();
                        ASSERT_TRUE(pcm);
                        const auto device = vanto::newObject<playertest::CCountingDevice>(
                            pcm, vanto::newObject<CAudioFormat>(44100, bits, 2));
                        CAudioPlayer player = makePlayer(device);
                        player.playFile(vanto::String::fromUTF8Bytes(flac));
                        EXPECT_TRUE(waitFor([&] { return device->closes == 1; }, 20s));
                        player.stop();
                    }),
                    ::testing::ExitedWithCode(0), "");
        const Bytes expected = soxConverted(home, cd, bits);
        const Bytes played = playedPart(readFile(home.path("played.raw")), 2 * (bits / 8));
        ASSERT_EQ(played.size(), expected.size());
        EXPECT_TRUE(played == expected);
    }
}

}  // namespace
