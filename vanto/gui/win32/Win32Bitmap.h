#pragma once

#include <cstdint>
#include <memory>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

namespace vanto {
class IIcon;
}

namespace vanto::gui::win32 {

// The pixel memory of a bitmap: width × height pixels of four bytes (blue, green, red, alpha),
// rows top-down, stride width × 4.
struct SBitmapHandle {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

// A bitmap of the back end.
class IWin32Bitmap : public virtual IBase {
public:
    virtual const SBitmapHandle& getHandle() const = 0;
};

// Owns the pixel memory of a DIB surface (zeroed when made), so that the pixels can outlive
// the surface. It is a holder, not an image: every image operation raises CException "Not
// implemented". Raises CError when the memory cannot be had. One thread at a time.
class CWin32Bitmap : public CObject, public IWin32Bitmap, public virtual IImage {
public:
    CWin32Bitmap(std::int32_t width, std::int32_t height);

    const SBitmapHandle& getHandle() const override { return m_handle; }

    CSize getSize() const override;
    bool isOpaque() const override;
    P<IPixelFormat> getPixelFormat() const override;
    P<IImageScan> tryCreateScan(const IPixelFormat& format, const CRect* area, bool flag,
                                IImageScanConverterFactory* factory) override;
    P<IImageScan> createScan(const IPixelFormat& format, const CRect* area, bool flag,
                             IImageScanConverterFactory* factory) override;
    void setUserData(IBase* data) override;
    P<IBase> getUserData() const override;
    void setUserObject(CObject* object) override;
    P<CObject> getUserObject() const override;

private:
    std::unique_ptr<std::uint8_t[]> m_pixels;
    SBitmapHandle m_handle;
};

// A new bitmap holding the icon (the image) drawn at its own size on transparent pixels.
P<CWin32Bitmap> createWin32Bitmap(IIcon& icon);
P<CWin32Bitmap> createWin32Bitmap(IImage& image);

// The object's bitmap, or null when it offers none (its delegates asked too when
// followDelegate is set).
CWin32Bitmap* queryWin32Bitmap(const IBase* object, bool followDelegate);

}  // namespace vanto::gui::win32
