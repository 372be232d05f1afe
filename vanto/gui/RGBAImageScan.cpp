/*
 * Walks the rows of an image area in place, without copying a pixel. The constructor checks the
 * area and sets the offset one line above it, so nextLine or skipLines has to move onto a line
 * before getLine is of use. Those two and reset change the offset and the line index together, and
 * both must stay in step.
 */
#include "vanto/gui/RGBAImageScan.h"

#include "vanto/core/Exception.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {

void checkScanPlane(std::int32_t plane) {
    if (plane != 0) {
        throw CInvalidArgError(String(), String());
    }
}

CRGBAImageScan::CRGBAImageScan(IRGBAImage* image, const CRect* area, bool /*flag*/)
    : m_image(image), m_pixelFormat(newObject<CRGBAPixelFormat>(*image->getRGBAPixelFormat())) {
    const CSize size = image->getSize();
    m_area = area ? *area : CRect{0, 0, size.width, size.height};
    // An empty area passes. The sums are widened so that a large x and width cannot wrap.
    const bool inside = m_area.x >= 0 && m_area.y >= 0 && m_area.width >= 0 && m_area.height >= 0 &&
                        std::int64_t{m_area.x} + m_area.width <= size.width &&
                        std::int64_t{m_area.y} + m_area.height <= size.height;
    if (!inside) {
        throw CInvalidArgError(String("area"), String("CRGBAImageScan"), image);
    }
    m_bytesPerPixel = m_pixelFormat->getBytesPerPixel();
    m_lineSize = m_area.width * m_bytesPerPixel;
    m_stride = image->getStride();
    // One line above the area, so that the first nextLine lands on its first line. Kept as an
    // offset: that place may lie outside the buffer.
    m_firstRow = image->getFirstRow();
    // With stride 16, 4 bytes per pixel and an area at x 3, y 2 this is 16 + 12 = 28; the first
    // nextLine makes it 44.
    m_lineOffset = static_cast<std::ptrdiff_t>(m_stride) * (m_area.y - 1) +
                   static_cast<std::ptrdiff_t>(m_area.x) * m_bytesPerPixel;
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() const {
    return m_pixelFormat;
}

const std::uint8_t* CRGBAImageScan::getLine(std::int32_t plane) {
    checkScanPlane(plane);
    return m_firstRow ? m_firstRow + m_lineOffset : nullptr;
}

std::int32_t CRGBAImageScan::getLineSize(std::int32_t plane) const {
    checkScanPlane(plane);
    return m_lineSize;
}

bool CRGBAImageScan::nextLine() {
    if (m_lineIndex + 1 >= m_area.height) {
        return false;
    }
    ++m_lineIndex;
    m_lineOffset += m_stride;
    return true;
}

std::int32_t CRGBAImageScan::skipLines(std::int32_t count) {
    std::int32_t n = count;
    if (std::int64_t{m_lineIndex} + n >= m_area.height) {
        n = m_area.height - m_lineIndex - 1;
    }
    if (n <= 0) {
        return 0;
    }
    m_lineOffset += static_cast<std::ptrdiff_t>(n) * m_stride;
    m_lineIndex += n;
    return n;
}

void CRGBAImageScan::reset() {
    // Takes back one stride for each line moved since the start, which is index + 1 of them.
    m_lineOffset -= static_cast<std::ptrdiff_t>(m_stride) * (m_lineIndex + 1);
    m_lineIndex = -1;
}

}  // namespace vanto::gui
