#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/PangoHolders.h"
#include "vanto/gui/win32/Win32Bitmap.h"

namespace diraredezu4 {

// The menu library's off-screen surface for measuring and plain drawing: width × height pixels
// of four bytes (blue, green, red, alpha), rows top-down, opaque white when made. Unlike the
// framework's image surface it offers no image of itself, and translucent drawing (an opacity
// between 0 and 1) draws nothing: only plain drawing through the DC reaches the pixels. Text is
// measured through the same text back end as the screen.
//
// Raises vanto::CError "Error creating a GDI object of type '%TYPE%'." (text key
// "vanto.gui.win32.ErrorCreateGDIObject") with "Memory Device Context" when the drawing context
// cannot be made and "DIBSection" when the pixels cannot be had. GUI thread only.
class CDIBDrawEx : public vanto::gui::win32::CDCDrawBase {
public:
    CDIBDrawEx(std::int32_t width, std::int32_t height);
    ~CDIBDrawEx() override;

    // The pixels as they are after all drawing so far (for tests and callers that copy them).
    vanto::P<vanto::gui::IRGBAImage> getPixels();
    vanto::CSize getSize() const { return {m_width, m_height}; }

protected:
    void setPixelTranslucent(vanto::CPoint) override {}
    void drawLineTranslucent(vanto::CPoint, vanto::CPoint) override {}
    void drawRectTranslucent(const vanto::CRect&) override {}
    void fillRectTranslucent(const vanto::CRect&) override {}
    void drawEllipseTranslucent(const vanto::CRect&, std::int32_t) override {}
    void fillEllipseTranslucent(const vanto::CRect&) override {}
    void drawTextTranslucent(vanto::CPoint, const vanto::String&) override {}
    void drawTextBlockTranslucent(const vanto::CRect&, const vanto::String&, double, double, bool,
                                  vanto::gui::ITextAttributes*, double) override {}
    void afterDirectDraw(const vanto::CRect&) override {}

private:
    std::int32_t m_width;
    std::int32_t m_height;
    vanto::P<vanto::gui::win32::CWin32Bitmap> m_bitmap;
    vanto::P<vanto::gui::CRGBAImage> m_pixels;
    vanto::gui::win32::CCairoSurfacePtr m_surface;
    vanto::gui::win32::CCairoPtr m_cairo;
};

// A new surface of the size.
vanto::P<CDIBDrawEx> newDIBDrawEx(std::int32_t width, std::int32_t height);

}  // namespace diraredezu4
