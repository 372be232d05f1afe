/*
 * Stands between a wx DC and the implementation of its target DC, changing colours, bitmaps and
 * text on the way. Pens, brushes and text colours are converted when they are selected, so the
 * shape calls can go to the target unchanged; bitmaps, icons and gradients bring their own colours
 * and are handled when drawn. Scale, origin, clipping and selected objects are held by the target,
 * and the getters answer from there. In circle mode DoDrawText hands its text to layoutCircleText
 * and stores the returned state, so that the next text goes on where this one ended.
 */
#include "graphics/EffectDCImpl.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <cmath>

#include "graphics/CircleTextOrder.h"
#include "graphics/EffectColours.h"

namespace graphics {
namespace {

constexpr double kEffectTwoPi = 6.283185307179586;
// One turn less a fortieth: a ring is full once its text has travelled this far.
constexpr double kEffectRingTurn = 6.126105674500097;
constexpr double kEffectDegreesPerRadian = 57.29577951308232;
// Circles smaller than this radius (pixels) take no text.
constexpr double kEffectSmallestCircle = 15.0;

const wxColour& effectWhite() {
    static const wxColour white(255, 255, 255, 255);
    return white;
}

}  // namespace

// m_target is the implementation object that the target DC owns, so the target must outlive this
// object. The base class fields start with the target's current values; nothing is selected on the
// target here.
CEffectDCImpl::CEffectDCImpl(wxDC* owner, wxDC& target)
    : wxDCImpl(owner), m_targetDC(target), m_target(*target.GetImpl()) {
    SetWindow(m_target.GetWindow());
    m_font = m_target.GetFont();
    m_pen = m_target.GetPen();
    m_brush = m_target.GetBrush();
    m_textForegroundColour = m_target.GetTextForeground();
}

// The silhouette wins over grey when both are on. Pure green turns into 255 × 0.587 + 0.5 =
// 150.185, cut to 150 in all three channels. Both conversions set alpha to 255; only an unchanged
// colour keeps its own.
wxColour CEffectDCImpl::effectColourOf(const wxColour& colour) const {
    if (m_effect) {
        return effectWhite();
    }
    if (m_greyscale) {
        return makeGreyColour(colour, 0.299, 0.587, 0.114, 255);
    }
    return colour;
}

// The brush goes straight to the target, past SetBrush, so neither silhouette nor grey touches it.
// From then on SetBrush returns at once and brushes selected in the meantime are not remembered:
// releasing the force with nullptr brings none of them back.
void CEffectDCImpl::setFixedBrush(const wxBrush* brush) {
    m_fixedBrush = brush != nullptr;
    if (brush != nullptr) {
        m_brush = *brush;
        m_target.SetBrush(*brush);
    }
}

// As setFixedBrush: the flag makes SetPen drop later pens until it is released.
void CEffectDCImpl::setFixedPen(const wxPen* pen) {
    m_fixedPen = pen != nullptr;
    if (pen != nullptr) {
        m_pen = *pen;
        m_target.SetPen(*pen);
    }
}

// m_effect is set first, because the three selections below run through the converting setters. A
// fixed pen or brush survives, as its setter returns early. After switching off, the white
// selections stay until the drawing code selects something new.
void CEffectDCImpl::setEffect(bool on) {
    m_effect = on;
    if (on) {
        SetTextForeground(effectWhite());
        SetBrush(wxBrush(effectWhite(), wxBRUSHSTYLE_SOLID));
        SetPen(wxPen(effectWhite(), 1, wxPENSTYLE_SOLID));
    }
}

void CEffectDCImpl::setFontCaching(bool on) {
    m_fontCaching = on;
    if (on) {
        // Fonts selected while caching was off did not update the description, so it is read again
        // from the target. Otherwise SetFont could skip a font by comparing it with an outdated
        // one.
        const wxFont& font = m_target.GetFont();
        m_fontDescription = font.IsOk() ? font.GetNativeFontInfoDesc() : wxString();
    }
}

void CEffectDCImpl::setCircleText(bool enable, int direction) {
    m_circleText = enable;
    m_circleDirection = direction;
    m_circleLineHeight = 0.0;
    m_circleFull = false;
}

// Places glyph after glyph at state.angle on the ring and advances the angle by each glyph's
// width. It works on a local state and returns it; of the circle members it reads only the
// direction and changes none, so the caller decides whether to keep the result. The drawing calls
// go to m_target directly, which keeps them outside circle mode.
CCircleTextState CEffectDCImpl::layoutCircleText(const wxString& text, int cx, int cy,
                                                 double radius, double angle, double travelled,
                                                 double lineHeight) {
    CCircleTextState state{radius, lineHeight, angle, travelled, false};
    if (radius < kEffectSmallestCircle) {
        state.full = true;
        return state;
    }
    const bool reversed = m_circleDirection == 1;
    // Reversed glyphs have their tops towards the centre, and wx places text by its top-left
    // corner. The ring therefore lies one line height further in: with radius 100 and a "Q" 16
    // pixels high the tops stand at 84 and the feet at 100. The lineHeight passed in is replaced
    // in this direction.
    if (reversed) {
        wxCoord width = 0;
        wxCoord height = 0;
        m_target.DoGetTextExtent("Q", &width, &height);
        state.lineHeight = height;
    }
    const double ring = state.radius - state.lineHeight;
    if (!(ring > 0.0)) {
        // The glyphs would stand on or beyond the centre: no room on this circle.
        state.full = true;
        return state;
    }
    const double circumference = kEffectTwoPi * ring;
    double x = cx + std::cos(state.angle) * ring;
    double y = cy + std::sin(state.angle) * ring;
    // At angle 0, right of the centre, 270 degrees runs the text down the screen with its tops
    // outwards; the extra 180 makes it run upwards with its tops towards the centre.
    const double extraTurn = reversed ? 180.0 : 0.0;
    for (const wxUniChar ch : circleTextVisualOrder(text)) {
        const wxString glyph(ch);
        wxCoord width = 0;
        wxCoord height = 0;
        m_target.DoGetTextExtent(glyph, &width, &height);
        m_target.DoDrawRotatedText(glyph, static_cast<wxCoord>(std::floor(x)),
                                   static_cast<wxCoord>(std::floor(y)),
                                   270.0 - state.angle * kEffectDegreesPerRadian + extraTurn);
        // The step in radians comes to 1.1 × width / ring, the tenth being space between glyphs: a
        // glyph 10 wide on a ring of 100 advances by 0.11.
        double step = 1.1 * width * kEffectTwoPi / circumference;
        if (reversed) {
            step = -step;
        }
        // travelled counts the signed way on this ring, while angle is the position and is kept
        // within one turn. One correction is enough for a step shorter than a turn.
        state.travelled += step;
        state.angle += step;
        if (state.angle > kEffectTwoPi) {
            state.angle -= kEffectTwoPi;
        } else if (state.angle < 0.0) {
            state.angle += kEffectTwoPi;
        }
        // Moves in by the height of the glyph just drawn, or marks the circle full when that would
        // reach the centre: radius 40 with height 16 goes to 24, then 8, then full. The
        // smallest-circle test is made only on entry.
        const auto nextRing = [&]() {
            if (state.radius - height <= 0.0) {
                state.full = true;
            } else {
                state.radius -= height;
            }
        };
        // A whole turn is taken off although the ring ends a fortieth earlier, so the gap carries
        // over: 6.2 becomes about -0.083, and the next ring has that much more way to go.
        if (state.travelled > kEffectRingTurn) {
            state.travelled -= kEffectTwoPi;
            nextRing();
        }
        // The same for reversed text, whose steps are negative.
        if (!state.full && state.travelled < -kEffectRingTurn) {
            state.travelled += kEffectTwoPi;
            nextRing();
        }
        // The glyph that filled the circle has been drawn; the rest of the text is dropped.
        if (state.full) {
            break;
        }
        const double r = state.radius - state.lineHeight;
        x = cx + std::cos(state.angle) * r;
        y = cy + std::sin(state.angle) * r;
    }
    return state;
}

// Compares native descriptions rather than font objects, so an equal font built anew is skipped
// too. The comparison knows only fonts that came through here: one set on the target directly
// while caching is on goes unnoticed.
void CEffectDCImpl::SetFont(const wxFont& font) {
    if (m_fontCaching && font.IsOk()) {
        const wxString description = font.GetNativeFontInfoDesc();
        if (description == m_fontDescription) {
            return;
        }
        m_fontDescription = description;
    }
    m_font = font;
    m_target.SetFont(font);
}

// m_pen keeps the pen as asked for, and the target gets a recoloured copy. Only the colour
// changes, so width and style stay as they are. A pen that is not valid has no colour to convert
// and goes through unchanged.
void CEffectDCImpl::SetPen(const wxPen& pen) {
    if (m_fixedPen) {
        return;
    }
    m_pen = pen;
    if (!pen.IsOk() || (!m_effect && !m_greyscale)) {
        m_target.SetPen(pen);
        return;
    }
    wxPen changed(pen);
    changed.SetColour(effectColourOf(pen.GetColour()));
    m_target.SetPen(changed);
}

// As SetPen. Because the style is kept, a transparent brush still fills nothing in the silhouette.
void CEffectDCImpl::SetBrush(const wxBrush& brush) {
    if (m_fixedBrush) {
        return;
    }
    m_brush = brush;
    if (!brush.IsOk() || (!m_effect && !m_greyscale)) {
        m_target.SetBrush(brush);
        return;
    }
    wxBrush changed(brush);
    changed.SetColour(effectColourOf(brush.GetColour()));
    m_target.SetBrush(changed);
}

void CEffectDCImpl::SetTextForeground(const wxColour& colour) {
    m_textForegroundColour = colour;
    if (!colour.IsOk()) {
        m_target.SetTextForeground(colour);
        return;
    }
    const wxColour shown = effectColourOf(colour);
    // Alpha is forced to 255 even without an effect, so a translucent text colour is passed on
    // opaque.
    m_target.SetTextForeground(wxColour(shown.Red(), shown.Green(), shown.Blue(), 255));
}

// Outside effect mode the bitmap is drawn as it is, in greyscale mode too. In effect mode there
// are three ways, tried in this order: a mask, an alpha channel, a plain opaque rectangle. A
// picture with both mask and alpha takes the mask way.
void CEffectDCImpl::DoDrawBitmap(const wxBitmap& bmp, wxCoord x, wxCoord y, bool useMask) {
    if (!m_effect || !bmp.IsOk()) {
        m_target.DoDrawBitmap(bmp, x, y, useMask);
        return;
    }
    const wxImage image = bmp.ConvertToImage();
    if (image.HasMask()) {
        // White where the picture shows, black where its mask hides it; the silhouette keeps
        // the mask, so that drawing through it leaves the hidden pixels alone.
        wxImage silhouette(image.GetWidth(), image.GetHeight(), false);
        for (int py = 0; py < image.GetHeight(); ++py) {
            for (int px = 0; px < image.GetWidth(); ++px) {
                // A pixel counts as hidden when it has the mask colour or an alpha below 128.
                const unsigned char level = image.IsTransparent(px, py, 128) ? 0 : 255;
                silhouette.SetRGB(px, py, level, level, level);
            }
        }
        silhouette.SetMaskColour(0, 0, 0);
        m_target.DoDrawBitmap(wxBitmap(silhouette), x, y, useMask);
        return;
    }
    if (image.HasAlpha()) {
        // Coverage: white with the picture's alpha, so that a drawing over black comes out
        // with each pixel's grey equal to its alpha.
        wxImage silhouette(image.GetWidth(), image.GetHeight(), false);
        silhouette.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
        silhouette.SetAlpha();
        const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
        std::copy(image.GetAlpha(), image.GetAlpha() + count, silhouette.GetAlpha());
        m_target.DoDrawBitmap(wxBitmap(silhouette, 32), x, y, useMask);
        return;
    }
    // Selected through this object's own setters, so a fixed pen or brush also colours this
    // rectangle. Otherwise the white pen and brush stay selected after the call.
    SetBrush(wxBrush(effectWhite(), wxBRUSHSTYLE_SOLID));
    SetPen(wxPen(effectWhite(), 1, wxPENSTYLE_SOLID));
    m_target.DoDrawRectangle(x, y, bmp.GetWidth(), bmp.GetHeight());
}

// In circle mode x and y are not used; centre, radius and angle come from the members. Once the
// circle is full, further text is dropped silently.
void CEffectDCImpl::DoDrawText(const wxString& text, wxCoord x, wxCoord y) {
    if (!m_circleText) {
        m_target.DoDrawText(text, x, y);
        return;
    }
    if (m_circleFull) {
        return;
    }
    const CCircleTextState state =
        layoutCircleText(text, static_cast<int>(std::trunc(m_circleCentre.x)),
                         static_cast<int>(std::trunc(m_circleCentre.y)), m_circleRadius,
                         m_circleAngle, m_circleTravelled, m_circleLineHeight);
    // Stored together, so that the next text continues behind this one, on the same ring or
    // further in.
    m_circleRadius = state.radius;
    m_circleLineHeight = state.lineHeight;
    m_circleAngle = state.angle;
    m_circleTravelled = state.travelled;
    m_circleFull = state.full;
}

void CEffectDCImpl::DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) {
    if (!m_effect || !icon.IsOk()) {
        m_target.DoDrawIcon(icon, x, y);
        return;
    }
    // An icon becomes a bitmap first, so that its silhouette is made by the same code; true lets
    // its mask hide the transparent parts.
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    DoDrawBitmap(bitmap, x, y, true);
}

// In effect mode both ends are white, which turns the gradient into an evenly white area.
void CEffectDCImpl::DoGradientFillLinear(const wxRect& rect, const wxColour& initialColour,
                                         const wxColour& destColour, wxDirection nDirection) {
    m_target.DoGradientFillLinear(rect, effectColourOf(initialColour), effectColourOf(destColour),
                                  nDirection);
}

void CEffectDCImpl::DoGradientFillConcentric(const wxRect& rect, const wxColour& initialColour,
                                             const wxColour& destColour,
                                             const wxPoint& circleCenter) {
    m_target.DoGradientFillConcentric(rect, effectColourOf(initialColour),
                                      effectColourOf(destColour), circleCenter);
}

// Passed on to the target.

bool CEffectDCImpl::IsOk() const {
    return m_target.IsOk();
}
bool CEffectDCImpl::CanDrawBitmap() const {
    return m_target.CanDrawBitmap();
}
bool CEffectDCImpl::CanGetTextExtent() const {
    return m_target.CanGetTextExtent();
}
void* CEffectDCImpl::GetCairoContext() const {
    return m_target.GetCairoContext();
}
// Drawing through this native handle goes past the effect rules.
void* CEffectDCImpl::GetHandle() const {
    return m_target.GetHandle();
}
void CEffectDCImpl::DoGetSize(int* width, int* height) const {
    m_target.DoGetSize(width, height);
}
void CEffectDCImpl::DoGetSizeMM(int* width, int* height) const {
    m_target.DoGetSizeMM(width, height);
}
int CEffectDCImpl::GetDepth() const {
    return m_target.GetDepth();
}
wxSize CEffectDCImpl::GetPPI() const {
    return m_target.GetPPI();
}
void CEffectDCImpl::SetLayoutDirection(wxLayoutDirection dir) {
    m_target.SetLayoutDirection(dir);
}
wxLayoutDirection CEffectDCImpl::GetLayoutDirection() const {
    return m_target.GetLayoutDirection();
}
void CEffectDCImpl::Flush() {
    m_target.Flush();
}
// Scale and origin are kept in the target, so conversions, setters and getters must be forwarded
// together; an inherited one would compute with this object's own unused values.
wxPoint CEffectDCImpl::DeviceToLogical(wxCoord x, wxCoord y) const {
    return m_target.DeviceToLogical(x, y);
}
wxPoint CEffectDCImpl::LogicalToDevice(wxCoord x, wxCoord y) const {
    return m_target.LogicalToDevice(x, y);
}
wxSize CEffectDCImpl::DeviceToLogicalRel(int x, int y) const {
    return m_target.DeviceToLogicalRel(x, y);
}
wxSize CEffectDCImpl::LogicalToDeviceRel(int x, int y) const {
    return m_target.LogicalToDeviceRel(x, y);
}
const wxFont& CEffectDCImpl::GetFont() const {
    return m_target.GetFont();
}
// Answers with the target's pen, so with the converted colour: after a red pen in effect mode this
// is white. Selecting a pen read back under greyscale does not shift its grey, as the three
// weights add up to 1.
const wxPen& CEffectDCImpl::GetPen() const {
    return m_target.GetPen();
}
const wxBrush& CEffectDCImpl::GetBrush() const {
    return m_target.GetBrush();
}
// The background is not converted, so Clear fills with its own colour in effect mode too.
void CEffectDCImpl::SetBackground(const wxBrush& brush) {
    m_target.SetBackground(brush);
}
const wxBrush& CEffectDCImpl::GetBackground() const {
    return m_target.GetBackground();
}
void CEffectDCImpl::SetBackgroundMode(int mode) {
    m_target.SetBackgroundMode(mode);
}
int CEffectDCImpl::GetBackgroundMode() const {
    return m_target.GetBackgroundMode();
}
const wxColour& CEffectDCImpl::GetTextForeground() const {
    return m_target.GetTextForeground();
}
void CEffectDCImpl::SetTextBackground(const wxColour& colour) {
    m_target.SetTextBackground(colour);
}
const wxColour& CEffectDCImpl::GetTextBackground() const {
    return m_target.GetTextBackground();
}
#if wxUSE_PALETTE
void CEffectDCImpl::SetPalette(const wxPalette& palette) {
    m_target.SetPalette(palette);
}
#endif
void CEffectDCImpl::SetLogicalFunction(wxRasterOperationMode function) {
    m_target.SetLogicalFunction(function);
}
wxRasterOperationMode CEffectDCImpl::GetLogicalFunction() const {
    return m_target.GetLogicalFunction();
}
wxCoord CEffectDCImpl::GetCharHeight() const {
    return m_target.GetCharHeight();
}
wxCoord CEffectDCImpl::GetCharWidth() const {
    return m_target.GetCharWidth();
}
void CEffectDCImpl::DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading,
                                     int* externalLeading, int* averageWidth) const {
    m_target.DoGetFontMetrics(height, ascent, descent, internalLeading, externalLeading,
                              averageWidth);
}
// Measures the text as a straight line, in circle mode as well.
void CEffectDCImpl::DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y,
                                    wxCoord* descent, wxCoord* externalLeading,
                                    const wxFont* theFont) const {
    m_target.DoGetTextExtent(string, x, y, descent, externalLeading, theFont);
}
void CEffectDCImpl::GetMultiLineTextExtent(const wxString& string, wxCoord* width, wxCoord* height,
                                           wxCoord* heightLine, const wxFont* font) const {
    m_target.GetMultiLineTextExtent(string, width, height, heightLine, font);
}
bool CEffectDCImpl::DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const {
    return m_target.DoGetPartialTextExtents(text, widths);
}
void CEffectDCImpl::Clear() {
    m_target.Clear();
}
void CEffectDCImpl::DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) {
    m_target.DoSetClippingRegion(x, y, w, h);
}
void CEffectDCImpl::DoSetDeviceClippingRegion(const wxRegion& region) {
    m_target.DoSetDeviceClippingRegion(region);
}
bool CEffectDCImpl::DoGetClippingRect(wxRect& rect) const {
    return m_target.DoGetClippingRect(rect);
}
void CEffectDCImpl::DestroyClippingRegion() {
    m_target.DestroyClippingRegion();
}
wxCoord CEffectDCImpl::DeviceToLogicalX(wxCoord x) const {
    return m_target.DeviceToLogicalX(x);
}
wxCoord CEffectDCImpl::DeviceToLogicalY(wxCoord y) const {
    return m_target.DeviceToLogicalY(y);
}
wxCoord CEffectDCImpl::DeviceToLogicalXRel(wxCoord x) const {
    return m_target.DeviceToLogicalXRel(x);
}
wxCoord CEffectDCImpl::DeviceToLogicalYRel(wxCoord y) const {
    return m_target.DeviceToLogicalYRel(y);
}
wxCoord CEffectDCImpl::LogicalToDeviceX(wxCoord x) const {
    return m_target.LogicalToDeviceX(x);
}
wxCoord CEffectDCImpl::LogicalToDeviceY(wxCoord y) const {
    return m_target.LogicalToDeviceY(y);
}
wxCoord CEffectDCImpl::LogicalToDeviceXRel(wxCoord x) const {
    return m_target.LogicalToDeviceXRel(x);
}
wxCoord CEffectDCImpl::LogicalToDeviceYRel(wxCoord y) const {
    return m_target.LogicalToDeviceYRel(y);
}
void CEffectDCImpl::SetMapMode(wxMappingMode mode) {
    m_target.SetMapMode(mode);
}
wxMappingMode CEffectDCImpl::GetMapMode() const {
    return m_target.GetMapMode();
}
void CEffectDCImpl::SetUserScale(double x, double y) {
    m_target.SetUserScale(x, y);
}
void CEffectDCImpl::GetUserScale(double* x, double* y) const {
    m_target.GetUserScale(x, y);
}
void CEffectDCImpl::SetLogicalScale(double x, double y) {
    m_target.SetLogicalScale(x, y);
}
void CEffectDCImpl::GetLogicalScale(double* x, double* y) const {
    m_target.GetLogicalScale(x, y);
}
void CEffectDCImpl::SetLogicalOrigin(wxCoord x, wxCoord y) {
    m_target.SetLogicalOrigin(x, y);
}
void CEffectDCImpl::DoGetLogicalOrigin(wxCoord* x, wxCoord* y) const {
    m_target.DoGetLogicalOrigin(x, y);
}
void CEffectDCImpl::SetDeviceOrigin(wxCoord x, wxCoord y) {
    m_target.SetDeviceOrigin(x, y);
}
void CEffectDCImpl::DoGetDeviceOrigin(wxCoord* x, wxCoord* y) const {
    m_target.DoGetDeviceOrigin(x, y);
}
#if wxUSE_DC_TRANSFORM_MATRIX
bool CEffectDCImpl::CanUseTransformMatrix() const {
    return m_target.CanUseTransformMatrix();
}
bool CEffectDCImpl::SetTransformMatrix(const wxAffineMatrix2D& matrix) {
    return m_target.SetTransformMatrix(matrix);
}
wxAffineMatrix2D CEffectDCImpl::GetTransformMatrix() const {
    return m_target.GetTransformMatrix();
}
void CEffectDCImpl::ResetTransformMatrix() {
    m_target.ResetTransformMatrix();
}
#endif
void CEffectDCImpl::SetDeviceLocalOrigin(wxCoord x, wxCoord y) {
    m_target.SetDeviceLocalOrigin(x, y);
}
void CEffectDCImpl::ComputeScaleAndOrigin() {
    m_target.ComputeScaleAndOrigin();
}
void CEffectDCImpl::SetAxisOrientation(bool xLeftRight, bool yBottomUp) {
    m_target.SetAxisOrientation(xLeftRight, yBottomUp);
}
double CEffectDCImpl::GetContentScaleFactor() const {
    return m_target.GetContentScaleFactor();
}
wxSize CEffectDCImpl::FromDIP(const wxSize& sz) const {
    return m_target.FromDIP(sz);
}
wxSize CEffectDCImpl::ToDIP(const wxSize& sz) const {
    return m_target.ToDIP(sz);
}
// col is the colour to look for in the picture, not one to paint with; the fill uses the brush,
// already converted when selected.
bool CEffectDCImpl::DoFloodFill(wxCoord x, wxCoord y, const wxColour& col, wxFloodFillStyle style) {
    return m_target.DoFloodFill(x, y, col, style);
}
bool CEffectDCImpl::DoGetPixel(wxCoord x, wxCoord y, wxColour* col) const {
    return m_target.DoGetPixel(x, y, col);
}
void CEffectDCImpl::DoDrawPoint(wxCoord x, wxCoord y) {
    m_target.DoDrawPoint(x, y);
}
void CEffectDCImpl::DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) {
    m_target.DoDrawLine(x1, y1, x2, y2);
}
void CEffectDCImpl::DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc,
                              wxCoord yc) {
    m_target.DoDrawArc(x1, y1, x2, y2, xc, yc);
}
void CEffectDCImpl::DoDrawCheckMark(wxCoord x, wxCoord y, wxCoord width, wxCoord height) {
    m_target.DoDrawCheckMark(x, y, width, height);
}
void CEffectDCImpl::DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa,
                                      double ea) {
    m_target.DoDrawEllipticArc(x, y, w, h, sa, ea);
}
void CEffectDCImpl::DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) {
    m_target.DoDrawRectangle(x, y, width, height);
}
void CEffectDCImpl::DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height,
                                           double radius) {
    m_target.DoDrawRoundedRectangle(x, y, width, height, radius);
}
void CEffectDCImpl::DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) {
    m_target.DoDrawEllipse(x, y, width, height);
}
void CEffectDCImpl::DoCrossHair(wxCoord x, wxCoord y) {
    m_target.DoCrossHair(x, y);
}
void CEffectDCImpl::DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) {
    m_target.DoDrawRotatedText(text, x, y, angle);
}
// Copied pixels keep their own colours, in effect mode too; silhouettes of pictures are made only
// by DoDrawBitmap and DoDrawIcon.
bool CEffectDCImpl::DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height,
                           wxDC* source, wxCoord xsrc, wxCoord ysrc, wxRasterOperationMode rop,
                           bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) {
    return m_target.DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, rop, useMask, xsrcMask,
                           ysrcMask);
}
bool CEffectDCImpl::DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight,
                                  wxDC* source, wxCoord xsrc, wxCoord ysrc, wxCoord srcWidth,
                                  wxCoord srcHeight, wxRasterOperationMode rop, bool useMask,
                                  wxCoord xsrcMask, wxCoord ysrcMask) {
    return m_target.DoStretchBlit(xdest, ydest, dstWidth, dstHeight, source, xsrc, ysrc, srcWidth,
                                  srcHeight, rop, useMask, xsrcMask, ysrcMask);
}
wxBitmap CEffectDCImpl::DoGetAsBitmap(const wxRect* subrect) const {
    return m_target.DoGetAsBitmap(subrect);
}
void CEffectDCImpl::DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) {
    m_target.DoDrawLines(n, points, xoffset, yoffset);
}
void CEffectDCImpl::DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                                  wxPolygonFillMode fillStyle) {
    m_target.DoDrawPolygon(n, points, xoffset, yoffset, fillStyle);
}
void CEffectDCImpl::DoDrawPolyPolygon(int n, const int count[], const wxPoint points[],
                                      wxCoord xoffset, wxCoord yoffset,
                                      wxPolygonFillMode fillStyle) {
    m_target.DoDrawPolyPolygon(n, count, points, xoffset, yoffset, fillStyle);
}
#if wxUSE_SPLINES
void CEffectDCImpl::DoDrawSpline(const wxPointList* points) {
    m_target.DoDrawSpline(points);
}
#endif
void CEffectDCImpl::DoSelect(const wxBitmap& bmp) {
    m_target.DoSelect(bmp);
}
const wxBitmap& CEffectDCImpl::GetSelectedBitmap() const {
    // The cast selects the const overload: m_target refers to a non-const object even in a const
    // method, so a plain call would take the other one.
    return static_cast<const wxDCImpl&>(m_target).GetSelectedBitmap();
}
wxBitmap& CEffectDCImpl::GetSelectedBitmap() {
    return m_target.GetSelectedBitmap();
}
#if wxUSE_GRAPHICS_CONTEXT
// As with the native handle, drawing straight on this context is not converted.
wxGraphicsContext* CEffectDCImpl::GetGraphicsContext() const {
    return m_target.GetGraphicsContext();
}
void CEffectDCImpl::SetGraphicsContext(wxGraphicsContext* ctx) {
    m_target.SetGraphicsContext(ctx);
}
#endif

}  // namespace graphics
