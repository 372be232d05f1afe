#include "vanto/gui/ScalingImageScan.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/gui/ImageScanConverterManager.h"
#include "vanto/gui/RGBAImageScan.h"

namespace vanto::gui {
namespace {

constexpr std::uint32_t kOne = 2048;  // weight 1.0 in 11-bit fixed point

bool hasSse41() {
    static const bool supported = __builtin_cpu_supports("sse4.1");
    return supported;
}

// The horizontal pass of 4-byte pixels for all target pixels but the last, four channels at a
// time: the same fixed-point steps and 11-bit weights as one channel at a time. Returns the
// number of pixels done; acc leaves with the source pixel index in its top 32 bits and the
// fraction (20 bits) below, wx with the weight of the next pixel.
__attribute__((target("sse4.1"))) std::int32_t blendHorizontal4(
    const std::uint32_t* vertical, std::uint8_t* out, std::int32_t width, std::uint64_t step,
    std::uint64_t& acc, std::uint32_t& wx) {
    std::uint64_t fraction = acc;
    std::uint64_t index = 0;
    std::uint32_t weight = wx;
    std::int32_t x = 0;
    for (; x + 1 < width; ++x, out += 4) {
        const std::uint32_t* left = vertical + index * 4;
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + 4));
        const __m128i value = _mm_srli_epi32(
            _mm_add_epi32(_mm_mullo_epi32(r, _mm_set1_epi32(static_cast<int>(weight))),
                          _mm_mullo_epi32(l, _mm_set1_epi32(static_cast<int>(kOne - weight)))),
            22);
        const __m128i words = _mm_packus_epi32(value, value);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out, &bytes, 4);
        fraction += step;
        index += fraction >> 20;
        fraction &= 0xFFFFF;
        weight = static_cast<std::uint32_t>(fraction >> 9);
    }
    acc = index << 32 | fraction;
    wx = weight;
    return x;
}

// Whether the scaler can read the format's pixels byte by byte: 8-bit colour channels and 8 or
// no alpha bits at whole-byte positions, in 24 or 32 bits.
bool isByteFormat(const IRGBAPixelFormat& format) {
    const std::uint32_t bpp = format.getBitsPerPixel();
    if (bpp != 24 && bpp != 32) {
        return false;
    }
    for (std::int32_t c = 0; c < 3; ++c) {
        if (format.getChannelBits(c) != 8 || format.getChannelShift(c) % 8 != 0 ||
            format.getChannelShift(c) + 8 > bpp) {
            return false;
        }
    }
    const std::uint32_t alphaBits = format.getAlphaBits();
    return alphaBits == 0 ||
           (alphaBits == 8 && format.getAlphaShift() % 8 == 0 && format.getAlphaShift() + 8 <= bpp);
}

}  // namespace

CScalingImageScan::CScalingImageScan(IImageScan* source, CSize size)
    : m_source(source), m_targetWidth(size.width), m_targetHeight(size.height) {
    const CRect rect = source->getRect();
    m_sourceWidth = rect.width;
    m_sourceHeight = rect.height;
    if (m_targetWidth == m_sourceWidth && m_targetHeight == m_sourceHeight) {
        m_outputFormat = source->getPixelFormat();
        return;
    }
    m_scaling = true;
    const P<IPixelFormat> sourceFormat = source->getPixelFormat();
    const auto* rgba = interfaceCast<IRGBAPixelFormat>(sourceFormat.get());
    if (rgba && isByteFormat(*rgba)) {
        m_outputFormat = sourceFormat;
        m_bytesPerPixel = static_cast<std::int32_t>(rgba->getBitsPerPixel() / 8);
    } else {
        const bool alpha = !rgba || rgba->getAlphaBits() != 0;
        const CRGBAPixelFormat output =
            alpha ? CRGBAPixelFormat::rgba32() : CRGBAPixelFormat::rgb24();
        m_source = getImageScanConverterManager()->createConverter(source, output);
        m_outputFormat = newObject<CRGBAPixelFormat>(output);
        m_bytesPerPixel = alpha ? 4 : 3;
    }
    if (m_targetWidth > 0) {
        m_outputLine.resize(static_cast<std::size_t>(m_targetWidth) * m_bytesPerPixel);
    }
    if (m_sourceWidth > 0) {
        m_sourceLineBuffer.resize(static_cast<std::size_t>(m_sourceWidth) * m_bytesPerPixel);
    }
    const CSize sourceSize{m_sourceWidth, m_sourceHeight};
    if (m_bytesPerPixel == 4 && CBilinearLineScaler4::serves(sourceSize, size)) {
        m_lineScaler = std::make_unique<CBilinearLineScaler4>(m_sourceWidth, m_targetWidth);
    }
}

CRect CScalingImageScan::getRect() const {
    return {0, 0, m_targetWidth, m_targetHeight};
}

P<IPixelFormat> CScalingImageScan::getPixelFormat() const {
    return m_outputFormat;
}

const std::uint8_t* CScalingImageScan::getLine(std::int32_t plane) {
    if (!m_scaling) {
        return m_source->getLine(plane);
    }
    checkScanPlane(plane);
    if (!m_lineReady && m_lineIndex != -1) {
        computeLine();
    }
    return m_outputLine.empty() ? nullptr : m_outputLine.data();
}

std::int32_t CScalingImageScan::getLineSize(std::int32_t plane) const {
    if (!m_scaling) {
        return m_source->getLineSize(plane);
    }
    checkScanPlane(plane);
    return m_targetWidth * m_bytesPerPixel;
}

std::int32_t CScalingImageScan::getLineIndex() const {
    return m_scaling ? m_lineIndex : m_source->getLineIndex();
}

bool CScalingImageScan::nextLine() {
    if (!m_scaling) {
        return m_source->nextLine();
    }
    if (m_lineIndex + 1 >= m_targetHeight) {
        return false;
    }
    ++m_lineIndex;
    m_lineReady = false;
    return true;
}

std::int32_t CScalingImageScan::skipLines(std::int32_t count) {
    if (!m_scaling) {
        return m_source->skipLines(count);
    }
    const std::int64_t room = std::int64_t{m_targetHeight} - m_lineIndex - 1;
    const auto n = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(room, 0)));
    m_lineIndex += n;
    if (n > 0) {
        m_lineReady = false;
    }
    return n;
}

void CScalingImageScan::reset() {
    if (!m_scaling) {
        m_source->reset();
        return;
    }
    m_lineIndex = -1;
    m_cachedSourceLine = -1;
    m_lineReady = false;
    if (m_lineScaler) {
        m_lineScaler->forget();
    }
}

bool CScalingImageScan::seekSource(std::int32_t y) {
    std::int32_t index = m_source->getLineIndex();
    if (index > y) {
        m_source->reset();
        index = -1;
    }
    if (index < y) {
        m_source->skipLines(y - index);
    }
    return m_source->getLineIndex() == y;
}

bool CScalingImageScan::computeLineRowsFirst(std::int32_t y0, double fy) {
    const std::size_t sourceBytes = m_sourceLineBuffer.size();
    // Nothing when the source has no line y (the target line stays as it is, as on the
    // general path), false when its line is short.
    const auto line = [&](std::int32_t y, const std::uint32_t*& values) {
        values = m_lineScaler->findLine(y);
        if (values || !seekSource(y)) {
            return true;
        }
        const std::uint8_t* pixels = m_source->getLine(0);
        if (!pixels ||
            static_cast<std::size_t>(std::max(m_source->getLineSize(0), 0)) < sourceBytes) {
            return false;
        }
        values = m_lineScaler->interpolateLine(y, pixels);
        return true;
    };
    const std::uint32_t* upper = nullptr;
    if (!line(y0, upper)) {
        return false;
    }
    const std::uint32_t* lower = upper;
    if (upper && fy > 0.001 && !line(y0 + 1, lower)) {
        // The general path reads a short lower line as missing.
        return true;
    }
    if (upper && lower) {
        m_lineScaler->blendLines(upper, lower, static_cast<std::uint32_t>(fy * kOne),
                                 m_outputLine.data());
    }
    return true;
}

void CScalingImageScan::computeLine() {
    m_lineReady = true;
    const std::int32_t width = m_targetWidth;
    const std::int32_t sourceWidth = m_sourceWidth;
    if (width <= 0 || m_targetHeight <= 0 || sourceWidth <= 0 || m_sourceHeight <= 0) {
        return;
    }
    const double sy = m_targetHeight == 1 ? 0.0
                                          : static_cast<double>(m_lineIndex) /
                                                (m_targetHeight - 1) * (m_sourceHeight - 1);
    const auto y0 = static_cast<std::int32_t>(sy);
    const double fy = sy - y0;
    if (m_lineScaler && computeLineRowsFirst(y0, fy)) {
        return;
    }
    const std::size_t sourceBytes = m_sourceLineBuffer.size();
    if (y0 != m_cachedSourceLine) {
        if (!seekSource(y0)) {
            return;
        }
        const std::uint8_t* line = m_source->getLine(0);
        const auto available = static_cast<std::size_t>(std::max(m_source->getLineSize(0), 0));
        std::memcpy(m_sourceLineBuffer.data(), line, std::min(sourceBytes, available));
        m_cachedSourceLine = y0;
    }
    const std::uint8_t* upper = m_sourceLineBuffer.data();
    const std::uint8_t* lower = upper;
    if (fy > 0.001) {
        if (!seekSource(y0 + 1) ||
            static_cast<std::size_t>(m_source->getLineSize(0)) < sourceBytes) {
            return;
        }
        lower = m_source->getLine(0);
    }
    const auto wy = static_cast<std::uint32_t>(fy * kOne);
    const std::uint32_t wyUpper = kOne - wy;
    const std::int32_t b = m_bytesPerPixel;
    std::uint8_t* out = m_outputLine.data();
    if (sourceWidth == 1) {
        for (std::int32_t x = 0; x < width; ++x, out += b) {
            for (std::int32_t k = 0; k < b; ++k) {
                out[k] = static_cast<std::uint8_t>((upper[k] * wyUpper + lower[k] * wy) >> 11);
            }
        }
        return;
    }
    const std::uint64_t step =
        width == 1 ? 0 : (std::uint64_t(sourceWidth - 1) << 20) / std::uint64_t(width - 1);
    // The vertical blend once per source pixel, then the horizontal one per target pixel.
    const std::size_t channels = static_cast<std::size_t>(sourceWidth) * b;
    m_verticalLine.resize(channels);
    std::uint32_t* vertical = m_verticalLine.data();
    for (std::size_t i = 0; i < channels; ++i) {
        vertical[i] = upper[i] * wyUpper + lower[i] * wy;
    }
    std::uint64_t acc = 0;
    std::uint32_t wx = 0;
    const std::uint32_t* left = vertical;
    const auto blendPixel = [&](const std::uint32_t* l, const std::uint32_t* r, std::int32_t n) {
        for (std::int32_t k = 0; k < n; ++k) {
            out[k] = static_cast<std::uint8_t>((r[k] * wx + l[k] * (kOne - wx)) >> 22);
        }
    };
    std::int32_t x = 0;
    if (b == 4 && hasSse41()) {
        x = blendHorizontal4(vertical, out, width, step, acc, wx);
        out += static_cast<std::ptrdiff_t>(x) * 4;
        left = vertical + static_cast<std::ptrdiff_t>(acc >> 32) * 4;
        acc &= 0xFFFFFFFFu;
    }
    for (; x + 1 < width; ++x, out += b) {
        blendPixel(left, left + b, b);
        acc += step;
        left += static_cast<std::ptrdiff_t>(acc >> 20) * b;
        acc &= 0xFFFFF;
        wx = static_cast<std::uint32_t>(acc >> 9);
    }
    blendPixel(left, vertical + static_cast<std::ptrdiff_t>(sourceWidth - 1) * b, b);
}

}  // namespace vanto::gui
