#pragma once
// One media file opened through libavformat, with the packets of the streams being decoded.

#include <deque>
#include <string>
#include <vector>

#include "kuv2/ffmpeg/FFmpegHandles.h"

namespace kuv2::ffmpeg {

// The demuxer of one file. Packets are read in file order; those of an enabled stream that
// nobody has asked for yet wait in that stream's queue, so an audio and a video decoder over
// one file each receive every packet of their stream. Packets of streams not enabled are
// dropped, and so are the oldest of a queue that grows past kMaxQueuedBytes (a caller that
// reads only the sound of a film opened for both). One thread at a time. Raises nothing:
// failures come back as false or empty.
class CFFmpegMedia {
public:
    // Far more than the packets of one stream between two of another in any sane file, and
    // small enough that a film's pictures nobody reads cannot fill the memory.
    static constexpr size_t kMaxQueuedBytes = 64 * 1024 * 1024;

    // Opens path (a local file) and reads the stream facts; on failure answers none and sets
    // error to what went wrong.
    static std::unique_ptr<CFFmpegMedia> open(const std::string& path, std::string& error);

    AVFormatContext* format() const { return m_format.get(); }
    AVStream* stream(int index) const { return m_format->streams[index]; }
    // The best stream of each kind, -1 when the file has none. Attached cover pictures do not
    // count as video.
    int audioStream() const { return m_audio; }
    int videoStream() const { return m_video; }
    // True for a plain MPEG audio file (layers 1 to 3 without pictures), which the MPEG audio
    // plug-in reads.
    bool isMpegAudioFile() const;
    // The file's length in seconds (0 when the container does not tell).
    double duration() const;

    void enable(int stream);
    // The next packet of stream; empty at the end of the file or when reading fails.
    PacketHandle nextPacket(int stream);
    // Moves every enabled stream to the last key point at or before seconds; the queues are
    // emptied. False when the container cannot seek.
    bool seek(double seconds);

private:
    explicit CFFmpegMedia(FormatHandle format);
    FormatHandle m_format;
    int m_audio = -1;
    int m_video = -1;
    std::vector<bool> m_enabled;
    std::vector<std::deque<PacketHandle>> m_queues;
    std::vector<size_t> m_queuedBytes;
};

// FFmpeg's text for an error code.
std::string errorText(int code);

}  // namespace kuv2::ffmpeg
