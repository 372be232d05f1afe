/*
 * A shape mask kept as one byte per pixel, 1 for on and 0 for off, row after row without padding.
 * Its size is set once, and painting changes the bytes in place.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui::win32 {

// A fixed window shape mask that the tests paint pixel by pixel.
class CTestShapeMask : public CObject, public IWindowShapeMask {
public:
    CTestShapeMask(std::int32_t width, std::int32_t height, bool on)
        : m_size{width, height},
          m_bytes(static_cast<std::size_t>(width * height),
                  on ? std::uint8_t{1} : std::uint8_t{0}) {}

    // In a mask 10 wide, the pixel at x 3, y 2 is byte 23. Coordinates must lie inside the mask,
    // as no range is checked.
    void set(std::int32_t x, std::int32_t y, bool on) {
        m_bytes[static_cast<std::size_t>(y * m_size.width + x)] = on ? 1 : 0;
    }
    bool at(std::int32_t x, std::int32_t y) const {
        return m_bytes[static_cast<std::size_t>(y * m_size.width + x)] != 0;
    }
    // Clears the rectangle (a hole).
    void clear(const CRect& rect) {
        // The far edges are excluded: x 2 with width 3 clears columns 2, 3 and 4, and an empty
        // rectangle clears nothing.
        for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
            for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x) {
                set(x, y, false);
            }
        }
    }

    // The window's size is ignored and the mask stays as it was made.
    bool setWindowSize(CSize) override { return false; }
    CSize getMaskSize() const override { return m_size; }
    const std::uint8_t* getMask() const override { return m_bytes.data(); }

private:
    CSize m_size;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace vanto::gui::win32
