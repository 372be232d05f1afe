/*
 * Holds timed pieces of audio and carries them over a data stream in two forms. The plain chunk
 * leaves the byte layout to its memory block, while the remote wrapper writes flag, time, count
 * and raw bytes itself and builds a fresh plain chunk when it reads. The wrapper is carrier and
 * chunk at once: after a read, its accessors answer for the chunk just received.
 */
#include "kuv2/AudioChunk.h"

#include <algorithm>

#include "kuv2/KUVError.h"
#include "vanto/core/DataStreams.h"

namespace kuv2::audio {

namespace {

// A received chunk grows with the bytes that actually arrive, this many at a time, so that a
// forged byte count cannot make us allocate more than the peer sends.
constexpr std::int32_t kReceiveStep = 1 << 20;

}  // namespace

CAudioChunk::CAudioChunk(double time, const vanto::P<vanto::IMemoryBlock>& block)
    : m_time(time), m_block(block) {}

std::uint8_t* CAudioChunk::getData() {
    return m_block ? m_block->getData() : nullptr;
}

std::int32_t CAudioChunk::getSize() {
    return m_block ? m_block->getSize() : 0;
}

void CAudioChunk::serialize(vanto::IDataOutStream& out) const {
    out.writeDouble(m_time);
    if (m_block) {
        m_block->serialize(out);
    } else {
        // A null block still has to fill the block's place in the stream, here with a 32-bit zero.
        out.writeInt32(0);
    }
}

bool CAudioChunk::deserialize(vanto::IDataInStream& in) {
    m_time = in.readDouble();
    if (!m_block) {
        m_block = vanto::newObject<vanto::CMemoryBlock>();
    }
    // The block is refilled in place, so other holders of the same block see the new bytes too.
    return m_block->deserialize(in);
}

vanto::P<IAudioChunk> newAudioChunk(double time, const vanto::P<vanto::IMemoryBlock>& block) {
    return vanto::newObject<CAudioChunk>(time, block);
}

CAudioChunkRemote::CAudioChunkRemote(const vanto::P<IAudioChunk>& chunk,
                                     const vanto::P<vanto::IMemoryManager>& memoryManager)
    : m_chunk(chunk), m_memoryManager(memoryManager) {}

double CAudioChunkRemote::getTime() {
    return m_chunk ? m_chunk->getTime() : 0.0;
}

std::uint8_t* CAudioChunkRemote::getData() {
    return m_chunk ? m_chunk->getData() : nullptr;
}

std::int32_t CAudioChunkRemote::getSize() {
    return m_chunk ? m_chunk->getSize() : 0;
}

vanto::P<vanto::IMemoryBlock> CAudioChunkRemote::getMemoryBlock() {
    return m_chunk ? m_chunk->getMemoryBlock() : nullptr;
}

void CAudioChunkRemote::serialize(vanto::IDataOutStream& out) const {
    out.writeBool(static_cast<bool>(m_chunk));
    if (!m_chunk) {
        return;
    }
    out.writeDouble(m_chunk->getTime());
    const std::int32_t size = m_chunk->getSize();
    out.writeInt32(size);
    if (size > 0) {
        out.write(m_chunk->getData(), size);
    }
}

bool CAudioChunkRemote::deserialize(vanto::IDataInStream& in) {
    // The old chunk is dropped first and the new one set only after the last byte, so a read that
    // throws midway leaves none held.
    m_chunk = nullptr;
    if (!in.readBool()) {
        return true;
    }
    const double time = in.readDouble();
    const std::int32_t size = in.readInt32();
    if (size < 0) {
        throw common::CKUVError(u"CAudioChunkRemote: negative chunk size received");
    }
    vanto::P<vanto::IMemoryBlock> block;
    std::int32_t have = 0;
    // Runs once even for a size of 0, so a present but empty chunk still gets a block. With
    // 2500000 bytes the steps are 1048576, 1048576 and 402848.
    do {
        const std::int32_t step = std::min(kReceiveStep, size - have);
        if (!block) {
            block =
                m_memoryManager
                    ? m_memoryManager->getMemoryBlock(step)
                    : vanto::P<vanto::IMemoryBlock>(vanto::newObject<vanto::CMemoryBlock>(step));
        } else {
            block->ensureCapacity(have + step);
            block->setSize(have + step);
        }
        if (step > 0) {
            in.readFully(block->getData() + have, step);
        }
        have += step;
    } while (have < size);
    m_chunk = newAudioChunk(time, block);
    return true;
}

}  // namespace kuv2::audio
