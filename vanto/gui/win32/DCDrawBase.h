#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/win32/Font.h"

class wxDC;
class wxWindow;

namespace vanto::gui::win32 {

// A drawing surface over a wx device context.
class IWin32DCDraw : public virtual IDraw {
public:
    // The DC drawn on (borrowed).
    virtual wxDC* getDC() const = 0;
};

// The framework's drawing surface over a wx device context, the base of the DIB, DC and
// double-buffer surfaces. It keeps what the DC does not keep in the form the framework needs:
// one drawing colour, an opacity with an inherited factor, a stack of clip rectangles in device
// coordinates (entry 0, the DC's clip box when attached, is never removed), a logical origin and
// the current font. At full opacity, where the concrete surface allows it, each operation
// draws plainly on the DC; otherwise it goes to a translucent hook of the concrete surface.
// Plain drawing keeps integer geometry: pixels, lines and rectangles are filled pixel areas,
// ellipses are drawn without antialiasing.
//
// The DC is the caller's unless attached with ownsDC. The surface clips through the DC's cairo
// context: it saves that context's state when attached and restores it when destroyed. One
// thread at a time, no locks. setFont and restoreState raise CCastError for a font or state of
// another back end, drawIcon for an icon that is not the system layer's.
class CDCDrawBase : public CObject, public IWin32DCDraw {
public:
    // The saved drawing state of this surface family.
    class IDCDrawBaseState : public IDrawState {
    public:
        virtual CColor getColor() const = 0;
        virtual double getOpacityFactor() const = 0;
        virtual double getOpacity() const = 0;
        virtual P<IFont> getFont() const = 0;
        virtual CPoint getOrigin() const = 0;
        virtual const std::vector<CRect>& getClipRects() const = 0;
    };

    // Immutable once made; any thread may hold it.
    class CDCDrawBaseState : public CObject, public IDCDrawBaseState {
    public:
        CDCDrawBaseState(CColor colour, double opacityFactor, double opacity, P<IFont> font,
                         CPoint origin, std::vector<CRect> clipRects);
        CColor getColor() const override { return m_colour; }
        double getOpacityFactor() const override { return m_opacityFactor; }
        double getOpacity() const override { return m_opacity; }
        P<IFont> getFont() const override { return m_font; }
        CPoint getOrigin() const override { return m_origin; }
        const std::vector<CRect>& getClipRects() const override { return m_clipRects; }

    private:
        CColor m_colour;
        double m_opacityFactor;
        double m_opacity;
        P<IFont> m_font;
        CPoint m_origin;
        std::vector<CRect> m_clipRects;
    };

    ~CDCDrawBase() override;

    CDCDrawBase(const CDCDrawBase&) = delete;
    CDCDrawBase& operator=(const CDCDrawBase&) = delete;

    wxDC* getDC() const override { return m_dc; }

    void setTextColor(CColor colour) override;
    CColor getTextColor() const override { return m_colour; }
    void setOpacity(double opacity) override;
    double getOpacity() const override { return m_opacity; }
    void multiplyOpacity(double factor) override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override { return m_font; }
    void translateOrigin(CPoint delta) override;
    void pushClipRect(const CRect& rect) override;
    void popClipRect() override;
    void setClipRect(const CRect& rect) override;
    CRect getClipRect() const override;
    P<IDrawState> saveState() override;
    void restoreState(IDrawState* state) override;
    std::int32_t getTextWidth(const String& text) override;
    CSize getTextExtent(const String& text) override;
    void setPixel(CPoint point) override;
    void drawLine(CPoint from, CPoint to) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& rect, std::int32_t width) override;
    void fillEllipse(const CRect& rect) override;
    void drawText(CPoint point, const String& text) override;
    void drawTextAligned(const CRect& rect, const String& text, double horizontal, double vertical,
                         bool clip) override;
    String ellipsizeText(const String& text, std::int32_t maxWidth) override;
    CSize measureTextBlock(const String& text, std::int32_t maxWidth, std::int32_t* lineCount,
                           ITextAttributes* attributes, double lineSpacing) override;
    void drawTextBlock(const CRect& rect, const String& text, double horizontal, double vertical,
                       bool clip, ITextAttributes* attributes, double lineSpacing) override;
    void drawImage(CPoint point, IImage& image, const CRect* source, bool options) override;
    void drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                         bool options) override;
    void drawIcon(CPoint point, IIcon& icon) override;
    void flush() override {}

    // Sets the inherited opacity factor (clamped to [0, 1]) instead of multiplying it.
    virtual void setOpacityFactor(double factor);

    // The integer alpha of the effective opacity: trunc(opacity × factor × 255).
    std::int32_t getAlpha() const { return m_alpha; }
    double getEffectiveOpacity() const { return m_effectiveOpacity; }
    double getOpacityFactor() const { return m_opacityFactor; }
    CPoint getOrigin() const { return {m_originX, m_originY}; }
    // The clip rectangle in force, in device coordinates.
    const CRect& getDeviceClipRect() const { return m_clipRect; }
    const std::vector<CRect>& getClipStack() const { return m_clipStack; }

protected:
    CDCDrawBase() = default;

    // Attaches the surface to its DC once, from the concrete constructor. window is the window
    // the DC paints (or null).
    virtual void attachDC(wxDC* dc, wxWindow* window, bool ownsDC);
    // Gives the DC back: its cairo state as it was when attached, and freed when owned. A
    // surface whose DC draws on memory it owns itself detaches in its own destructor.
    void detachDC();
    virtual void drawIconTranslucent(CPoint point, IIcon& icon);
    virtual void setPixelTranslucent(CPoint point) = 0;
    virtual void drawLineTranslucent(CPoint from, CPoint to) = 0;
    virtual void drawRectTranslucent(const CRect& rect) = 0;
    virtual void fillRectTranslucent(const CRect& rect) = 0;
    virtual void drawEllipseTranslucent(const CRect& rect, std::int32_t width) = 0;
    virtual void fillEllipseTranslucent(const CRect& rect) = 0;
    virtual void drawTextTranslucent(CPoint point, const String& text) = 0;
    virtual void drawTextBlockTranslucent(const CRect& rect, const String& text, double horizontal,
                                          double vertical, bool clip, ITextAttributes* attributes,
                                          double lineSpacing) = 0;
    virtual void applyOpacity(double effective);
    // Makes rect (device coordinates) the clip of the DC, inside the DC's own clip.
    virtual void applyClipRect(const CRect& rect);
    virtual bool canDrawDirectly(const CRect& rect);
    virtual void afterDirectDraw(const CRect& rect) {}

    // Plain drawing on the DC, in device coordinates.
    void paintDeviceRects(const std::vector<CRect>& rects);
    void paintDeviceEllipse(const CRect& rect, std::int32_t penWidth, bool fill);
    void paintDeviceText(CPoint point, const String& text);
    // Composites premultiplied 32-bit pixels (bytes blue, green, red, alpha) onto the DC with
    // their top-left corner at the device point.
    void paintDevicePixels(const std::uint8_t* pixels, std::int32_t stride, const CRect& device,
                           bool opaque);
    // The DC's cairo context (null for a DC that draws without one).
    cairo_t* getCairo() const { return m_cairo; }
    const SFontHandle* getFontHandle() const;

private:
    void deviceClipChanged();

    wxDC* m_dc = nullptr;
    std::unique_ptr<wxDC> m_ownedDC;
    wxWindow* m_window = nullptr;
    cairo_t* m_cairo = nullptr;
    bool m_cairoStateSaved = false;
    CColor m_colour;
    double m_opacityFactor = 1.0;
    double m_opacity = 1.0;
    P<IFont> m_font;
    std::int32_t m_originX = 0;
    std::int32_t m_originY = 0;
    double m_effectiveOpacity = 1.0;
    double m_inverseOpacity = 0.0;
    std::int32_t m_alpha = 255;
    std::int32_t m_inverseAlpha = 0;
    std::vector<CRect> m_clipStack;
    CRect m_clipRect;
};

}  // namespace vanto::gui::win32
