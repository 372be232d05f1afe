#include "vanto/gui/WindowShapeMask.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/Exception.h"
#include "vanto/gui/ImageScan.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {
namespace {

// The image's alpha values, width × height bytes, read through an 8-bit alpha-only scan.
std::vector<std::uint8_t> readAlpha(IImage& image) {
    const CSize size = image.getSize();
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(size.width) *
                                    static_cast<std::size_t>(size.height));
    const CRGBAPixelFormat alphaOnly(8, 0, 0, 0, 0, 0, 0, 8, 0);
    const P<IImageScan> scan = image.createScan(alphaOnly, nullptr, false, nullptr);
    for (std::int32_t y = 0; y < size.height && scan->nextLine(); ++y) {
        std::memcpy(
            alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width),
            scan->getLine(0), static_cast<std::size_t>(size.width));
    }
    return alpha;
}

// One axis of a nine-patch scaling: the target coordinate's source coordinate, or -1 where
// the target lies in a piece that is left out (its size comes out 0 or less). The first
// margin and the last keep their size; the middle stretches to what is left.
std::vector<std::int32_t> ninePatchAxis(std::int32_t source, std::int32_t target,
                                        std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> map(static_cast<std::size_t>(target), -1);
    first = std::clamp(first, 0, source);
    last = std::clamp(last, 0, source - first);
    const std::int32_t sourceMiddle = source - first - last;
    const std::int32_t targetMiddle = target - first - last;
    for (std::int32_t t = 0; t < std::min(first, target); ++t) {
        map[static_cast<std::size_t>(t)] = t;
    }
    if (sourceMiddle > 0 && targetMiddle > 0) {
        for (std::int32_t t = 0; t < targetMiddle; ++t) {
            // Nearest source pixel of the target pixel's centre.
            const auto s = static_cast<std::int32_t>(
                (static_cast<std::int64_t>(2 * t + 1) * sourceMiddle) / (2 * targetMiddle));
            map[static_cast<std::size_t>(first + t)] = first + s;
        }
    }
    for (std::int32_t t = 0; t < last; ++t) {
        const std::int32_t at = target - last + t;
        if (at >= 0 && at >= first) {
            map[static_cast<std::size_t>(at)] = source - last + t;
        }
    }
    return map;
}

}  // namespace

CWindowShapeMask::CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize,
                                   const CRect& scaleMargins)
    : m_image(image),
      m_threshold(static_cast<std::int32_t>(std::clamp(alphaThreshold, 0.0, 1.0) * 255.0)),
      m_adaptToWindowSize(adaptToWindowSize),
      m_scaleMargins(scaleMargins) {
    if (!m_image) {
        throw CInvalidArgError(String("image"), String("CWindowShapeMask"), this);
    }
    m_windowSize = m_image->getSize();
    build();
}

bool CWindowShapeMask::setWindowSize(CSize size) {
    if (!m_adaptToWindowSize || size == m_windowSize) {
        return false;
    }
    m_windowSize = size;
    build();
    return true;
}

void CWindowShapeMask::build() {
    m_mask.clear();
    const CSize imageSize = m_image->getSize();
    m_maskSize = m_adaptToWindowSize ? m_windowSize : imageSize;
    if (m_maskSize.width < 1 || m_maskSize.height < 1) {
        m_mask.assign(1, 0);
        return;
    }
    const std::vector<std::uint8_t> alpha = readAlpha(*m_image);
    const auto width = static_cast<std::size_t>(m_maskSize.width);
    m_mask.assign(width * static_cast<std::size_t>(m_maskSize.height), 0);
    const auto inside = [this](std::uint8_t value) {
        return static_cast<std::uint8_t>(value >= m_threshold ? 1 : 0);
    };
    if (m_maskSize == imageSize) {
        std::transform(alpha.begin(), alpha.end(), m_mask.begin(), inside);
        return;
    }
    // Scaled: pixels of left-out pieces stay transparent, hence outside.
    const std::vector<std::int32_t> columns =
        ninePatchAxis(imageSize.width, m_maskSize.width, m_scaleMargins.x, m_scaleMargins.width);
    const std::vector<std::int32_t> rows =
        ninePatchAxis(imageSize.height, m_maskSize.height, m_scaleMargins.y, m_scaleMargins.height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (rows[y] < 0) {
            continue;
        }
        const std::uint8_t* const sourceRow =
            alpha.data() +
            static_cast<std::size_t>(rows[y]) * static_cast<std::size_t>(imageSize.width);
        std::uint8_t* const targetRow = m_mask.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            if (columns[x] >= 0) {
                targetRow[x] = inside(sourceRow[columns[x]]);
            }
        }
    }
}

}  // namespace vanto::gui
