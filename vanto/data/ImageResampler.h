#pragma once

#include <cstdint>

namespace vanto::gui {

// Scaling of 32-bit images (four bytes per pixel). Row strides are byte counts and may be
// negative for bottom-up images: row r of an image lies at its pixel pointer + r × stride, so
// the pointer names the first row in image order.

// Resamples the whole source (sourceWidth × sourceHeight) into the destination area of
// width × height pixels whose top-left pixel is (destX, destY) of the destination image.
// Gamma-correct: every byte, alpha included, is averaged as a linear light value. Shrinking
// in either direction averages the covered areas in both directions; otherwise a four-tap
// windowed-sinc kernel interpolates. Nothing is written when a size is 0 or less.
void resampleImage32(const void* sourcePixels, std::int32_t sourceWidth, std::int32_t sourceHeight,
                     std::int32_t sourceStride, void* destPixels, std::int32_t destX,
                     std::int32_t destY, std::int32_t width, std::int32_t height,
                     std::int32_t destStride);

// Nearest-neighbour copy of the whole source into width × height destination pixels starting
// at column firstColumn of row destRow. The first and the last source row and column map onto
// the first and the last destination row and column; a destination of one row or column takes
// the first source row or column. Nothing is written when a size is 0 or less.
void scaleImageNearest32(const void* sourcePixels, std::int32_t sourceWidth,
                         std::int32_t sourceHeight, std::int32_t sourceStride, void* destPixels,
                         std::int32_t firstColumn, std::int32_t destRow, std::int32_t width,
                         std::int32_t height, std::int32_t destStride);

// The gamma tables of the resampler, built on first use and kept for the life of the process.
// The first call builds them; later calls from any thread share them.
struct GammaTables {
    static constexpr std::int32_t kLinearScale = 200000;
    static constexpr std::int32_t kByteFromLinearSize = 250000;

    // Entry i: (i / 255) raised to 2.2.
    float linearFromByte[256];
    // Entry i: the integer part of 255 × (i / 200000) raised to 1 / 2.2 up to 200000, then 255.
    std::uint8_t byteFromLinear[kByteFromLinearSize];

    // The byte of a linear value held to [0, 1]: byteFromLinear at the integer part of
    // value × 200000.
    std::uint8_t toByte(double linear) const;

    static const GammaTables& get();
};

// One resampling call: the images and the two scale factors source size / destination size.
class CImageResampler {
public:
    CImageResampler(const void* sourcePixels, std::int32_t sourceStride, std::int32_t sourceWidth,
                    std::int32_t sourceHeight, void* destPixels, std::int32_t destStride,
                    std::int32_t destWidth, std::int32_t destHeight);

    // Fills the destination; the sizes must be positive.
    void run() const;

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

private:
    static constexpr std::int32_t kBytesPerPixel = 4;

    const std::uint8_t* m_source;
    std::int32_t m_sourceStride;
    std::int32_t m_sourceWidth;
    std::int32_t m_sourceHeight;
    std::uint8_t* m_dest;
    std::int32_t m_destStride;
    std::int32_t m_destWidth;
    std::int32_t m_destHeight;
    float m_scaleX;
    float m_scaleY;
};

}  // namespace vanto::gui
