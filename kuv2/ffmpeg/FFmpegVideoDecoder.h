#pragma once
// Pictures of one video stream.

#include <cstdint>
#include <string>

#include "kuv2/ffmpeg/FFmpegMedia.h"

namespace kuv2::ffmpeg {

// Decodes one video stream into pictures: frames in planar 4:2:0 (yuv420p) become YV12
// (luma, then the V plane, then the U plane), every other pixel format becomes RGB (red,
// green, blue, 255 per pixel), both through libswscale where the size changes. A largest
// size shrinks the pictures to fit, keeping their shape. Keeps a reference to the media,
// which must outlive it. One thread at a time; raises nothing.
class CFFmpegVideoDecoder {
public:
    bool open(CFFmpegMedia& media, int stream, std::string& error);

    // The size of the pictures handed out, after the largest size is applied.
    int width() const { return m_outWidth; }
    int height() const { return m_outHeight; }
    // 0 and 0 mean no limit.
    void setMaxSize(int width, int height);

    // Decodes the next picture; false at the end of the stream. Its time, kind and bytes
    // follow from the three calls below until the next decode.
    bool decode();
    double time() const { return m_time; }
    bool isYV12() const { return m_yv12; }
    size_t pictureBytes() const;
    // Writes the decoded picture (pictureBytes bytes) to target.
    bool writePicture(uint8_t* target);
    // The time of the next picture without taking it; negative at the end.
    double peekTime();

    // After the media moved back to a key point: forgets the decoder's state and leaves out
    // every picture before seconds.
    void restartAt(double seconds);

    AVRational frameRate() const;
    AVRational pixelAspect() const;

private:
    bool receive();
    void fitSize();

    CFFmpegMedia* m_media = nullptr;
    int m_stream = -1;
    CodecHandle m_codec;
    FrameHandle m_frame;
    ScalerHandle m_scaler;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    int m_outWidth = 0;
    int m_outHeight = 0;
    bool m_yv12 = false;
    double m_time = 0.0;
    bool m_pending = false;
    bool m_draining = false;
    bool m_ended = false;
    double m_skipUntil = -1.0;
};

}  // namespace kuv2::ffmpeg
