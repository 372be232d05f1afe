#pragma once
// The suite's ten-band equalizer for 16-bit PCM and its presets.

#include <array>
#include <cstdint>

// Ten peaking filters an octave apart (31 Hz ... 16 kHz), each one octave wide, run in place
// over interleaved 16-bit frames. A band at 0 dB is left out, so the flat preset passes the
// sound through unchanged; results beyond the sample range are clipped.
//
// A plain value of its owner, used by one thread at a time; the filters remember the last
// samples of each channel between calls, so a sound processed in blocks is processed as one.
class CEqualizer {
public:
    static constexpr int kBandCount = 10;
    // Presets 0 ... kPresetCount - 1; 0 is flat.
    static constexpr int32_t kPresetCount = 19;
    using Gains = std::array<double, kBandCount>;

    // Centre frequencies of the bands in Hz.
    static const std::array<double, kBandCount>& BandFrequencies();
    // The gains (dB) of a preset; the flat table for an index outside the presets.
    static const Gains& PresetGains(int32_t index);

    // Prepares for a format: 0 when it is supported (16-bit samples, 1 or 2 channels,
    // kMinRate ... kMaxRate Hz), -1 otherwise (the equalizer then processes nothing).
    // Bands above 45 % of the sample rate are left out. The current gains stay.
    int32_t Init(int32_t sampleRate, int32_t channels, int32_t bitsPerSample);
    // Filters whole frames in place: 0 on success, -1 before a successful Init or when bytes
    // is not a whole number of frames (the buffer is then left as it was).
    int32_t Process(void* buffer, uint32_t bytes);
    // Takes a preset's gains; false (nothing changes) for an index outside the presets.
    bool SelectPreset(int32_t index);
    void SetGains(const Gains& gainsDb);
    // Forgets the filters' memory: the next sample starts a new sound.
    void Reset();

    static constexpr int32_t kMinRate = 8000;
    static constexpr int32_t kMaxRate = 192000;

private:
    struct Band {
        bool active = false;
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        // Per channel: the last two inputs and outputs.
        double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
        void clear() {
            for (int c = 0; c < 2; ++c) {
                x1[c] = x2[c] = y1[c] = y2[c] = 0;
            }
        }
    };
    void design();

    Gains m_gains{};
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    std::array<Band, kBandCount> m_bands{};
};
