/*
 * Delivers a decoded file as a byte stream of fixed length. create fixes the size by asking for
 * the byte length, Read copies out of the current chunk and calls refill when that is used up, and
 * ReadExact and Skip are built on Read. Position, chunk and the ended and failed flags are shared
 * by these methods, and Rewind resets them together.
 */
#include "vorx/engine/DecodedSoundStream.h"

#include <algorithm>
#include <cstring>

#include "kuv2/AudioChunk.h"
#include "vanto/core/Exception.h"

namespace vorx::engine {

CDecodedSoundStream* CDecodedSoundStream::create(CDecodedAudio audio) {
    const int64_t size = audio.byteLength();
    // Both -1 (length unknown) and 0 (nothing decoded) give no stream, so m_size is above zero in
    // a stream made here.
    if (size <= 0) {
        return nullptr;
    }
    return new CDecodedSoundStream(std::move(audio), static_cast<uint64_t>(size));
}

bool CDecodedSoundStream::QueryInterface(int32_t id, void** out) {
    return queryConstFormatSoundStream(this, id, out);
}

bool CDecodedSoundStream::refill() {
    if (m_sourceEnded) {
        return false;
    }
    try {
        for (;;) {
            // Empty chunks are passed over, so true means there is at least one byte to copy.
            m_chunk = m_audio.source().getNextAudioChunk();
            m_chunkOffset = 0;
            if (!m_chunk) {
                m_sourceEnded = true;
                return false;
            }
            if (m_chunk->getSize() > 0) {
                return true;
            }
        }
    } catch (const vanto::CException&) {
        m_chunk = nullptr;
        m_sourceEnded = true;
        m_failed = true;
        return false;
    }
}

uint32_t CDecodedSoundStream::Read(void* buffer, uint32_t length) {
    auto* out = static_cast<uint8_t*>(buffer);
    // Caps the request at what is left: with size 1000 and position 900, a read of 256 wants 100.
    const uint64_t wanted = std::min<uint64_t>(length, m_size - std::min(m_position, m_size));
    uint64_t done = 0;
    while (done < wanted && !m_failed) {
        if (!m_chunk || m_chunkOffset >= m_chunk->getSize()) {
            if (!refill()) {
                break;
            }
        }
        const auto n = std::min<uint64_t>(wanted - done, m_chunk->getSize() - m_chunkOffset);
        std::memcpy(out + done, m_chunk->getData() + m_chunkOffset, n);
        m_chunkOffset += static_cast<int32_t>(n);
        done += n;
    }
    // Only an early end is padded. After a decoding error the short count goes back, which makes
    // ReadExact return false.
    if (done < wanted && !m_failed) {
        // The file gave fewer samples than counted: the announced size is kept with silence.
        std::memset(out + done, 0, wanted - done);
        done = wanted;
    }
    m_position += done;
    return static_cast<uint32_t>(done);
}

bool CDecodedSoundStream::ReadExact(void* buffer, uint32_t length) {
    return Read(buffer, length) == length;
}

bool CDecodedSoundStream::Skip(uint32_t length) {
    // Refused before anything is read, so the position stays where it was.
    if (m_failed || m_position + length > m_size) {
        return false;
    }
    uint8_t scratch[16384];
    while (length > 0) {
        const uint32_t n = std::min<uint32_t>(length, sizeof scratch);
        if (Read(scratch, n) != n) {
            return false;
        }
        length -= n;
    }
    return true;
}

bool CDecodedSoundStream::Rewind() {
    try {
        m_audio.source().skipToTime(0.0);
    } catch (const vanto::CException&) {
        m_failed = true;
        return false;
    }
    // Cleared only once the source has gone back; a failed seek leaves position and chunk alone.
    m_chunk = nullptr;
    m_chunkOffset = 0;
    m_position = 0;
    m_sourceEnded = false;
    m_failed = false;
    return true;
}

bool CDecodedSoundStream::GetFormat(int32_t* sampleRate, int32_t* channels,
                                    int32_t* bitsPerSample) {
    const SoundFormatRecord& f = m_audio.format();
    if (sampleRate) {
        *sampleRate = f.sampleRate;
    }
    if (channels) {
        *channels = f.channels;
    }
    if (bitsPerSample) {
        *bitsPerSample = f.bytesPerSample * 8;
    }
    return true;
}

}  // namespace vorx::engine
