/*
 * Encodes PCM to WMA with FFmpeg and muxes it into an ASF file. Opening picks a codec format, sets
 * up encoder and stream, then opens the file and writes its header. Chunks pass through an
 * optional converter into a queue of 16-bit samples, from which whole codec frames are cut,
 * encoded and muxed. Closing pushes out the converter's tail, a padded last frame and the
 * encoder's delayed packets before the trailer. The format context doubles as the open flag, so
 * releasing the resources is also what marks the writer as closed.
 */
#include "kuv2/writers/WMAFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <cerrno>
#include <cmath>
#include <cstring>

#include "kuv2/AudioChunk.h"
#include "kuv2/KUVError.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"

namespace kuv2::wmf {

namespace {

// Brings FFmpeg results into the form check expects: success of any value becomes 0, a refused
// file becomes kAccessDenied, and other errors keep their negative FFmpeg code.
std::int32_t resultOf(int averror) {
    if (averror >= 0) {
        return 0;
    }
    return averror == AVERROR(EACCES) || averror == AVERROR(EPERM) ? kAccessDenied : averror;
}

}  // namespace

bool isWmaEncoderAvailable() {
    return avcodec_find_encoder(AV_CODEC_ID_WMAV2) != nullptr &&
           av_guess_format("asf", nullptr, nullptr) != nullptr;
}

CWMAFormat::CWMAFormat(const vanto::P<common::IKUVContext>& context,
                       const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                       std::int32_t sampleRate, std::int32_t channels, std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample) {}

CWMAFormat::~CWMAFormat() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; close has released everything before raising.
    }
}

void CWMAFormat::setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) {
    m_bitRate = nNominal;
    m_minBitRate = nMin;
    m_maxBitRate = nMax;
}

void CWMAFormat::check(std::int32_t hr, const char16_t* message, std::int32_t line) {
    if (hr >= 0) {
        return;
    }
    // Released before raising, so a failed open leaves the writer closed. The target's name and
    // URI are still needed below and are not touched by this.
    freeResources();
    // The message's %s becomes the target. The result is printed as a signed decimal, so kFail
    // shows as -2147467259.
    const vanto::String text =
        vanto::String(message).replaceAll(vanto::String(u"%s"), targetText()) + u" - result: " +
        vanto::String::fromInt(hr) + u" line: " + vanto::String::fromInt(line);
    logText(common::kLogInfo, text);
    if (hr == kAccessDenied && m_uri) {
        throw vanto::CFileAccessDeniedError(m_uri.get());
    }
    throw common::CKUVError(text);
}

void CWMAFormat::chooseFormat() {
    // Any quality above 0 switches to the quality list, and the nominal bit rate then has no say
    // in the choice.
    const bool vbr = m_quality > 0;
    bool found = false;
    for (const std::string& name : wmaCodecNames()) {
        found = found || wmaCodecNameMatches(name, m_codecName.toStdString());
    }
    const std::vector<SWmaCodecFormat>& formats = wmaCodecFormats(vbr);
    const std::int32_t index =
        found ? chooseWmaFormat(formats, vbr, m_bitRate, m_quality, m_channels, m_sampleRate) : -1;
    // An unknown codec name and an empty list both arrive as -1; check raises for it, so the index
    // below is valid.
    check(index < 0 ? kFail : 0, u"CWMAFormat: error SetProfile (%s)", 178);
    m_chosen = formats[static_cast<std::size_t>(index)];
}

// Needs m_format and m_chosen to be set already: the muxer's flags shape the encoder, and the new
// stream belongs to that context.
void CWMAFormat::setUpEncoder() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    check(codec ? 0 : kFail, u"CWMAFormat: error CreateWriter (%s)", 166);
    m_codec = avcodec_alloc_context3(codec);
    check(m_codec ? 0 : kFail, u"CWMAFormat: error CreateWriter (%s)", 166);
    m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_codec->sample_rate = m_chosen.sampleRate;
    av_channel_layout_default(&m_codec->ch_layout, m_chosen.channels);
    m_codec->bit_rate = m_chosen.bitRate;
    // One tick is one sample, which lets encodeFrames use a running sample count as the timestamp.
    m_codec->time_base = AVRational{1, m_chosen.sampleRate};
    // Such a muxer wants the codec's setup data in the file header and not in the packets. The
    // encoder reads this flag when it is opened, so it has to be set before avcodec_open2.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) {
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    check(resultOf(avcodec_open2(m_codec, codec, nullptr)), u"CWMAFormat: error SetMediaType (%s)",
          204);
    AVStream* stream = avformat_new_stream(m_format, nullptr);
    check(stream ? 0 : kFail, u"CWMAFormat: error finding audioinputindex (%s)", 221);
    m_audioInput = stream->index;
    stream->time_base = m_codec->time_base;
    // Copied only after the encoder is open, because opening fills in values such as the extradata
    // and block alignment that the muxer needs.
    check(resultOf(avcodec_parameters_from_context(stream->codecpar, m_codec)),
          u"CWMAFormat: error SetInputProps (%s)", 212);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    check(m_frame && m_packet ? 0 : kFail, u"CWMAFormat: error CreateWriter (%s)", 166);
}

void CWMAFormat::open() {
    logTarget(common::kLogInfo, u"CWMAFormat: trying to open %s");
    check(resultOf(avformat_alloc_output_context2(&m_format, nullptr, "asf", nullptr)),
          u"CWMAFormat: error CreateWriter (%s)", 166);
    check(m_format ? 0 : kFail, u"CWMAFormat: error CreateWriter (%s)", 166);
    chooseFormat();
    setUpEncoder();
    // encodeFrames reads interleaved 16-bit samples at the chosen rate and channel count, so input
    // that differs in any of the three goes through the converter.
    if (m_chosen.sampleRate != m_sampleRate || m_chosen.channels != m_channels ||
        m_bytesPerSample != 2) {
        m_converter = samplerateconverter::createSampleRateConverter(
            m_sampleRate, m_channels, m_bytesPerSample, m_chosen.sampleRate, m_chosen.channels, 2,
            memoryManager());
    }
    const std::string path = vanto::nativePathOfURI(*m_uri, false).toStdString();
    check(resultOf(avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE)),
          u"CWMAFormat: error SetOutputFilename (%s)", 225);
    // The stream has to exist by now, since the header describes it. The muxer may replace the
    // stream's time base in this call.
    check(resultOf(avformat_write_header(m_format, nullptr)),
          u"CWMAFormat: error BeginWriting (%s)", 229);
    // Set only once the header is written, because close may write a trailer only after a
    // successful header.
    m_writing = true;
    m_timePosition = 0.0;
    m_bytesTimed = 0;
}

void CWMAFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened()) {
        throw common::CKUVError(u"CWMAFormat: writeAudioChunk failed (format not open)");
    }
    const std::int32_t size = pAudioChunk->getSize();
    vanto::P<audio::IAudioChunk> converted = pAudioChunk;
    if (m_converter) {
        converted = m_converter->convert(pAudioChunk->getData(), size);
    }
    // The converter may give nothing for a chunk; the queue is still offered to the encoder below.
    if (converted && converted->getSize() > 0) {
        const std::size_t count = static_cast<std::size_t>(converted->getSize()) / 2;
        const std::size_t old = m_pending.size();
        m_pending.resize(old + count);
        std::memcpy(m_pending.data() + old, converted->getData(), count * 2);
    }
    encodeFrames(false);
    // Counted in bytes, so that the times do not drift by rounding.
    m_bytesTimed += static_cast<std::uint64_t>(size);
    // The time is measured in the input format, not the chosen one: 88200 bytes of 44100 Hz 16-bit
    // stereo are 0.5 seconds. Packet timestamps do not use it; they come from m_nextPts.
    m_timePosition = static_cast<double>(m_bytesTimed) /
                     (static_cast<double>(m_sampleRate) * m_channels * m_bytesPerSample);
}

// Encodes whole frames from the queue and leaves the rest for the next chunk; with final set, the
// rest goes out as one last frame filled up with silence. With frames of 2048 and 5000 samples
// waiting per channel, two frames leave and 904 remain, which a final call pads with 1144 zeros.
void CWMAFormat::encodeFrames(bool final) {
    const int channels = m_chosen.channels;
    const int frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 2048;
    while (true) {
        const std::size_t waiting = (m_pending.size() - m_pendingStart) / channels;
        if (waiting == 0 || (waiting < static_cast<std::size_t>(frameSize) && !final)) {
            break;
        }
        const int frames = static_cast<int>(std::min<std::size_t>(waiting, frameSize));
        // The frame is set up anew in each round because av_frame_unref below resets it. Sample
        // count, format and channel layout must be in place before av_frame_get_buffer, which
        // sizes the buffers from them.
        m_frame->nb_samples = frameSize;
        m_frame->format = m_codec->sample_fmt;
        m_frame->sample_rate = m_codec->sample_rate;
        av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
        if (av_frame_get_buffer(m_frame, 0) < 0 || av_frame_make_writable(m_frame) < 0) {
            throw common::CKUVError(vanto::String(u"CWMAFormat: error GetBuffer (") + targetText() +
                                    u")");
        }
        const std::int16_t* in = m_pending.data() + m_pendingStart;
        for (int c = 0; c < channels; ++c) {
            auto* plane = reinterpret_cast<float*>(m_frame->extended_data[c]);
            for (int i = 0; i < frames; ++i) {
                // Splits the interleaved samples into one plane per channel and scales them to
                // floats from -1.0 up to just below 1.0. In stereo, sample 3 of channel 1 is read
                // from index 7.
                plane[i] = static_cast<float>(in[i * channels + c]) * (1.0f / 32768.0f);
            }
            std::fill(plane + frames, plane + frameSize, 0.0f);
        }
        m_pendingStart += static_cast<std::size_t>(frames) * channels;
        m_frame->pts = m_nextPts;
        m_nextPts += frameSize;
        sendFrame(m_frame);
        av_frame_unref(m_frame);
    }
    // Used samples are dropped only when they make up at least half of the queue, so an erase
    // never moves more than it removes. With 10000 queued and 8192 used, 1808 move to the front.
    if (m_pendingStart > 0 && m_pendingStart * 2 >= m_pending.size()) {
        m_pending.erase(m_pending.begin(),
                        m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
        m_pendingStart = 0;
    }
}

// Hands one frame to the encoder and muxes the packets that are ready. A null frame starts the
// flush, after which the encoder gives out what it still holds. Draining fully each time leaves
// the encoder ready to accept the next frame.
void CWMAFormat::sendFrame(AVFrame* frame) {
    int result = avcodec_send_frame(m_codec, frame);
    while (result >= 0) {
        result = avcodec_receive_packet(m_codec, m_packet);
        // These are the normal ends: the encoder wants more input, or the flush is complete. Other
        // negative results, also from sending or muxing, lead to the error below.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return;
        }
        if (result < 0) {
            break;
        }
        // The encoder counts in samples, the muxer in its own time base. If that is 1/1000,
        // timestamp 44100 at 44100 Hz becomes 1000.
        av_packet_rescale_ts(m_packet, m_codec->time_base,
                             m_format->streams[m_audioInput]->time_base);
        m_packet->stream_index = m_audioInput;
        // The muxer takes over the packet's data and leaves the packet blank, so m_packet can be
        // used again without an unref.
        result = av_interleaved_write_frame(m_format, m_packet);
    }
    logTarget(common::kLogInfo, u"CWMAFormat: error WriteSample (%s)");
    throw common::CKUVError(vanto::String(u"CWMAFormat: error WriteSample (") + targetText() +
                            u")");
}

void CWMAFormat::close() {
    if (!isOpened()) {
        return;
    }
    bool failed = false;
    // False if open was left by an exception before the header was written; then there is nothing
    // to finish and only the resources are released.
    if (m_writing) {
        m_writing = false;
        try {
            if (m_converter) {
                // The converter's held-back samples must join the queue before the final
                // encodeFrames call, which pads and ends the stream.
                const vanto::P<audio::IAudioChunk> tail = m_converter->finish();
                if (tail && tail->getSize() > 0) {
                    const std::size_t count = static_cast<std::size_t>(tail->getSize()) / 2;
                    const std::size_t old = m_pending.size();
                    m_pending.resize(old + count);
                    std::memcpy(m_pending.data() + old, tail->getData(), count * 2);
                }
            }
            encodeFrames(true);
            sendFrame(nullptr);
        } catch (...) {
            failed = true;
        }
        // The calls stand to the left of the || so that they run even after an earlier failure;
        // with the operands swapped, the trailer and the closing of the file would be skipped.
        failed = av_write_trailer(m_format) < 0 || failed;
        failed = avio_closep(&m_format->pb) < 0 || failed;
    }
    freeResources();
    if (failed) {
        logTarget(common::kLogInfo, u"CWMAFormat: error EndWriting (%s)");
        throw common::CKUVError(vanto::String(u"CWMAFormat: error EndWriting (") + targetText() +
                                u")");
    }
}

// Works at any stage of open, since the FFmpeg free functions accept null pointers. m_chosen and
// m_timePosition are kept, so both can still be read after close.
void CWMAFormat::freeResources() {
    if (m_format && m_format->pb) {
        // Freeing the format context does not close its file, so this has to come first. After a
        // regular close pb is already null.
        avio_closep(&m_format->pb);
    }
    avformat_free_context(m_format);
    // Unlike the other free calls, avformat_free_context does not clear the pointer, and isOpened
    // depends on it.
    m_format = nullptr;
    avcodec_free_context(&m_codec);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_writing = false;
    m_converter = nullptr;
    m_pending.clear();
    m_pendingStart = 0;
}

std::int64_t CWMAFormat::getEstimatedSizeBytes(double fDuration) {
    // Rests on the nominal bit rate and not on the chosen format, so it can be asked before open.
    return bitRateEstimate(m_bitRate, fDuration) + 45000;
}

}  // namespace kuv2::wmf
