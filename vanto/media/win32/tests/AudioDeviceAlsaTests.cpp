#include <gtest/gtest.h>

#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AlsaTestConfig.h"
#include "vanto/core/Cast.h"
#include "vanto/media/System.h"
#include "vanto/media/win32/AudioInDevice.h"
#include "vanto/media/win32/AudioOutDevice.h"
#include "vanto/media/win32/PortaudioException.h"
#include "vanto/media/win32/System.h"

namespace vanto::media::win32 {
namespace {

using namespace std::chrono_literals;
using alsatest::CAlsaHome;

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

class AlsaDevices : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

template <class Device>
P<Device> deviceNamed(const P<IArray>& devices, const char* name) {
    for (std::int32_t i = 0; i < devices->getCount(); ++i) {
        auto* device = interfaceCast<Device>(devices->get(i));
        if (device && device->getName().toStdString() == name) {
            return P<Device>(device);
        }
    }
    return nullptr;
}

std::vector<std::int16_t> sine(std::int32_t frames, double amplitude) {
    std::vector<std::int16_t> samples;
    for (std::int32_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(amplitude * std::sin(1.0 + i * 0.05));
        samples.push_back(value);
        samples.push_back(static_cast<std::int16_t>(-value));
    }
    return samples;
}

std::vector<std::int16_t> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST_F(AlsaDevices, WithoutDevicesTheFlaggedDefaultIsSilent) {
    CAlsaHome home("none");
    EXPECT_EXIT(inChild([&] {
                    home.use("");
                    const P<ISystem> system = getSystem();
                    EXPECT_EQ(system->getOutputDevices()->getCount(), 0);
                    EXPECT_EQ(system->getInputDevices()->getCount(), 0);
                    EXPECT_FALSE(system->getDefaultOutputDevice(false));
                    EXPECT_FALSE(system->getDefaultInputDevice());
                    const P<IAudioOutDevice> silent = system->getDefaultOutputDevice(true);
                    ASSERT_TRUE(silent);
                    EXPECT_EQ(silent->getName().toStdString(), "Dummy Audio Device");
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(AlsaDevices, PlayedSamplesLandInTheFileScaledByTheVolume) {
    struct Case {
        const char* what;
        double volume;
        double amplitude;
    };
    const Case cases[] = {{"unity", 1.0, 20000}, {"half", 0.5, 20000}, {"clipped", 2.0, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAlsaHome home(std::string("play-") + c.what);
        const std::vector<std::int16_t> played = sine(11025, c.amplitude);
        EXPECT_EXIT(inChild([&] {
                        home.use(home.playbackPcm("twplay", "played.raw"));
                        const P<ISystem> system = getSystem();
                        const P<IAudioOutDevice> device =
                            deviceNamed<IAudioOutDevice>(system->getOutputDevices(), "twplay");
                        ASSERT_TRUE(device);
                        EXPECT_EQ(interfaceCast<IWin32AudioDevice>(device)->getMediaApi(), 3);
                        const auto format = newObject<CAudioFormat>(44100, 16, 2);
                        device->open(format.get());
                        device->setVolume(c.volume);
                        device->write(played.data(), static_cast<std::int32_t>(played.size() * 2));
                        device->play();
                        EXPECT_TRUE(waitFor([&] { return device->getBufferedBytes() == 0; }, 10s));
                        std::this_thread::sleep_for(100ms);
                        device->stop();
                        device->close();
                    }),
                    ::testing::ExitedWithCode(0), "");
        const std::vector<std::int16_t> file = readSamples(home.path("played.raw"));
        // PortAudio primes the device with silence before the first block of ours.
        std::size_t start = 0;
        while (start < file.size() && file[start] == 0) {
            ++start;
        }
        EXPECT_EQ(start % 2, 0u);
        ASSERT_GE(file.size(), start + played.size());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < played.size(); ++i) {
            const double wanted = std::trunc(played[i] * c.volume);
            const auto expected = static_cast<std::int16_t>(std::clamp(wanted, -32768.0, 32767.0));
            mismatches += file[start + i] != expected;
        }
        EXPECT_EQ(mismatches, 0u);
        for (std::size_t i = start + played.size(); i < file.size(); ++i) {
            ASSERT_EQ(file[i], 0) << "silence after the data, sample " << i;
        }
    }
}

// The null PCM of the test configuration takes blocks as fast as they come, not at the pace of
// a sound card, so only the states' effect on the position is checked here; the counting of
// played and silent frames is the playback queue's, tested on its own.
TEST_F(AlsaDevices, StatesAndThePosition) {
    CAlsaHome home("states");
    EXPECT_EXIT(inChild([&] {
                    home.use(home.playbackPcm("twplay", "played.raw"));
                    const P<IAudioOutDevice> device =
                        deviceNamed<IAudioOutDevice>(getSystem()->getOutputDevices(), "twplay");
                    ASSERT_TRUE(device);
                    // Not open: no format, so the position is the base position.
                    EXPECT_EQ(device->getTime(), 0.0);
                    try {
                        device->pause();
                        ADD_FAILURE() << "pause of a closed device";
                    } catch (const CPortaudioException& error) {
                        EXPECT_EQ(error.getCode(), paBadStreamPtr);
                    }
                    device->stop();
                    device->open(newObject<CAudioFormat>(44100, 16, 2).get());
                    const std::vector<std::int16_t> data = sine(4410, 1000);
                    device->write(data.data(), static_cast<std::int32_t>(data.size() * 2));
                    device->play();
                    device->play();  // starts the stream once: a second start would fail
                    EXPECT_EQ(device->getState(), 1);
                    device->pause();
                    EXPECT_EQ(device->getState(), 2);
                    EXPECT_EQ(device->getTime(), device->getTime());
                    device->play();
                    device->stop();
                    EXPECT_EQ(device->getState(), 0);
                    EXPECT_EQ(device->getTime(), 0.0);
                    EXPECT_EQ(device->getBufferedBytes(), 0);
                    device->close();
                    EXPECT_FALSE(device->isOpen());
                    EXPECT_FALSE(device->getFormat());
                    EXPECT_EQ(device->getTime(), 0.0);
                    EXPECT_THROW(device->open(newObject<CAudioFormat>(44100, 12, 2).get()),
                                 CMediaException);
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(AlsaDevices, BytesQueuedButNeverPlayedGoWithTheClosedStream) {
    CAlsaHome home("reopen");
    const std::vector<std::int16_t> dropped = sine(4410, 9000);
    const std::vector<std::int16_t> played = sine(4410, 3000);
    EXPECT_EXIT(inChild([&] {
                    home.use(home.playbackPcm("twplay", "played.raw"));
                    const P<IAudioOutDevice> device =
                        deviceNamed<IAudioOutDevice>(getSystem()->getOutputDevices(), "twplay");
                    ASSERT_TRUE(device);
                    const auto format = newObject<CAudioFormat>(44100, 16, 2);
                    device->open(format.get());
                    device->write(dropped.data(), static_cast<std::int32_t>(dropped.size() * 2));
                    device->close();
                    device->open(format.get());
                    EXPECT_EQ(device->getBufferedBytes(), 0);
                    device->write(played.data(), static_cast<std::int32_t>(played.size() * 2));
                    device->play();
                    EXPECT_TRUE(waitFor([&] { return device->getBufferedBytes() == 0; }, 10s));
                    std::this_thread::sleep_for(100ms);
                    device->close();
                }),
                ::testing::ExitedWithCode(0), "");
    const std::vector<std::int16_t> file = readSamples(home.path("played.raw"));
    const auto first =
        std::find_if(file.begin(), file.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_GE(static_cast<std::size_t>(file.end() - first), played.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), first));
}

TEST_F(AlsaDevices, ADeviceDestroyedWhileOpenEndsItsStream) {
    CAlsaHome home("destroy");
    EXPECT_EXIT(inChild([&] {
                    home.use(home.playbackPcm("twplay", "played.raw"));
                    const P<IArray> devices = getSystem()->getOutputDevices();
                    const P<IAudioOutDevice> listed =
                        deviceNamed<IAudioOutDevice>(devices, "twplay");
                    ASSERT_TRUE(listed);
                    const std::int32_t index = listed->getIndex();
                    {
                        auto device = newObject<CAudioOutDevice>(Pa_GetDeviceInfo(index), index);
                        device->open(newObject<CAudioFormat>(44100, 16, 2).get());
                        device->play();
                        std::this_thread::sleep_for(100ms);
                    }
                    const auto size = std::filesystem::file_size(home.path("played.raw"));
                    EXPECT_GT(size, 0u);
                    std::this_thread::sleep_for(300ms);
                    EXPECT_EQ(std::filesystem::file_size(home.path("played.raw")), size);
                }),
                ::testing::ExitedWithCode(0), "");
}

// Collects what a recording delivers; rejects data once it has enough when asked to.
class CCollector : public CObject, public IAudioInDeviceListener {
public:
    explicit CCollector(std::size_t wanted, bool rejectAtEnd)
        : m_wanted(wanted), m_rejectAtEnd(rejectAtEnd) {}

    bool onAudioData(const void* data, std::int32_t count) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto* bytes = static_cast<const char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return !(m_rejectAtEnd && m_bytes.size() >= m_wanted);
    }
    void onLevels(CVolumeInfo* levels) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_levelCalls;
        if (levels && m_firstLevel < 0) {
            m_firstLevel = levels->getFirstLevel();
        }
    }
    std::size_t size() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes.size();
    }
    std::vector<char> bytes() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }
    int levelCalls() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_levelCalls;
    }
    double firstLevel() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_firstLevel;
    }

private:
    std::mutex m_mutex;
    std::vector<char> m_bytes;
    const std::size_t m_wanted;
    const bool m_rejectAtEnd;
    int m_levelCalls = 0;
    double m_firstLevel = -1;
};

TEST_F(AlsaDevices, RecordingDeliversTheSamplesOfTheCapturedFile) {
    CAlsaHome home("record");
    const std::vector<std::int16_t> recorded = sine(44100, 12000);
    std::ofstream(home.path("recorded.raw"), std::ios::binary)
        .write(reinterpret_cast<const char*>(recorded.data()),
               static_cast<std::streamsize>(recorded.size() * 2));
    EXPECT_EXIT(
        inChild([&] {
            home.use(home.capturePcm("twrec", "recorded.raw"));
            const P<IAudioInDevice> device =
                deviceNamed<IAudioInDevice>(getSystem()->getInputDevices(), "twrec");
            ASSERT_TRUE(device);
            auto* win32Device = interfaceCast<CAudioInDevice>(device);
            EXPECT_EQ(win32Device->getFramesPerBuffer(), 512);
            const auto collector = newObject<CCollector>(20000, false);
            device->addListener(collector.get());
            // Recording from the first block: the file plays from its start.
            device->start();
            device->open(newObject<CAudioFormat>(44100, 16, 2).get());
            EXPECT_TRUE(device->isOpen());
            EXPECT_TRUE(waitFor([&] { return collector->size() >= 20000; }, 10s));
            const std::vector<char> got = collector->bytes();
            ASSERT_GE(got.size(), 20000u);
            EXPECT_EQ(std::memcmp(got.data(), recorded.data(), 20000), 0);
            EXPECT_NEAR(collector->firstLevel(), std::abs(recorded[0]) / 32767.0, 1e-9);
            // Stopped, the stream goes on: levels flow, data do not.
            device->stop();
            // A block that was under way when stop came may still arrive.
            const int stoppedAt = collector->levelCalls();
            EXPECT_TRUE(waitFor([&] { return collector->levelCalls() > stoppedAt + 1; }, 10s));
            const std::size_t size = collector->size();
            const int levelCalls = collector->levelCalls();
            EXPECT_TRUE(waitFor([&] { return collector->levelCalls() > levelCalls + 2; }, 10s));
            EXPECT_EQ(collector->size(), size);
            device->close();
            EXPECT_TRUE(device->removeListener(collector.get()));
            EXPECT_EQ(win32Device->getFramesPerBuffer(), 44);
        }),
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AlsaDevices, ARejectingListenerEndsTheRecordingWithoutDeadlock) {
    CAlsaHome home("reject");
    const std::vector<std::int16_t> recorded = sine(44100, 12000);
    std::ofstream(home.path("recorded.raw"), std::ios::binary)
        .write(reinterpret_cast<const char*>(recorded.data()),
               static_cast<std::streamsize>(recorded.size() * 2));
    EXPECT_EXIT(inChild([&] {
                    home.use(home.capturePcm("twrec", "recorded.raw"));
                    const P<IAudioInDevice> device =
                        deviceNamed<IAudioInDevice>(getSystem()->getInputDevices(), "twrec");
                    ASSERT_TRUE(device);
                    const auto rejecting = newObject<CCollector>(1, true);
                    device->addOwnedListener(rejecting.get());
                    device->open(newObject<CAudioFormat>(44100, 16, 2).get());
                    device->start();
                    EXPECT_TRUE(waitFor([&] { return device->getState() == 0; }, 10s));
                    EXPECT_TRUE(waitFor([&] { return !device->isOpen(); }, 10s));
                    // Opening again replaces the ended stream; close then waits for nothing.
                    device->open(newObject<CAudioFormat>(44100, 16, 2).get());
                    EXPECT_TRUE(device->isOpen());
                    device->start();
                    std::this_thread::sleep_for(50ms);
                    device->close();
                    EXPECT_FALSE(device->isOpen());
                    // Listeners come and go while blocks arrive.
                    device->open(newObject<CAudioFormat>(44100, 16, 2).get());
                    for (int i = 0; i < 200; ++i) {
                        const auto passing = newObject<CCollector>(0, false);
                        device->addListener(passing.get());
                        EXPECT_TRUE(device->removeListener(passing.get()));
                    }
                    device->close();
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(AlsaDevices, TheSystemNeverRaisesFromItsDestructor) {
    EXPECT_EXIT(inChild([&] {
                    auto system = newObject<CSystem>();
                    // PortAudio ends behind the system's back: its own end then fails.
                    EXPECT_EQ(Pa_Terminate(), paNoError);
                    system = nullptr;
                }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vanto::media::win32
