/*
 * Filters 16-bit samples in place through a chain of up to ten peaking filters. Init() and
 * SetGains() lead to design(), which turns the gains and the sample rate into coefficients and
 * marks the bands that have work to do. Process() sends each sample through those bands in turn,
 * with a separate history per band and channel. Gains may be set before Init(); they take effect
 * once the rate is known.
 */
#include "sonmarek/Equalizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One octave between the band edges of a peaking filter.
constexpr double kBandQ = 1.4142135623730951;

// Gains in dB per band: 31, 62, 125, 250, 500 Hz, 1, 2, 4, 8, 16 kHz.
constexpr std::array<CEqualizer::Gains, CEqualizer::kPresetCount> kPresets = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       // 0 flat
    {0, 0, 0, 0, 0, 0, -3, -3, -3, -5},   // 1 classical
    {0, 0, 2, 3, 3, 3, 2, 0, 0, 0},       // 2 club
    {6, 5, 2, 0, 0, -2, -3, -3, 0, 0},    // 3 dance
    {6, 6, 5, 3, 1, -2, -4, -5, -6, -6},  // 4 full bass
    {5, 4, 0, -3, -2, 1, 4, 6, 7, 7},     // 5 bass and treble
    {-6, -6, -6, -2, 1, 5, 8, 9, 9, 9},   // 6 full treble
    {3, 5, 3, -2, -1, 1, 3, 6, 7, 8},     // 7 headphones
    {6, 6, 3, 3, 0, -2, -2, -2, 0, 0},    // 8 large hall
    {-3, 0, 2, 3, 3, 3, 2, 1, 1, 1},      // 9 live
    {4, 4, 0, 0, 0, 0, 0, 0, 4, 4},       // 10 party
    {-1, 2, 3, 4, 3, 0, -1, -1, -1, -1},  // 11 pop
    {0, 0, 0, -3, 0, 3, 3, 0, 0, 0},      // 12 reggae
    {5, 3, -3, -5, -2, 2, 5, 6, 6, 6},    // 13 rock
    {-1, -2, -2, 0, 2, 3, 5, 6, 6, 5},    // 14 ska
    {2, 1, 0, -1, 0, 2, 5, 6, 7, 8},      // 15 soft
    {2, 2, 1, 0, -2, -3, -2, 0, 1, 5},    // 16 soft rock
    {5, 4, 0, -3, -3, 0, 5, 6, 6, 5},     // 17 techno
    {-2, -3, -3, 1, 4, 4, 3, 1, 0, -1},   // 18 vocal
}};

// Column i of a gain table belongs to entry i here, so both must keep the same order.
constexpr std::array<double, CEqualizer::kBandCount> kBandHz = {31.25, 62.5, 125,  250,  500,
                                                                1000,  2000, 4000, 8000, 16000};

}  // namespace

const std::array<double, CEqualizer::kBandCount>& CEqualizer::BandFrequencies() {
    return kBandHz;
}

const CEqualizer::Gains& CEqualizer::PresetGains(int32_t index) {
    // Refers to a static table, so the result stays valid; -1 or 19 gives row 0.
    return index >= 0 && index < kPresetCount ? kPresets[index] : kPresets[0];
}

int32_t CEqualizer::Init(int32_t sampleRate, int32_t channels, int32_t bitsPerSample) {
    if (bitsPerSample != 16 || (channels != 1 && channels != 2) || sampleRate < kMinRate ||
        sampleRate > kMaxRate) {
        // A refused format also discards an earlier good one, so Process() fails until the next
        // successful Init().
        m_rate = 0;
        m_channels = 0;
        return -1;
    }
    m_rate = sampleRate;
    m_channels = channels;
    design();
    Reset();
    return 0;
}

bool CEqualizer::SelectPreset(int32_t index) {
    if (index < 0 || index >= kPresetCount) {
        return false;
    }
    SetGains(kPresets[index]);
    return true;
}

void CEqualizer::SetGains(const Gains& gainsDb) {
    m_gains = gainsDb;
    // design() divides by the rate. Without one, the gains are only stored and Init() designs from
    // them.
    if (m_rate > 0) {
        design();
    }
}

// Clears the sample history only; coefficients and active flags stay.
void CEqualizer::Reset() {
    for (Band& band : m_bands) {
        band.clear();
    }
}

void CEqualizer::design() {
    for (int i = 0; i < kBandCount; ++i) {
        Band& band = m_bands[i];
        // At 8000 Hz the limit is 3600 Hz, so 2 kHz is the highest band that can run.
        const bool active = m_gains[i] != 0 && kBandHz[i] < 0.45 * m_rate;
        // A band that stays active keeps its history, so changing its gain does not interrupt the
        // sound.
        if (active && !band.active) {
            band.clear();  // a band that joins starts from silence
        }
        band.active = active;
        if (!active) {
            continue;
        }
        // Peaking filter: the band's gain at its centre, 0 dB far from it.
        const double a = std::pow(10.0, m_gains[i] / 40.0);
        const double w0 = 2.0 * M_PI * kBandHz[i] / m_rate;
        const double alpha = std::sin(w0) / (2.0 * kBandQ);
        const double cosw = std::cos(w0);
        // Dividing by a0 here spares Process() that division for every sample.
        const double a0 = 1.0 + alpha / a;
        // At the centre the filter's gain is (alpha * a) / (alpha / a), which is a squared. Hence
        // the 40 above: 6 dB gives a = 1.41 and a gain of 2.0.
        band.b0 = (1.0 + alpha * a) / a0;
        band.b1 = -2.0 * cosw / a0;
        band.b2 = (1.0 - alpha * a) / a0;
        band.a1 = -2.0 * cosw / a0;
        band.a2 = (1.0 - alpha / a) / a0;
    }
}

int32_t CEqualizer::Process(void* buffer, uint32_t bytes) {
    const uint32_t frameBytes = static_cast<uint32_t>(m_channels) * 2;
    // The rate is tested first: without a format frameBytes is 0, and the remainder would divide
    // by zero.
    if (m_rate == 0 || bytes % frameBytes != 0) {
        return -1;
    }
    Band* active[kBandCount];
    int count = 0;
    for (Band& band : m_bands) {
        if (band.active) {
            active[count++] = &band;
        }
    }
    // With nothing active the samples are not even rewritten.
    if (count == 0) {
        return 0;
    }
    auto* bytesIn = static_cast<unsigned char*>(buffer);
    const uint32_t samples = bytes / 2;
    for (uint32_t s = 0; s < samples; ++s) {
        const int c = static_cast<int>(s % m_channels);
        int16_t sample;
        // Copying bytes avoids any demand on the buffer's alignment.
        std::memcpy(&sample, bytesIn + 2 * s, 2);
        double v = sample;
        for (int i = 0; i < count; ++i) {
            Band& b = *active[i];
            const double y =
                b.b0 * v + b.b1 * b.x1[c] + b.b2 * b.x2[c] - b.a1 * b.y1[c] - b.a2 * b.y2[c];
            // The older value moves first; the other way round, x2 would receive the new input.
            b.x2[c] = b.x1[c];
            b.x1[c] = v;
            b.y2[c] = b.y1[c];
            b.y1[c] = y;
            // Bands pass on unrounded doubles, so rounding happens once, at the end.
            v = y;
        }
        // Clamped before the cast so that the value fits: 40000 becomes 32767 and does not wrap
        // round.
        sample = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        std::memcpy(bytesIn + 2 * s, &sample, 2);
    }
    return 0;
}
