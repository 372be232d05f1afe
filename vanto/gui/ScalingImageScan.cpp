#include "vanto/gui/ScalingImageScan.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/gui/ImageScanConverterManager.h"
#include "vanto/gui/RGBAImageScan.h"

namespace vanto::gui {
namespace {

constexpr std::uint32_t kOne = 2048;  // weight 1.0 in 11-bit fixed point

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
    std::uint64_t acc = 0;
    std::uint32_t wx = 0;
    const std::uint8_t* a = upper;
    const std::uint8_t* l = lower;
    for (std::int32_t x = 0; x + 1 < width; ++x, out += b) {
        for (std::int32_t k = 0; k < b; ++k) {
            const std::uint32_t right = a[k + b] * wyUpper + l[k + b] * wy;
            const std::uint32_t left = a[k] * wyUpper + l[k] * wy;
            out[k] = static_cast<std::uint8_t>((right * wx + left * (kOne - wx)) >> 22);
        }
        acc += step;
        const auto advance = static_cast<std::ptrdiff_t>(acc >> 20) * b;
        a += advance;
        l += advance;
        acc &= 0xFFFFF;
        wx = static_cast<std::uint32_t>(acc >> 9);
    }
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(sourceWidth - 1) * b;
    for (std::int32_t k = 0; k < b; ++k) {
        const std::uint32_t right = upper[last + k] * wyUpper + lower[last + k] * wy;
        const std::uint32_t left = a[k] * wyUpper + l[k] * wy;
        out[k] = static_cast<std::uint8_t>((right * wx + left * (kOne - wx)) >> 22);
    }
}

}  // namespace vanto::gui
