#include "vanto/media/PlaybackQueue.h"

#include <cstring>

#include "vanto/core/ScopedLock.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/media/AudioSamples.h"

namespace vanto::media {
namespace {

P<IMemoryManager> newQueueMemory() {
    P<IMemoryManager> manager;
    TGlobalObjectCreator<IMemoryManager>::create(manager);
    return manager;
}

}  // namespace

CPlaybackQueue::CPlaybackQueue()
    : m_lock(createMutex()), m_queue(newObject<CBufferedIOStream>(newQueueMemory())) {}

void CPlaybackQueue::setLayout(std::int32_t frameSize, std::int32_t bytesPerSample) {
    CScopedLock lock(m_lock);
    m_frameSize = frameSize;
    m_bytesPerSample = bytesPerSample;
}

void CPlaybackQueue::write(const void* data, std::int32_t count) {
    CScopedLock lock(m_lock);
    m_queue->write(data, count);
}

std::int64_t CPlaybackQueue::getBufferedBytes() {
    CScopedLock lock(m_lock);
    return m_queue->getSize();
}

void CPlaybackQueue::clear() {
    CScopedLock lock(m_lock);
    m_queue->clear();
}

void CPlaybackQueue::fill(void* output, std::int64_t frames, bool playing, double volume) {
    CScopedLock lock(m_lock);
    const auto bytes = static_cast<std::int32_t>(frames * m_frameSize);
    std::memset(output, 0, static_cast<std::size_t>(bytes));
    if (!playing || m_frameSize == 0) {
        return;
    }
    if (m_queue->getSize() == 0) {
        m_underrunFrames += frames;
        return;
    }
    const std::int32_t got = m_queue->readImmediate(output, bytes);
    if (got < bytes) {
        m_underrunFrames += (bytes - got) / m_frameSize;
    }
    if (volume != 1.0) {
        scaleSamples(output, got, m_bytesPerSample, volume);
    }
}

double CPlaybackQueue::playedPosition(double clockPosition, std::int32_t sampleRate) const {
    if (sampleRate <= 0) {
        return clockPosition;
    }
    return clockPosition - static_cast<double>(m_underrunFrames.load()) / sampleRate;
}

}  // namespace vanto::media
