/*
 * Lets a sound stream be read as bytes while m_position counts what was delivered. Read, ReadExact
 * and Rewind keep that count, and seeking is built from a rewind plus reads, so its cost grows
 * with the offset.
 */
#include "kelvad/audio/SoundStream2ReadStream.h"

#include <algorithm>

namespace {

// Bytes per second of CD audio.
constexpr uint64_t kCdAudioByteRate = 176400;

}  // namespace

int32_t CSoundStream2ReadStream::Release() {
    const int32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

uint32_t CSoundStream2ReadStream::Read(void* buffer, uint32_t length) {
    uint32_t bytes = 0;
    if (!m_sound->ReadSound(buffer, length, &bytes, nullptr)) {
        return UINT32_MAX;
    }
    m_position += bytes;
    return bytes;
}

bool CSoundStream2ReadStream::ReadExact(void* buffer, uint32_t length) {
    uint32_t bytes = 0;
    const bool result = m_sound->ReadSound(buffer, length, &bytes, nullptr);
    m_position += bytes;
    return result;
}

bool CSoundStream2ReadStream::Skip(uint32_t length) {
    return SeekTo(m_position + length);
}

// Cuts to whole seconds before multiplying: 2500 ms give 2 x 176400 = 352800 bytes. A negative
// duration gives 0.
uint64_t CSoundStream2ReadStream::GetSize() {
    return static_cast<uint64_t>(std::max<int64_t>(0, m_sound->GetDurationMs()) / 1000) *
           kCdAudioByteRate;
}

bool CSoundStream2ReadStream::Rewind() {
    if (!m_sound->Rewind()) {
        return false;
    }
    m_position = 0;
    return true;
}

bool CSoundStream2ReadStream::SeekTo(uint64_t offset) {
    Rewind();
    uint8_t scratch[2048];
    uint64_t remaining = offset;
    while (remaining > 0) {
        if (HasFailed() || IsEnd()) {
            break;
        }
        const uint32_t n =
            Read(scratch, static_cast<uint32_t>(std::min<uint64_t>(remaining, 2048)));
        // An empty read ends the seek too, otherwise the loop could spin without progress.
        if (n == 0 || n == UINT32_MAX) {
            break;
        }
        // The minimum keeps the unsigned remainder from wrapping below 0.
        remaining -= std::min<uint64_t>(n, remaining);
    }
    return remaining == 0;
}
