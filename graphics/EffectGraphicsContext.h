#pragma once

#include <wx/graphics.h>

#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxBitmap;
class wxDC;
class wxGCDC;

namespace graphics {

// How pictures are resampled when they are drawn at another size. The numbers are the ones
// stored in documents and used by the element painters: 1 low quality, 4 bicubic.
enum class EInterpolationMode : int {
    Default = 0,
    LowQuality = 1,
    HighQuality = 2,
    Bilinear = 3,
    Bicubic = 4,
    NearestNeighbor = 5,
};

// The wx rescaling quality of an interpolation mode.
wxInterpolationQuality toWxInterpolationQuality(EInterpolationMode mode);

// The graphics context through which graphic elements and animations draw anti-aliased: a
// wrapper over a wx graphics context (cairo) with a stack of saved states (transformation,
// clip and interpolation mode), the interpolation mode as a value of its own, and the effect
// mode of the effect DC it was made for. In effect mode it paints coverage: pens, brushes and
// gradients take the grey of their colours' alpha, pictures draw as white with their alpha
// (or their mask), so that a mask drawn this way keeps soft edges. It either owns its wx
// context or borrows the one of a DC that outlives it. GUI thread; raises nothing.
class TEffectGraphicsContext : public vanto::CObject {
public:
    // Borrows context, which must outlive this object; dc is the DC it belongs to, if any.
    explicit TEffectGraphicsContext(wxGraphicsContext& context, wxGCDC* dc = nullptr);
    // Takes context (not null) over.
    explicit TEffectGraphicsContext(std::unique_ptr<wxGraphicsContext> context);
    ~TEffectGraphicsContext() override;

    wxGraphicsContext& getContext() { return *m_context; }
    wxGCDC* getDC() const { return m_dc; }

    void setEffect(bool on) { m_effect = on; }
    bool getEffect() const { return m_effect; }

    // Draws the bitmap stretched into the rectangle with the current interpolation mode; in
    // effect mode a picture with alpha draws white with its alpha, a masked one white where
    // the mask shows it, and an opaque one as a white rectangle one pixel up and left (the
    // white pen and brush stay selected).
    virtual void DrawBitmap(const wxBitmap& bitmap, double x, double y, double width,
                            double height);
    virtual wxGraphicsMatrix CreateMatrix(double a = 1.0, double b = 0.0, double c = 0.0,
                                          double d = 1.0, double tx = 0.0, double ty = 0.0) const;
    virtual wxGraphicsMatrix GetTransform() const;
    // Saves transformation, clip and interpolation mode; PopState brings back the last saved
    // state (nothing happens when none is saved).
    virtual void PushState();
    virtual void PopState();
    virtual void SetTransform(const wxGraphicsMatrix& matrix);
    virtual void* GetNativeContext();
    virtual void Clip(double x, double y, double width, double height);
    virtual void ResetClip();

    wxGraphicsPath CreatePath() const;
    // In effect mode the pen's colour becomes the grey of its alpha (a, a, a); width and style
    // stay.
    void SetPen(const wxPen& pen);
    // In effect mode the brush's colour becomes the grey of its alpha; the style stays.
    void SetBrush(const wxBrush& brush);
    // In effect mode the gradient runs between the greys of the two colours' alphas.
    wxGraphicsBrush CreateLinearGradientBrush(double x1, double y1, double x2, double y2,
                                              const wxColour& colour1,
                                              const wxColour& colour2) const;

    int getSavedStateCount() const { return static_cast<int>(m_savedModes.size()); }
    void setInterpolationMode(EInterpolationMode mode);
    EInterpolationMode getInterpolationMode() const { return m_mode; }

private:
    std::unique_ptr<wxGraphicsContext> m_owned;
    wxGraphicsContext* m_context = nullptr;
    wxGCDC* m_dc = nullptr;
    bool m_effect = false;
    EInterpolationMode m_mode = EInterpolationMode::Default;
    std::vector<EInterpolationMode> m_savedModes;
};

// A context over the graphics context that drawing through dc ends up in (dc a wxGCDC or an
// effect DC over one), carrying the effect mode of dc when it is an effect DC; nullptr when no
// graphics context lies behind dc. dc must outlive it.
vanto::P<TEffectGraphicsContext> createEffectGraphicsContext(wxDC& dc);

}  // namespace graphics
