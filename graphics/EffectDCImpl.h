/*
 * Declares a drawing layer that sits between a wxDC and the implementation of another one. Calls
 * arrive from the owning wxDC through the wxDCImpl virtuals; a first group of overrides deals with
 * colours, fonts, pictures and text, and a second group leaves the request to the target. The
 * switches and the circle position are members that persist between calls, so the result of a
 * drawing call depends on what was set before it. Circle layout takes its start as arguments and
 * returns where it stopped, so text can be continued piece by piece.
 */
#pragma once

#include <wx/dc.h>

#include "graphics/RealPoint.h"

namespace graphics {

// Where a circle-text layout stopped: the radius of the current ring, the distance of the
// glyphs' reference circle inside it, the angle of the next glyph (radians, 0 on the positive
// x axis, growing towards positive y), the angle travelled on the ring, and whether the circle
// has no room left.
struct CCircleTextState {
    // With y growing downwards, an angle of pi / 2 lies straight below the centre and pi lies to
    // its left.
    double radius = 0.0;
    double lineHeight = 0.0;
    double angle = 0.0;
    // Kept apart from angle because text may start anywhere on the ring: text that starts at 1.0
    // and covers 0.5 radians has travelled 0.5, not 1.5.
    double travelled = 0.0;
    bool full = false;
};

// The implementation object of an effect DC: it passes every drawing call on to the
// implementation of the target DC and applies the effect rules on the way (white silhouette,
// grey, fixed pen and brush, font caching, text along a circle) in SetPen, SetBrush, SetFont,
// SetTextForeground, DoDrawBitmap and DoDrawText. Coordinates, clipping and scales are the
// target's. The target DC outlives this object. GUI thread.
class CEffectDCImpl : public wxDCImpl {
public:
    // Both target members are references, so they have to be bound here and stay bound to the same
    // DC for the life of the object. Switching targets means creating a new object.
    CEffectDCImpl(wxDC* owner, wxDC& target);

    wxDC& getTargetDC() const { return m_targetDC; }

    bool hasFixedBrush() const { return m_fixedBrush; }
    bool hasFixedPen() const { return m_fixedPen; }
    // The class keeps only a flag for a fixed brush, not the brush itself. hasFixedBrush can
    // therefore tell that one is in force but not which one; the same holds for the pen.
    void setFixedBrush(const wxBrush* brush);
    void setFixedPen(const wxPen* pen);
    void setEffect(bool on);
    bool getEffect() const { return m_effect; }
    void setFontCaching(bool on);
    bool getFontCaching() const { return m_fontCaching; }
    // Sets the flag and sends nothing to the target, so a pen, brush or text colour the target
    // already holds stays as it is until it is set again.
    void setGreyscale(bool on) { m_greyscale = on; }
    bool isGreyscale() const { return m_greyscale; }
    void setCircleText(bool enable, int direction);
    bool isCircleText() const { return m_circleText; }
    // Moves only the angle. The travelled angle, the line height and the full flag of the circle
    // keep their values, and so does the radius.
    void setCircleAngle(double radians) { m_circleAngle = radians; }
    double getCircleAngle() const { return m_circleAngle; }
    void setCircleRadius(double pixels) { m_circleRadius = pixels; }
    double getCircleRadius() const { return m_circleRadius; }
    void setCircleCentre(const CRealPoint& centre) { m_circleCentre = centre; }
    // Refers to the member itself, so the value seen through it changes with the next
    // setCircleCentre. Copy it if the old centre is still needed.
    const CRealPoint& getCircleCentre() const { return m_circleCentre; }
    // The radius, angle, travelled and lineHeight of one result can be passed in as the start of
    // the next call. The full flag has no matching parameter, so a caller that chains pieces has
    // to look at it before going on.
    CCircleTextState layoutCircleText(const wxString& text, int cx, int cy, double radius,
                                      double angle, double travelled, double lineHeight);

    // The rules.
    void SetFont(const wxFont& font) override;
    void SetPen(const wxPen& pen) override;
    void SetBrush(const wxBrush& brush) override;
    void SetTextForeground(const wxColour& colour) override;
    void DoDrawBitmap(const wxBitmap& bmp, wxCoord x, wxCoord y, bool useMask = false) override;
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override;
    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override;
    // The gradient colours come in as arguments and not through SetPen or SetBrush, so a rule
    // applied in those setters cannot reach them. That is why both gradient fills have overrides
    // in this group.
    void DoGradientFillLinear(const wxRect& rect, const wxColour& initialColour,
                              const wxColour& destColour, wxDirection nDirection) override;
    void DoGradientFillConcentric(const wxRect& rect, const wxColour& initialColour,
                                  const wxColour& destColour, const wxPoint& circleCenter) override;

    // Passed on to the target.
    bool IsOk() const override;
    bool CanDrawBitmap() const override;
    bool CanGetTextExtent() const override;
    void* GetCairoContext() const override;
    void* GetHandle() const override;
    void DoGetSize(int* width, int* height) const override;
    void DoGetSizeMM(int* width, int* height) const override;
    int GetDepth() const override;
    wxSize GetPPI() const override;
    void SetLayoutDirection(wxLayoutDirection dir) override;
    wxLayoutDirection GetLayoutDirection() const override;
    void Flush() override;
    // The conversions must use the same origin and scale as the drawing. The wxDCImpl versions
    // would compute from this object's own base members, which differ from the target's as soon as
    // a scale or origin is set there.
    wxPoint DeviceToLogical(wxCoord x, wxCoord y) const override;
    wxPoint LogicalToDevice(wxCoord x, wxCoord y) const override;
    wxSize DeviceToLogicalRel(int x, int y) const override;
    wxSize LogicalToDeviceRel(int x, int y) const override;
    // The getters have to be overridden along with the setters: the wxDCImpl versions return the
    // base class's own font, pen and brush members, not what is selected in the target.
    const wxFont& GetFont() const override;
    const wxPen& GetPen() const override;
    const wxBrush& GetBrush() const override;
    void SetBackground(const wxBrush& brush) override;
    const wxBrush& GetBackground() const override;
    void SetBackgroundMode(int mode) override;
    int GetBackgroundMode() const override;
    const wxColour& GetTextForeground() const override;
    void SetTextBackground(const wxColour& colour) override;
    const wxColour& GetTextBackground() const override;
#if wxUSE_PALETTE
    // wxDCImpl declares this virtual only under the same switch. Without the guard, override would
    // fail to compile in a wxWidgets build that has palettes turned off; the other guarded blocks
    // follow the same pattern.
    void SetPalette(const wxPalette& palette) override;
#endif
    void SetLogicalFunction(wxRasterOperationMode function) override;
    wxRasterOperationMode GetLogicalFunction() const override;
    wxCoord GetCharHeight() const override;
    wxCoord GetCharWidth() const override;
    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading,
                          int* externalLeading, int* averageWidth) const override;
    // Measuring belongs where the font is selected, otherwise the extents would not match the text
    // that is drawn.
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent = NULL,
                         wxCoord* externalLeading = NULL,
                         const wxFont* theFont = NULL) const override;
    void GetMultiLineTextExtent(const wxString& string, wxCoord* width, wxCoord* height,
                                wxCoord* heightLine = NULL,
                                const wxFont* font = NULL) const override;
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override;
    void Clear() override;
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override;
    void DoSetDeviceClippingRegion(const wxRegion& region) override;
    bool DoGetClippingRect(wxRect& rect) const override;
    void DestroyClippingRegion() override;
    wxCoord DeviceToLogicalX(wxCoord x) const override;
    wxCoord DeviceToLogicalY(wxCoord y) const override;
    wxCoord DeviceToLogicalXRel(wxCoord x) const override;
    wxCoord DeviceToLogicalYRel(wxCoord y) const override;
    wxCoord LogicalToDeviceX(wxCoord x) const override;
    wxCoord LogicalToDeviceY(wxCoord y) const override;
    wxCoord LogicalToDeviceXRel(wxCoord x) const override;
    wxCoord LogicalToDeviceYRel(wxCoord y) const override;
    void SetMapMode(wxMappingMode mode) override;
    wxMappingMode GetMapMode() const override;
    // Scale and origin setters go to the same object as the conversions and the drawing. Handling
    // one of them here and the rest there would shift or stretch the output.
    void SetUserScale(double x, double y) override;
    void GetUserScale(double* x, double* y) const override;
    void SetLogicalScale(double x, double y) override;
    void GetLogicalScale(double* x, double* y) const override;
    void SetLogicalOrigin(wxCoord x, wxCoord y) override;
    void DoGetLogicalOrigin(wxCoord* x, wxCoord* y) const override;
    void SetDeviceOrigin(wxCoord x, wxCoord y) override;
    void DoGetDeviceOrigin(wxCoord* x, wxCoord* y) const override;
#if wxUSE_DC_TRANSFORM_MATRIX
    bool CanUseTransformMatrix() const override;
    bool SetTransformMatrix(const wxAffineMatrix2D& matrix) override;
    wxAffineMatrix2D GetTransformMatrix() const override;
    void ResetTransformMatrix() override;
#endif
    void SetDeviceLocalOrigin(wxCoord x, wxCoord y) override;
    void ComputeScaleAndOrigin() override;
    void SetAxisOrientation(bool xLeftRight, bool yBottomUp) override;
    double GetContentScaleFactor() const override;
    wxSize FromDIP(const wxSize& sz) const override;
    wxSize ToDIP(const wxSize& sz) const override;
    bool DoFloodFill(wxCoord x, wxCoord y, const wxColour& col,
                     wxFloodFillStyle style = wxFLOOD_SURFACE) override;
    // Reads the target's surface, so it yields the colour that was really painted, which under an
    // effect rule can differ from the colour the caller asked for.
    bool DoGetPixel(wxCoord x, wxCoord y, wxColour* col) const override;
    void DoDrawPoint(wxCoord x, wxCoord y) override;
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override;
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override;
    void DoDrawCheckMark(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa,
                           double ea) override;
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height,
                                double radius) override;
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    void DoCrossHair(wxCoord x, wxCoord y) override;
    // Rotated text takes its colour from the text foreground, so that rule still reaches it, but
    // it has no part in the circle layout, which belongs to DoDrawText.
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override;
    // Copies pixels from another DC without a pen, brush or wxBitmap argument, so the rules tied
    // to those do not apply to what is copied.
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source,
                wxCoord xsrc, wxCoord ysrc, wxRasterOperationMode rop = wxCOPY,
                bool useMask = false, wxCoord xsrcMask = wxDefaultCoord,
                wxCoord ysrcMask = wxDefaultCoord) override;
    bool DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight,
                       wxDC* source, wxCoord xsrc, wxCoord ysrc, wxCoord srcWidth,
                       wxCoord srcHeight, wxRasterOperationMode rop = wxCOPY, bool useMask = false,
                       wxCoord xsrcMask = wxDefaultCoord,
                       wxCoord ysrcMask = wxDefaultCoord) override;
    wxBitmap DoGetAsBitmap(const wxRect* subrect) const override;
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override;
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle = wxODDEVEN_RULE) override;
    void DoDrawPolyPolygon(int n, const int count[], const wxPoint points[], wxCoord xoffset,
                           wxCoord yoffset, wxPolygonFillMode fillStyle) override;
#if wxUSE_SPLINES
    void DoDrawSpline(const wxPointList* points) override;
#endif
    void DoSelect(const wxBitmap& bmp) override;
    // The const and non-const forms are separate virtuals. Overriding just one would hide the
    // other and leave it with the base class's answer.
    const wxBitmap& GetSelectedBitmap() const override;
    wxBitmap& GetSelectedBitmap() override;
#if wxUSE_GRAPHICS_CONTEXT
    // Whoever draws on the returned context goes past the rules in this class.
    // createEffectGraphicsContext wraps the context of the innermost DC when the effect has to
    // hold there too.
    wxGraphicsContext* GetGraphicsContext() const override;
    void SetGraphicsContext(wxGraphicsContext* ctx) override;
#endif

private:
    wxColour effectColourOf(const wxColour& colour) const;

    // Declared before m_target. Members are initialised in this order, so m_target can be obtained
    // from m_targetDC but not the other way round.
    wxDC& m_targetDC;
    wxDCImpl& m_target;
    bool m_effect = false;
    bool m_greyscale = false;
    bool m_fixedPen = false;
    bool m_fixedBrush = false;
    bool m_circleText = false;
    int m_circleDirection = 1;
    bool m_fontCaching = false;
    // This flag and the line height, angle, radius and travelled angle below correspond to the
    // fields of CCircleTextState. Holding them here lets a position on the circle survive from one
    // drawing call to the next.
    bool m_circleFull = false;
    double m_circleLineHeight = 0.0;
    double m_circleAngle = 0.0;
    double m_circleRadius = 0.0;
    double m_circleTravelled = 0.0;
    CRealPoint m_circleCentre;
    wxString m_fontDescription;
};

}  // namespace graphics
