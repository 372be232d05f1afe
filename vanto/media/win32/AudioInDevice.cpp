#include "vanto/media/win32/AudioInDevice.h"

#include <portaudio.h>

#include <string>
#include <vector>

#include "vanto/core/ScopedLock.h"
#include "vanto/media/AudioSamples.h"
#include "vanto/media/MediaException.h"
#include "vanto/media/win32/AudioFormatHelper.h"
#include "vanto/media/win32/PortaudioException.h"

namespace vanto::media::win32 {
namespace {

int inputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* device) {
    return static_cast<CAudioInDevice*>(device)->takeInput(input, frames);
}

}  // namespace

CAudioInDevice::CAudioInDevice(const PaDeviceInfo* info, std::int32_t index)
    : m_facts(info, index, false),
      m_stateLock(createMutex()),
      m_callbackLock(createMutex()),
      m_listeners(newObject<TFrailArray<IAudioInDeviceListener>>()) {}

CAudioInDevice::~CAudioInDevice() {
    // The callback points to this device: its stream must end before the device does.
    abortAndCloseStream(m_stream);
}

String CAudioInDevice::toString() const {
    return m_facts.describe();
}

P<IArray> CAudioInDevice::getSupportedFormats() {
    return m_facts.getSupportedFormats();
}

P<CAudioFormat> CAudioInDevice::findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                                           std::int32_t channels) {
    return m_facts.findFormat(sampleRate, bytesPerSample, channels);
}

P<CAudioFormat> CAudioInDevice::getFormat() {
    CScopedLock lock(m_stateLock);
    return m_format;
}

void CAudioInDevice::open(CAudioFormat* format) {
    CScopedLock lock(m_stateLock);
    if (isOpen()) {
        return;
    }
    // A stream that a listener ended is still there: it goes before a new one comes.
    closeStream();
    m_format = format;
    const unsigned long sampleFormat = portaudioSampleFormat(format->getBitsPerSample());
    if (sampleFormat == 0) {
        throw CMediaException(String::fromUTF8Bytes(std::to_string(format->getBitsPerSample()) +
                                                    " Bits are not supported"));
    }
    PaStreamParameters parameters{};
    parameters.device = m_facts.getIndex();
    parameters.channelCount = format->getChannels();
    parameters.sampleFormat = sampleFormat;
    parameters.suggestedLatency = m_facts.getInfo() ? m_facts.getInfo()->defaultLowInputLatency : 0;
    parameters.hostApiSpecificStreamInfo = nullptr;
    {
        CScopedLock callback(m_callbackLock);
        m_bytesPerSample = format->getBytesPerSample();
        m_channels = format->getChannels();
        m_frameSize = m_channels * m_bytesPerSample;
    }
    PaStream* stream = nullptr;
    checkPortaudio(Pa_OpenStream(&stream, &parameters, nullptr, format->getSampleRate(),
                                 static_cast<unsigned long>(m_framesPerBuffer), paClipOff,
                                 &inputCallback, this));
    m_stream = stream;
    m_framesPerBuffer = format->getSampleRate() / 1000;
    checkPortaudio(Pa_StartStream(m_stream));
}

void CAudioInDevice::closeStream() {
    if (!m_stream) {
        return;
    }
    const PaError stopped = Pa_IsStreamStopped(m_stream);
    if (stopped < 0) {
        throw CPortaudioException(stopped);
    }
    if (stopped == 0) {
        const PaError result = Pa_StopStream(m_stream);
        if (result < 0) {
            throw CPortaudioException(result);
        }
    }
    PaStream* const stream = m_stream;
    m_stream = nullptr;
    m_format = nullptr;
    checkPortaudio(Pa_CloseStream(stream));
}

void CAudioInDevice::close() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 1) {
        stop();
    }
    closeStream();
}

bool CAudioInDevice::isOpen() {
    CScopedLock lock(m_stateLock);
    if (!m_stream) {
        return false;
    }
    const PaError active = Pa_IsStreamActive(m_stream);
    if (active < 0) {
        throw CPortaudioException(active);
    }
    return active == 1;
}

double CAudioInDevice::getTime() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 1 && m_stream) {
        return Pa_GetStreamTime(m_stream) - m_startTime + m_basePosition;
    }
    return m_basePosition;
}

void CAudioInDevice::start() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 1) {
        return;
    }
    m_startTime = m_stream ? Pa_GetStreamTime(m_stream) : 0.0;
    m_state = 1;
}

void CAudioInDevice::stop() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 0) {
        return;
    }
    m_basePosition = 0.0;
    m_state = 0;
}

void CAudioInDevice::addListener(IAudioInDeviceListener* listener) {
    CScopedLock callback(m_callbackLock);
    m_listeners->add(listener, false);
}

void CAudioInDevice::addOwnedListener(IAudioInDeviceListener* listener) {
    CScopedLock callback(m_callbackLock);
    m_listeners->add(listener, true);
}

bool CAudioInDevice::removeListener(IAudioInDeviceListener* listener) {
    CScopedLock callback(m_callbackLock);
    return m_listeners->remove(listener);
}

int CAudioInDevice::takeInput(const void* input, unsigned long frames) {
    CScopedLock callback(m_callbackLock);
    const auto bytes = static_cast<std::int32_t>(frames) * m_frameSize;
    const void* block = input;
    std::vector<unsigned char> scaled;
    if (m_state.load() == 1 && input) {
        const double volume = m_volume.load();
        if (volume != 1.0) {
            // PortAudio's buffer is there to be read: the listeners get a scaled copy.
            const auto* first = static_cast<const unsigned char*>(input);
            scaled.assign(first, first + bytes);
            scaleSamples(scaled.data(), bytes, m_bytesPerSample, volume);
            block = scaled.data();
        }
        for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
            const PFrail<IAudioInDeviceListener> listener = m_listeners->get(i);
            if (listener && !listener->onAudioData(block, bytes)) {
                // Never the state lock here: close may hold it while it waits for this block.
                m_state = 0;
                m_basePosition = 0.0;
                return paAbort;
            }
        }
    }
    const P<CVolumeInfo> levels =
        block ? levelsOf(block, bytes, m_bytesPerSample, m_channels) : P<CVolumeInfo>();
    for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
        if (const PFrail<IAudioInDeviceListener> listener = m_listeners->get(i)) {
            listener->onLevels(levels.get());
        }
    }
    return paContinue;
}

}  // namespace vanto::media::win32
