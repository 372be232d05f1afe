/*
 * Turns a decoded sound stream into 16-bit stereo at 44100 Hz. ReadSound does the work: it fetches
 * a source block when none is pending, brings the samples to 16 bits, and lets the converter take
 * as much as fits the caller's buffer. What is left of the block waits for the next call, with its
 * offset and format. SkipSound and Read go through ReadSound, while ReadExact and Skip go through
 * Read. A failure found on the way is latched and stays set even after Rewind.
 */
#include "kelvad/audio/Convert2CDAFilter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool sameFormat(const vorx::SoundFormatRecord& a, const vorx::SoundFormatRecord& b) {
    return a.channels == b.channels && a.bytesPerSample == b.bytesPerSample &&
           a.sampleRate == b.sampleRate;
}

// Source frames in one block.
constexpr uint32_t kBlockFrames = 8192;

}  // namespace

// Gives null for a null source and also when the stream object cannot be allocated, so callers
// have to check the result.
vorx::ISoundStream* CConvert2CDA_Filter_Impl_irr::CreateStream(vorx::ISoundStream* source) {
    if (!source) {
        return nullptr;
    }
    return new (std::nothrow) CSoundStream_Impl(source, m_strict);
}

using CStream = CConvert2CDA_Filter_Impl_irr::CSoundStream_Impl;

// Learns the source format by skipping one block and rewinding. If that fails, the source format
// stays all zero, which never equals the target, so reads take the converting path.
CStream::CSoundStream_Impl(vorx::ISoundStream* source, bool strict)
    : m_strict(strict), m_source(vorx::Ref<vorx::ISoundStream>::share(source)) {
    uint32_t bytes = 0;
    vorx::SoundFormatRecord format;
    uint32_t blockSize = 32768;
    if (m_source->SkipSound(&bytes, &format) && format.channels > 0 && format.bytesPerSample > 0 &&
        format.sampleRate > 0) {
        m_sourceFormat = format;
        // Sized in whole source frames: 16-bit stereo gives 2 * 2 * 8192 = 32768 bytes, 24-bit
        // stereo 49152.
        blockSize = static_cast<uint32_t>(format.channels * format.bytesPerSample) * kBlockFrames;
        m_source->Rewind();
    }
    m_block.resize(blockSize);
    m_converter.SetOutputChannels(2);
    m_converter.SetOutputRate(44100);
    m_failed = m_source->HasFailed();
}

bool CStream::QueryInterface(int32_t id, void** out) {
    return vorx::queryConstFormatSoundStream(this, id, out);
}

bool CStream::fail(uint32_t* bytes) {
    if (bytes) {
        *bytes = 0;
    }
    m_failed = true;
    return false;
}

bool CStream::readBlock(uint32_t& count, uint32_t& sound, vorx::SoundFormatRecord& format) {
    if (!m_source->ReadSound(m_block.data(), static_cast<uint32_t>(m_block.size()), &count,
                             &format)) {
        return false;
    }
    sound = count;
    // Pads once per pass. Without the flag, reads made while the converter still drains its queue
    // would each add another block of silence and the stream would not end.
    if (m_source->IsEnd() && !m_endPadded) {
        // Silence is 0x80 in unsigned 8-bit samples, 0 in the others.
        std::fill(m_block.begin() + count, m_block.end(), format.bytesPerSample == 1 ? 0x80 : 0);
        count = static_cast<uint32_t>(m_block.size());
        m_endPadded = true;
    }
    m_current = m_block.data();
    const int32_t width = format.bytesPerSample;
    // 16-bit samples are used in place. Other widths also pass here untouched and are refused by
    // the switch in ReadSound.
    if (width != 1 && width != 3 && width != 4) {
        return true;
    }
    if (m_wide.empty()) {
        // Twice the block is the worst case, reached by 8-bit samples; the wider ones shrink.
        m_wide.resize(2 * m_block.size());
    }
    const uint32_t samples = count / static_cast<uint32_t>(width);
    auto* wide = reinterpret_cast<int16_t*>(m_wide.data());
    for (uint32_t i = 0; i < samples; ++i) {
        const uint8_t* s = m_block.data() + static_cast<size_t>(i) * width;
        // Unsigned 8-bit is centred first: 128 gives 0, 255 gives 32512 and 0 gives -32768. Wider
        // samples keep their two highest bytes, little-endian, so the lower bits are cut off
        // without rounding.
        wide[i] = width == 1 ? static_cast<int16_t>((s[0] - 128) * 256)
                             : static_cast<int16_t>(s[width - 2] | s[width - 1] << 8);
    }
    m_current = m_wide.data();
    return true;
}

bool CStream::ReadSound(void* buffer, uint32_t size, uint32_t* bytes,
                        vorx::SoundFormatRecord* format) {
    if (format) {
        *format = m_targetFormat;
    }
    if (m_source->HasFailed() || m_failed) {
        return fail(bytes);
    }
    // Clears the whole buffer, so that whatever lies beyond the returned byte count is silence.
    if (buffer) {
        std::memset(buffer, 0, size);
    }
    if (m_pendingBytes == 0) {
        m_consumedOffset = 0;
        uint32_t count = 0;
        uint32_t sound = UINT32_MAX;
        vorx::SoundFormatRecord blockFormat;
        // A source already in the target format bypasses the converter and leaves nothing pending.
        // Only reads with a buffer go this way; a skip takes the counting path.
        if (buffer && sameFormat(m_sourceFormat, m_targetFormat)) {
            uint32_t read = 0;
            if (!m_source->ReadSound(buffer, size, &read, format)) {
                return fail(bytes);
            }
            m_position += read;
            if (bytes) {
                *bytes = read;
            }
            return true;
        }
        if (buffer) {
            if (!readBlock(count, sound, blockFormat)) {
                return fail(bytes);
            }
        } else if (!m_source->SkipSound(&count, &blockFormat)) {
            return fail(bytes);
        }
        // Kept before the switch below rewrites the width to 2.
        const auto rawWidth = static_cast<uint32_t>(std::max(1, blockFormat.bytesPerSample));
        // The count arrives in source bytes and leaves in 16-bit bytes: 49152 bytes of 24-bit
        // stereo become 32768, which is 8192 frames either way.
        switch (blockFormat.bytesPerSample) {
            case 1:
                count *= 2;
                blockFormat.bytesPerSample = 2;
                break;
            case 3:
                count = static_cast<uint32_t>(count / 1.5);
                blockFormat.bytesPerSample = 2;
                break;
            case 4:
                count /= 2;
                blockFormat.bytesPerSample = 2;
                break;
            case 2:
                break;
            default:
                return fail(bytes);  // no sample width the converter reads
        }
        if (blockFormat.channels <= 0) {
            return fail(bytes);
        }
        // Remembered because later calls may continue this block without reading the source again.
        m_pendingFormat = blockFormat;
        const auto frameBytes = static_cast<uint32_t>(blockFormat.channels * 2);
        m_converter.SetInput(reinterpret_cast<const int16_t*>(m_current), count / frameBytes);
        if (sound < count) {
            // The sound ends inside this block: the converter ends it exactly there.
            m_converter.MarkEnd(sound / (static_cast<uint32_t>(blockFormat.channels) * rawWidth));
        }
        m_pendingBytes = count;
    } else {
        // The rest of the previous block: the offset counts bytes already consumed from the
        // current sample buffer.
        const auto frameBytes = static_cast<uint32_t>(m_pendingFormat.channels * 2);
        m_converter.SetInput(reinterpret_cast<const int16_t*>(m_current + m_consumedOffset),
                             m_pendingBytes / frameBytes);
    }
    if (!m_converter.SetInputChannels(static_cast<uint32_t>(m_pendingFormat.channels)) ||
        !m_converter.SetInputRate(static_cast<uint32_t>(m_pendingFormat.sampleRate))) {
        return fail(bytes);
    }
    // An output frame is two 16-bit channels, so the capacity is the size divided by 4.
    m_converter.SetOutput(static_cast<int16_t*>(buffer), size / 4);
    uint32_t consumed = 0;
    uint32_t produced = 0;
    if (buffer) {
        m_converter.Convert(consumed, produced);
    } else {
        m_converter.CountOutput(consumed, produced);
    }
    const uint32_t frameBytes = static_cast<uint32_t>(m_pendingFormat.channels * 2);
    const uint32_t consumedBytes = consumed * frameBytes;
    const uint32_t outputBytes = produced * 4;
    if (buffer) {
        m_pendingBytes -= std::min(consumedBytes, m_pendingBytes);
        // Less than one frame cannot be converted, so it is dropped and the next call fetches a
        // new block.
        if (m_pendingBytes < frameBytes) {
            m_pendingBytes = 0;
            m_consumedOffset = 0;
        } else {
            m_consumedOffset += consumedBytes;
        }
        m_position += outputBytes;
    } else {
        // A skip gives up the whole pending block after its output has been counted.
        m_pendingBytes = 0;
        m_consumedOffset = 0;
    }
    if (bytes) {
        *bytes = outputBytes;
    }
    return true;
}

bool CStream::SkipSound(uint32_t* bytes, vorx::SoundFormatRecord* format) {
    return ReadSound(nullptr, 0, bytes, format);
}

bool CStream::IsEnd() {
    // The queue counts too: converted sound may still wait after the source has ended.
    return m_source->IsEnd() && m_pendingBytes == 0 && m_converter.QueuedBytes() == 0;
}

bool CStream::GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) {
    *sampleRate = m_targetFormat.sampleRate;
    *channels = m_targetFormat.channels;
    *bitsPerSample = m_targetFormat.bytesPerSample * 8;
    return true;
}

// Everything held between calls is dropped before the source restarts, or old sound would precede
// the new pass.
bool CStream::Rewind() {
    m_pendingBytes = 0;
    m_consumedOffset = 0;
    m_converter.Reset();
    m_endPadded = false;
    m_position = 0;
    return m_source->Rewind();
}

uint32_t CStream::Read(void* buffer, uint32_t length) {
    auto* out = static_cast<uint8_t*>(buffer);
    // Only whole 4-byte frames are delivered: a request for 10 bytes yields at most 8. ReadExact
    // and Skip therefore need lengths divisible by 4 to succeed.
    length -= length % 4;
    uint32_t done = 0;
    int idle = 0;
    while (done < length && !IsEnd() && !HasFailed()) {
        uint32_t n = 0;
        if (!ReadSound(out + done, length - done, &n, nullptr)) {
            break;
        }
        done += n;
        // A source that neither ends nor gives sound any more is taken as ended.
        idle = n > 0 ? 0 : idle + 1;
        // The 65th empty read in a row ends the loop; a single empty read is normal while the
        // converter gathers input.
        if (idle > 64) {
            break;
        }
    }
    return done;
}

bool CStream::ReadExact(void* buffer, uint32_t length) {
    return Read(buffer, length) == length;
}

bool CStream::Skip(uint32_t length) {
    // A multiple of 4, so each full step can be met exactly by Read.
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

// Rescales the source's frame count to 44100 Hz, rounding up. For 192000 bytes of 16-bit stereo at
// 48000 Hz, 48000 frames become 44100, which is 176400 bytes.
uint64_t CStream::GetSize() {
    const uint64_t size = m_source->GetSize();
    if (sameFormat(m_sourceFormat, m_targetFormat)) {
        return size;
    }
    const auto frameBytes =
        static_cast<uint64_t>(std::max(1, m_sourceFormat.channels * m_sourceFormat.bytesPerSample));
    const auto rate = static_cast<uint64_t>(std::max(1, m_sourceFormat.sampleRate));
    return (size / frameBytes * 44100 + rate - 1) / rate * 4;
}
