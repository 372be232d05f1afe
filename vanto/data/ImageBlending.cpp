#include "vanto/data/ImageBlending.h"

#include <algorithm>
#include <cstring>

namespace vanto::gui {
namespace {

constexpr COpacityFactorTable kOpacityFactors;
constexpr std::int32_t kAlpha = 3;

std::uint8_t clampedByte(std::uint32_t value) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, 255));
}

void blendOntoOpaque(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t alpha) {
    const std::uint32_t sourceFactor = kOpacityFactors[alpha];
    const std::uint32_t destFactor = kOpacityFactors[255 - alpha];
    for (std::int32_t b = 0; b < kAlpha; ++b) {
        dest[b] = clampedByte((sourceFactor * source[b] + destFactor * dest[b]) >> 16);
    }
    dest[kAlpha] = 255;
}

void blendOntoTranslucent(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t alpha) {
    const std::uint32_t sourceAlpha = source[kAlpha];
    const std::uint32_t destAlpha = dest[kAlpha];
    const std::uint32_t sourceFactor = kOpacityFactors[alpha];
    const std::uint32_t destFactor =
        ((kOpacityFactors[255 - alpha] / 4) * kOpacityFactors[destAlpha]) >> 14;
    for (std::int32_t b = 0; b < kAlpha; ++b) {
        dest[b] = clampedByte((destFactor * dest[b] + sourceFactor * source[b]) >> 16);
    }
    dest[kAlpha] =
        static_cast<std::uint8_t>(255 - (((255 - sourceAlpha) * (255 - destAlpha)) >> 8));
}

}  // namespace

const COpacityFactorTable& COpacityFactorTable::get() {
    return kOpacityFactors;
}

bool blendImageRows(void* destPixels, std::int32_t destStride, IImageRowReader& sourceRows,
                    std::int32_t sourceColumn, std::int32_t width, std::int32_t height,
                    double opacity, bool destIsOpaque, bool copyWhenOpaque) {
    const bool copy = copyWhenOpaque && opacity == 1.0;
    const bool scaled = opacity != 1.0;
    auto* destLine = static_cast<std::uint8_t*>(destPixels);
    for (std::int32_t r = 0; r < height; ++r, destLine += destStride) {
        if (!sourceRows.nextRow()) {
            return false;
        }
        const std::uint32_t* sourceLine = sourceRows.getRowPixels() + sourceColumn;
        if (width <= 0) {
            continue;
        }
        if (copy) {
            std::memcpy(destLine, sourceLine, static_cast<std::size_t>(width) * 4);
            continue;
        }
        const auto* source = reinterpret_cast<const std::uint8_t*>(sourceLine);
        std::uint8_t* dest = destLine;
        for (std::int32_t k = 0; k < width; ++k, source += 4, dest += 4) {
            std::uint32_t alpha = source[kAlpha];
            if (scaled) {
                alpha = static_cast<std::uint32_t>(std::clamp(opacity, 0.0, 1.0) * alpha);
            }
            if (destIsOpaque) {
                blendOntoOpaque(dest, source, alpha);
            } else {
                blendOntoTranslucent(dest, source, alpha);
            }
        }
    }
    return true;
}

}  // namespace vanto::gui
