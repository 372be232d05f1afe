#pragma once

#include <cstdint>
#include <vector>

#include "vanto/data/ImageBlending.h"

namespace vanto::gui {

// A plain 32-bit image: width × height pixels of four bytes (blue, green, red, alpha), rows
// top-down without padding, all pixels 0 when made.
class CPixelBuffer32 {
public:
    CPixelBuffer32(std::int32_t width, std::int32_t height);

    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    // Bytes from one row to the next.
    std::int32_t getStride() const { return m_width * 4; }

    std::uint32_t* getPixels() { return m_pixels.data(); }
    const std::uint32_t* getPixels() const { return m_pixels.data(); }
    std::uint32_t* getRow(std::int32_t row) { return m_pixels.data() + rowOffset(row); }
    const std::uint32_t* getRow(std::int32_t row) const { return m_pixels.data() + rowOffset(row); }

    // The pixel as a word whose lowest byte is the first byte in memory (blue).
    std::uint32_t getPixel(std::int32_t x, std::int32_t y) const;
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t bgra);
    // One byte of a pixel: 0 blue, 1 green, 2 red, 3 alpha.
    std::uint8_t getByte(std::int32_t x, std::int32_t y, std::int32_t byte) const;

    // Reads the rows from firstRow down to the last; the buffer must outlive the reader.
    class CRowReader : public IImageRowReader {
    public:
        CRowReader(const CPixelBuffer32& image, std::int32_t firstRow);
        bool nextRow() override;
        const std::uint32_t* getRowPixels() const override;

    private:
        const CPixelBuffer32& m_image;
        std::int32_t m_row;
    };

    CRowReader createRowReader(std::int32_t firstRow = 0) const { return {*this, firstRow}; }

private:
    std::size_t rowOffset(std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width);
    }

    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint32_t> m_pixels;
};

// The pixel word of four bytes in memory order blue, green, red, alpha.
constexpr std::uint32_t bgra(std::uint8_t blue, std::uint8_t green, std::uint8_t red,
                             std::uint8_t alpha) {
    return std::uint32_t{blue} | std::uint32_t{green} << 8 | std::uint32_t{red} << 16 |
           std::uint32_t{alpha} << 24;
}

}  // namespace vanto::gui
