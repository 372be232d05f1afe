#pragma once
// MPEG audio layers 1 to 3 decoded through libmpg123.

#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace kuv2::decmpa {

// Decodes an MPEG audio file (layers 1 to 3) to interleaved signed 16-bit samples at the
// file's own rate and channel count, gapless: the encoder's delay and padding, where the file
// states them, are left out, so the samples equal what mpg123's own player writes with -s.
// One thread at a time; raises nothing: failures come back as false with a text.
class CMpg123Decoder {
public:
    CMpg123Decoder();
    ~CMpg123Decoder();
    CMpg123Decoder(const CMpg123Decoder&) = delete;
    CMpg123Decoder& operator=(const CMpg123Decoder&) = delete;

    // Opens path and decodes up to its first frame, so the format is known and a file that is
    // no MPEG audio is refused here. False with error set.
    bool open(const std::string& path, std::string& error);
    void close();

    int sampleRate() const { return m_rate; }
    int channelCount() const { return m_channels; }
    int frameBytes() const { return m_channels * 2; }
    // The frames of the whole file where its encoder tag states delay and padding (then the
    // count is exact); -1 otherwise.
    int64_t exactFrameCount() const { return m_exactFrames; }
    // The length in seconds (estimated from the bit rate where the file has no tag).
    double duration() const;

    // Decodes into target (at most size bytes, whole frames) and answers the bytes written;
    // 0 at the end of the file or when decoding stops.
    size_t read(uint8_t* target, size_t size);
    // The next frame read is the one at seconds.
    bool seek(double seconds);

private:
    mpg123_handle_struct* m_handle = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_exactFrames = -1;
    bool m_ended = false;
};

}  // namespace kuv2::decmpa
