/*
 * Source chunks of whatever size are appended to a byte queue until it holds the requested frames
 * or the source ends, and one block is then cut from its front. What is left over stays queued for
 * the next call, so the source's own chunk boundaries vanish. The count of frames handed out
 * supplies the chunk times.
 */
#include "kuv2/SampleReader.h"

#include <algorithm>

#include "kuv2/KUVError.h"

namespace kuv2::common {

CSampleReader::CSampleReader(const vanto::P<IKUVContext>& context,
                             const vanto::P<IAudioSource>& source)
    : m_source(source), m_context(context) {
    const bool openedHere = !m_source->isOpened();
    if (openedHere) {
        m_source->open();
    }
    m_frameSize = m_source->getBytesPerSample() * m_source->getChannelCount();
    if (openedHere) {
        m_source->close();
    }
    const vanto::P<vanto::IMemoryManager> manager =
        m_context ? m_context->getMemoryManager() : nullptr;
    m_queue = manager ? vanto::newObject<vanto::CBufferedIOStream>(manager)
                      : vanto::newObject<vanto::CBufferedIOStream>();
}

vanto::P<audio::IAudioChunk> CSampleReader::readSamples(std::int32_t frameCount) {
    if (m_frameSize <= 0 || frameCount <= 0) {
        return nullptr;
    }
    // The product is formed in 64 bits. With 2 bytes per sample, 2 channels and 1024 frames, 4096
    // bytes are wanted.
    const std::int64_t wanted = static_cast<std::int64_t>(m_frameSize) * frameCount;
    while (m_queue->getSize() < wanted) {
        if (m_source->isEOF()) {
            break;
        }
        const vanto::P<audio::IAudioChunk> chunk = m_source->getNextAudioChunk();
        if (!chunk) {
            // A null chunk is accepted as the end of the stream if the source now reports its end.
            if (!m_source->isEOF()) {
                throw CKUVError(u"CSampleReader: AudioChunk=NULL but Source is not EOF!");
            }
            break;
        }
        if (const vanto::P<vanto::IMemoryBlock> block = chunk->getMemoryBlock()) {
            if (block->getSize() > 0) {
                m_queue->write(block->getData(), block->getSize());
            }
        }
    }
    if (m_queue->getSize() == 0) {
        return nullptr;
    }
    // Taken before the counter advances, so it is the time of the first frame: 24000 frames
    // already handed out at 48000 Hz give 0.5.
    const double time = static_cast<double>(m_framesHandedOut) / m_source->getSampleRate();
    const auto size = static_cast<std::int32_t>(wanted);
    const vanto::P<vanto::IMemoryManager> manager =
        m_context ? m_context->getMemoryManager() : nullptr;
    vanto::P<vanto::IMemoryBlock> block =
        manager ? manager->getMemoryBlock(size)
                : vanto::P<vanto::IMemoryBlock>(vanto::newObject<vanto::CMemoryBlock>(size));
    const std::int32_t taken = m_queue->read(block->getData(), size);
    // At the end of the source the queue may hold less than was asked for, so the block shrinks to
    // the bytes really read.
    block->setSize(taken);
    m_framesHandedOut += taken / m_frameSize;
    return audio::newAudioChunk(time, block);
}

bool CSampleReader::hasMoreSamples() {
    if (!m_source->isOpened()) {
        return false;
    }
    // Leftover bytes count even when the source has reached its end.
    if (m_queue->getSize() > 0) {
        return true;
    }
    return !m_source->isEOF();
}

}  // namespace kuv2::common
