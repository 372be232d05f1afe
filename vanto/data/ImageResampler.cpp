#include "vanto/data/ImageResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vanto::gui {
namespace {

constexpr std::int32_t kChannels = 4;
constexpr double kPi = 3.141593;
// The kernel is a two-lobed windowed sinc stretched by this factor.
constexpr double kKernelWidening = 1.25;
// Positions closer than this to a whole number count as that number, so that factors such as
// 3 / 7 summed up column by column do not leave slivers of a neighbouring pixel.
constexpr double kSnap = 1e-6;

// The source pixels that make up one destination index, and the norm that divides their sum.
struct Contributions {
    struct Tap {
        std::int32_t index;
        double weight;
    };
    std::vector<Tap> taps;
    double norm = 1.0;
};

using Direction = std::vector<Contributions>;

double snapped(double position) {
    const double whole = std::round(position);
    return std::abs(position - whole) < kSnap ? whole : position;
}

// Area averaging: destination index i covers the source interval [i × scale, (i + 1) × scale),
// the last one ending at the source size; each source pixel weighs by how much of it lies in
// the interval, and the interval's width is the norm.
Direction areaContributions(std::int32_t sourceSize, std::int32_t destSize, float scale) {
    Direction direction(static_cast<std::size_t>(destSize));
    double start = 0.0;
    for (std::int32_t i = 0; i < destSize; ++i) {
        const double end = i + 1 == destSize ? sourceSize : snapped(start + scale);
        Contributions& c = direction[static_cast<std::size_t>(i)];
        c.norm = end - start;
        for (double position = start; position < end;) {
            const double pixel = std::floor(position);
            const double next = std::min(pixel + 1.0, end);
            const auto index = std::clamp(static_cast<std::int32_t>(pixel), 0, sourceSize - 1);
            c.taps.push_back({index, next - position});
            position = next;
        }
        start = end;
    }
    return direction;
}

double kernel(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    const double px = kPi * x;
    return 2.0 * std::sin(px) * std::sin(px / 2.0) / (px * px);
}

// The windowed-sinc taps around the centre scale × (i + 0.5), normalised to a sum of 1. The
// taps reach the last source pixel, so that it takes part like every other one.
Direction kernelContributions(std::int32_t sourceSize, std::int32_t destSize, float scale) {
    Direction direction(static_cast<std::size_t>(destSize));
    for (std::int32_t i = 0; i < destSize; ++i) {
        const double centre = static_cast<double>(scale) * (i + 0.5);
        const std::int32_t first = std::max(static_cast<std::int32_t>(centre - 2.0), 0);
        const std::int32_t end =
            std::min(static_cast<std::int32_t>(std::ceil(centre + 2.0)), sourceSize);
        Contributions& c = direction[static_cast<std::size_t>(i)];
        double sum = 0.0;
        for (std::int32_t k = first; k < end; ++k) {
            const double weight = kernel((k + 0.5 - centre) / kKernelWidening);
            c.taps.push_back({k, weight});
            sum += weight;
        }
        if (sum != 0.0) {
            for (Contributions::Tap& tap : c.taps) {
                tap.weight /= sum;
            }
        }
    }
    return direction;
}

GammaTables* buildGammaTables() {
    auto* tables = new GammaTables;
    for (std::int32_t i = 0; i < 256; ++i) {
        tables->linearFromByte[i] = static_cast<float>(std::pow(i / 255.0, 2.2));
    }
    for (std::int32_t i = 0; i < GammaTables::kByteFromLinearSize; ++i) {
        tables->byteFromLinear[i] =
            i <= GammaTables::kLinearScale
                ? static_cast<std::uint8_t>(
                      255.0 * std::pow(static_cast<double>(i) / GammaTables::kLinearScale,
                                       0.45454545454545453))
                : 255;
    }
    return tables;
}

std::uint8_t byteAtIndex(const GammaTables& tables, double index) {
    const double last = GammaTables::kByteFromLinearSize - 1;
    const double clamped = std::clamp(index, 0.0, last);
    return tables.byteFromLinear[static_cast<std::int32_t>(clamped)];
}

// Runs the destination pixels through the two directions' contributions. Area averaging divides
// each sum by the norms; the kernel's sums are already normalised and are clamped to [0, 1].
void fill(const std::uint8_t* source, std::int32_t sourceStride, std::uint8_t* dest,
          std::int32_t destStride, const Direction& columns, const Direction& rows, bool averaged) {
    const GammaTables& tables = GammaTables::get();
    for (std::size_t o = 0; o < rows.size(); ++o) {
        std::uint8_t* out = dest + static_cast<std::ptrdiff_t>(o) * destStride;
        for (const Contributions& column : columns) {
            double sum[kChannels] = {};
            for (const Contributions::Tap& row : rows[o].taps) {
                const std::uint8_t* line =
                    source + static_cast<std::ptrdiff_t>(row.index) * sourceStride;
                double rowSum[kChannels] = {};
                for (const Contributions::Tap& tap : column.taps) {
                    const std::uint8_t* pixel = line + static_cast<std::ptrdiff_t>(tap.index) * 4;
                    for (std::int32_t b = 0; b < kChannels; ++b) {
                        rowSum[b] += tap.weight * tables.linearFromByte[pixel[b]];
                    }
                }
                for (std::int32_t b = 0; b < kChannels; ++b) {
                    sum[b] += row.weight * rowSum[b];
                }
            }
            for (std::int32_t b = 0; b < kChannels; ++b) {
                out[b] = averaged ? byteAtIndex(tables, sum[b] * GammaTables::kLinearScale /
                                                            (rows[o].norm * column.norm))
                                  : tables.toByte(sum[b]);
            }
            out += kChannels;
        }
    }
}

}  // namespace

std::uint8_t GammaTables::toByte(double linear) const {
    return byteAtIndex(*this, std::clamp(linear, 0.0, 1.0) * kLinearScale);
}

const GammaTables& GammaTables::get() {
    // Never freed: the tables serve until the process ends.
    static const GammaTables* const tables = buildGammaTables();
    return *tables;
}

CImageResampler::CImageResampler(const void* sourcePixels, std::int32_t sourceStride,
                                 std::int32_t sourceWidth, std::int32_t sourceHeight,
                                 void* destPixels, std::int32_t destStride, std::int32_t destWidth,
                                 std::int32_t destHeight)
    : m_source(static_cast<const std::uint8_t*>(sourcePixels)),
      m_sourceStride(sourceStride),
      m_sourceWidth(sourceWidth),
      m_sourceHeight(sourceHeight),
      m_dest(static_cast<std::uint8_t*>(destPixels)),
      m_destStride(destStride),
      m_destWidth(destWidth),
      m_destHeight(destHeight),
      m_scaleX(static_cast<float>(sourceWidth) / static_cast<float>(destWidth)),
      m_scaleY(static_cast<float>(sourceHeight) / static_cast<float>(destHeight)) {}

void CImageResampler::run() const {
    if (m_scaleX > 1.0f || m_scaleY > 1.0f) {
        fill(m_source, m_sourceStride, m_dest, m_destStride,
             areaContributions(m_sourceWidth, m_destWidth, m_scaleX),
             areaContributions(m_sourceHeight, m_destHeight, m_scaleY), true);
    } else {
        fill(m_source, m_sourceStride, m_dest, m_destStride,
             kernelContributions(m_sourceWidth, m_destWidth, m_scaleX),
             kernelContributions(m_sourceHeight, m_destHeight, m_scaleY), false);
    }
}

void resampleImage32(const void* sourcePixels, std::int32_t sourceWidth, std::int32_t sourceHeight,
                     std::int32_t sourceStride, void* destPixels, std::int32_t destX,
                     std::int32_t destY, std::int32_t width, std::int32_t height,
                     std::int32_t destStride) {
    GammaTables::get();
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) {
        return;
    }
    std::uint8_t* area = static_cast<std::uint8_t*>(destPixels) +
                         static_cast<std::ptrdiff_t>(destY) * destStride +
                         static_cast<std::ptrdiff_t>(destX) * kChannels;
    CImageResampler(sourcePixels, sourceStride, sourceWidth, sourceHeight, area, destStride, width,
                    height)
        .run();
}

void scaleImageNearest32(const void* sourcePixels, std::int32_t sourceWidth,
                         std::int32_t sourceHeight, std::int32_t sourceStride, void* destPixels,
                         std::int32_t firstColumn, std::int32_t destRow, std::int32_t width,
                         std::int32_t height, std::int32_t destStride) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) {
        return;
    }
    // Steps in 16.16 fixed point, in 64 bits so that large shrinks cannot overflow.
    const std::int64_t rowStep =
        height >= 2 ? (std::int64_t{sourceHeight - 1} << 16) / (height - 1) : 0;
    const std::int64_t columnStep =
        width >= 2 ? (std::int64_t{sourceWidth - 1} << 16) / (width - 1) : 0;
    const auto* source = static_cast<const std::uint8_t*>(sourcePixels);
    std::uint8_t* destLine = static_cast<std::uint8_t*>(destPixels) +
                             static_cast<std::ptrdiff_t>(destRow) * destStride +
                             static_cast<std::ptrdiff_t>(firstColumn) * kChannels;
    for (std::int64_t r = 0; r < height; ++r, destLine += destStride) {
        const std::uint8_t* sourceLine =
            source + static_cast<std::ptrdiff_t>((r * rowStep) >> 16) * sourceStride;
        for (std::int64_t k = 0; k < width; ++k) {
            std::memcpy(destLine + k * kChannels, sourceLine + ((k * columnStep) >> 16) * kChannels,
                        kChannels);
        }
    }
}

}  // namespace vanto::gui
