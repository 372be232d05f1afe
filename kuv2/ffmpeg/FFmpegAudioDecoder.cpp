/*
 * Decodes one audio stream of a media file to interleaved signed 16-bit samples. open decodes a
 * first frame to learn the output rate and channel count and keeps that frame for the first decode
 * call; after that receive feeds packets to the codec and convert appends the result to the
 * caller's buffer. All output keeps the first frame's rate and channel count, even if the stream
 * changes midway. After the media has been repositioned, restartAt clears what the codec and
 * resampler still hold.
 */
#include "kuv2/ffmpeg/FFmpegAudioDecoder.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

namespace kuv2::ffmpeg {

bool CFFmpegAudioDecoder::open(CFFmpegMedia& media, int stream, std::string& error) {
    // Only the address is kept, so the media must outlive the use of this decoder.
    m_media = &media;
    m_stream = stream;
    const AVCodecParameters* par = media.stream(stream)->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        error = "no decoder for the audio stream";
        return false;
    }
    m_codec.reset(avcodec_alloc_context3(decoder));
    m_frame.reset(av_frame_alloc());
    if (!m_codec || !m_frame) {
        error = "out of memory";
        return false;
    }
    int rc = avcodec_parameters_to_context(m_codec.get(), par);
    if (rc >= 0) {
        // Tells the codec in which unit packet timestamps are counted; it has to be known before
        // decoding starts.
        m_codec->pkt_timebase = media.stream(stream)->time_base;
        rc = avcodec_open2(m_codec.get(), decoder, nullptr);
    }
    if (rc < 0) {
        error = errorText(rc);
        return false;
    }
    media.enable(stream);
    // The first frame fixes the output format.
    for (;;) {
        rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc >= 0) {
            break;
        }
        if (rc != AVERROR(EAGAIN)) {
            error = rc == AVERROR_EOF ? "the audio stream holds no samples" : errorText(rc);
            return false;
        }
        // At the end of the stream the packet is empty, and sending null tells the codec to give
        // up the frames it still holds. A very short file may yield its first frame only then.
        PacketHandle packet = media.nextPacket(stream);
        rc = avcodec_send_packet(m_codec.get(), packet.get());
        if (!packet) {
            m_draining = true;
        }
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            error = errorText(rc);
            return false;
        }
    }
    m_rate = m_frame->sample_rate;
    m_channels = m_frame->ch_layout.nb_channels;
    if (m_rate <= 0 || m_channels <= 0) {
        error = "the audio stream has no sample rate or channels";
        return false;
    }
    return true;
}

int64_t CFFmpegAudioDecoder::exactFrameCount() const {
    const AVStream* s = m_media->stream(m_stream);
    const AVCodecID codec = s->codecpar->codec_id;
    const bool pcm = av_get_exact_bits_per_sample(codec) > 0 && codec != AV_CODEC_ID_ADPCM_G722;
    // Only for these codecs is the container's duration taken as an exact count; for others the
    // answer is -1.
    const bool stated = pcm || codec == AV_CODEC_ID_FLAC;
    if (!stated || s->duration <= 0 || s->duration == AV_NOPTS_VALUE ||
        s->codecpar->sample_rate != m_rate) {
        return -1;
    }
    // A duration of 2500 in units of 1/1000 second at 44100 Hz becomes 110250 frames.
    return av_rescale_q(s->duration, s->time_base, AVRational{1, m_rate});
}

bool CFFmpegAudioDecoder::decode(std::vector<uint8_t>& out) {
    if (m_ended) {
        return false;
    }
    const size_t before = out.size();
    // The frame decoded by open (or left by a restart) comes first.
    if (m_frame->nb_samples > 0) {
        convert(m_frame.get(), out);
        // Clears nb_samples as well, so that the next call does not deliver this frame twice.
        av_frame_unref(m_frame.get());
        if (out.size() > before) {
            return true;
        }
    }
    // receive can succeed without adding bytes, when the resampler holds samples back or a skip
    // drops the whole frame. The loop goes on so that true always means new data.
    while (receive(out)) {
        if (out.size() > before) {
            return true;
        }
    }
    return out.size() > before;
}

bool CFFmpegAudioDecoder::receive(std::vector<uint8_t>& out) {
    for (;;) {
        int rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc >= 0) {
            const bool ok = convert(m_frame.get(), out);
            av_frame_unref(m_frame.get());
            return ok;
        }
        // EAGAIN asks for another packet, but once draining has begun there is none to give, so it
        // ends the stream just as any other error does.
        if (rc != AVERROR(EAGAIN) || m_draining) {
            m_ended = true;
            return false;
        }
        PacketHandle packet = m_media->nextPacket(m_stream);
        if (!packet) {
            m_draining = true;
        }
        rc = avcodec_send_packet(m_codec.get(), packet.get());
        // A damaged packet is skipped as the decoder would in a player; the stream goes on.
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA && packet) {
            m_ended = true;
            return false;
        }
    }
}

bool CFFmpegAudioDecoder::convert(const AVFrame* frame, std::vector<uint8_t>& out) {
    if (frame->nb_samples <= 0) {
        return true;
    }
    // The resampler is built for one input format and is replaced when a frame differs in sample
    // format, rate or channel layout.
    if (!m_resampler || frame->format != m_inFormat || frame->sample_rate != m_inRate ||
        av_channel_layout_compare(&frame->ch_layout, &m_inLayout) != 0) {
        SwrContext* swr = nullptr;
        AVChannelLayout outLayout{};
        // With an equal channel count the frame's own layout is kept, so channels are not remixed.
        // Another count is mixed to the default layout for m_channels.
        if (frame->ch_layout.nb_channels == m_channels) {
            av_channel_layout_copy(&outLayout, &frame->ch_layout);
        } else {
            av_channel_layout_default(&outLayout, m_channels);
        }
        int rc = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, m_rate,
                                     const_cast<AVChannelLayout*>(&frame->ch_layout),
                                     static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                     0, nullptr);
        av_channel_layout_uninit(&outLayout);
        // Ownership is taken before the result is checked, so a context that fails to initialise
        // is freed too.
        m_resampler.reset(swr);
        if (rc < 0 || swr_init(swr) < 0) {
            m_resampler.reset();
            return false;
        }
        av_channel_layout_uninit(&m_inLayout);
        av_channel_layout_copy(&m_inLayout, &frame->ch_layout);
        m_inFormat = frame->format;
        m_inRate = frame->sample_rate;
    }
    // An upper bound that includes samples buffered earlier. The buffer is grown to it and cut to
    // the real amount afterwards.
    const int room = swr_get_out_samples(m_resampler.get(), frame->nb_samples);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * frameBytes());
    uint8_t* target = out.data() + at;
    const int made =
        swr_convert(m_resampler.get(), &target, room,
                    const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (made < 0) {
        out.resize(at);
        return false;
    }
    size_t keep = static_cast<size_t>(made);
    size_t drop = 0;
    // After a restart, samples before the wanted time are cut off. With a target of 1.0 s, a frame
    // starting at 0.98 s and 1152 samples at 44100 Hz, 882 are dropped and 270 kept. A frame
    // without a timestamp is kept whole.
    if (m_skipUntil >= 0.0) {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            const double start = pts * av_q2d(m_media->stream(m_stream)->time_base);
            const double late = (m_skipUntil - start) * m_rate;
            drop = late <= 0 ? 0 : std::min(keep, static_cast<size_t>(std::llround(late)));
        }
        // Skipping ends with the first frame that leaves something over; a frame dropped entirely
        // leaves the target set for the next one.
        if (drop < keep) {
            m_skipUntil = -1.0;
        }
    }
    if (drop > 0) {
        // Source and target can overlap, which memcpy would not allow.
        std::memmove(target, target + drop * frameBytes(), (keep - drop) * frameBytes());
    }
    out.resize(at + (keep - drop) * frameBytes());
    return true;
}

// Does not move the media: the caller must position it at or before seconds, since convert can
// only drop early samples, not supply missing ones. The flush is also what lets a drained codec
// accept packets again, and releasing the frame keeps one decoded before the jump from being
// delivered after it.
void CFFmpegAudioDecoder::restartAt(double seconds) {
    avcodec_flush_buffers(m_codec.get());
    av_frame_unref(m_frame.get());
    m_resampler.reset();
    m_draining = false;
    m_ended = false;
    m_skipUntil = seconds;
}

}  // namespace kuv2::ffmpeg
