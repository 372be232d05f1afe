#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Color.h"

namespace vanto::gui {

class IFont;
class IImage;
class ITextAttributes;

// A saved drawing state: an opaque token that restoreState of the surface family that made
// it takes back. Immutable; may be held anywhere.
class IDrawState : public virtual IBase {};

// The framework's drawing interface: one drawing colour, an opacity (0..1) multiplied by an
// inherited factor, a stack of clip rectangles, a logical origin and a current font. Points,
// sizes and rectangles are logical coordinates (device coordinates minus the origin). A
// surface belongs to the thread that draws with it and has no lock.
class IDraw : public virtual IBase {
public:
    virtual void setTextColor(CColor colour) = 0;
    virtual CColor getTextColor() const = 0;
    // Clamped to [0, 1].
    virtual void setOpacity(double opacity) = 0;
    // The opacity last set, without the factor.
    virtual double getOpacity() const = 0;
    // Multiplies the inherited factor (the result clamped to [0, 1]).
    virtual void multiplyOpacity(double factor) = 0;
    // Raises CCastError for a font of another back end.
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() const = 0;
    virtual void translateOrigin(CPoint delta) = 0;
    // Narrows the clip to the intersection with rect and remembers the previous one.
    virtual void pushClipRect(const CRect& rect) = 0;
    // Back to the previous clip rectangle; the surface's own clip is never removed.
    virtual void popClipRect() = 0;
    // Replaces the innermost clip rectangle.
    virtual void setClipRect(const CRect& rect) = 0;
    virtual CRect getClipRect() const = 0;
    virtual P<IDrawState> saveState() = 0;
    // Raises CCastError for a state of another surface family.
    virtual void restoreState(IDrawState* state) = 0;
    virtual std::int32_t getTextWidth(const String& text) = 0;
    virtual CSize getTextExtent(const String& text) = 0;
    virtual void setPixel(CPoint point) = 0;
    // A one-pixel line including both end points.
    virtual void drawLine(CPoint from, CPoint to) = 0;
    // A one-pixel frame inside rect.
    virtual void drawRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect) = 0;
    // The outline of the ellipse inscribed in rect, with a pen of the given width.
    virtual void drawEllipse(const CRect& rect, std::int32_t width) = 0;
    virtual void fillEllipse(const CRect& rect) = 0;
    // One line of text whose top-left corner is at point.
    virtual void drawText(CPoint point, const String& text) = 0;
    // One line placed in rect by alignment factors (0 left/top, 0.5 centre, 1 right/bottom),
    // clipped to rect when clip is set.
    virtual void drawTextAligned(const CRect& rect, const String& text, double horizontal,
                                 double vertical, bool clip) = 0;
    // text shortened with a trailing ellipsis (U+2026) so that it fits maxWidth.
    virtual String ellipsizeText(const String& text, std::int32_t maxWidth) = 0;
    // The size of text wrapped to maxWidth; lineCount, when not null, receives the number of
    // lines. attributes (font runs) may be null.
    virtual CSize measureTextBlock(const String& text, std::int32_t maxWidth,
                                   std::int32_t* lineCount, ITextAttributes* attributes,
                                   double lineSpacing) = 0;
    // text wrapped to rect's width and aligned in rect.
    virtual void drawTextBlock(const CRect& rect, const String& text, double horizontal,
                               double vertical, bool clip, ITextAttributes* attributes,
                               double lineSpacing) = 0;
    // The source rectangle of image (the whole image when null) with its top-left corner at
    // point. options is passed through by the painters; the framework's surfaces ignore it.
    virtual void drawImage(CPoint point, IImage& image, const CRect* source, bool options) = 0;
    // The source rectangle scaled to destination.
    virtual void drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                                 bool options) = 0;
    // The icon at its own size.
    virtual void drawIcon(CPoint point, IIcon& icon) = 0;
    // Makes pending drawing visible.
    virtual void flush() = 0;
};

}  // namespace vanto::gui
