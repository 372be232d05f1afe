/*
 * Splits interleaved 16-bit PCM into one plane per channel and feeds it to libFLAC, which writes,
 * seeks and asks for positions on the output stream through three callbacks. The output stream has
 * to exist before the encoder starts, because initialising the encoder already writes the stream
 * header, and it has to stay until the encoder has finished. The encoder keeps a plain pointer to
 * the writer, so the object must not move while an encoder is alive.
 */
#include "kuv2/writers/FLACFormat.h"

#include <FLAC/stream_encoder.h>

#include <array>
#include <cmath>
#include <cstring>

#include "kuv2/AudioChunk.h"
#include "kuv2/KUVError.h"
#include "vanto/core/Exception.h"

namespace kuv2::flac {

// libFLAC is C code and cannot pass a C++ exception on, so each callback turns a vanto::CException
// into the failure status of its kind. The encoder then makes the running process or finish call
// return false, and the writer raises its own error from there.
struct FlacCallbacks {
    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes, uint32_t,
                                                uint32_t, void* client) {
        auto* writer = static_cast<CFLACFormat*>(client);
        try {
            writer->m_stream->write(buffer, static_cast<std::int32_t>(bytes));
            return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
        } catch (const vanto::CException&) {
            writer->logTarget(common::kLogInfo, u"CFLACFormat: writeHandler %s");
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
    }
    static FLAC__StreamEncoderSeekStatus seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* client) {
        auto* writer = static_cast<CFLACFormat*>(client);
        try {
            writer->m_stream->seek(static_cast<std::int64_t>(offset));
            return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
        } catch (const vanto::CException&) {
            writer->logTarget(common::kLogInfo, u"CFLACFormat: seekHandler %s");
            return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
        }
    }
    // libFLAC records positions from here while it writes the header and later seeks back to them,
    // so this and the seek callback must count from the same origin.
    static FLAC__StreamEncoderTellStatus tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* client) {
        auto* writer = static_cast<CFLACFormat*>(client);
        try {
            *offset = static_cast<FLAC__uint64>(writer->m_stream->getPosition());
            return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
        } catch (const vanto::CException&) {
            writer->logTarget(common::kLogInfo, u"CFLACFormat: tellHandler %s");
            return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
        }
    }
};

namespace {

struct RateRow {
    std::int32_t rate;
    std::int32_t mono;
    std::int32_t other;
};

// Bits per second, matched by exact sample rate. 44100 Hz stereo at 16 bits is 1411200 bit/s raw,
// so 785000 assumes about 56 percent of that.
constexpr std::array<RateRow, 5> kEstimateRates{{{16000, 180000, 350000},
                                                 {22050, 230000, 465000},
                                                 {32000, 320000, 620000},
                                                 {44100, 410000, 785000},
                                                 {48000, 430000, 815000}}};

}  // namespace

CFLACFormat::CFLACFormat(const vanto::P<common::IKUVContext>& context,
                         const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                         std::int32_t sampleRate, std::int32_t channels,
                         std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample) {}

CFLACFormat::~CFLACFormat() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; close has released everything before raising.
    }
}

// Failure does not reach the caller as an exception: the caller has to ask isOpened afterwards.
void CFLACFormat::open() {
    logTarget(common::kLogInfo, u"CFLACFormat: trying to open %s");
    try {
        m_stream = createOutStream();
    } catch (...) {
        logTarget(common::kLogInfo, u"CFLACFormat: error creating output stream (%s)");
        m_stream = nullptr;
        return;
    }
    bool started = false;
    try {
        started = startEncoder();
    } catch (...) {
        started = false;
    }
    if (!started) {
        logTarget(common::kLogInfo, u"CFLACFormat: error init stream (%s)");
        // The encoder goes before its stream, since its callbacks work on m_stream.
        dropEncoder();
        discardFile(m_stream);
    }
}

// The limits protect writeAudioChunk, which reads two-byte samples and has room for eight plane
// pointers. After a failed init m_encoder stays set, and open deletes it.
bool CFLACFormat::startEncoder() {
    if (m_bytesPerSample != 2 || m_channels < 1 || m_channels > 8) {
        return false;
    }
    m_encoder = FLAC__stream_encoder_new();
    if (!m_encoder) {
        return false;
    }
    // Settings count only before init. A sample rate libFLAC cannot take shows up in the init
    // status below.
    FLAC__stream_encoder_set_channels(m_encoder, static_cast<uint32_t>(m_channels));
    FLAC__stream_encoder_set_sample_rate(m_encoder, static_cast<uint32_t>(m_sampleRate));
    FLAC__stream_encoder_set_bits_per_sample(m_encoder,
                                             static_cast<uint32_t>(8 * m_bytesPerSample));
    if (m_channels == 2) {
        FLAC__stream_encoder_set_do_mid_side_stereo(m_encoder, true);
    }
    FLAC__stream_encoder_set_max_lpc_order(m_encoder, 8);
    // Equal minimum and maximum leave the encoder no order to search: 2^3 = 8 partitions, so a
    // 4608-sample block is cut into 576 samples each.
    FLAC__stream_encoder_set_min_residual_partition_order(m_encoder, 3);
    FLAC__stream_encoder_set_max_residual_partition_order(m_encoder, 3);
    FLAC__stream_encoder_set_blocksize(m_encoder, 4608);
    const FLAC__StreamEncoderInitStatus status =
        FLAC__stream_encoder_init_stream(m_encoder, &FlacCallbacks::write, &FlacCallbacks::seek,
                                         &FlacCallbacks::tell, nullptr, this);
    return status == FLAC__STREAM_ENCODER_INIT_STATUS_OK;
}

void CFLACFormat::dropEncoder() {
    if (m_encoder) {
        FLAC__stream_encoder_delete(m_encoder);
        m_encoder = nullptr;
    }
}

void CFLACFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened()) {
        throw common::CKUVError(u"error during FLAC encoding");
    }
    // Bytes that do not fill a whole frame are left out: 4102 bytes of stereo give 4102 / 4 = 1025
    // frames and 2 bytes over.
    const std::int32_t frames = pAudioChunk->getSize() / (m_bytesPerSample * m_channels);
    // One plane per channel: libFLAC takes planes without the per-sample work of its
    // interleaved entry.
    const auto perChannel = static_cast<std::size_t>(frames);
    const auto channels = static_cast<std::size_t>(m_channels);
    // Resize before taking the plane pointers, as it may move the buffer. With 1024 stereo frames
    // the second plane starts at index 1024.
    m_samples.resize(perChannel * channels);
    std::int32_t* planes[8];
    for (std::size_t c = 0; c < channels; ++c) {
        planes[c] = m_samples.data() + perChannel * c;
    }
    const std::uint8_t* data = pAudioChunk->getData();
    for (std::size_t i = 0; i < perChannel; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            std::int16_t sample;
            // The chunk's bytes need not be aligned for a 16-bit read, hence the copy. Frame 3,
            // channel 1 of stereo lies at byte 2 * (3 * 2 + 1) = 14.
            std::memcpy(&sample, data + 2 * (i * channels + c), 2);
            planes[c][i] = sample;
        }
    }
    if (!FLAC__stream_encoder_process(m_encoder, planes, static_cast<uint32_t>(frames))) {
        logTarget(common::kLogInfo, u"CFLACFormat: error process interleaved (%s)");
        throw common::CKUVError(vanto::String(u"CFLACFormat: error process interleaved (") +
                                targetText() + u")");
    }
}

// Works after a failed open and when called twice, since a null m_stream skips the first part. A
// failed finish is remembered and raised only after stream and encoder are released; if closing
// the stream throws, that error is the one reported.
void CFLACFormat::close() {
    bool finishFailed = false;
    if (isOpened()) {
        if (!m_finished) {
            m_finished = true;
            // Finishing encodes the last, usually short block and rewrites the header through the
            // callbacks, so m_stream must still be set.
            finishFailed = !FLAC__stream_encoder_finish(m_encoder);
        }
        const vanto::P<vanto::ISeekableOutStream> stream = m_stream;
        // Cleared before the stream is closed, so the writer counts as not open even if that close
        // throws.
        m_stream = nullptr;
        try {
            stream->close();
        } catch (...) {
            dropEncoder();
            throw;
        }
    }
    dropEncoder();
    if (finishFailed) {
        logTarget(common::kLogInfo, u"CFLACFormat: error finishing the stream (%s)");
        throw common::CKUVError(vanto::String(u"CFLACFormat: error finishing the stream (") +
                                targetText() + u")");
    }
}

// Channel counts other than 1 share the second figure. A rate missing from the table gives 800000
// even for mono: 48000 Hz mono yields 430000, 96000 Hz mono 800000.
std::int32_t CFLACFormat::estimateBitRate(std::int32_t sampleRate, std::int32_t channels) {
    for (const RateRow& row : kEstimateRates) {
        if (row.rate == sampleRate) {
            return channels == 1 ? row.mono : row.other;
        }
    }
    return 800000;
}

std::int64_t CFLACFormat::getEstimatedSizeBytes(double fDuration) {
    return bitRateEstimate(estimateBitRate(m_sampleRate, m_channels), fDuration);
}

}  // namespace kuv2::flac
