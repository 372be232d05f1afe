#pragma once

#include <optional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "graphics/RealMargins.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

class wxDC;

namespace graphics {

class TEffectGraphicsContext;

// Draws bitmaps into rectangles of any size: stretched, tiled, or as a nine-patch whose
// corners keep their pixel size while edges and centre stretch (horizontal edges tile in mode
// 1). The algorithms live here over two primitives that a target supplies: drawing a bitmap
// part at its own size and stretching one into a rectangle. Rescaling uses the quality given
// at construction (wxIMAGE_QUALITY_NORMAL or _HIGH). Keeps nothing between calls; GUI thread.
class CImagePainter : public vanto::CObject {
public:
    enum EMode { kStretch = 0, kTile = 1 };

    explicit CImagePainter(int quality) : m_quality(quality) {}

    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }

    // The destination and the fixed margins truncated to integers, then drawNinePatch.
    virtual void drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                                const CRealMargins& margins);
    virtual void drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap);
    // margins: left, top, right, bottom in bitmap pixels.
    virtual void drawNinePatch(const wxRect& destination, const wxBitmap& bitmap, int left, int top,
                               int right, int bottom);
    // Repeats the bitmap from the top-left corner, cutting the last column and row.
    virtual void tileRect(const wxRect& destination, const wxBitmap& bitmap);
    virtual void drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                            const std::optional<wxRect>& part, bool useMask) = 0;
    virtual void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                                const std::optional<wxRect>& part, bool useMask) = 0;
    // Mode 0 stretches, mode 1 tiles one row.
    virtual void drawWithMode(const wxRect& destination, const wxBitmap& bitmap,
                              const std::optional<wxRect>& part, bool flag);
    virtual void tileScaled(const wxRect& destination, const wxBitmap& bitmap,
                            const std::optional<wxRect>& part, bool flag);

protected:
    int m_mode = kStretch;
    int m_quality;
};

// The image painter over a wx device context (not owned; it must outlive the painter).
class CImagePainterDC : public CImagePainter {
public:
    CImagePainterDC(wxDC& dc, int quality) : CImagePainter(quality), m_dc(dc) {}

    void drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                    const std::optional<wxRect>& part, bool useMask) override;
    void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                        const std::optional<wxRect>& part, bool useMask) override;

private:
    wxDC& m_dc;
};

// The image painter over an effect graphics context (not owned; it must outlive the painter;
// none draws nothing). Stretched pictures are drawn by the context at the destination's size.
// Scaled and tiled drawing switch smoothing off and choose the interpolation: nearest neighbour
// for nine-patches and tiles, so that their pieces meet without blurred seams, bicubic for a
// picture stretched whole (all margins below 0.001); the context's state is restored after.
class CImagePainterContext : public CImagePainter {
public:
    explicit CImagePainterContext(TEffectGraphicsContext* target)
        : CImagePainter(0), m_target(target) {}

    void drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                        const CRealMargins& margins) override;
    void drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap) override;
    void drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                    const std::optional<wxRect>& part, bool useMask) override;
    void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                        const std::optional<wxRect>& part, bool useMask) override;

    TEffectGraphicsContext* getTarget() const { return m_target; }

private:
    TEffectGraphicsContext* m_target;
};

}  // namespace graphics
