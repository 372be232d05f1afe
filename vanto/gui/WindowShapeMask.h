#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

// The outline of a shaped window as a mask of one byte per pixel, non-zero where the window
// exists, row after row.
class IWindowShapeMask : public virtual IBase {
public:
    // Told by the frame window's peer on every size change. Rebuilds the mask for a new size
    // when the mask adapts to the window size; true when it did.
    virtual bool setWindowSize(CSize size) = 0;
    // The mask's width and height.
    virtual CSize getMaskSize() const = 0;
    // width × height bytes; row y starts at y × width. Valid until the next rebuild.
    virtual const std::uint8_t* getMask() const = 0;
};

// A shape mask made from an image's alpha channel: a pixel lies inside the window when its
// alpha is at least the threshold (alpha threshold × 255, truncated; thresholds outside 0..1
// are taken as 0 or 1). A mask that adapts to the window size scales the image to that size
// keeping the four margins (pixels from the left, top, right and bottom edge) unscaled; a
// window size below 1 × 1 gives a single placeholder byte, for which the frame sets no shape.
// Holds the image for its whole life. One thread at a time. Raises CInvalidArgError for a
// missing image and CImageConversionError when the image cannot be read as alpha values.
class CWindowShapeMask : public CObject, public virtual IWindowShapeMask {
public:
    CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize,
                     const CRect& scaleMargins);

    bool setWindowSize(CSize size) override;
    CSize getMaskSize() const override { return m_maskSize; }
    const std::uint8_t* getMask() const override { return m_mask.data(); }

    std::int32_t getThreshold() const { return m_threshold; }
    bool isAdaptingToWindowSize() const { return m_adaptToWindowSize; }
    const CRect& getScaleMargins() const { return m_scaleMargins; }

private:
    void build();

    P<IImage> m_image;
    std::int32_t m_threshold;
    bool m_adaptToWindowSize;
    // Left in x, top in y, right in width, bottom in height.
    CRect m_scaleMargins;
    CSize m_windowSize;
    CSize m_maskSize;
    std::vector<std::uint8_t> m_mask;
};

}  // namespace vanto::gui
