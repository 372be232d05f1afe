#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/media/AudioDevice.h"
#include "vanto/media/PlaybackQueue.h"
#include "vanto/media/win32/Win32AudioDevice.h"

struct PaDeviceInfo;

namespace vanto::media::win32 {

// An output device over one PortAudio device. Written PCM bytes wait in a queue; PortAudio's
// callback takes them, plays silence where the queue runs dry (counted as underrun frames, so
// that getTime follows the sound that played), and scales by the volume, clipping.
//
// Threads: the state lock orders the caller's operations; the queue's lock is shared by write,
// getBufferedBytes, the emptying of the queue by stop and close, and the callback. Destroying an
// open device closes its stream first, so the callback never outlives the device. PortAudio
// failures raise CPortaudioException; a sample size other than 8, 16, 24 or 32 bits raises
// CMediaException. PortAudio must stay initialised while the device lives (the audio system sees to
// that).
class CAudioOutDevice : public CObject, public IAudioOutDevice, public IWin32AudioDevice {
public:
    CAudioOutDevice(const PaDeviceInfo* info, std::int32_t index);
    ~CAudioOutDevice() override;

    CAudioOutDevice(const CAudioOutDevice&) = delete;
    CAudioOutDevice& operator=(const CAudioOutDevice&) = delete;

    String getName() override { return m_facts.getName(); }
    std::int32_t getIndex() override { return m_facts.getIndex(); }
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                               std::int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override { return m_facts.isDefault(); }
    void open(CAudioFormat* format) override;
    void close() override;
    bool isOpen() override;
    std::int32_t getState() override { return m_state.load(); }
    double getTime() override;
    double getVolume() override { return m_volume.load(); }
    void setVolume(double factor) override { m_volume = factor; }
    void play() override;
    void stop() override;
    void pause() override;
    std::int64_t getBufferedBytes() override;
    void write(const void* data, std::int32_t count) override;
    std::int32_t getMediaApi() override { return m_facts.getMediaApi(); }
    String toString() const override;

    // The audio thread's work for one block of frames.
    void fillOutput(void* output, unsigned long frames);

private:
    CPortaudioDeviceFacts m_facts;
    bool m_open = false;
    void* m_stream = nullptr;
    const P<IMutex> m_stateLock;
    CPlaybackQueue m_queue;
    std::atomic<std::int32_t> m_state{0};
    std::atomic<double> m_volume{1.0};
    P<CAudioFormat> m_format;
    double m_basePosition = 0.0;
    double m_startTime = 0.0;
};

}  // namespace vanto::media::win32
