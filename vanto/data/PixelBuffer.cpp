#include "vanto/data/PixelBuffer.h"

#include <algorithm>

namespace vanto::gui {

CPixelBuffer32::CPixelBuffer32(std::int32_t width, std::int32_t height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {}

std::uint32_t CPixelBuffer32::getPixel(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(getRow(y) + x);
    return bgra(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void CPixelBuffer32::setPixel(std::int32_t x, std::int32_t y, std::uint32_t value) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(getRow(y) + x);
    for (std::int32_t b = 0; b < 4; ++b) {
        bytes[b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
}

std::uint8_t CPixelBuffer32::getByte(std::int32_t x, std::int32_t y, std::int32_t byte) const {
    return reinterpret_cast<const std::uint8_t*>(getRow(y) + x)[byte];
}

CPixelBuffer32::CRowReader::CRowReader(const CPixelBuffer32& image, std::int32_t firstRow)
    : m_image(image), m_row(firstRow - 1) {}

bool CPixelBuffer32::CRowReader::nextRow() {
    if (m_row + 1 >= m_image.getHeight()) {
        return false;
    }
    ++m_row;
    return true;
}

const std::uint32_t* CPixelBuffer32::CRowReader::getRowPixels() const {
    return m_image.getRow(m_row);
}

}  // namespace vanto::gui
