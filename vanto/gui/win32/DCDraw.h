#pragma once

#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace vanto::gui::win32 {

// A drawing surface over a DC that somebody else made: a paint DC in a paint handler, a
// memory DC, a printer DC. At full opacity it draws plainly on the DC. The first translucent
// drawing starts an off-screen pass: a DIB surface the size of the DC's clip box takes all
// further drawing with real blending, and flush (or destruction) puts the result on the DC.
//
// A memory DC is read back: the pass starts from its pixels and flush copies the picture back.
// The other DCs of GTK 3 (paint, window, printer) cannot be read: there the pass starts from
// transparent pixels that collect premultiplied colour and coverage, and flush composites them
// over what the DC shows. Either way flush works under the clip of the pass's beginning.
//
// The DC stays the caller's unless ownsDC is set. One thread at a time. Making the off-screen
// surface can raise CError ("Error creating a GDI object of type 'DIBSection'."); the surface
// then stays direct.
class CDCDraw : public CDCDrawBase {
public:
    CDCDraw(wxDC& dc, bool ownsDC);
    ~CDCDraw() override;

    void setTextColor(CColor colour) override;
    void setOpacity(double opacity) override;
    void multiplyOpacity(double factor) override;
    void setOpacityFactor(double factor) override;
    void setFont(IFont* font) override;
    void translateOrigin(CPoint delta) override;
    void pushClipRect(const CRect& rect) override;
    void setPixel(CPoint point) override;
    void drawLine(CPoint from, CPoint to) override;
    void drawRect(const CRect& rect) override;
    void fillRect(const CRect& rect) override;
    void drawEllipse(const CRect& rect, std::int32_t width) override;
    void fillEllipse(const CRect& rect) override;
    void drawText(CPoint point, const String& text) override;
    void drawImage(CPoint point, IImage& image, const CRect* source, bool options) override;
    void drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                         bool options) override;
    void drawIcon(CPoint point, IIcon& icon) override;
    void flush() override;

    bool isOffscreenActive() const { return m_offscreenActive; }
    // The off-screen surface, made on the first translucent drawing (null before).
    P<CDIBDraw> getOffscreen() const { return m_offscreen; }

protected:
    void attachDC(wxDC* dc, wxWindow* window, bool ownsDC) override;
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
    void applyClipRect(const CRect& rect) override;

private:
    void beginOffscreen();
    // Whether the DC's pixels can be read: a memory DC with a bitmap selected.
    bool canReadBack() const;
    void readBack(const CRect& box);
    void writeBack(const CRect& box);

    bool m_offscreenActive = false;
    bool m_readBack = false;
    P<CDIBDraw> m_offscreen;
    P<IDrawState> m_offscreenInitialState;
    CRect m_clipAtBegin;
};

}  // namespace vanto::gui::win32
