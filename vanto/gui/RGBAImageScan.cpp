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
    m_bytesPerPixel = m_pixelFormat->getBytesPerPixel();
    m_lineSize = m_area.width * m_bytesPerPixel;
    m_stride = image->getStride();
    // One line above the area, so that the first nextLine lands on its first line. Computed in
    // integers: the address may lie outside the buffer until then.
    m_linePointer = image->getFirstRow();
    m_linePointer += static_cast<std::ptrdiff_t>(m_stride) * (m_area.y - 1) +
                     static_cast<std::ptrdiff_t>(m_area.x) * m_bytesPerPixel;
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() const {
    return m_pixelFormat;
}

const std::uint8_t* CRGBAImageScan::getLine(std::int32_t plane) {
    checkScanPlane(plane);
    return m_linePointer;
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
    m_linePointer += m_stride;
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
    m_linePointer += static_cast<std::ptrdiff_t>(n) * m_stride;
    m_lineIndex += n;
    return n;
}

void CRGBAImageScan::reset() {
    m_linePointer -= static_cast<std::ptrdiff_t>(m_stride) * (m_lineIndex + 1);
    m_lineIndex = -1;
}

}  // namespace vanto::gui
