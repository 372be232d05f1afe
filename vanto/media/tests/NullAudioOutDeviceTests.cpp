#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "vanto/core/Thread.h"
#include "vanto/media/NullAudioOutDevice.h"

namespace vanto::media {
namespace {

using namespace std::chrono_literals;

P<CNullAudioOutDevice> silentDevice() {
    return newObject<CNullAudioOutDevice>(44100, 2, 2);
}

// Waits alertably (so that the device's timer ticks on this thread) until the condition holds.
template <class Condition>
bool tickUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        getThreadManager()->yield(true);
    }
    return true;
}

TEST(NullAudioOutDevice, DescribesItsOneFormat) {
    const auto device = silentDevice();
    EXPECT_EQ(device->getName().toStdString(), "Dummy Audio Device");
    EXPECT_TRUE(device->isDefault());
    EXPECT_EQ(device->getBytesPerSecond(), 176400);
    const P<CAudioFormat> format = device->findFormat(8000, 1, 1);
    EXPECT_EQ(format->getSampleRate(), 44100);
    EXPECT_EQ(format->getBitsPerSample(), 16);
    EXPECT_EQ(format->getChannels(), 2);
    EXPECT_EQ(device->getSupportedFormats()->getCount(), 1);
}

TEST(NullAudioOutDevice, DrainsOneSecondOfDataPerTick) {
    const auto device = silentDevice();
    device->open(device->getFormat().get());
    device->write(nullptr, 352800);
    device->play();
    EXPECT_TRUE(tickUntil([&] { return device->getBufferedBytes() < 352800; }, 5s));
    EXPECT_EQ(device->getBufferedBytes(), 176400);
    EXPECT_TRUE(tickUntil([&] { return device->getBufferedBytes() < 176400; }, 5s));
    EXPECT_EQ(device->getBufferedBytes(), 0);
    device->write(nullptr, 1000);
    EXPECT_TRUE(tickUntil([&] { return device->getBufferedBytes() == 0; }, 5s));
    device->stop();
}

TEST(NullAudioOutDevice, StoppedAndClosedStates) {
    const auto device = silentDevice();
    EXPECT_EQ(device->getTime(), 0.0);
    device->open(nullptr);
    EXPECT_EQ(device->getTime(), 0.0);  // opened, never played
    EXPECT_EQ(device->getState(), 1);
    device->write(nullptr, 500);
    EXPECT_EQ(device->getBufferedBytes(), 500);
    device->play();
    device->stop();
    EXPECT_EQ(device->getBufferedBytes(), 0);

    device->play();
    device->close();
    EXPECT_EQ(device->getTime(), 0.0);
    EXPECT_EQ(device->getState(), 0);
    device->stop();
}

TEST(NullAudioOutDevice, PlayAfterPauseGoesOnFromThePausedTime) {
    const auto device = silentDevice();
    device->open(nullptr);
    device->play();
    std::this_thread::sleep_for(300ms);
    device->pause();
    const double paused = device->getTime();
    EXPECT_GE(paused, 0.29);
    std::this_thread::sleep_for(200ms);
    EXPECT_DOUBLE_EQ(device->getTime(), paused);
    device->play();
    const double resumed = device->getTime();
    EXPECT_GE(resumed, paused);
    EXPECT_LT(resumed, paused + 0.15);
    device->stop();
    EXPECT_EQ(device->getTime(), 0.0);
}

}  // namespace
}  // namespace vanto::media
