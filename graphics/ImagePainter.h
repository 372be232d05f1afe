#pragma once

#include <optional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "graphics/RealMargins.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

class wxDC;

namespace graphics {

// Draws bitmaps into rectangles of any size: stretched, tiled, or as a nine-patch whose borders
// keep their pixel size while the middle stretches. The algorithms live here once, over two
// primitives that each target supplies: draw a bitmap part at its natural size, and stretch a
// bitmap part into a rectangle. Mode 0 stretches the horizontal borders, mode 1 repeats them.
// A reference-counted framework object; GUI thread only; raises nothing (bitmaps that are not
// valid draw nothing).
class CImagePainter : public vanto::CObject {
public:
    static constexpr int kModeStretch = 0;
    static constexpr int kModeTile = 1;

    explicit CImagePainter(int quality) : m_quality(quality) {}

    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int getQuality() const { return m_quality; }

    // The destination and the four fixed margins are truncated to integers; the proportional
    // parts of the margins are not used.
    virtual void drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                                const CRealMargins& margins);
    virtual void drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap);
    // Corners at their own size, vertical borders and centre stretched, horizontal borders
    // stretched or repeated by the mode. A bitmap larger than the destination shrinks first
    // with its aspect ratio kept, its margins with it.
    virtual void drawNinePatch(const wxRect& destination, const wxBitmap& bitmap, int left, int top,
                               int right, int bottom);
    // Repeats the bitmap from the top-left corner to the right and down; the last column and
    // row are cut, never scaled.
    virtual void tileRect(const wxRect& destination, const wxBitmap& bitmap);
    virtual void drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                            const std::optional<wxRect>& part, bool useMask) = 0;
    virtual void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                                const std::optional<wxRect>& part, bool useMask) = 0;
    // Mode 0 stretches the part into the destination, mode 1 repeats it along one row.
    virtual void drawWithMode(const wxRect& destination, const wxBitmap& bitmap,
                              const std::optional<wxRect>& part, bool useMask);
    // One row of the part repeated from the left edge at its natural height; the last copy
    // is cut at the right edge.
    virtual void tileScaled(const wxRect& destination, const wxBitmap& bitmap,
                            const std::optional<wxRect>& part, bool useMask);

protected:
    wxBitmap rescaled(const wxBitmap& bitmap, int width, int height) const;

private:
    int m_mode = kModeStretch;
    int m_quality = 0;
};

// The image painter over a wx device context (not owned; it must outlive the painter). Bitmaps
// are drawn with their masks and alpha.
class CImagePainterDC : public CImagePainter {
public:
    CImagePainterDC(wxDC& dc, int quality = 0) : CImagePainter(quality), m_dc(dc) {}

    void drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                    const std::optional<wxRect>& part, bool useMask) override;
    void drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                        const std::optional<wxRect>& part, bool useMask) override;

private:
    wxDC& m_dc;
};

}  // namespace graphics
