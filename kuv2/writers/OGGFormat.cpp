/*
 * Converts interleaved 16-bit PCM to floats, lets libvorbis turn them into packets and writes
 * those as Ogg pages. Starting the encoder sends the header pages; after that each chunk is handed
 * to the analysis and drain moves whatever is ready through block, packet and page to the output
 * stream. Close submits zero samples as the end mark and drains once more. Quality and bit rate
 * are read only when the encoder starts, so they must be set before open.
 */
#include "kuv2/writers/OGGFormat.h"

#include <vorbis/vorbisenc.h>

#include <cstring>

#include "kuv2/AudioChunk.h"
#include "kuv2/KUVError.h"
#include "vanto/core/Exception.h"

namespace kuv2::vorbis {

const char16_t* vorbisErrorText(int code) {
    switch (code) {
        case OV_EFAULT:
            return u"internal error of the encoder";
        case OV_EINVAL:
            return u"invalid setting";
        case OV_EIMPL:
            return u"mode not supported (sample rate, channels or bit rate)";
        default:
            return u"unknown error";
    }
}

COGGFormat::COGGFormat(const vanto::P<common::IKUVContext>& context,
                       const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                       std::int32_t sampleRate, std::int32_t channels, std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample) {}

COGGFormat::~COGGFormat() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the library state is cleared before raising.
    }
}

// A negative nominal rate selects quality mode at open. Zero does not: it is a nominal rate and
// gets raised to the floor.
void COGGFormat::setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) {
    m_bitRate = nNominal;
    m_minBitRate = nMin > 0 ? nMin : -1;
    m_maxBitRate = nMax > 0 ? nMax : -1;
}

// Stereo at 28000 is 14000 per channel and becomes 30000, while 64000 stays. Negative rates pass
// through as the quality-mode mark, and a channel count below 1 returns early to avoid dividing by
// zero.
std::int32_t COGGFormat::managedBitRate(std::int32_t nominal, std::int32_t channels) {
    if (nominal < 0 || channels < 1) {
        return nominal;
    }
    return nominal / channels < 15000 ? channels * 15000 : nominal;
}

void COGGFormat::open() {
    logTarget(common::kLogInfo, u"COGGFormat: trying to open %s");
    try {
        m_stream = createOutStream();
    } catch (...) {
        logTarget(common::kLogInfo, u"COGGFormat: error creating output stream (%s)");
        m_stream = nullptr;
        return;
    }
    try {
        if (startEncoder()) {
            return;
        }
    } catch (const vanto::CException& error) {
        logText(common::kLogError, vanto::String(u"COGGFormat: Exception '") + error.getMessage() +
                                       u"' for " + targetText());
    } catch (...) {
        logTarget(common::kLogInfo, u"COGGFormat: error creating output stream (%s)");
    }
    // Reached by a refusal as well as by an exception, also one from writing the header pages.
    clearLibraryState();
    discardFile(m_stream);
}

bool COGGFormat::startEncoder() {
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    // Set as soon as the first two structures exist, so that a refusal further down still gets
    // them freed by clearLibraryState.
    m_stateMade = true;
    int result = 0;
    if (m_bytesPerSample != 2) {
        result = OV_EINVAL;
    } else if (m_bitRate < 0) {
        // Zero and the initial -1.0 both become 1.0, the top of libvorbis's scale.
        const float q = m_quality > 0 ? static_cast<float>(m_quality) : 1.0f;
        result = vorbis_encode_init_vbr(&m_info, m_channels, m_sampleRate, q);
    } else {
        // Stored back, so that getNominalBitRate and the size estimate use the raised rate too.
        m_bitRate = managedBitRate(m_bitRate, m_channels);
        result =
            vorbis_encode_init(&m_info, m_channels, m_sampleRate, m_bitRate, m_bitRate, m_bitRate);
    }
    if (result != 0) {
        logText(common::kLogError,
                vanto::String(u"COGGFormat: the encoder refused ") +
                    vanto::String::fromInt(m_channels) + u" channels at " +
                    vanto::String::fromInt(m_sampleRate) + u" Hz, " +
                    (m_bitRate < 0 ? vanto::String(u"quality mode")
                                   : vanto::String::fromInt(m_bitRate) + u" bit/s") +
                    u" ('" + vanto::String::fromInt(result) + u"', " + vorbisErrorText(result) +
                    u") for " + targetText());
        return false;
    }
    if (vorbis_analysis_init(&m_dsp, &m_info) != 0 || vorbis_block_init(&m_dsp, &m_block) != 0) {
        logTarget(common::kLogError, u"COGGFormat: the encoder could not start for %s");
        return false;
    }
    ogg_stream_init(&m_oggStream, 0);
    ogg_packet identification;
    ogg_packet comment;
    ogg_packet setup;
    vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comment, &setup);
    ogg_stream_packetin(&m_oggStream, &identification);
    ogg_stream_packetin(&m_oggStream, &comment);
    ogg_stream_packetin(&m_oggStream, &setup);
    // Flush forces out pages that are not full, so audio starts on a fresh page as Vorbis in Ogg
    // requires. libogg puts the identification packet on a page of its own, so the loop runs more
    // than once.
    while (ogg_stream_flush(&m_oggStream, &m_page) != 0) {
        writePage(m_page);
    }
    return true;
}

// The page only points into the memory of m_oggStream, so it must be written before the next
// libogg call on that stream.
void COGGFormat::writePage(const ogg_page& page) {
    m_stream->write(page.header, static_cast<std::int32_t>(page.header_len));
    m_stream->write(page.body, static_cast<std::int32_t>(page.body_len));
}

void COGGFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened()) {
        throw common::CKUVError(u"COGGFormat: writeAudioChunk failed (format not open)");
    }
    const std::int32_t stride = m_channels * m_bytesPerSample;
    const std::int32_t frames = pAudioChunk->getSize() / stride;
    if (frames > 0) {
        // libvorbis owns this buffer, one float array per channel; vorbis_analysis_wrote below
        // tells it how many frames were filled in.
        float** buffer = vorbis_analysis_buffer(&m_dsp, frames);
        const std::uint8_t* data = pAudioChunk->getData();
        for (std::int32_t i = 0; i < frames; ++i) {
            for (std::int32_t c = 0; c < m_channels; ++c) {
                std::int16_t sample;
                std::memcpy(&sample, data + i * stride + 2 * c, 2);
                // Scales to -1.0 up to just under 1.0: -32768 gives -1.0 and 16384 gives 0.5.
                buffer[c][i] = static_cast<float>(sample) * (1.0f / 32768.0f);
            }
        }
    }
    vorbis_analysis_wrote(&m_dsp, frames);
    drain();
}

// libvorbis keeps back samples that do not make a block yet, and libogg keeps packets until a page
// is full, so a call may write nothing. The packet that ends the stream makes libogg release the
// partly filled last page too, which is why close needs no flush.
void COGGFormat::drain() {
    if (!m_stream) {
        throw common::CKUVError(u"error during OGG encoding");
    }
    bool endSeen = false;
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
        // No packet is asked for here because the bitrate manager hands them out below.
        vorbis_analysis(&m_block, nullptr);
        vorbis_bitrate_addblock(&m_block);
        while (vorbis_bitrate_flushpacket(&m_dsp, &m_packet) == 1) {
            ogg_stream_packetin(&m_oggStream, &m_packet);
            while (!endSeen && ogg_stream_pageout(&m_oggStream, &m_page) != 0) {
                writePage(m_page);
                if (ogg_page_eos(&m_page)) {
                    endSeen = true;
                }
            }
        }
    }
}

void COGGFormat::close() {
    if (!isOpened()) {
        return;
    }
    try {
        if (!m_finished) {
            // Marked before draining, so the end mark is submitted just once.
            m_finished = true;
            vorbis_analysis_wrote(&m_dsp, 0);
            drain();
        }
        m_stream->close();
    } catch (...) {
        m_stream = nullptr;
        clearLibraryState();
        throw;
    }
    m_stream = nullptr;
    clearLibraryState();
}

// Frees in reverse order of set-up, because the block and the analysis state refer to m_info. The
// flag makes a repeated call do nothing.
void COGGFormat::clearLibraryState() {
    if (!m_stateMade) {
        return;
    }
    m_stateMade = false;
    ogg_stream_clear(&m_oggStream);
    vorbis_block_clear(&m_block);
    vorbis_dsp_clear(&m_dsp);
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
}

// In managed mode the rate changes at open: 20000 for stereo counts as 30000 from then on.
std::int64_t COGGFormat::getEstimatedSizeBytes(double fDuration) {
    return bitRateEstimate(m_bitRate, fDuration);
}

}  // namespace kuv2::vorbis
