/*
 * Decodes one video stream and writes each picture, scaled if needed, into a buffer of the caller.
 * receive moves packets from the media into the codec until a frame comes out, and that frame
 * stays in m_frame, where time, pictureBytes and writePicture refer to it. peekTime may fetch a
 * frame early; m_pending then makes the next decode hand out that same frame. The output size
 * comes from fitSize, and the output format is settled again for each frame.
 */
#include "kuv2/ffmpeg/FFmpegVideoDecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace kuv2::ffmpeg {

bool CFFmpegVideoDecoder::open(CFFmpegMedia& media, int stream, std::string& error) {
    m_media = &media;
    m_stream = stream;
    const AVCodecParameters* par = media.stream(stream)->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        error = "no decoder for the video stream";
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
        // The codec needs the stream's time base to interpret packet timestamps.
        m_codec->pkt_timebase = media.stream(stream)->time_base;
        rc = avcodec_open2(m_codec.get(), decoder, nullptr);
    }
    if (rc < 0) {
        error = errorText(rc);
        return false;
    }
    if (par->width <= 0 || par->height <= 0) {
        error = "the video stream has no picture size";
        return false;
    }
    // Enabled only once the codec is open, so a stream that failed does not collect packets in a
    // queue.
    media.enable(stream);
    fitSize();
    return true;
}

// Needs an open codec, as fitSize reads its size. Zero or a negative number means no limit.
void CFFmpegVideoDecoder::setMaxSize(int width, int height) {
    m_maxWidth = std::max(0, width);
    m_maxHeight = std::max(0, height);
    fitSize();
}

// One factor serves both sides, so the shape is kept up to rounding, and pictures are never
// enlarged. For 1280x722 under a limit of 640x640 the factor is 0.5, and 640x361 is rounded down
// to 640x360. The lower bound of 2 keeps a very thin picture from shrinking to nothing.
void CFFmpegVideoDecoder::fitSize() {
    const int w = m_codec->width;
    const int h = m_codec->height;
    double scale = 1.0;
    if (m_maxWidth > 0 && w > m_maxWidth) {
        scale = std::min(scale, static_cast<double>(m_maxWidth) / w);
    }
    if (m_maxHeight > 0 && h > m_maxHeight) {
        scale = std::min(scale, static_cast<double>(m_maxHeight) / h);
    }
    m_outWidth = w;
    m_outHeight = h;
    if (scale < 1.0) {
        // Shrunk pictures keep even sizes, so planar 4:2:0 stays YV12.
        m_outWidth = std::max(2, static_cast<int>(w * scale) & ~1);
        m_outHeight = std::max(2, static_cast<int>(h * scale) & ~1);
    }
    // The scaler was built for the previous output size.
    m_scaler.reset();
}

bool CFFmpegVideoDecoder::receive() {
    for (;;) {
        av_frame_unref(m_frame.get());
        int rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc >= 0) {
            const int64_t pts = m_frame->best_effort_timestamp;
            // A frame without a timestamp keeps the time of the one before.
            m_time =
                pts == AV_NOPTS_VALUE ? m_time : pts * av_q2d(m_media->stream(m_stream)->time_base);
            // After a seek to 2.0 s a frame at 1.96 is dropped and one at 2.0 kept; the small
            // tolerance absorbs rounding in the time base conversion.
            if (m_skipUntil >= 0.0 && m_time < m_skipUntil - 1e-6) {
                continue;
            }
            m_skipUntil = -1.0;
            // YV12 has half-size colour planes, so an odd output size such as 853x480 goes out as
            // RGBA instead.
            const bool yv12 = m_frame->format == AV_PIX_FMT_YUV420P && m_outWidth % 2 == 0 &&
                              m_outHeight % 2 == 0;
            if (yv12 != m_yv12) {
                m_scaler.reset();
                m_yv12 = yv12;
            }
            return true;
        }
        // EAGAIN only means that the codec wants more input. While draining there is none left, so
        // it ends the stream like any other error code.
        if (rc != AVERROR(EAGAIN) || m_draining) {
            m_ended = true;
            return false;
        }
        PacketHandle packet = m_media->nextPacket(m_stream);
        // An empty packet is sent on as null, which tells the codec to give out the frames it
        // still holds back.
        if (!packet) {
            m_draining = true;
        }
        rc = avcodec_send_packet(m_codec.get(), packet.get());
        // Invalid data costs only the damaged packet; decoding goes on with the next one.
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA && packet) {
            m_ended = true;
            return false;
        }
    }
}

bool CFFmpegVideoDecoder::decode() {
    if (m_pending) {
        m_pending = false;
        return true;
    }
    if (m_ended) {
        return false;
    }
    if (!receive()) {
        return false;
    }
    return true;
}

// Repeated calls give the same time, as the fetched frame is kept until decode() takes it. The
// frame replaces the previous one in m_frame, so a picture has to be written before peeking at the
// next.
double CFFmpegVideoDecoder::peekTime() {
    if (!m_pending) {
        if (m_ended || !receive()) {
            return -1.0;
        }
        m_pending = true;
    }
    return m_time;
}

// For 640x360 this is 345600 bytes as YV12 and 921600 as RGBA.
size_t CFFmpegVideoDecoder::pictureBytes() const {
    const size_t pixels = static_cast<size_t>(m_outWidth) * m_outHeight;
    return m_yv12 ? pixels * 3 / 2 : pixels * 4;
}

// The target must hold pictureBytes() bytes; the rows are packed without padding.
bool CFFmpegVideoDecoder::writePicture(uint8_t* target) {
    const AVFrame* f = m_frame.get();
    if (!f->data[0]) {
        return false;
    }
    const bool yv12 = m_yv12;
    const int w = m_outWidth;
    const int h = m_outHeight;
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (yv12) {
        // YV12 keeps V before U.
        planes[0] = target;
        // For 640x360 V starts at byte 230400 and U at 288000. The plane indexes stay in FFmpeg's
        // order, Y, U, V, and only the addresses are swapped.
        planes[2] = target + static_cast<size_t>(w) * h;
        planes[1] = planes[2] + static_cast<size_t>(w / 2) * (h / 2);
        strides[0] = w;
        strides[1] = strides[2] = w / 2;
        // A frame already of the right size is copied row by row, which drops FFmpeg's row
        // padding, and needs no scaler.
        if (f->width == w && f->height == h) {
            av_image_copy(planes, strides, const_cast<const uint8_t**>(f->data), f->linesize,
                          AV_PIX_FMT_YUV420P, w, h);
            return true;
        }
    } else {
        planes[0] = target;
        strides[0] = w * 4;
    }
    const AVPixelFormat outFormat = yv12 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_RGBA;
    // sws_getCachedContext either reuses the old context or frees it, so the handle gives up
    // ownership first and then takes whatever comes back.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), f->width, f->height,
                                        static_cast<AVPixelFormat>(f->format), w, h, outFormat,
                                        SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_scaler) {
        return false;
    }
    return sws_scale(m_scaler.get(), f->data, f->linesize, 0, f->height, planes, strides) > 0;
}

// Call after the media has moved. Flushing also lets a codec that was drained to the end accept
// packets again.
void CFFmpegVideoDecoder::restartAt(double seconds) {
    avcodec_flush_buffers(m_codec.get());
    av_frame_unref(m_frame.get());
    m_pending = false;
    m_draining = false;
    m_ended = false;
    m_skipUntil = seconds;
}

AVRational CFFmpegVideoDecoder::frameRate() const {
    AVRational r = av_guess_frame_rate(m_media->format(), m_media->stream(m_stream), nullptr);
    // The fallback keeps both parts positive for callers that divide by them.
    if (r.num <= 0 || r.den <= 0) {
        r = AVRational{25, 1};
    }
    return r;
}

AVRational CFFmpegVideoDecoder::pixelAspect() const {
    AVRational r =
        av_guess_sample_aspect_ratio(m_media->format(), m_media->stream(m_stream), nullptr);
    // An unknown aspect is reported as 0/1; square pixels are assumed then.
    if (r.num <= 0 || r.den <= 0) {
        r = AVRational{1, 1};
    }
    return r;
}

}  // namespace kuv2::ffmpeg
