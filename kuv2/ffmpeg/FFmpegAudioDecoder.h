#pragma once
// Audio of one stream decoded to packed 16-bit samples.

#include <cstdint>
#include <string>
#include <vector>

#include "kuv2/ffmpeg/FFmpegMedia.h"

namespace kuv2::ffmpeg {

// Decodes one audio stream of a media file to interleaved signed 16-bit little-endian samples
// at the stream's own rate and channel count, in FFmpeg's channel order. Only the sample
// format changes, through libswresample without dither, which is what FFmpeg's own tools do
// when they write raw 16-bit PCM; the stream's priming and padding are left out as the
// decoder marks them. Keeps a reference to the media, which must outlive it. One thread at
// a time; raises nothing.
class CFFmpegAudioDecoder {
public:
    // Opens the decoder of stream and decodes its first frame, so the rate and channel count
    // are known and a file that does not decode is refused here. False with error set.
    bool open(CFFmpegMedia& media, int stream, std::string& error);

    int sampleRate() const { return m_rate; }
    int channelCount() const { return m_channels; }
    int frameBytes() const { return m_channels * 2; }
    // The number of frames the stream holds where the container states it exactly (PCM
    // files, FLAC with its total sample count); -1 otherwise.
    int64_t exactFrameCount() const;

    // Appends the samples of the next decoded frames to out; false (nothing appended) at the
    // end of the stream or when decoding stops on an error.
    bool decode(std::vector<uint8_t>& out);
    // After the media moved back to a key point: forgets the decoder's state and leaves out
    // every sample before seconds.
    void restartAt(double seconds);

private:
    bool receive(std::vector<uint8_t>& out);
    bool convert(const AVFrame* frame, std::vector<uint8_t>& out);

    CFFmpegMedia* m_media = nullptr;
    int m_stream = -1;
    CodecHandle m_codec;
    ResamplerHandle m_resampler;
    FrameHandle m_frame;
    AVChannelLayout m_inLayout{};
    int m_inFormat = -1;
    int m_inRate = 0;
    int m_rate = 0;
    int m_channels = 0;
    bool m_draining = false;
    bool m_ended = false;
    // Samples before this time (in seconds) are dropped after a seek; negative when none.
    double m_skipUntil = -1.0;
};

}  // namespace kuv2::ffmpeg
