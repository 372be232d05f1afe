#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuv2::wmf {

// One output format of the WMA codec: the fields of its wave format and the bit rate its
// stream configuration reports. A quality format (VBR) carries its quality (0-100) in the low
// byte of avgBytesPerSec; it is encoded at bitRate, the constant bit rate it stands for.
struct SWmaCodecFormat {
    std::int32_t bitRate;
    std::int32_t sampleRate;
    std::int32_t channels;
    std::int32_t avgBytesPerSec;
    bool quality;
};

// The codecs offered for audio: the one "Windows Media Audio 9".
const std::vector<std::string>& wmaCodecNames();
// Whether a codec's name is the wanted name, alone or followed by "." and decimal digits only.
bool wmaCodecNameMatches(const std::string& name, const std::string& wanted);
// The formats of the codec in enumeration order (per rate mono before stereo, so that the
// chooser upgrades to stereo only when it is wanted): the constant-bit-rate formats (rates 8000 to
// 48000 Hz, mono and stereo, the bit rates FFmpeg's wmav2 takes at each rate) or, with vbr,
// the quality formats of 44100 and 48000 Hz.
const std::vector<SWmaCodecFormat>& wmaCodecFormats(bool vbr);

// The index of the format nearest to what is wanted, -1 for an empty list. Without vbr the
// bit-rate distance governs, with vbr the distance of the quality byte to quality x 100; on a
// tie a format with more channels (not more than wanted) wins, then, at equal channels, the
// sample rate nearer to the wanted one from above (see the implementation for the exact rule).
std::int32_t chooseWmaFormat(const std::vector<SWmaCodecFormat>& formats, bool vbr,
                             std::int32_t nominalBitRate, double quality,
                             std::int32_t wantedChannels, std::int32_t wantedRate);

}  // namespace kuv2::wmf
