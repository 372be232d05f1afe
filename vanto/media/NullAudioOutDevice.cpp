#include "vanto/media/NullAudioOutDevice.h"

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/TimeManager.h"

namespace vanto::media {

CNullAudioOutDevice::CNullAudioOutDevice(std::int32_t sampleRate, std::int32_t channels,
                                         std::int32_t bytesPerSample)
    : m_sampleRate(sampleRate),
      m_channels(channels),
      m_bytesPerSample(bytesPerSample),
      m_timer(getTimerManager()->createTimer()),
      m_lock(createMutex()) {
    m_timer->setInterval(kTickMs);
    m_tickId = m_timer->callbacks.add([this](ITimer&) { tick(); });
}

CNullAudioOutDevice::~CNullAudioOutDevice() {
    m_timer->stop();
    m_timer->callbacks.remove(m_tickId);
}

std::int64_t CNullAudioOutDevice::nowMs() {
    return getTimeManager()->getCurrentTimeMs();
}

std::int32_t CNullAudioOutDevice::getBytesPerSecond() const {
    return m_sampleRate * m_channels * m_bytesPerSample;
}

String CNullAudioOutDevice::getName() {
    return String("Dummy Audio Device");
}

P<IArray> CNullAudioOutDevice::getSupportedFormats() {
    const P<IArray> formats = CArray::create(1);
    formats->add(getFormat().get());
    return formats;
}

P<CAudioFormat> CNullAudioOutDevice::findFormat(std::int32_t, std::int32_t, std::int32_t) {
    return getFormat();
}

P<CAudioFormat> CNullAudioOutDevice::getFormat() {
    return newObject<CAudioFormat>(m_sampleRate, m_bytesPerSample * 8, m_channels);
}

void CNullAudioOutDevice::open(CAudioFormat*) {
    CScopedLock lock(m_lock);
    m_open = true;
    m_time = 0;
    m_state = 0;
}

void CNullAudioOutDevice::close() {
    CScopedLock lock(m_lock);
    m_open = false;
}

std::int32_t CNullAudioOutDevice::getState() {
    return m_open.load() ? 1 : 0;
}

double CNullAudioOutDevice::getTime() {
    if (!m_open.load()) {
        return 0.0;
    }
    switch (m_state.load()) {
        case 0:
            return 0.0;
        case 1:
            return static_cast<double>(nowMs() - m_time.load()) / 1000.0;
        case 2:
            return static_cast<double>(m_time.load()) / 1000.0;
        default:
            throw CError(String("unknown device state for CNullAudioDevice"));
    }
}

void CNullAudioOutDevice::play() {
    CScopedLock lock(m_lock);
    const std::int32_t state = m_state.load();
    if (state == 1) {
        return;
    }
    // From pause the clock goes on from the elapsed time, as a sound device's does.
    m_time = state == 2 ? nowMs() - m_time.load() : nowMs();
    m_state = 1;
    m_timer->start();
}

void CNullAudioOutDevice::stop() {
    CScopedLock lock(m_lock);
    if (m_state.load() == 0) {
        return;
    }
    m_timer->stop();
    m_time = 0;
    m_queued = 0;
    m_state = 0;
}

void CNullAudioOutDevice::pause() {
    CScopedLock lock(m_lock);
    if (m_state.load() == 2) {
        return;
    }
    m_timer->stop();
    // A device that never played has played nothing.
    m_time = m_state.load() == 1 ? nowMs() - m_time.load() : 0;
    m_state = 2;
}

void CNullAudioOutDevice::write(const void*, std::int32_t count) {
    CScopedLock lock(m_lock);
    m_queued += count;
}

void CNullAudioOutDevice::tick() {
    CScopedLock lock(m_lock);
    const std::int64_t left = m_queued.load() - getBytesPerSecond();
    m_queued = left < 0 ? 0 : left;
}

}  // namespace vanto::media
