/*
 * Opens a file with libavformat, picks its audio and video streams once in the constructor, and
 * then hands out packets one stream at a time. nextPacket serves a stream's own queue before it
 * reads on, and reading on fills the queues of the other enabled streams. The per-stream vectors
 * share one index, the stream number, and m_queuedBytes has to change with each push and pop.
 */
#include "kuv2/ffmpeg/FFmpegMedia.h"

#include <algorithm>
#include <cmath>

namespace kuv2::ffmpeg {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::unique_ptr<CFFmpegMedia> CFFmpegMedia::open(const std::string& path, std::string& error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = errorText(rc);
        return nullptr;
    }
    // Ownership starts only here, since avformat_open_input frees the context itself when it
    // fails.
    FormatHandle format(raw);
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) {
        error = errorText(rc);
        return nullptr;
    }
    return std::unique_ptr<CFFmpegMedia>(new CFFmpegMedia(std::move(format)));
}

// The sizes are read through m_format, which is declared first and so already holds the context;
// the parameter is empty by then.
CFFmpegMedia::CFFmpegMedia(FormatHandle format)
    : m_format(std::move(format)),
      m_enabled(m_format->nb_streams, false),
      m_queues(m_format->nb_streams),
      m_queuedBytes(m_format->nb_streams, 0) {
    m_audio = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_audio < 0) {
        m_audio = -1;
    }
    const int best = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The best video stream can be a cover picture; the first real video stream is then taken
    // instead, if there is one.
    if (best >= 0 && !(stream(best)->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        m_video = best;
    } else {
        for (unsigned i = 0; i < m_format->nb_streams; ++i) {
            const AVStream* s = m_format->streams[i];
            if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
                m_video = static_cast<int>(i);
                break;
            }
        }
    }
}

bool CFFmpegMedia::isMpegAudioFile() const {
    if (m_audio < 0 || m_video >= 0) {
        return false;
    }
    const AVCodecID codec = stream(m_audio)->codecpar->codec_id;
    return codec == AV_CODEC_ID_MP1 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP3;
}

// Container time counts in AV_TIME_BASE units, so 90500000 gives 90.5 s. Without it the stream's
// own ticks serve: 441000 at 1/44100 gives 10 s.
double CFFmpegMedia::duration() const {
    if (m_format->duration > 0) {
        return static_cast<double>(m_format->duration) / AV_TIME_BASE;
    }
    const int s = m_audio >= 0 ? m_audio : m_video;
    if (s >= 0 && stream(s)->duration > 0) {
        return static_cast<double>(stream(s)->duration) * av_q2d(stream(s)->time_base);
    }
    return 0.0;
}

void CFFmpegMedia::enable(int stream) {
    if (stream >= 0 && stream < static_cast<int>(m_enabled.size())) {
        m_enabled[stream] = true;
    }
}

// The stream number must be valid, as it indexes the queues unchecked.
PacketHandle CFFmpegMedia::nextPacket(int stream) {
    if (!m_queues[stream].empty()) {
        PacketHandle p = std::move(m_queues[stream].front());
        m_queues[stream].pop_front();
        m_queuedBytes[stream] -= static_cast<size_t>(p->size);
        return p;
    }
    for (;;) {
        PacketHandle packet(av_packet_alloc());
        if (!packet || av_read_frame(m_format.get(), packet.get()) < 0) {
            return {};
        }
        const int index = packet->stream_index;
        if (index == stream) {
            return packet;
        }
        // Some demuxers add streams while reading, so an index can lie past the vectors sized at
        // opening.
        if (index >= 0 && index < static_cast<int>(m_enabled.size()) && m_enabled[index]) {
            m_queuedBytes[index] += static_cast<size_t>(packet->size);
            m_queues[index].push_back(std::move(packet));
            // With 60 MiB waiting, a 6 MiB packet makes 66, and packets leave the front until at
            // most 64 remain.
            while (m_queuedBytes[index] > kMaxQueuedBytes) {
                m_queuedBytes[index] -= static_cast<size_t>(m_queues[index].front()->size);
                m_queues[index].pop_front();
            }
        }
    }
}

bool CFFmpegMedia::seek(double seconds) {
    for (auto& q : m_queues) {
        q.clear();
    }
    std::fill(m_queuedBytes.begin(), m_queuedBytes.end(), 0);
    // Stream -1 makes av_seek_frame take AV_TIME_BASE units: 1.2345678 s becomes 1234567, rounded
    // down so the target never lies after the time asked for.
    const auto ts = static_cast<int64_t>(std::floor(seconds * AV_TIME_BASE));
    return av_seek_frame(m_format.get(), -1, ts, AVSEEK_FLAG_BACKWARD) >= 0;
}

}  // namespace kuv2::ffmpeg
