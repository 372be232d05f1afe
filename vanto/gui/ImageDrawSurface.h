#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/gui/ImageDraw.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {

// A drawing surface over an RGBA image of its own (blue, green, red, alpha bytes, straight
// colour), for composing images without a window, a device context or a window system. It
// draws images, unscaled and scaled, with opacity and a stack of clip rectangles; it keeps the
// state operations (colour, font, opacity, origin, clip) but text, lines, shapes, pixels and
// icons leave the pixels as they are. A new surface is opaque black.
//
// Made by create; the image it hands out is the same object for the surface's whole life and
// outlives it while referenced. Empty clips, zero opacity and empty sources draw nothing and
// report nothing; a source rectangle outside the source image raises CInvalidArgError from the
// image's scan. One thread at a time; no lock.
class CImageDraw : public CObject, public virtual IImageDraw {
public:
    // A new surface of size (a negative size raises CInvalidArgError from the image).
    static P<CImageDraw> create(CSize size);
    explicit CImageDraw(CSize size);

    P<IImage> getImage() override;
    P<IRGBAImage> getRGBAImage() const { return m_image; }

    void setTextColor(CColor colour) override;
    CColor getTextColor() const override { return m_colour; }
    void setOpacity(double opacity) override;
    double getOpacity() const override { return m_baseOpacity; }
    void multiplyOpacity(double factor) override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    void translateOrigin(CPoint delta) override;
    void pushClipRect(const CRect& rect) override;
    void popClipRect() override;
    void setClipRect(const CRect& rect) override;
    CRect getClipRect() const override;
    P<IDrawState> saveState() override { return nullptr; }
    void restoreState(IDrawState*) override {}
    std::int32_t getTextWidth(const String&) override { return -1; }
    CSize getTextExtent(const String&) override { return {-1, -1}; }
    void setPixel(CPoint) override {}
    void drawLine(CPoint, CPoint) override {}
    void drawRect(const CRect&) override {}
    void fillRect(const CRect&) override {}
    void drawEllipse(const CRect&, std::int32_t) override {}
    void fillEllipse(const CRect&) override {}
    void drawText(CPoint, const String&) override {}
    void drawTextAligned(const CRect&, const String&, double, double, bool) override {}
    String ellipsizeText(const String& text, std::int32_t) override { return text; }
    CSize measureTextBlock(const String& text, std::int32_t maxWidth, std::int32_t* lineCount,
                           ITextAttributes* attributes, double lineSpacing) override;
    void drawTextBlock(const CRect&, const String&, double, double, bool, ITextAttributes*,
                       double) override {}
    void drawImage(CPoint point, IImage& image, const CRect* source, bool options) override;
    void drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                         bool options) override;
    void drawIcon(CPoint, IIcon&) override {}
    void flush() override {}

    // The opacity drawing uses (base × multiplier) and its alpha (× 255, truncated).
    double getEffectiveOpacity() const { return m_effectiveOpacity; }
    std::int32_t getAlpha() const { return m_alpha; }
    CPoint getOrigin() const { return m_origin; }
    // The innermost clip in image pixels.
    const CRect& getDeviceClipRect() const { return m_clip; }

protected:
    // Makes rect (image pixels) the current clip.
    virtual void applyClip(const CRect& rect);
    // Stores the effective opacity and what derives from it.
    virtual void applyOpacity(double opacity);

private:
    CRect toDevice(const CRect& rect) const {
        return {rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height};
    }
    // Blends the scan's rows into the image at the top-left corner of target, starting at
    // column firstColumn of each row.
    void blendInto(const CRect& target, IImageScan& scan, std::int32_t firstColumn,
                   bool sourceOpaque);

    P<IRGBAImage> m_image;
    P<IFont> m_font;
    CPoint m_origin;
    CSize m_size;
    double m_effectiveOpacity = 1.0;
    double m_transparency = 0.0;
    std::int32_t m_alpha = 255;
    std::int32_t m_inverseAlpha = 0;
    double m_opacityMultiplier = 1.0;
    double m_baseOpacity = 1.0;
    CColor m_colour;
    CRect m_clip;
    // Never empty: entry 0 is the whole image; the top entry equals m_clip.
    TSimpleArray<CRect> m_clipStack;
};

}  // namespace vanto::gui
