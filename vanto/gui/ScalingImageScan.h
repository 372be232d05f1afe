#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/BilinearLineScaler4.h"
#include "vanto/gui/ImageScan.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

// Another scan's lines stretched to a target size by bilinear interpolation (11-bit weights,
// 12.20 fixed-point steps); the corners of source and target map onto each other. Sources
// with 8-bit colour channels in 24 or 32 bits are read as they are; others are first
// converted to 32-bit red-lowest RGBA (24-bit RGB when they have no alpha). To the source's
// own size the scan passes everything through. Lines are computed when first read; the last
// source line read is cached. Holds its source; one thread at a time.
//
// Raises CImageConversionError from the constructor when the source needs a conversion that
// no converter offers.
class CScalingImageScan : public CObject, public virtual IImageScan {
public:
    CScalingImageScan(IImageScan* source, CSize size);

    // (0, 0, width, height) of the target size.
    CRect getRect() const override;
    P<IPixelFormat> getPixelFormat() const override;
    const std::uint8_t* getLine(std::int32_t plane) override;
    std::int32_t getLineSize(std::int32_t plane) const override;
    std::int32_t getLineIndex() const override;
    bool nextLine() override;
    // Stops on the last line.
    std::int32_t skipLines(std::int32_t count) override;
    void reset() override;

private:
    void computeLine();
    // computeLine through the enlarging 4-byte path, for source lines y0 and, when fy is not
    // negligible, y0 + 1; false when a source line is shorter than the source width (the
    // general path then takes the line).
    bool computeLineRowsFirst(std::int32_t y0, double fy);
    // Positions the source on line y; false when it has no such line.
    bool seekSource(std::int32_t y);

    P<IImageScan> m_source;
    std::int32_t m_targetWidth = 0;
    std::int32_t m_targetHeight = 0;
    std::int32_t m_sourceWidth = 0;
    std::int32_t m_sourceHeight = 0;
    P<IPixelFormat> m_outputFormat;
    std::int32_t m_bytesPerPixel = 4;
    std::int32_t m_lineIndex = -1;
    std::int32_t m_cachedSourceLine = -1;
    std::vector<std::uint8_t> m_sourceLineBuffer;
    std::vector<std::uint8_t> m_outputLine;
    // The two source lines of the current target line blended vertically, per channel.
    std::vector<std::uint32_t> m_verticalLine;
    // Set when that path serves this scaling.
    std::unique_ptr<CBilinearLineScaler4> m_lineScaler;
    bool m_lineReady = false;
    bool m_scaling = false;
};

}  // namespace vanto::gui
