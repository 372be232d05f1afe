#include "vanto/media/win32/AudioOutDevice.h"

#include <portaudio.h>

#include <string>

#include "vanto/core/ScopedLock.h"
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

}  // namespace

CAudioOutDevice::CAudioOutDevice(const PaDeviceInfo* info, std::int32_t index)
    : m_facts(info, index, true), m_stateLock(createMutex()) {}

CAudioOutDevice::~CAudioOutDevice() {
    // The callback points to this device: its stream must end before the device does.
    abortAndCloseStream(m_stream);
}

String CAudioOutDevice::toString() const {
    return m_facts.describe();
}

P<IArray> CAudioOutDevice::getSupportedFormats() {
    return m_facts.getSupportedFormats();
}

P<CAudioFormat> CAudioOutDevice::findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                                            std::int32_t channels) {
    return m_facts.findFormat(sampleRate, bytesPerSample, channels);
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
    parameters.device = m_facts.getIndex();
    parameters.channelCount = format->getChannels();
    parameters.sampleFormat = sampleFormat;
    parameters.suggestedLatency =
        m_facts.getInfo() ? m_facts.getInfo()->defaultLowOutputLatency : 0;
    parameters.hostApiSpecificStreamInfo = nullptr;
    m_queue.setLayout(format->getChannels() * format->getBytesPerSample(),
                      format->getBytesPerSample());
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
    const PaError result = stream ? Pa_CloseStream(stream) : paNoError;
    // Bytes queued but never played belong to the closed stream: the next open starts empty.
    m_queue.clear();
    checkPortaudio(result);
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
    // Without a format there is no rate to count the silence in: the base position.
    return m_queue.playedPosition(position, m_format ? m_format->getSampleRate() : 0);
}

void CAudioOutDevice::play() {
    CScopedLock lock(m_stateLock);
    if (m_state.load() == 1 || !m_stream) {
        return;
    }
    m_queue.resetUnderruns();
    m_startTime = Pa_GetStreamTime(m_stream);
    m_state = 1;
    checkPortaudio(Pa_StartStream(m_stream));
}

void CAudioOutDevice::pause() {
    CScopedLock lock(m_stateLock);
    const std::int32_t state = m_state.load();
    if (state == 2) {
        return;
    }
    double clock = m_basePosition;
    if (state == 1 && m_stream) {
        clock += Pa_GetStreamTime(m_stream) - m_startTime;
    }
    m_state = 2;
    const PaError result = Pa_AbortStream(m_stream);
    // With the callback at rest the silence it counted is final; the paused position holds it,
    // so it is not counted again after the next play.
    m_basePosition = m_queue.playedPosition(clock, m_format ? m_format->getSampleRate() : 0);
    m_queue.resetUnderruns();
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
    // A stopped device is at position 0: the silence of the last run no longer counts.
    m_queue.resetUnderruns();
    m_queue.clear();
}

std::int64_t CAudioOutDevice::getBufferedBytes() {
    return m_queue.getBufferedBytes();
}

void CAudioOutDevice::write(const void* data, std::int32_t count) {
    m_queue.write(data, count);
}

void CAudioOutDevice::fillOutput(void* output, unsigned long frames) {
    m_queue.fill(output, static_cast<std::int64_t>(frames), m_state.load() == 1, m_volume.load());
}

}  // namespace vanto::media::win32
