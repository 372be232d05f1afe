#pragma once
// The loudness analyser of the normaliser: integrated loudness after EBU R128.

#include <cstdint>
#include <optional>
#include <vector>

// Measures the integrated loudness of interleaved 16-bit PCM as EBU R128 (ITU-R BS.1770)
// defines it: K-weighted channels (the shelf and high-pass designed for the sample rate),
// mean squares over 400 ms blocks that overlap by 75 %, the absolute gate at -70 LUFS and the
// relative gate 10 LU below the loudness of the blocks that pass it. Six channels are taken
// as 5.1 (L R C LFE Ls Rs: the LFE left out, the surrounds weighted 1.41), other layouts with
// every channel weighted 1.
//
// The level of the normaliser's scale is the loudness plus 107 dB: a level of 89 dB is -18
// LUFS. A plain value used by one thread at a time; sound processed in pieces is measured as
// one.
class CNormalizeAnalysator {
public:
    static constexpr double kLevelOffset = 107.0;
    static constexpr int32_t kMinRate = 8000;
    static constexpr int32_t kMaxRate = 192000;
    static constexpr int32_t kMaxChannels = 8;

    // Starts a new measurement for a format: 0 when it is supported (16-bit samples, 1 to
    // kMaxChannels channels, kMinRate ... kMaxRate Hz), -1 otherwise (nothing is measured).
    int32_t Init(int32_t sampleRate, int32_t channels, int32_t bitsPerSample);
    // Adds whole frames: 0, or -1 before a successful Init or when bytes is not a whole
    // number of frames (nothing is added).
    int32_t Process(const void* buffer, uint32_t bytes);
    // The integrated loudness in LUFS of what was added; none while no block passes the gates
    // (silence, or less than 400 ms of sound).
    std::optional<double> GetLoudness() const;
    // GetLoudness on the normaliser's scale.
    std::optional<double> GetLevel() const;
    // Forgets what was measured; the format stays.
    void Reset();

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct ChannelState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // the shelf
        double u1 = 0, u2 = 0, v1 = 0, v2 = 0;  // the high-pass
    };
    double weighted(ChannelState& state, double x) const;

    int32_t m_rate = 0;
    int32_t m_channels = 0;
    Biquad m_shelf;
    Biquad m_highPass;
    std::vector<double> m_weights;
    std::vector<ChannelState> m_states;
    // Sums of the weighted squares of 100 ms pieces; four make a block.
    uint32_t m_pieceFrames = 0;
    uint32_t m_framesInPiece = 0;
    double m_pieceSum = 0;
    std::vector<double> m_pieces;
};
