#pragma once
// The audio compression layer of the MP3 encoder: the MPEG Layer-3 formats our codec offers
// and a conversion stream from 16-bit PCM to raw constant-bit-rate MP3 frames over LAME (no
// Xing/LAME information frame, no ID3 tag: the tags are written afterwards).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The identifier of the one driver that offers MP3 formats.
using HACMDRIVERID = std::uintptr_t;
inline constexpr HACMDRIVERID kMp3DriverId = 0x4C414D45;

// MPEGLAYER3WAVEFORMAT: a WAVEFORMATEX with wFormatTag 85 and cbSize 12, then the 12 bytes of
// MPEG Layer-3 data (30 bytes in the stored form).
struct SMpegLayer3WaveFormat {
    std::uint16_t wFormatTag = 85;
    std::uint16_t nChannels = 2;
    std::uint32_t nSamplesPerSec = 44100;
    std::uint32_t nAvgBytesPerSec = 16000;
    std::uint16_t nBlockAlign = 1;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 12;
    std::uint16_t wID = 1;
    std::uint32_t fdwFlags = 2;
    std::uint16_t nBlockSize = 418;
    std::uint16_t nFramesPerBlock = 1;
    std::uint16_t nCodecDelay = 1393;
};

// One format as the layer enumerates it: the format, its description and its driver.
struct SAcmFormatDetails {
    SMpegLayer3WaveFormat format;
    std::u16string description;
    HACMDRIVERID driver = kMp3DriverId;
};

// Our codec's formats: MPEG-1 at 32000, 44100, 48000 Hz (32 to 320 kbit/s) and MPEG-2 at
// 16000, 22050, 24000 Hz (8 to 160 kbit/s), each bit rate in stereo then mono, in that order.
std::vector<SAcmFormatDetails> enumerateMp3Formats();

// Conversion flags.
inline constexpr std::uint32_t kAcmConvertBlockAlign = 0x4;
inline constexpr std::uint32_t kAcmConvertEnd = 0x20;
// Result codes of the stream (0 success).
inline constexpr int kAcmErrorNotPossible = 512;
inline constexpr int kAcmErrorInvalid = 11;

// A conversion stream from PCM (the format's rate and channels, 16-bit) to one MP3 format.
// One thread at a time; the codec's own errors become result codes.
class CAcmMp3Stream {
public:
    CAcmMp3Stream();
    ~CAcmMp3Stream();
    CAcmMp3Stream(const CAcmMp3Stream&) = delete;
    CAcmMp3Stream& operator=(const CAcmMp3Stream&) = delete;

    // kAcmErrorNotPossible when the PCM is not the format's rate and channels or the codec
    // refuses the format.
    int Open(int sampleRate, int channels, const SMpegLayer3WaveFormat& format);
    // The largest output of a conversion of that many PCM bytes.
    std::uint32_t DestinationSize(std::uint32_t sourceBytes) const;
    // Converts whole frames of the source (kAcmConvertBlockAlign) or, with kAcmConvertEnd and
    // no source, flushes what the codec holds (once; later calls produce nothing).
    int Convert(const std::uint8_t* source, std::uint32_t sourceBytes, std::uint8_t* destination,
                std::uint32_t destinationBytes, std::uint32_t flags, std::uint32_t& used,
                std::uint32_t& produced);
    void Close();

private:
    struct Codec;
    std::unique_ptr<Codec> m_codec;
    int m_channels = 0;
    bool m_flushed = false;
};
