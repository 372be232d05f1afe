#include "vanto/media/AudioFormat.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "vanto/core/Cast.h"

namespace vanto::media {

String CAudioFormat::toString() const {
    char text[96];
    std::snprintf(text, sizeof text, "Sample Rate: %d Channel: %d Bits: %d", m_sampleRate,
                  m_channels, m_bitsPerSample);
    return String::fromUTF8Bytes(text);
}

P<CAudioFormat> findClosestFormat(const IArray& formats, std::int32_t sampleRate,
                                  std::int32_t bytesPerSample, std::int32_t channels) {
    if (formats.getCount() == 0) {
        return nullptr;
    }
    P<CAudioFormat> best(strictCast<CAudioFormat>(formats.get(0)));
    std::int64_t bestRate = std::numeric_limits<std::int32_t>::max();
    std::int64_t bestSize = bestRate;
    std::int64_t bestChannels = bestRate;
    for (std::int32_t i = 0; i < formats.getCount(); ++i) {
        auto* format = strictCast<CAudioFormat>(formats.get(i));
        const std::int64_t rate = std::llabs(std::int64_t{sampleRate} - format->getSampleRate());
        const std::int64_t size =
            std::llabs(std::int64_t{bytesPerSample} - format->getBytesPerSample());
        const std::int64_t channelDistance =
            std::llabs(std::int64_t{channels} - format->getChannels());
        if (bestRate >= rate && bestSize >= size && bestChannels >= channelDistance) {
            best = format;
            bestRate = rate;
            bestSize = size;
            bestChannels = channelDistance;
        }
    }
    return best;
}

}  // namespace vanto::media
