/*
 * Opens a media file with FFmpeg and copies the properties of its best video and audio streams
 * into plain facts. probeVideoFile owns the format context for the length of the call and lets
 * FFmpeg poll the caller's stop function through the interrupt callback; readVideo fills in the
 * picture's part. What the file does not tell stays at 0 or empty.
 */
#include "vorx/video/VideoProbe.h"

#include <sys/stat.h>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

namespace vorx::video {
namespace {

// avformat_close_input wants the address of the pointer and sets it to null; here that is only the
// parameter's copy.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// FFmpeg calls this during blocking reads and gives up the operation on a nonzero result. An empty
// function never interrupts.
int interruptRequested(void* opaque) {
    const auto* stop = static_cast<const std::function<bool()>*>(opaque);
    return (*stop && (*stop)()) ? 1 : 0;
}

// An unset rational such as 0/0 or 0/1 gives 0 here, without a division by zero.
double rateOf(AVRational rational) {
    return rational.num > 0 && rational.den > 0 ? av_q2d(rational) : 0.0;
}

// The size is checked before the side data is read as a structure; without usable data the rate is
// 0. The stream keeps ownership of the data.
int64_t maximumBitRateOf(const AVStream& stream) {
    size_t size = 0;
    const auto* properties = reinterpret_cast<const AVCPBProperties*>(
        av_stream_get_side_data(&stream, AV_PKT_DATA_CPB_PROPERTIES, &size));
    return properties && size >= sizeof(AVCPBProperties) ? properties->max_bitrate : 0;
}

void readVideo(const AVStream& stream, SVideoFacts& facts) {
    const AVCodecParameters& codec = *stream.codecpar;
    facts.videoCodec = avcodec_get_name(codec.codec_id);
    facts.width = codec.width;
    facts.height = codec.height;
    facts.frameRate = rateOf(stream.avg_frame_rate);
    if (facts.frameRate == 0) {
        facts.frameRate = rateOf(stream.r_frame_rate);
    }
    if (codec.width > 0 && codec.height > 0) {
        // The container's pixel aspect goes before the codec's, and square pixels stand in when
        // neither is known. 352x288 with 12:11 pixels gives 352 * 12 / 11 / 288 = 1.333.
        AVRational pixel = stream.sample_aspect_ratio.num > 0 ? stream.sample_aspect_ratio
                                                              : codec.sample_aspect_ratio;
        if (pixel.num <= 0 || pixel.den <= 0) {
            pixel = AVRational{1, 1};
        }
        facts.aspectRatio = double(codec.width) * av_q2d(pixel) / double(codec.height);
    }
    facts.videoBitRate = codec.bit_rate > 0 ? codec.bit_rate : maximumBitRateOf(stream);
}

}  // namespace

std::optional<SVideoFacts> probeVideoFile(const std::string& path,
                                          const std::function<bool()>& stop) {
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        return std::nullopt;
    }
    // Set before the file is opened, so that opening can be interrupted as well. The context
    // borrows stop, which outlives it because the context is closed before this function returns.
    raw->interrupt_callback.callback = &interruptRequested;
    raw->interrupt_callback.opaque = const_cast<std::function<bool()>*>(&stop);
    // avformat_open_input frees the context itself when it fails.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    const std::unique_ptr<AVFormatContext, FormatCloser> context(raw);
    // stop is asked once more because FFmpeg may finish with success without having noticed the
    // request.
    if (avformat_find_stream_info(context.get(), nullptr) < 0 || (stop && stop())) {
        return std::nullopt;
    }
    SVideoFacts facts;
    facts.container = context->iformat ? context->iformat->name : "";
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        facts.fileSize = info.st_size;
    }
    // FFmpeg counts the duration in units of 1 / AV_TIME_BASE seconds: 3000000 becomes 3.0.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        facts.duration = double(context->duration) / AV_TIME_BASE;
    }
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
        readVideo(*context->streams[video], facts);
    }
    const int audio = av_find_best_stream(context.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters& codec = *context->streams[audio]->codecpar;
        facts.audioCodec = avcodec_get_name(codec.codec_id);
        facts.audioBitRate = codec.bit_rate;
        facts.audioSampleRate = codec.sample_rate;
        facts.audioChannels = codec.ch_layout.nb_channels;
    }
    return facts;
}

}  // namespace vorx::video
