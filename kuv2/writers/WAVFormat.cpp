/*
 * Streams PCM chunks into a RIFF/WAVE file whose size fields are known only at the end. Opening
 * writes the header with zero sizes and remembers both places with stream markers; each chunk is
 * checked against the 32-bit limits and appended; closing jumps back to the markers and fills in
 * the sizes. The public stream operations take the mutex, while the header helpers rely on their
 * caller holding it. A failed open is logged and not raised, so callers have to ask isOpened or
 * expect the first chunk to be refused.
 */
#include "kuv2/writers/WAVFormat.h"

#include <array>

#include "kuv2/AudioChunk.h"
#include "kuv2/KUVError.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"

namespace kuv2::wav {

namespace {

constexpr std::uint64_t kMaxField = 0xFFFFFFFFu;

void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

void write32(vanto::ISeekableOutStream& stream, std::uint32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    put32(bytes.data(), value);
    stream.write(bytes.data(), 4);
}

}  // namespace

// The file length less 8 is the tighter limit once the data starts beyond byte 8. With the data at
// byte 44 the sum is data + 36, so at most 4294967259 bytes of samples fit. The sums are made in
// 64 bits so that they can pass the limit without wrapping.
bool fitsRiffSizes(std::uint64_t dataStart, std::uint64_t dataBytes, std::uint64_t addBytes) {
    const std::uint64_t data = dataBytes + addBytes;
    return data <= kMaxField && dataStart + data - 8 <= kMaxField;
}

CWAVFormat::CWAVFormat(const vanto::P<common::IKUVContext>& context,
                       const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                       std::int32_t sampleRate, std::int32_t channels, std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample),
      m_mutex(vanto::createMutex()) {}

CWAVFormat::~CWAVFormat() {
    if (m_opened) {
        try {
            close();
        } catch (...) {
            // A destructor cannot report; the file keeps its placeholder sizes.
        }
    }
}

bool CWAVFormat::isOpened() {
    vanto::CScopedLock lock(m_mutex);
    return m_opened;
}

void CWAVFormat::setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) {
    m_bitRate = nNominal;
    m_minBitRate = nMin;
    m_maxBitRate = nMax;
}

void CWAVFormat::open() {
    vanto::CScopedLock lock(m_mutex);
    logTarget(common::kLogInfo, u"CWAVFormat: trying to open %s");
    try {
        m_stream = createOutStream();
        // Set before the header is written; the lock keeps other threads from seeing it until the
        // header stands or the handlers below have cleared it.
        m_opened = true;
        writeHeader();
    } catch (const vanto::CException& error) {
        logText(common::kLogError, vanto::String(u"CWAVFormat: Exception '") + error.getMessage() +
                                       u"' for " + targetText());
        m_opened = false;
        m_stream = nullptr;
    } catch (...) {
        logTarget(common::kLogInfo, u"CWAVFormat: error creating output stream (%s)");
        m_opened = false;
        m_stream = nullptr;
    }
}

void CWAVFormat::writeHeader() {
    m_stream->write("RIFF", 4);
    // The marker has to be made before the placeholder, because closing returns to this position
    // to overwrite those four bytes.
    m_riffSizeMarker = m_stream->createMarker();
    write32(*m_stream, 0);
    m_stream->write("WAVE", 4);
    m_stream->write("fmt ", 4);
    write32(*m_stream, 16);
    std::array<std::uint8_t, 16> format{};
    // For 44100 Hz, 2 channels and 2 bytes per sample the block is 4 bytes, the byte rate 176400
    // and the sample width 16 bits.
    const auto blockAlign = static_cast<std::uint32_t>(m_channels * m_bytesPerSample);
    put16(format.data(), 1);
    put16(format.data() + 2, static_cast<std::uint32_t>(m_channels));
    put32(format.data() + 4, static_cast<std::uint32_t>(m_sampleRate));
    put32(format.data() + 8, static_cast<std::uint32_t>(m_sampleRate) * blockAlign);
    put16(format.data() + 12, blockAlign);
    // Only 14 of the 16 bytes go out here; the sample width written next completes the 16
    // announced for the chunk.
    m_stream->write(format.data(), 14);
    std::array<std::uint8_t, 2> bits{};
    put16(bits.data(), static_cast<std::uint32_t>(8 * m_bytesPerSample));
    m_stream->write(bits.data(), 2);
    m_stream->write("data", 4);
    m_dataSizeMarker = m_stream->createMarker();
    write32(*m_stream, 0);
    m_dataStart = m_stream->getPosition();
    m_dataBytes = 0;
}

void CWAVFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) {
    vanto::CScopedLock lock(m_mutex);
    if (!m_opened) {
        throw common::CKUVError(u"CWAVFormat: writeAudioChunk failed (format not open)");
    }
    const std::int32_t size = pAudioChunk->getSize();
    // Tested before anything is written, so a refused chunk leaves the file and the byte count as
    // they were and the writer can still be closed normally.
    if (!fitsRiffSizes(static_cast<std::uint64_t>(m_dataStart), m_dataBytes,
                       static_cast<std::uint64_t>(size))) {
        throw common::CKUVError(
            u"CWAVFormat: writeAudioChunk failed (the file would exceed the 4 GiB of WAV)");
    }
    m_stream->write(pAudioChunk->getData(), size);
    // Counted only after the write has returned. The count serves the limit check; the final sizes
    // come from the stream position instead.
    m_dataBytes += static_cast<std::uint64_t>(size);
}

void CWAVFormat::patchHeader(vanto::ISeekableOutStream& stream) {
    // The end has to be read before the first jump, since the jumps move the position. With the
    // data at 44 and the end at 1044, the data size becomes 1000 and the RIFF size 1036.
    const std::int64_t end = stream.getPosition();
    stream.resetToMarker(m_dataSizeMarker.get());
    write32(stream, static_cast<std::uint32_t>(end - m_dataStart));
    stream.resetToMarker(m_riffSizeMarker.get());
    write32(stream, static_cast<std::uint32_t>(end - 8));
}

void CWAVFormat::close() {
    vanto::CScopedLock lock(m_mutex);
    // Cleared first, so that after a failure below the destructor does not close again.
    m_opened = false;
    if (!common::isStreamOpen(m_stream)) {
        return;
    }
    // The stream is dropped whatever happens, so a failed patch is not tried again.
    const vanto::P<vanto::ISeekableOutStream> stream = m_stream;
    m_stream = nullptr;
    try {
        if (!m_headerPatched) {
            m_headerPatched = true;
            patchHeader(*stream);
        }
    } catch (...) {
        // The stream is closed on this path too before the error goes on to the caller.
        stream->close();
        throw;
    }
    stream->close();
}

std::int64_t CWAVFormat::getEstimatedSizeBytes(double fDuration) {
    const std::int32_t byteRate = m_sampleRate * m_channels * m_bytesPerSample;
    // The 1024 bytes more than cover the 44 of the header: 10 seconds at 176400 bytes per second
    // give 1765024.
    return static_cast<std::int64_t>(static_cast<double>(byteRate) * fDuration) + 1024;
}

}  // namespace kuv2::wav
