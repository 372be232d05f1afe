#include "vanto/media/win32/AudioOutDevice.h"

#include <portaudio.h>

#include <cstring>
#include <string>

#include "vanto/core/ScopedLock.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/media/AudioSamples.h"
#include "vanto/media/MediaException.h"
#include "vanto/media/win32/AudioFormatHelper.h"
#include "vanto/media/win32/PortaudioException.h"

namespace vanto::media::win32 {
namespace {

int outputCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* device) {
    static_cast<CAudioOutDevice*>(device)->fillOutput(output, frames);
    return paContinue;
}

P<IMemoryManager> newQueueMemory() {
    P<IMemoryManager> manager;
    TGlobalObjectCreator<IMemoryManager>::create(manager);
    return manager;
}

}  // namespace

CAudioOutDevice::CAudioOutDevice(const PaDeviceInfo* info, std::int32_t index)
    : m_name(info ? String::fromUTF8Bytes(info->name) : String("")),
      m_info(info),
      m_index(index),
      m_stateLock(createMutex()),
      m_bufferLock(createMutex()),
      m_queue(newObject<CBufferedIOStream>(newQueueMemory())) {
    const DeviceIdentity identity = identifyDevice(info, index, true);
    m_mediaApi = identity.mediaApi;
    m_default = identity.isDefault;
}

CAudioOutDevice::~CAudioOutDevice() {
    // The callback points to this device: its stream must end before the device does.
    if (m_stream) {
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
        m_stream = nullptr;
    }
}

String CAudioOutDevice::toString() const {
    return describeDevice(m_index, m_name, m_info ? m_info->maxOutputChannels : 0, m_mediaApi,
                          m_default);
}

P<IArray> CAudioOutDevice::getSupportedFormats() {
    if (!m_formats || m_formats->getCount() == 0) {
        m_formats = CAudioFormatHelper::getOutputFormats(m_info, m_index);
    }
    return m_formats;
}

P<CAudioFormat> CAudioOutDevice::findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                                            std::int32_t channels) {
    return CAudioFormatHelper::findClosestFormat(*getSupportedFormats(), sampleRate, bytesPerSample,
                                                 channels);
}

P<CAudioFormat> CAudioOutDevice::getFormat() {
    CScopedLock lock(m_stateLock);
    return m_format;
}

void CAudioOutDevice::open(CAudioFormat* format) {
    CScopedLock lock(m_stateLock);
    if (m_open) {
        return;
    }
    m_format = format;
    const unsigned long sampleFormat = portaudioSampleFormat(format->getBitsPerSample());
    if (sampleFormat == 0) {
        throw CMediaException(String::fromUTF8Bytes(std::to_string(format->getBitsPerSample()) +
                                                    " Bits are not supported"));
    }
    PaStreamParameters parameters{};
    parameters.device = m_index;
    parameters.channelCount = format->getChannels();
    parameters.sampleFormat = sampleFormat;
    parameters.suggestedLatency = m_info ? m_info->defaultLowOutputLatency : 0;
    parameters.hostApiSpecificStreamInfo = nullptr;
    {
        CScopedLock buffer(m_bufferLock);
        m_bytesPerSample = format->getBytesPerSample();
        m_frameSize = format->getChannels() * m_bytesPerSample;
    }
    PaStream* stream = nullptr;
    checkPortaudio(Pa_OpenStream(&stream, nullptr, &parameters, format->getSampleRate(),
                                 paFramesPerBufferUnspecified, paClipOff, &outputCallback, this));
    m_stream = stream;
    m_open = true;
}

void CAudioOutDevice::close() {
    CScopedLock lock(m_stateLock);
    if (!m_open) {
        return;
    }
    if (m_state.load() == 1) {
        stop();
    }
    PaStream* const stream = m_stream;
    m_stream = nullptr;
    m_format = nullptr;
    m_open = false;
    if (stream) {
        checkPortaudio(Pa_CloseStream(stream));
    }
}

bool CAudioOutDevice::isOpen() {
    CScopedLock lock(m_stateLock);
    return m_stream != nullptr && m_open;
}

double CAudioOutDevice::getTime() {
    CScopedLock lock(m_stateLock);
    double position = m_basePosition;
    if (m_state.load() == 1 && m_stream) {
        position += Pa_GetStreamTime(m_stream) - m_startTime;
    }
    // Without a format there is no rate to count the silence in.
    if (!m_format || m_format->getSampleRate() <= 0) {
        return position;
    }
    return position - static_cast<double>(m_underrunFrames.load()) / m_format->getSampleRate();
}

void CAudioOutDevice::play() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 1 || !m_stream) {
        return;
    }
    m_underrunFrames = 0;
    m_startTime = Pa_GetStreamTime(m_stream);
    m_state = 1;
    checkPortaudio(Pa_StartStream(m_stream));
}

void CAudioOutDevice::pause() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 2) {
        return;
    }
    m_basePosition = getTime();
    // The silence so far is already taken out of the paused position.
    m_underrunFrames = 0;
    m_state = 2;
    const PaError result = Pa_AbortStream(m_stream);
    if (result != paNoError && result != paStreamIsStopped) {
        throw CPortaudioException(result);
    }
}

void CAudioOutDevice::stop() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 0) {
        return;
    }
    m_basePosition = 0.0;
    const bool playing = m_state.load() == 1;
    m_state = 0;
    if (playing) {
        checkPortaudio(Pa_StopStream(m_stream));
    }
    CScopedLock buffer(m_bufferLock);
    m_queue->clear();
}

std::int64_t CAudioOutDevice::getBufferedBytes() {
    CScopedLock buffer(m_bufferLock);
    return m_queue->getSize();
}

void CAudioOutDevice::write(const void* data, std::int32_t count) {
    CScopedLock buffer(m_bufferLock);
    m_queue->write(data, count);
}

void CAudioOutDevice::fillOutput(void* output, unsigned long frames) {
    CScopedLock buffer(m_bufferLock);
    const auto bytes = static_cast<std::int32_t>(frames) * m_frameSize;
    std::memset(output, 0, static_cast<std::size_t>(bytes));
    if (m_state.load() != 1 || m_frameSize == 0) {
        return;
    }
    if (m_queue->getSize() == 0) {
        m_underrunFrames += static_cast<std::int64_t>(frames);
        return;
    }
    const std::int32_t got = m_queue->readImmediate(output, bytes);
    if (got < bytes) {
        m_underrunFrames += (bytes - got) / m_frameSize;
    }
    const double volume = m_volume.load();
    if (volume != 1.0) {
        scaleSamples(output, got, m_bytesPerSample, volume);
    }
}

}  // namespace vanto::media::win32
