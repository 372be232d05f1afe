#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Timer.h"
#include "vanto/media/AudioDevice.h"

namespace vanto::media {

// A silent output device ("Dummy Audio Device") with one fixed format. Written bytes are
// dropped; the queued count falls by one second's worth of data at every tick of a one-second
// timer, so that a producer that waits for the queue to drain runs at real-time pace. The time
// comes from the system clock.
//
// Threads: the timer ticks on the thread that called play, while that thread waits alertably;
// a lock orders the ticks against write and the state changes made on other threads. Raises
// nothing of its own.
class CNullAudioOutDevice : public CObject, public IAudioOutDevice {
public:
    static constexpr std::int32_t kTickMs = 1000;

    CNullAudioOutDevice(std::int32_t sampleRate, std::int32_t channels,
                        std::int32_t bytesPerSample);
    ~CNullAudioOutDevice() override;

    CNullAudioOutDevice(const CNullAudioOutDevice&) = delete;
    CNullAudioOutDevice& operator=(const CNullAudioOutDevice&) = delete;

    String getName() override;
    std::int32_t getIndex() override { return 0; }
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                               std::int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override { return true; }
    // Resets the state to stopped without stopping the timer; the format is not used.
    void open(CAudioFormat* format) override;
    // Only the open flag changes.
    void close() override;
    bool isOpen() override { return m_open.load(); }
    // 1 while open, 0 otherwise.
    std::int32_t getState() override;
    double getTime() override;
    double getVolume() override { return m_volume.load(); }
    void setVolume(double factor) override { m_volume = factor; }

    // From pause, play goes on from the paused time.
    void play() override;
    void stop() override;
    void pause() override;
    std::int64_t getBufferedBytes() override { return m_queued.load(); }
    void write(const void* data, std::int32_t count) override;

    std::int32_t getBytesPerSecond() const;

private:
    void tick();
    static std::int64_t nowMs();

    const std::int32_t m_sampleRate;
    const std::int32_t m_channels;
    const std::int32_t m_bytesPerSample;
    std::atomic<bool> m_open{false};
    P<ITimer> m_timer;
    std::int32_t m_tickId = 0;
    std::atomic<std::int64_t> m_queued{0};
    std::atomic<double> m_volume{1.0};
    std::atomic<std::int32_t> m_state{0};
    const P<IMutex> m_lock;
    // The start time while playing, the elapsed milliseconds while paused, 0 when stopped.
    std::atomic<std::int64_t> m_time{0};
};

}  // namespace vanto::media
