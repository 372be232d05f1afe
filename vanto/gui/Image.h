#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/ImageScan.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

// A picture of a fixed size that can be read through scans. Images carry no lock: one thread
// at a time.
class IImage : public virtual IBase {
public:
    virtual CSize getSize() const = 0;
    // True when every pixel is known to be fully opaque (a hint).
    virtual bool isOpaque() const = 0;
    virtual P<IPixelFormat> getPixelFormat() const = 0;
    // A scan of area (the whole image when null) in format, converted by factory or, when that
    // is null, by the process-wide converter manager; empty when no converter exists. flag is
    // passed on and has no effect on the images of the framework.
    virtual P<IImageScan> tryCreateScan(const IPixelFormat& format, const CRect* area, bool flag,
                                        IImageScanConverterFactory* factory) = 0;
    // As tryCreateScan; raises CImageConversionError instead of giving empty.
    virtual P<IImageScan> createScan(const IPixelFormat& format, const CRect* area, bool flag,
                                     IImageScanConverterFactory* factory) = 0;
    // Objects that users attach to the image; the image only holds them.
    virtual void setUserData(IBase* data) = 0;
    virtual P<IBase> getUserData() const = 0;
    virtual void setUserObject(CObject* object) = 0;
    virtual P<CObject> getUserObject() const = 0;
};

}  // namespace vanto::gui
