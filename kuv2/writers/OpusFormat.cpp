/*
 * Resamples PCM to a rate libopus accepts, queues it as bytes and cuts the queue into fixed 60 ms
 * frames, each encoded to one packet and collected into Ogg pages. The encoder and the Ogg state
 * are made before the output stream, so settings libopus refuses create no file. Chunks and close
 * share the same encode loop; close adds the resampler's remainder and some silence first and asks
 * for a final frame. The bit rate reaches libopus only when the encoder starts, so it must be set
 * before open.
 */
#include "kuv2/writers/OpusFormat.h"

#include <opus/opus.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "kuv2/AudioChunk.h"
#include "kuv2/KUVError.h"
#include "kuv2/writers/OpusHeaders.h"
#include "vanto/core/Exception.h"

namespace kuv2::opus {

namespace {

vanto::String codeText(const char16_t* what, int code, const vanto::String& target) {
    return vanto::String(u"COpusFormat: ") + what + u" returned '" + vanto::String::fromInt(code) +
           u"' (" + opusErrorText(code) + u") for " + target;
}

}  // namespace

// libopus takes just these five rates. Below 44100 the nearest one not above the input is chosen,
// so 32000 becomes 24000 and 11025 becomes 8000; 44100 goes up to 48000, and inputs under 8000 go
// up to 8000.
std::int32_t COpusFormat::encoderRateFor(std::int32_t inputRate) {
    if (inputRate >= 44100) {
        return 48000;
    }
    if (inputRate >= 24000) {
        return 24000;
    }
    if (inputRate >= 16000) {
        return 16000;
    }
    return inputRate >= 12000 ? 12000 : 8000;
}

// m_encoderRate must stay declared before m_converter in the class: members are initialised in
// declaration order, and the converter is built from that rate. Its output is 16-bit with the
// channel count unchanged.
COpusFormat::COpusFormat(const vanto::P<common::IKUVContext>& context,
                         const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                         std::int32_t sampleRate, std::int32_t channels,
                         std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample),
      m_encoderRate(encoderRateFor(sampleRate)),
      m_converter(samplerateconverter::createSampleRateConverter(
          sampleRate, channels, bytesPerSample, m_encoderRate, channels, 2, memoryManager())) {}

COpusFormat::~COpusFormat() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; close has released the encoder before raising.
    }
}

// Zero or a negative rate gives 6000, not the initial 128000.
void COpusFormat::setAudioBitRate(std::int32_t nNominal, std::int32_t, std::int32_t) {
    m_bitRate = std::clamp(nNominal, 6000, 510000);
}

// May fail with only part of the state made; open then calls dropEncoder, which copes with either
// part missing.
bool COpusFormat::startEncoder() {
    int error = 0;
    m_encoder = opus_encoder_create(m_encoderRate, m_channels, OPUS_APPLICATION_AUDIO, &error);
    if (error != 0 || !m_encoder) {
        logText(common::kLogInfo, codeText(u"opus_encoder_create", error, targetText()));
        return false;
    }
    int result = opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(m_bitRate));
    // Counted in samples at the encoder rate. A look-ahead of 156 at 24000 Hz, for instance,
    // becomes a pre-skip of 156 * 48000 / 24000 = 312.
    opus_int32 lookahead = 0;
    if (result == 0) {
        result = opus_encoder_ctl(m_encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    }
    if (result != 0) {
        logText(common::kLogInfo, codeText(u"opus_encoder_ctl", result, targetText()));
        return false;
    }
    // The header counts the pre-skip in 48 kHz samples whatever the encoder rate.
    m_preSkip =
        static_cast<std::int32_t>(static_cast<std::int64_t>(lookahead) * 48000 / m_encoderRate);
    const int oggResult = ogg_stream_init(&m_oggStream, std::rand());
    if (oggResult == -1) {
        logText(common::kLogInfo,
                vanto::String(u"COpusFormat: ogg_stream_init returned '-1' for ") + targetText());
        return false;
    }
    m_oggMade = true;
    return true;
}

void COpusFormat::open() {
    logTarget(common::kLogInfo, u"COpusFormat: trying to open %s");
    if (!startEncoder()) {
        dropEncoder();
        return;
    }
    try {
        putHeaders();
        return;
    } catch (const vanto::CException& error) {
        logText(common::kLogError, vanto::String(u"COpusFormat: Exception '") + error.getMessage() +
                                       u"' for " + targetText());
    } catch (const std::exception& error) {
        logText(common::kLogError, vanto::String(u"COpusFormat: Exception '") +
                                       vanto::String::fromUTF8(error.what()) + u"' for " +
                                       targetText());
    } catch (...) {
        logTarget(common::kLogError, u"COpusFormat: Unknown exception for %s");
    }
    discardFile(m_stream);
    dropEncoder();
}

// The first header is queued before the output stream is created, so a failure up to there leaves
// no file. Each header is flushed by itself, because Ogg Opus wants the identification header
// alone on its page and the audio to start on a new one.
void COpusFormat::putHeaders() {
    const std::vector<std::uint8_t> head =
        COpusHeader(m_channels, m_sampleRate, m_preSkip).serialize();
    putPacket(head.data(), static_cast<long>(head.size()), true, false, 0, 0);
    m_stream = createOutStream();
    flushPages();
    COpusTags tags{vanto::String()};
    tags.addComment("ENCODER", "Quilmont Media Foundation 2");
    const std::vector<std::uint8_t> comment = tags.serialize();
    putPacket(comment.data(), static_cast<long>(comment.size()), false, false, 0, 1);
    flushPages();
}

void COpusFormat::putPacket(const std::uint8_t* data, long bytes, bool beginning, bool end,
                            std::int64_t granule, std::int64_t number) {
    ogg_packet packet{};
    // The cast only satisfies libogg's field type. ogg_stream_packetin copies the bytes, so
    // callers may reuse or free their buffer at once.
    packet.packet = const_cast<unsigned char*>(data);
    packet.bytes = bytes;
    packet.b_o_s = beginning ? 1 : 0;
    packet.e_o_s = end ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = number;
    if (ogg_stream_packetin(&m_oggStream, &packet) != 0) {
        throw common::CKUVError(vanto::String(u"COpusFormat: ogg_stream_packetin failed for ") +
                                targetText());
    }
}

void COpusFormat::flushPages() {
    ogg_page page;
    // Each page points into m_oggStream's memory and is valid only until the next call on it, so
    // it is written right away.
    while (ogg_stream_flush(&m_oggStream, &page) != 0) {
        writePage(page);
    }
}

void COpusFormat::writePage(const ogg_page& page) {
    m_stream->write(page.header, static_cast<std::int32_t>(page.header_len));
    m_stream->write(page.body, static_cast<std::int32_t>(page.body_len));
}

// Takes the result of convert and of finish; null or empty means there is nothing to queue.
void COpusFormat::appendPcm(const vanto::P<audio::IAudioChunk>& chunk) {
    if (!chunk || chunk->getSize() <= 0) {
        return;
    }
    // Used bytes are removed only once they make up half the buffer, which keeps the moving cheap.
    // With 10000 bytes and a start of 6000 the last 4000 move to the front; with a start of 4000
    // nothing moves yet.
    if (m_pcmStart > 0 && m_pcmStart * 2 >= m_pcm.size()) {
        m_pcm.erase(m_pcm.begin(), m_pcm.begin() + static_cast<std::ptrdiff_t>(m_pcmStart));
        m_pcmStart = 0;
    }
    m_pcm.insert(m_pcm.end(), chunk->getData(), chunk->getData() + chunk->getSize());
}

void COpusFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened()) {
        throw common::CKUVError(u"COpusFormat: writeAudioChunk failed (format not open)");
    }
    appendPcm(m_converter->convert(pAudioChunk->getData(), pAudioChunk->getSize()));
    encode(false);
}

// Without final, only whole frames are encoded and the rest waits for the next chunk. With final,
// at least one frame is always encoded, even from an empty queue, because some packet has to carry
// the end mark.
void COpusFormat::encode(bool final) {
    const std::int32_t frameSize = getFrameSize();
    // 48000 Hz stereo gives 2880 samples per channel and 2 * 2880 * 2 = 11520 bytes; 8000 Hz mono
    // gives 480 and 960.
    const std::size_t frameBytes = static_cast<std::size_t>(m_channels * frameSize * 2);
    m_frame.resize(frameBytes);
    // This size is also the limit given to opus_encode. At 8000 Hz mono, 960 bytes per 60 ms hold
    // packets to 128000 bit/s.
    m_packet.resize(frameBytes);
    while (true) {
        const std::size_t waiting = m_pcm.size() - m_pcmStart;
        if (waiting < frameBytes && !final) {
            return;
        }
        const std::size_t take = std::min(waiting, frameBytes);
        std::memcpy(m_frame.data(), m_pcm.data() + m_pcmStart, take);
        // Pads a short last frame with silence; for a full frame the length is zero.
        std::memset(m_frame.data() + take, 0, frameBytes - take);
        m_pcmStart += take;
        const opus_int32 length =
            opus_encode(m_encoder, reinterpret_cast<const opus_int16*>(m_frame.data()), frameSize,
                        m_packet.data(), static_cast<opus_int32>(frameBytes));
        if (length < 0) {
            const vanto::String text = codeText(u"opus_encode", length, targetText());
            logText(common::kLogInfo, text);
            throw common::CKUVError(text);
        }
        // The step is 2880 at every encoder rate, since granules count at 48 kHz: three packets
        // end at 8640, or 180 ms.
        m_granule += kGranulePerPacket;
        ++m_packetCounter;
        // With final set the frames run until the buffer is empty; the last one ends the
        // stream.
        const bool last = final && m_pcmStart >= m_pcm.size();
        // Numbers 0 and 1 belong to the headers. The counter starts at -1, so the first audio
        // packet gets 0 + 2 = 2.
        putPacket(m_packet.data(), length, false, last, m_granule, m_packetCounter + 2);
        ogg_page page;
        if (!last) {
            // One check per packet is enough: even 11520 bytes take 46 of the 255 segments a page
            // can hold, so no packet completes two pages.
            if (ogg_stream_pageout_fill(&m_oggStream, &page, kPageFill) != 0) {
                writePage(page);
            }
        } else {
            while (ogg_stream_flush_fill(&m_oggStream, &page, kPageFill) != 0) {
                writePage(page);
            }
            return;
        }
    }
}

void COpusFormat::close() {
    try {
        if (m_encoder && isOpened()) {
            appendPcm(m_converter->finish());
            // The decoder drops the pre-skip from the front: the same span of silence at the
            // end keeps the last input samples in the stream.
            const std::size_t lookahead =
                static_cast<std::size_t>(m_preSkip) * m_encoderRate / 48000;
            // Converts the pre-skip back to the encoder rate: 312 at 24000 Hz is 156 samples, or
            // 624 zero bytes in stereo. It must follow the resampler's remainder, which is still
            // real audio.
            m_pcm.insert(m_pcm.end(), lookahead * static_cast<std::size_t>(m_channels) * 2, 0);
            encode(true);
        }
    } catch (...) {
        dropEncoder();
        // The stream is taken out of the member first, so the writer is not open any more when the
        // error goes on to the caller.
        const vanto::P<vanto::ISeekableOutStream> stream = m_stream;
        m_stream = nullptr;
        if (common::isStreamOpen(stream)) {
            try {
                stream->close();
            } catch (...) {
                // The first error is the one reported.
            }
        }
        throw;
    }
    // Released before the stream is closed, so an error from that close leaves no encoder behind.
    dropEncoder();
    if (isOpened()) {
        const vanto::P<vanto::ISeekableOutStream> stream = m_stream;
        m_stream = nullptr;
        stream->close();
    }
    m_stream = nullptr;
    m_packetCounter = -1;
    m_granule = 0;
}

// Each part has its own guard, reset after release, so repeated calls and a half-finished start
// are both handled.
void COpusFormat::dropEncoder() {
    if (m_encoder) {
        opus_encoder_destroy(m_encoder);
        m_encoder = nullptr;
    }
    if (m_oggMade) {
        ogg_stream_clear(&m_oggStream);
        m_oggMade = false;
    }
}

}  // namespace kuv2::opus
