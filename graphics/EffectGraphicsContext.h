#pragma once

#include <wx/graphics.h>

#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxBitmap;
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

// The graphics context through which graphic elements and animations draw: a wrapper over a
// wx graphics context (cairo) with a stack of saved states (transformation, clip and
// interpolation mode), the interpolation mode as a value of its own, and stretched drawing of
// bitmaps. It either owns its wx context or borrows the one of a wxGCDC that outlives it. GUI
// thread; raises nothing.
class TEffectGraphicsContext : public vanto::CObject {
public:
    // Borrows context (not null), which must outlive this object.
    explicit TEffectGraphicsContext(wxGraphicsContext& context);
    // Takes context (not null) over.
    explicit TEffectGraphicsContext(std::unique_ptr<wxGraphicsContext> context);
    ~TEffectGraphicsContext() override;

    wxGraphicsContext& getContext() { return *m_context; }

    // Draws the bitmap stretched into the rectangle with the current interpolation mode.
    void drawBitmap(const wxBitmap& bitmap, double x, double y, double width, double height);

    // Saves transformation, clip and interpolation mode; restoreState brings back the last
    // saved state (nothing happens when none is saved).
    void saveState();
    void restoreState();
    int getSavedStateCount() const { return static_cast<int>(m_savedModes.size()); }

    void setInterpolationMode(EInterpolationMode mode);
    EInterpolationMode getInterpolationMode() const { return m_mode; }

    wxGraphicsMatrix createMatrix(double a = 1.0, double b = 0.0, double c = 0.0, double d = 1.0,
                                  double tx = 0.0, double ty = 0.0) const;
    wxGraphicsMatrix getTransform() const;
    void setTransform(const wxGraphicsMatrix& matrix);

private:
    std::unique_ptr<wxGraphicsContext> m_owned;
    wxGraphicsContext* m_context = nullptr;
    EInterpolationMode m_mode = EInterpolationMode::Default;
    std::vector<EInterpolationMode> m_savedModes;
};

// A context over the graphics context of dc, which must outlive it.
vanto::P<TEffectGraphicsContext> createEffectGraphicsContext(wxGCDC& dc);

}  // namespace graphics
