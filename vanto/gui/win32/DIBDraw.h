#pragma once

#include <cstdint>
#include <memory>

#include "vanto/gui/ImageDraw.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/PangoHolders.h"
#include "vanto/gui/win32/Win32Bitmap.h"

class wxGCDC;

namespace vanto::gui::win32 {

// The framework's off-screen drawing surface: width × height pixels of four bytes (blue,
// green, red, alpha, straight colour), rows top-down, owned by a CWin32Bitmap, visible at the
// same time as an RGBA image (getImage). Its DC is a wxGCDC over a cairo context on the same
// memory, so plain drawing lands in these pixels; it is used only where it is exact: on an
// opaque surface at full opacity. Translucent drawing, images and drawing on a surface with
// transparent pixels are computed on the pixels by the surface itself; translucent ellipses
// and text are drawn plainly on a scratch surface of the same size and composed from there.
//
// A new surface is opaque black. The image and the bitmap keep the pixels alive after the
// surface is gone. Raises CError "Error creating a GDI object of type 'DIBSection'." when the
// pixels cannot be had. One thread at a time.
class CDIBDraw : public CDCDrawBase, public IImageDraw {
public:
    explicit CDIBDraw(CSize size);
    ~CDIBDraw() override;

    P<IImage> getImage() override;
    // The image of the pixels, up to date with all drawing so far.
    P<IRGBAImage> getRGBAImage();
    P<CWin32Bitmap> getBitmap() const { return m_bitmap; }
    CSize getSize() const { return {m_width, m_height}; }

    // In a compositing layer, colour drawn below full opacity onto transparent pixels blends by
    // the image blend's rule for translucent destinations: the pixels collect premultiplied
    // colour and coverage alpha, ready to be composited over another picture. Off by default.
    void setCompositingLayer(bool layer) { m_layer = layer; }

    void drawImage(CPoint point, IImage& image, const CRect* source, bool options) override;
    void drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                         bool options) override;

protected:
    void setPixelTranslucent(CPoint point) override;
    void drawLineTranslucent(CPoint from, CPoint to) override;
    void drawRectTranslucent(const CRect& rect) override;
    void fillRectTranslucent(const CRect& rect) override;
    void drawEllipseTranslucent(const CRect& rect, std::int32_t width) override;
    void fillEllipseTranslucent(const CRect& rect) override;
    void drawTextTranslucent(CPoint point, const String& text) override;
    void drawTextBlockTranslucent(const CRect& rect, const String& text, double horizontal,
                                  double vertical, bool clip, ITextAttributes* attributes,
                                  double lineSpacing) override;
    void drawIconTranslucent(CPoint point, IIcon& icon) override;
    bool canDrawDirectly(const CRect& rect) override;
    void afterDirectDraw(const CRect& rect) override;

private:
    enum class ComposeMode { shape, text };

    // The surface's pixels may be read or written directly until cairo draws again.
    void beginPixelAccess();
    void endPixelAccess();
    // Blends the colour at the effective opacity into the device rectangle (already inside
    // the surface and the clip).
    void blendColour(const CRect& device);
    void blendColourIntoLayer(const CRect& device);
    static void compositeOntoLayer(std::uint8_t* pixel, const std::uint8_t* source,
                                   std::uint32_t alpha);
    // Composites height lines of the scan (columns x0 on) onto a compositing layer's pixels.
    void blendScanIntoLayer(std::uint8_t* target, IImageScan& scan, std::int32_t x0,
                            std::int32_t width, std::int32_t height);
    bool isLayer() const { return m_layer && !m_image->isOpaque(); }
    // Readies the scratch surface for a shape or text whose bounding rectangle is r; false
    // when r lies outside the surface.
    bool prepareScratch(const CRect& r);
    void composeScratch(const CRect& r, ComposeMode mode);
    CRect deviceBounds() const { return {0, 0, m_width, m_height}; }

    std::int32_t m_width;
    std::int32_t m_height;
    P<CWin32Bitmap> m_bitmap;
    P<CRGBAImage> m_image;
    CCairoSurfacePtr m_surface;
    CCairoPtr m_cairo;
    P<CDIBDraw> m_scratch;
    bool m_layer = false;
};

// A new DIB surface of the size.
P<CDIBDraw> newDIBDraw(CSize size);

}  // namespace vanto::gui::win32
