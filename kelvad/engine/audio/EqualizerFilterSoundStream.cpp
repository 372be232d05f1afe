#include "kelvad/engine/audio/EqualizerFilterSoundStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

CEqualizerFilterSoundStream::CEqualizerFilterSoundStream(vorx::IReadStream* source,
                                                         CEqualizerData* settings)
    : m_source(vorx::Ref<vorx::IReadStream>::share(source)), m_mutex(vanto::createMutex()) {
    if (!m_source) {
        return;
    }
    if (auto sound = vorx::query<vorx::ISoundStream>(source, vorx::kIdSoundStream)) {
        if (!sound->GetFormat(&m_sampleRate, &m_channels, &m_bitsPerSample)) {
            return;
        }
    }
    if (m_equalizer.Init(m_sampleRate, m_channels, m_bitsPerSample) != 0) {
        return;
    }
    m_frameBytes = static_cast<uint32_t>(m_channels * m_bitsPerSample / 8);
    SetEqualizerData(settings);
    m_notReady = false;
}

int32_t CEqualizerFilterSoundStream::AddRef() {
    return m_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t CEqualizerFilterSoundStream::Release() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) > 1) {
        return 1;
    }
    delete this;
    return 0;
}

bool CEqualizerFilterSoundStream::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdReadStream:
        case vorx::kIdSoundStream:
        case vorx::kIdConstFormatSoundStream:
        case vorx::kIdEqualizerFilterSoundStream:
            *out = static_cast<vorx::IEqualizerFilterSoundStream*>(this);
            AddRef();
            return true;
        default:
            *out = nullptr;
            return false;
    }
}

uint32_t CEqualizerFilterSoundStream::readFromSource(unsigned char* buffer, uint32_t length) {
    uint32_t got = 0;
    while (got < length) {
        const uint32_t n = m_source->Read(buffer + got, length - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    return got;
}

uint32_t CEqualizerFilterSoundStream::readLocked(unsigned char* buffer, uint32_t length) {
    uint32_t got = std::min(length, pendingBytes());
    std::memcpy(buffer, m_pending + m_pendingOffset, got);
    m_pendingOffset += got;

    uint32_t room = length - got;
    const uint32_t whole = room - room % m_frameBytes;
    if (whole > 0) {
        const uint32_t n = readFromSource(buffer + got, whole);
        const uint32_t frames = n - n % m_frameBytes;
        if (m_settings && frames > 0 && m_equalizer.Process(buffer + got, frames) != 0) {
            m_failed = true;
            return 0;
        }
        got += n;
        if (n < whole) {
            return got;  // the source's end (or its failure)
        }
        room -= whole;
    }
    if (room > 0) {
        // Part of a frame is asked for: filter the whole frame, keep the rest for later.
        const uint32_t n = readFromSource(m_pending, m_frameBytes);
        if (m_settings && n == m_frameBytes && m_equalizer.Process(m_pending, n) != 0) {
            m_failed = true;
            return 0;
        }
        m_pendingSize = n;
        m_pendingOffset = std::min(room, n);
        std::memcpy(buffer + got, m_pending, m_pendingOffset);
        got += m_pendingOffset;
    }
    return got;
}

uint32_t CEqualizerFilterSoundStream::Read(void* buffer, uint32_t length) {
    std::lock_guard lock(*m_mutex);
    if (m_notReady || !buffer || m_failed) {
        return 0;
    }
    return readLocked(static_cast<unsigned char*>(buffer), length);
}

bool CEqualizerFilterSoundStream::ReadExact(void* buffer, uint32_t length) {
    std::lock_guard lock(*m_mutex);
    if (m_notReady || !buffer || m_failed) {
        return length == 0;
    }
    return readLocked(static_cast<unsigned char*>(buffer), length) == length;
}

bool CEqualizerFilterSoundStream::IsEnd() {
    std::lock_guard lock(*m_mutex);
    if (m_notReady) {
        return true;
    }
    return pendingBytes() == 0 && (m_failed || m_source->IsEnd());
}

bool CEqualizerFilterSoundStream::HasFailed() {
    std::lock_guard lock(*m_mutex);
    return !m_notReady && (m_failed || m_source->HasFailed());
}

uint64_t CEqualizerFilterSoundStream::GetPosition() {
    std::lock_guard lock(*m_mutex);
    return m_notReady ? 0 : m_source->GetPosition() - pendingBytes();
}

uint64_t CEqualizerFilterSoundStream::GetSize() {
    std::lock_guard lock(*m_mutex);
    return m_notReady ? 0 : m_source->GetSize();
}

void CEqualizerFilterSoundStream::restart() {
    m_pendingSize = 0;
    m_pendingOffset = 0;
    m_equalizer.Reset();
}

bool CEqualizerFilterSoundStream::Skip(uint32_t length) {
    std::lock_guard lock(*m_mutex);
    if (m_notReady || m_failed) {
        return length == 0;
    }
    const uint32_t fromPending = std::min(length, pendingBytes());
    m_pendingOffset += fromPending;
    length -= fromPending;
    if (length == 0) {
        return true;
    }
    restart();
    const uint32_t part = length % m_frameBytes;
    if (!m_source->Skip(length - part)) {
        return false;
    }
    if (part == 0) {
        return true;
    }
    // Skipping into a frame: the frame's rest is read, filtered and handed out next.
    unsigned char discard[4];
    return readLocked(discard, part) == part;
}

bool CEqualizerFilterSoundStream::Rewind() {
    std::lock_guard lock(*m_mutex);
    if (m_notReady || !m_source->Rewind()) {
        return false;
    }
    restart();
    m_failed = false;
    return true;
}

bool CEqualizerFilterSoundStream::GetFormat(int32_t* sampleRate, int32_t* channels,
                                            int32_t* bitsPerSample) {
    if (sampleRate) {
        *sampleRate = m_sampleRate;
    }
    if (channels) {
        *channels = m_channels;
    }
    if (bitsPerSample) {
        *bitsPerSample = m_bitsPerSample;
    }
    return true;
}

void CEqualizerFilterSoundStream::SetEqualizerData(CEqualizerData* settings) {
    std::lock_guard lock(*m_mutex);
    m_settings = settings;
    if (settings) {
        m_equalizer.SelectPreset(settings->preset());
    }
}

CEqualizerData* CEqualizerFilterSoundStream::GetEqualizerData() {
    std::lock_guard lock(*m_mutex);
    return vanto::P<CEqualizerData>(m_settings).detach();
}
