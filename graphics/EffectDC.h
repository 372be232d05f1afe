#pragma once

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/pen.h>

#include <type_traits>
#include <utility>

#include "graphics/EffectColours.h"
#include "graphics/EffectDCImpl.h"
#include "graphics/RealPoint.h"

namespace graphics {

// The drawing context with effects that graphic elements find behind the DC of their paint
// context (a dynamic cast, findEffectDC): a white silhouette of everything drawn (the effect
// mode, for alpha masks drawn on black), grey colours, a fixed pen and brush that the drawing
// code cannot change, font caching, and text laid along a circle. GUI thread.
class IEffectDC {
public:
    virtual ~IEffectDC() = default;

    virtual bool hasFixedBrush() const = 0;
    virtual bool hasFixedPen() const = 0;
    // A brush becomes the fixed brush and is selected as it is (no effect applies to it);
    // nullptr releases the force and leaves the current brush selected.
    virtual void setFixedBrush(const wxBrush* brush) = 0;
    virtual const wxBrush& getBrush() const = 0;
    // As setFixedBrush, for the pen.
    virtual void setFixedPen(const wxPen* pen) = 0;
    virtual const wxPen& getPen() const = 0;
    // Switching the effect on selects white text, a solid white brush and a white 1-pixel pen
    // (a fixed pen or brush stays); switching it off restores nothing.
    virtual void setEffect(bool on) = 0;
    virtual bool getEffect() const = 0;

    // With font caching on, selecting the font that is already selected does nothing.
    virtual void setFontCaching(bool on) = 0;
    virtual bool getFontCaching() const = 0;
    // Grey pens, brushes and text colours from now on (0.299 red, 0.587 green, 0.114 blue).
    virtual void setGreyscale(bool on) = 0;
    virtual bool isGreyscale() const = 0;
    // Text drawn from now on runs along the circle; direction 1: counter-clockwise with the
    // glyph tops towards the centre, else clockwise. Restarts the ring (not full, line height
    // 0) but keeps radius, angle and centre.
    virtual void setCircleText(bool enable, int direction) = 0;
    virtual bool isCircleText() const = 0;
    virtual void setCircleAngle(double radians) = 0;
    virtual double getCircleAngle() const = 0;
    virtual void setCircleRadius(double pixels) = 0;
    virtual double getCircleRadius() const = 0;
    virtual void setCircleCentre(const CRealPoint& centre) = 0;
    virtual CRealPoint getCircleCentre() const = 0;
    // Lays text along the circle around (cx, cy) from angle on; the state is not kept.
    virtual void drawCircleTextAt(const wxString& text, double cx, double cy, double radius,
                                  double angle) = 0;
    // Lays text along the circle around (cx, cy), each character measured and drawn rotated on
    // its own; a turn completed moves the text one glyph height inwards. Nothing is drawn
    // when the radius is below 15 pixels (the state says full).
    virtual CCircleTextState layoutCircleText(const wxString& text, int cx, int cy, double radius,
                                              double angle, double travelled,
                                              double lineHeight) = 0;
    // Text with a one-pixel outline (EffectColours.h), drawn through the effect rules.
    virtual void drawTextWithOutline(const wxString& text, int x, int y, const wxColour& textColour,
                                     const wxColour& outlineColour) = 0;

    // The DC that the effect DC draws into.
    virtual wxDC& getTargetDC() = 0;
};

// The effect DC behind dc, or nullptr when dc is a plain wx DC.
inline IEffectDC* findEffectDC(wxDC& dc) {
    return dynamic_cast<IEffectDC*>(&dc);
}

// The DC that drawing through dc ends up in: the target of an effect DC (followed through
// nested ones), else dc itself.
wxDC& findEffectTargetDC(wxDC& dc);

// Holds the target DC of an effect DC: built from the constructor's arguments (a wxMemoryDC
// from a bitmap, a wxPaintDC from a window), or borrowed when Target is a reference.
template <class Target>
class TEffectDCTarget {
protected:
    template <class... Args>
    explicit TEffectDCTarget(Args&&... args) : m_target(std::forward<Args>(args)...) {}

    Target m_target;
};

// A graphics-context DC over the DC that drawing through source ends up in.
template <>
class TEffectDCTarget<wxGCDC> {
protected:
    explicit TEffectDCTarget(wxDC& source)
        : m_target(wxGraphicsContext::CreateFromUnknownDC(findEffectTargetDC(source))) {}

    wxGCDC m_target;
};

// A wx DC whose drawing goes into its target DC through the effect rules: every plain wx call
// (SetPen, DrawBitmap, DrawText, ...) works as on the target, and the IEffectDC operations
// switch the effects. Lives for one drawing operation, like the target it holds.
template <class Target>
class TEffectDCBase : private TEffectDCTarget<Target>, public wxDC, public virtual IEffectDC {
public:
    template <class... Args>
    explicit TEffectDCBase(Args&&... args)
        : TEffectDCTarget<Target>(std::forward<Args>(args)...),
          wxDC(new CEffectDCImpl(this, this->m_target)) {}

    TEffectDCBase(const TEffectDCBase&) = delete;
    TEffectDCBase& operator=(const TEffectDCBase&) = delete;

    std::remove_reference_t<Target>& getTarget() { return this->m_target; }

    bool hasFixedBrush() const override { return impl().hasFixedBrush(); }
    bool hasFixedPen() const override { return impl().hasFixedPen(); }
    void setFixedBrush(const wxBrush* brush) override { impl().setFixedBrush(brush); }
    const wxBrush& getBrush() const override { return GetBrush(); }
    void setFixedPen(const wxPen* pen) override { impl().setFixedPen(pen); }
    const wxPen& getPen() const override { return GetPen(); }
    void setEffect(bool on) override { impl().setEffect(on); }
    bool getEffect() const override { return impl().getEffect(); }
    void setFontCaching(bool on) override { impl().setFontCaching(on); }
    bool getFontCaching() const override { return impl().getFontCaching(); }
    void setGreyscale(bool on) override { impl().setGreyscale(on); }
    bool isGreyscale() const override { return impl().isGreyscale(); }
    void setCircleText(bool enable, int direction) override {
        impl().setCircleText(enable, direction);
    }
    bool isCircleText() const override { return impl().isCircleText(); }
    void setCircleAngle(double radians) override { impl().setCircleAngle(radians); }
    double getCircleAngle() const override { return impl().getCircleAngle(); }
    void setCircleRadius(double pixels) override { impl().setCircleRadius(pixels); }
    double getCircleRadius() const override { return impl().getCircleRadius(); }
    void setCircleCentre(const CRealPoint& centre) override { impl().setCircleCentre(centre); }
    CRealPoint getCircleCentre() const override { return impl().getCircleCentre(); }
    void drawCircleTextAt(const wxString& text, double cx, double cy, double radius,
                          double angle) override {
        impl().layoutCircleText(text, static_cast<int>(cx), static_cast<int>(cy), radius, angle,
                                0.0, 0.0);
    }
    CCircleTextState layoutCircleText(const wxString& text, int cx, int cy, double radius,
                                      double angle, double travelled, double lineHeight) override {
        return impl().layoutCircleText(text, cx, cy, radius, angle, travelled, lineHeight);
    }
    void drawTextWithOutline(const wxString& text, int x, int y, const wxColour& textColour,
                             const wxColour& outlineColour) override;
    wxDC& getTargetDC() override { return this->m_target; }

    // Continues the drawing of source when it is an effect DC: its effect mode, and its pen
    // and brush as fixed ones where source has them fixed.
    void continueFrom(wxDC& source);


private:
    CEffectDCImpl& impl() { return *static_cast<CEffectDCImpl*>(GetImpl()); }
    const CEffectDCImpl& impl() const { return *static_cast<const CEffectDCImpl*>(GetImpl()); }
};

// The effect DC to construct: over a bitmap (TEffectDC<wxMemoryDC>), a window
// (TEffectDC<wxPaintDC>), any DC that outlives it (TEffectDC<wxDC&>) or, anti-aliased, the DC
// that drawing through another DC ends up in (TEffectDC<wxGCDC>). Built over a DC that is
// itself an effect DC, it continues that one's effect mode and fixed pen and brush.
template <class Target>
class TEffectDC : public TEffectDCBase<Target> {
public:
    template <class... Args>
    explicit TEffectDC(Args&&... args) : TEffectDCBase<Target>(args...) {
        (continueFromArgument(args), ...);
    }

private:
    template <class Arg>
    void continueFromArgument(Arg& arg) {
        if constexpr (std::is_base_of_v<wxDC, std::remove_cv_t<Arg>>) {
            this->continueFrom(const_cast<wxDC&>(static_cast<const wxDC&>(arg)));
        }
    }
};

template <class Target>
void TEffectDCBase<Target>::drawTextWithOutline(const wxString& text, int x, int y,
                                                const wxColour& textColour,
                                                const wxColour& outlineColour) {
    graphics::drawTextWithOutline(*this, text, x, y, textColour, outlineColour);
}

template <class Target>
void TEffectDCBase<Target>::continueFrom(wxDC& source) {
    IEffectDC* const effect = findEffectDC(source);
    if (effect == nullptr || effect == static_cast<IEffectDC*>(this)) {
        return;
    }
    setEffect(effect->getEffect());
    if (effect->hasFixedPen()) {
        const wxPen pen = effect->getPen();
        setFixedPen(&pen);
    }
    if (effect->hasFixedBrush()) {
        const wxBrush brush = effect->getBrush();
        setFixedBrush(&brush);
    }
}

}  // namespace graphics
