#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageScan.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

class IRGBAImage;

// A scan of an area of an RGBA image in the image's own format: the lines point straight into
// the image's rows. Holds the image for its life; the image must not change size meanwhile.
// One thread at a time. getLine and getLineSize raise CInvalidArgError for a plane other
// than 0; the constructor raises it for an area that does not lie inside the image.
class CRGBAImageScan : public CObject, public virtual IImageScan {
public:
    // area null means the whole image; flag has no effect.
    CRGBAImageScan(IRGBAImage* image, const CRect* area, bool flag);

    CRect getRect() const override { return m_area; }
    P<IPixelFormat> getPixelFormat() const override;
    const std::uint8_t* getLine(std::int32_t plane) override;
    std::int32_t getLineSize(std::int32_t plane) const override;
    std::int32_t getLineIndex() const override { return m_lineIndex; }
    bool nextLine() override;
    // Stops on the last line: never moves past it.
    std::int32_t skipLines(std::int32_t count) override;
    void reset() override;

private:
    P<IRGBAImage> m_image;
    CRect m_area;
    P<CRGBAPixelFormat> m_pixelFormat;
    std::int32_t m_bytesPerPixel = 0;
    // The image's row 0 (null when it has no pixels) and the current line's offset from it.
    const std::uint8_t* m_firstRow = nullptr;
    std::ptrdiff_t m_lineOffset = 0;
    std::int32_t m_lineIndex = -1;
    std::int32_t m_lineSize = 0;
    std::int32_t m_stride = 0;
};

// Raises CInvalidArgError (empty texts) unless plane is 0.
void checkScanPlane(std::int32_t plane);

}  // namespace vanto::gui
