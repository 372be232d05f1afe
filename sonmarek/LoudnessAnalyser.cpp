/*
 * Measures the loudness of 16-bit PCM with K weighting and two gates, in the manner of ITU-R
 * BS.1770. Init() computes the filters and channel weights for a format, and Process() sums the
 * weighted squares into pieces of a tenth of a second. GetLoudness() joins four neighbouring
 * pieces into each block and averages the blocks that pass both gates. Reading a result changes
 * nothing, so it can be asked for between calls to Process().
 */
#include "sonmarek/LoudnessAnalyser.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kAbsoluteGate = -70.0;
// Added to the loudness of the blocks that passed the first gate: a mean of -20 puts the second
// gate at -30.
constexpr double kRelativeGate = -10.0;

// Needs a value above zero. A mean square of 1 gives -0.691, and 0.01 gives -20.691.
double loudnessOf(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

}  // namespace

int32_t CNormalizeAnalysator::Init(int32_t sampleRate, int32_t channels, int32_t bitsPerSample) {
    if (bitsPerSample != 16 || channels < 1 || channels > kMaxChannels || sampleRate < kMinRate ||
        sampleRate > kMaxRate) {
        m_rate = 0;
        m_channels = 0;
        return -1;
    }
    m_rate = sampleRate;
    m_channels = channels;
    // The two stages of the K weighting, from their analogue prototypes by the bilinear
    // transform at this rate: a high shelf of about +4 dB above 1.5 kHz, then a high-pass at
    // 38 Hz.
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        // The tangent compensates for the frequency warping of the bilinear transform, so f0 stays
        // in place at each rate.
        const double k = std::tan(M_PI * f0 / sampleRate);
        // About 1.585, the shelf's gain at the top of the spectrum; at 0 Hz the coefficients give
        // a gain of 1.
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        m_shelf.b0 = (vh + vb * k / q + k * k) / a0;
        m_shelf.b1 = 2.0 * (k * k - vh) / a0;
        m_shelf.b2 = (vh - vb * k / q + k * k) / a0;
        m_shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        m_shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(M_PI * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // The three values add up to 0, so a constant offset in the signal is removed.
        m_highPass.b0 = 1.0;
        m_highPass.b1 = -2.0;
        m_highPass.b2 = 1.0;
        m_highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        m_highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
    m_weights.assign(static_cast<size_t>(channels), 1.0);
    // Six channels are taken as 5.1: index 3, the low-frequency channel, does not count, and the
    // surrounds at 4 and 5 count 1.41 times.
    if (channels == 6) {
        m_weights[3] = 0.0;
        m_weights[4] = m_weights[5] = 1.41;
    }
    // At 48000 Hz a piece has 4800 frames.
    m_pieceFrames = static_cast<uint32_t>(std::lround(sampleRate / 10.0));
    // Comes after the channel count is set, because it sizes the filter states by it.
    Reset();
    return 0;
}

void CNormalizeAnalysator::Reset() {
    m_states.assign(static_cast<size_t>(m_channels), ChannelState{});
    m_framesInPiece = 0;
    m_pieceSum = 0;
    m_pieces.clear();
}

// Runs both filters in series. The shelf's output y is remembered twice, as its own feedback and
// as the high-pass filter's input; only the state passed in changes.
double CNormalizeAnalysator::weighted(ChannelState& s, double x) const {
    const Biquad& f = m_shelf;
    const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    const Biquad& h = m_highPass;
    const double v = h.b0 * y + h.b1 * s.u1 + h.b2 * s.u2 - h.a1 * s.v1 - h.a2 * s.v2;
    s.u2 = s.u1;
    s.u1 = y;
    s.v2 = s.v1;
    s.v1 = v;
    return v;
}

int32_t CNormalizeAnalysator::Process(const void* buffer, uint32_t bytes) {
    const uint32_t frameBytes = static_cast<uint32_t>(m_channels) * 2;
    // Testing the rate first keeps the remainder from dividing by zero when no format is set.
    if (m_rate == 0 || bytes % frameBytes != 0) {
        return -1;
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    const uint32_t frames = bytes / frameBytes;
    for (uint32_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int32_t c = 0; c < m_channels; ++c) {
            int16_t sample;
            std::memcpy(&sample, in + (static_cast<size_t>(f) * m_channels + c) * 2, 2);
            // Scales to -1 ... 1, so -32768 becomes -1.0.
            const double y = weighted(m_states[static_cast<size_t>(c)], sample / 32768.0);
            sum += m_weights[static_cast<size_t>(c)] * y * y;
        }
        m_pieceSum += sum;
        // The frame count carries over between calls, so where a sound is cut into buffers does
        // not affect the pieces.
        if (++m_framesInPiece == m_pieceFrames) {
            m_pieces.push_back(m_pieceSum);
            m_pieceSum = 0;
            m_framesInPiece = 0;
        }
    }
    return 0;
}

std::optional<double> CNormalizeAnalysator::GetLoudness() const {
    // The first block needs four full pieces, 0.4 seconds; an unfinished piece is not counted.
    if (m_pieces.size() < 4) {
        return std::nullopt;
    }
    std::vector<double> blocks;
    blocks.reserve(m_pieces.size() - 3);
    const double blockFrames = 4.0 * m_pieceFrames;
    double passed = 0;
    // Blocks advance by one piece and so overlap by three: 10 pieces give 7 blocks, the number
    // reserved above.
    for (size_t i = 0; i + 4 <= m_pieces.size(); ++i) {
        const double meanSquare =
            (m_pieces[i] + m_pieces[i + 1] + m_pieces[i + 2] + m_pieces[i + 3]) / blockFrames;
        // Digital silence is dropped before its logarithm is taken.
        if (meanSquare > 0 && loudnessOf(meanSquare) > kAbsoluteGate) {
            blocks.push_back(meanSquare);
            passed += meanSquare;
        }
    }
    if (blocks.empty()) {
        return std::nullopt;
    }
    // The mean is taken over energies, not decibels, and only then converted.
    const double gate = loudnessOf(passed / static_cast<double>(blocks.size())) + kRelativeGate;
    double sum = 0;
    size_t count = 0;
    for (const double meanSquare : blocks) {
        if (loudnessOf(meanSquare) > gate) {
            sum += meanSquare;
            ++count;
        }
    }
    // The loudest block is not below the mean and so clears a gate 10 lower; the test on count
    // still guards the division.
    return count > 0 ? std::optional<double>(loudnessOf(sum / static_cast<double>(count)))
                     : std::nullopt;
}

std::optional<double> CNormalizeAnalysator::GetLevel() const {
    const std::optional<double> loudness = GetLoudness();
    // Without a loudness there is no level either: the empty result is passed on and no offset is
    // added.
    return loudness ? std::optional<double>(*loudness + kLevelOffset) : std::nullopt;
}
