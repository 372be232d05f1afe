#include "vanto/media/AudioSamples.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vanto::media {
namespace {

template <class Sample>
void scale(void* data, std::int32_t count, double factor) {
    constexpr double low = std::numeric_limits<Sample>::min();
    constexpr double high = std::numeric_limits<Sample>::max();
    auto* bytes = static_cast<unsigned char*>(data);
    const std::int32_t samples = count / static_cast<std::int32_t>(sizeof(Sample));
    for (std::int32_t i = 0; i < samples; ++i) {
        Sample sample;
        std::memcpy(&sample, bytes + i * sizeof(Sample), sizeof(Sample));
        double value = std::trunc(factor * static_cast<double>(sample));
        value = value < low ? low : (value > high ? high : value);
        sample = static_cast<Sample>(value);
        std::memcpy(bytes + i * sizeof(Sample), &sample, sizeof(Sample));
    }
}

template <class Sample>
double levelAt(const unsigned char* bytes, std::int32_t index) {
    Sample sample;
    std::memcpy(&sample, bytes + index * sizeof(Sample), sizeof(Sample));
    return std::fabs(static_cast<double>(sample) / std::numeric_limits<Sample>::max());
}

double level(const unsigned char* bytes, std::int32_t index, std::int32_t bytesPerSample) {
    switch (bytesPerSample) {
        case 1:
            return levelAt<std::int8_t>(bytes, index);
        case 2:
            return levelAt<std::int16_t>(bytes, index);
        case 4:
            return levelAt<std::int32_t>(bytes, index);
        default:
            return 0.0;
    }
}

}  // namespace

void scaleSamples(void* data, std::int32_t count, std::int32_t bytesPerSample, double factor) {
    switch (bytesPerSample) {
        case 1:
            scale<std::int8_t>(data, count, factor);
            break;
        case 2:
            scale<std::int16_t>(data, count, factor);
            break;
        case 4:
            scale<std::int32_t>(data, count, factor);
            break;
        default:
            break;
    }
}

P<CVolumeInfo> levelsOf(const void* data, std::int32_t count, std::int32_t bytesPerSample,
                        std::int32_t channels) {
    if (channels < 1 || channels > 2 || bytesPerSample < 1 || count < channels * bytesPerSample) {
        return nullptr;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    const double first = level(bytes, 0, bytesPerSample);
    const double second = channels == 2 ? level(bytes, 1, bytesPerSample) : first;
    return newObject<CVolumeInfo>(first, second);
}

}  // namespace vanto::media
