#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/media/AudioDevice.h"
#include "vanto/media/win32/Win32AudioDevice.h"

struct PaDeviceInfo;

namespace vanto::media::win32 {

// An input device over one PortAudio device. open starts the stream, so levels flow at once;
// blocks reach the listeners' onAudioData only between start and stop, scaled by the volume
// (clipping). A listener that returns false ends the recording: the stream is aborted and the
// device is not open until it is closed or opened again.
//
// Threads: the state lock orders the caller's operations; the callback lock is held by the
// callback for a whole block and by every change of the listener list, so the list never
// changes under the callback. The callback never waits for the state lock, so close (which
// waits for the callback while it holds the state lock) cannot deadlock with a listener that
// rejects data. Destroying an open device closes its stream first. PortAudio failures raise
// CPortaudioException; a sample size other than 8, 16, 24 or 32 bits raises CMediaException.
class CAudioInDevice : public CObject, public IAudioInDevice, public IWin32AudioDevice {
public:
    CAudioInDevice(const PaDeviceInfo* info, std::int32_t index);
    ~CAudioInDevice() override;

    CAudioInDevice(const CAudioInDevice&) = delete;
    CAudioInDevice& operator=(const CAudioInDevice&) = delete;

    String getName() override { return m_facts.getName(); }
    std::int32_t getIndex() override { return m_facts.getIndex(); }
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                               std::int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override { return m_facts.isDefault(); }
    // An earlier stream that a listener ended is closed first.
    void open(CAudioFormat* format) override;
    void close() override;
    bool isOpen() override;
    std::int32_t getState() override { return m_state.load(); }
    double getTime() override;
    double getVolume() override { return m_volume.load(); }
    void setVolume(double factor) override { m_volume = factor; }
    void start() override;
    void stop() override;
    void addListener(IAudioInDeviceListener* listener) override;
    void addOwnedListener(IAudioInDeviceListener* listener) override;
    bool removeListener(IAudioInDeviceListener* listener) override;
    std::int32_t getMediaApi() override { return m_facts.getMediaApi(); }
    String toString() const override;

    // The frames per buffer that the next open asks for.
    std::int32_t getFramesPerBuffer() const { return m_framesPerBuffer; }

    // The audio thread's work for one block; the PortAudio callback result.
    int takeInput(const void* input, unsigned long frames);

private:
    void closeStream();

    CPortaudioDeviceFacts m_facts;
    std::atomic<std::int32_t> m_state{0};
    void* m_stream = nullptr;
    std::atomic<double> m_volume{1.0};
    std::int32_t m_framesPerBuffer = 512;
    std::int32_t m_frameSize = 0;
    std::int32_t m_bytesPerSample = 0;
    std::int32_t m_channels = 0;
    P<CAudioFormat> m_format;
    const P<IMutex> m_stateLock;
    const P<IMutex> m_callbackLock;
    double m_basePosition = 0.0;
    double m_startTime = 0.0;
    const P<TFrailArray<IAudioInDeviceListener>> m_listeners;
};

}  // namespace vanto::media::win32
