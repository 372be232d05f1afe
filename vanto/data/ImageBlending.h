#pragma once

#include <array>
#include <cstdint>

namespace vanto::gui {

// The factors by which compositing scales colour values: entry a is
// floor(a × 65536 / 255) + 1, so entry 0 is 1 and entry 255 is 65537.
class COpacityFactorTable {
public:
    constexpr COpacityFactorTable() : m_factors{} {
        for (std::uint32_t a = 0; a < 256; ++a) {
            m_factors[a] = a * 65536 / 255 + 1;
        }
    }

    constexpr std::uint32_t operator[](std::uint32_t alpha) const { return m_factors[alpha]; }

    static const COpacityFactorTable& get();

private:
    std::array<std::uint32_t, 256> m_factors;
};

// Reads the rows of a 32-bit image one after another. It starts before the first row.
class IImageRowReader {
public:
    virtual ~IImageRowReader() = default;
    // Moves to the next row; false when there is none.
    virtual bool nextRow() = 0;
    // The first pixel of the current row.
    virtual const std::uint32_t* getRowPixels() const = 0;
};

// Composites height rows of width pixels onto the destination, reading each row from the
// row reader's next row starting at sourceColumn. Pixels are bytes blue, green, red, alpha.
//
// With copyWhenOpaque and an opacity of exactly 1 the pixels are copied unchanged. Otherwise the
// source alpha a, scaled by the opacity when that is not 1, weighs the source colour against the
// destination colour; an opaque destination stays opaque, a translucent one takes the alpha
// 255 - ((255 - a) × (255 - destination alpha) >> 8) of the unscaled source alpha.
//
// Returns false as soon as the reader has no further row (the rows before it are done), true
// after all rows.
bool blendImageRows(void* destPixels, std::int32_t destStride, IImageRowReader& sourceRows,
                    std::int32_t sourceColumn, std::int32_t width, std::int32_t height,
                    double opacity, bool destIsOpaque, bool copyWhenOpaque);

}  // namespace vanto::gui
