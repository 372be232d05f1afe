/*
 * Lists the MP3 formats on offer and encodes PCM to one of them through LAME. A stream goes
 * through Open, any number of Convert calls with PCM, one Convert with kAcmConvertEnd, then Close.
 * The codec pointer is the open state: it is set only once LAME has accepted every setting, and
 * Convert refuses to work without it. LAME buffers samples between calls, so output lags behind
 * input and the last frames appear only at the flush.
 */
#include "kelvad/audio/Mp3Acm.h"

#include <lame/lame.h>

#include <array>
#include <string>

namespace {

struct RateBitRates {
    std::uint32_t rate;
    std::vector<std::uint32_t> kbits;
};

// Six rates with 14 bit rates each, in stereo and mono, make 168 enumerated formats.
const std::array<RateBitRates, 6>& codecRates() {
    static const std::vector<std::uint32_t> mpeg1{32,  40,  48,  56,  64,  80,  96,
                                                  112, 128, 160, 192, 224, 256, 320};
    static const std::vector<std::uint32_t> mpeg2{8,  16, 24, 32,  40,  48,  56,
                                                  64, 80, 96, 112, 128, 144, 160};
    static const std::array<RateBitRates, 6> rates{{{32000, mpeg1},
                                                    {44100, mpeg1},
                                                    {48000, mpeg1},
                                                    {16000, mpeg2},
                                                    {22050, mpeg2},
                                                    {24000, mpeg2}}};
    return rates;
}

std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<SAcmFormatDetails> enumerateMp3Formats() {
    std::vector<SAcmFormatDetails> formats;
    for (const RateBitRates& row : codecRates()) {
        const bool mpeg1 = row.rate >= 32000;
        for (const std::uint32_t kbit : row.kbits) {
            for (const std::uint16_t channels : {std::uint16_t{2}, std::uint16_t{1}}) {
                SAcmFormatDetails details;
                details.format.nChannels = channels;
                details.format.nSamplesPerSec = row.rate;
                details.format.nAvgBytesPerSec = kbit * 1000 / 8;
                // Bytes of one frame without padding: 1152 samples per MPEG-1 frame, or 576 for
                // MPEG-2, divided by 8 bits give the 144 and 72. 128 kbit/s at 44100 Hz gives 417,
                // the fraction being cut off.
                details.format.nBlockSize =
                    static_cast<std::uint16_t>((mpeg1 ? 144 : 72) * kbit * 1000 / row.rate);
                details.description =
                    ascii(std::to_string(kbit) + " kBit/s, " + std::to_string(row.rate) + " Hz, " +
                          (channels == 2 ? "Stereo" : "Mono"));
                formats.push_back(details);
            }
        }
    }
    return formats;
}

// Owns the LAME handle, so the early returns in Open release it too.
struct CAcmMp3Stream::Codec {
    lame_global_flags* flags = nullptr;
    ~Codec() {
        if (flags) {
            lame_close(flags);
        }
    }
};

CAcmMp3Stream::CAcmMp3Stream() = default;

CAcmMp3Stream::~CAcmMp3Stream() {
    Close();
}

int CAcmMp3Stream::Open(int sampleRate, int channels, const SMpegLayer3WaveFormat& format) {
    // An earlier codec goes first, so after a failed Open the stream is closed and Convert answers
    // kAcmErrorInvalid.
    Close();
    if (format.wFormatTag != 85 ||
        static_cast<std::uint32_t>(sampleRate) != format.nSamplesPerSec ||
        channels != format.nChannels || (channels != 1 && channels != 2)) {
        return kAcmErrorNotPossible;
    }
    auto codec = std::make_unique<Codec>();
    codec->flags = lame_init();
    if (!codec->flags) {
        return kAcmErrorNotPossible;
    }
    lame_set_in_samplerate(codec->flags, sampleRate);
    // Set explicitly, because LAME may otherwise pick a lower output rate for low bit rates, and
    // the stream would no longer match the format.
    lame_set_out_samplerate(codec->flags, sampleRate);
    lame_set_num_channels(codec->flags, channels);
    lame_set_mode(codec->flags, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(codec->flags, vbr_off);
    lame_set_brate(codec->flags, static_cast<int>(format.nAvgBytesPerSec * 8 / 1000));
    lame_set_bWriteVbrTag(codec->flags, 0);
    lame_set_write_id3tag_automatic(codec->flags, 0);
    // LAME may settle on a nearby bit rate instead of failing. Reading it back turns that into a
    // refusal: 16000 bytes per second must come back as 128.
    if (lame_init_params(codec->flags) < 0 ||
        lame_get_brate(codec->flags) != static_cast<int>(format.nAvgBytesPerSec * 8 / 1000)) {
        return kAcmErrorNotPossible;
    }
    m_codec = std::move(codec);
    m_channels = channels;
    m_flushed = false;
    return 0;
}

std::uint32_t CAcmMp3Stream::DestinationSize(std::uint32_t sourceBytes) const {
    // LAME's worst case of 1.25 times the samples plus 7200 bytes. It counts the samples of both
    // channels, so stereo gets extra room: 4608 bytes are 2304 samples and give 10080.
    const std::uint32_t samples = sourceBytes / 2;
    return samples + samples / 4 + 7200;
}

int CAcmMp3Stream::Convert(const std::uint8_t* source, std::uint32_t sourceBytes,
                           std::uint8_t* destination, std::uint32_t destinationBytes,
                           std::uint32_t flags, std::uint32_t& used, std::uint32_t& produced) {
    used = 0;
    produced = 0;
    if (!m_codec) {
        return kAcmErrorInvalid;
    }
    int result = 0;
    // Any source passed along with the end flag is ignored, and used stays 0.
    if (flags & kAcmConvertEnd) {
        if (m_flushed) {
            return 0;
        }
        // Set before the flush, so a failed flush is not repeated either.
        m_flushed = true;
        result = lame_encode_flush(m_codec->flags, destination, static_cast<int>(destinationBytes));
    } else {
        const std::uint32_t frameBytes = static_cast<std::uint32_t>(m_channels) * 2;
        // A partial frame at the end is not taken: 4611 bytes of stereo give 1152 frames and used
        // = 4608, and the caller has to offer the other 3 bytes again.
        const std::uint32_t frames = sourceBytes / frameBytes;
        if (frames == 0) {
            return 0;
        }
        auto* pcm = reinterpret_cast<short*>(const_cast<std::uint8_t*>(source));
        // For mono LAME reads only the left buffer, so the right one may be null.
        result =
            m_channels == 2
                ? lame_encode_buffer_interleaved(m_codec->flags, pcm, static_cast<int>(frames),
                                                 destination, static_cast<int>(destinationBytes))
                : lame_encode_buffer(m_codec->flags, pcm, nullptr, static_cast<int>(frames),
                                     destination, static_cast<int>(destinationBytes));
        if (result >= 0) {
            used = frames * frameBytes;
        }
    }
    // Negative values are LAME's errors, and used is still 0 then. Zero is a success: the samples
    // are buffered until a frame is full.
    if (result < 0) {
        return kAcmErrorNotPossible;
    }
    produced = static_cast<std::uint32_t>(result);
    return 0;
}

// Does not flush: frames LAME still holds are lost unless kAcmConvertEnd was sent before.
void CAcmMp3Stream::Close() {
    m_codec.reset();
    m_channels = 0;
    m_flushed = false;
}
