#pragma once

// What the player tests on sound devices share: CD audio of their own, sox's conversion of
// it, the played part of a capture file, a device seen through a narrower list of formats
// and the child process of one ALSA configuration.

#include <gtest/gtest.h>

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

#include "vanto/core/Cast.h"
#include "vanto/media/AudioFormat.h"
#include "vanto/media/System.h"
#include "vanto/media/win32/tests/AlsaTestConfig.h"

namespace playertest {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using vanto::P;
using vanto::media::CAudioFormat;
using vanto::media::IAudioOutDevice;
using vanto::media::win32::alsatest::CAlsaHome;

inline constexpr std::size_t kCdBytesPerSecond = 44100 * 4;

inline Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Noise of CD audio in which no sample is 0, so that the device's leading silence is told
// apart from the data.
inline Bytes cdAudio(double seconds, std::uint32_t seed) {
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
inline Bytes soxConverted(const CAlsaHome& home, const Bytes& cd, int bits) {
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
inline Bytes playedPart(const Bytes& captured, std::size_t frameBytes) {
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
inline bool waitFor(Condition condition, std::chrono::milliseconds limit) {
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
inline std::chrono::milliseconds timed(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Runs the body in the death-test child and ends it with 0 when no expectation failed.
template <class Body>
inline void inChild(Body body) {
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
inline P<IAudioOutDevice> filePcm() {
    const P<vanto::IArray> devices = vanto::media::getSystem()->getOutputDevices();
    for (std::int32_t i = 0; i < devices->getCount(); ++i) {
        auto* device = vanto::interfaceCast<IAudioOutDevice>(devices->get(i));
        if (device && device->getName().toStdString() == "twplay") {
            return P<IAudioOutDevice>(device);
        }
    }
    return nullptr;
}

}  // namespace playertest
