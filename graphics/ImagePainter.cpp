/*
 * Breaks a picture into pieces and places them in a destination rectangle, as a nine-patch or as
 * tiles. The base class computes source and target rectangles in integers and hands each piece to
 * the virtual drawBitmap or drawBitmapPart. In both targets drawBitmap forwards to drawBitmapPart
 * with the piece's own size, so the pixels reach the target in that one method. The device context
 * painter rescales through wxImage, while the graphics context painter lets its target scale. The
 * latter also wraps the two public entry points to set the drawing quality before the base
 * algorithm calls back into it.
 */
#include "graphics/ImagePainter.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/image.h>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/GraphicsQuality.h"

namespace graphics {
namespace {
// Quality 0 is wx's normal (nearest) rescaling, anything else its high quality.
wxImageResizeQuality resizeQuality(int quality) {
    return quality == 0 ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_HIGH;
}
}  // namespace

void CImagePainter::drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                                   const CRealMargins& margins) {
    // Position and extent are truncated separately and toward zero: x 10.6 with width 5.6 becomes
    // x 10 with width 5.
    drawNinePatch(wxRect(static_cast<int>(destination.x), static_cast<int>(destination.y),
                         static_cast<int>(destination.width), static_cast<int>(destination.height)),
                  bitmap, static_cast<int>(margins.left), static_cast<int>(margins.top),
                  static_cast<int>(margins.right), static_cast<int>(margins.bottom));
}

void CImagePainter::drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap) {
    tileRect(wxRect(static_cast<int>(destination.x), static_cast<int>(destination.y),
                    static_cast<int>(destination.width), static_cast<int>(destination.height)),
             bitmap);
}

void CImagePainter::drawNinePatch(const wxRect& d, const wxBitmap& source, int left, int top,
                                  int right, int bottom) {
    if (!source.IsOk()) {
        return;
    }
    // Without margins there are no corners to keep, so the picture is drawn in one piece and
    // m_mode plays no part.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        if (d.width == source.GetWidth() && d.height == source.GetHeight()) {
            drawBitmap(d.GetTopLeft(), source, std::nullopt, true);
        } else {
            drawBitmapPart(d, source, std::nullopt, true);
        }
        return;
    }
    // A second handle, because the shrink below replaces the bitmap while the caller's source must
    // stay as it is.
    wxBitmap bitmap = source;
    int bw = bitmap.GetWidth();
    int bh = bitmap.GetHeight();
    if (d.width < bw || d.height < bh) {
        // Shrink first, keeping the aspect ratio; the margins shrink with the picture.
        const double ratio = static_cast<double>(bw) / bh;
        int width = 0;
        int height = 0;
        if (ratio > 1.0) {
            // A wide picture takes its height from the destination and its width from the ratio:
            // 40 x 20 for a 100 x 10 target becomes 20 x 10, and a left margin of 8 becomes 4. The
            // minimum keeps this step from enlarging anything.
            height = std::min(bh, d.height);
            width = static_cast<int>(height * ratio);
        } else {
            width = std::min(bw, d.width);
            height = static_cast<int>(width / ratio);
        }
        // An empty destination ends here, since wxImage::Scale needs a positive size.
        if (width <= 0 || height <= 0) {
            return;
        }
        const double sx = static_cast<double>(width) / bw;
        const double sy = static_cast<double>(height) / bh;
        left = static_cast<int>(left * sx);
        right = static_cast<int>(right * sx);
        top = static_cast<int>(top * sy);
        bottom = static_cast<int>(bottom * sy);
        bitmap = wxBitmap(bitmap.ConvertToImage().Scale(width, height, resizeQuality(m_quality)));
        bw = width;
        bh = height;
    }
    // Margins that overlap leave no centre: clamp them into the picture.
    left = std::clamp(left, 0, bw);
    // Left and top take precedence: in a width of 10, left 8 and right 6 leave right 2 and a
    // centre of width 0. Left must be clamped first, or the upper limit bw - left could fall below
    // 0, which std::clamp does not allow.
    right = std::clamp(right, 0, bw - left);
    top = std::clamp(top, 0, bh);
    bottom = std::clamp(bottom, 0, bh - top);
    // The centre in bitmap pixels; the strips around it are cut along its edges.
    const wxRect c(left, top, bw - left - right, bh - top - bottom);
    const int l = left;
    const int t = top;
    const int r = bw - c.x - c.width;
    const int b = bh - c.y - c.height;

    // Corners are copied unscaled. Those on the right and at the bottom are placed from the far
    // edges of the destination, so that they stay attached there whatever its size.
    if (l > 0 && t > 0) {
        drawBitmap({d.x, d.y}, bitmap, wxRect(0, 0, l, t), false);
    }
    if (r > 0 && t > 0) {
        drawBitmap({d.x + d.width - r, d.y}, bitmap, wxRect(c.x + c.width, 0, r, t), false);
    }
    if (r > 0 && b > 0) {
        drawBitmap({d.x + d.width - r, d.y + d.height - b}, bitmap,
                   wxRect(c.x + c.width, c.y + c.height, r, b), false);
    }
    if (l > 0 && b > 0) {
        drawBitmap({d.x, d.y + d.height - b}, bitmap, wxRect(0, c.y + c.height, l, b), false);
    }
    // Leaves out strips that have no area, as when a margin is 0, the margins use up the picture,
    // or the destination has no room between its corners.
    const auto positive = [](const wxRect& source, const wxRect& target) {
        return source.width > 0 && source.height > 0 && target.width > 0 && target.height > 0;
    };
    // What remains between the corners: a 30 x 30 bitmap with margins of 10 in a 100 x 50
    // destination stretches its 10 x 10 centre to 80 x 30.
    const int middleHeight = d.height - t - b;
    const int middleWidth = d.width - l - r;
    // The left and right edges are stretched whatever the mode.
    if (const wxRect s(0, t, l, c.height), to(d.x, d.y + t, l, middleHeight); positive(s, to)) {
        drawBitmapPart(to, bitmap, s, false);
    }
    if (const wxRect s(c.x + c.width, t, r, c.height),
        to(d.x + d.width - r, d.y + t, r, middleHeight);
        positive(s, to)) {
        drawBitmapPart(to, bitmap, s, false);
    }
    // The top and bottom edges go through drawWithMode, so m_mode affects just these two strips.
    if (const wxRect s(l, 0, c.width, t), to(d.x + l, d.y, middleWidth, t); positive(s, to)) {
        drawWithMode(to, bitmap, s, false);
    }
    if (const wxRect s(l, c.y + c.height, c.width, b),
        to(d.x + l, d.y + d.height - b, middleWidth, b);
        positive(s, to)) {
        drawWithMode(to, bitmap, s, false);
    }
    if (const wxRect to(d.x + l, d.y + t, middleWidth, middleHeight); positive(c, to)) {
        drawBitmapPart(to, bitmap, c, false);
    }
}

void CImagePainter::tileRect(const wxRect& d, const wxBitmap& bitmap) {
    // An invalid bitmap has no size by which the loops could advance.
    if (d.width <= 0 || d.height <= 0 || !bitmap.IsOk()) {
        return;
    }
    const int bw = bitmap.GetWidth();
    const int bh = bitmap.GetHeight();
    for (int y = d.y; y < d.y + d.height; y += bh) {
        for (int x = d.x; x < d.x + d.width; x += bw) {
            // The part shrinks at the far edges: tiles of width 10 in a width of 25 are cut to 10,
            // 10 and 5.
            drawBitmap(
                {x, y}, bitmap,
                wxRect(0, 0, std::min(bw, d.x + d.width - x), std::min(bh, d.y + d.height - y)),
                false);
        }
    }
}

void CImagePainter::drawWithMode(const wxRect& destination, const wxBitmap& bitmap,
                                 const std::optional<wxRect>& part, bool flag) {
    // setMode accepts any integer; a value other than the two modes draws nothing here.
    if (m_mode == kStretch) {
        drawBitmapPart(destination, bitmap, part, flag);
    } else if (m_mode == kTile) {
        tileScaled(destination, bitmap, part, flag);
    }
}

void CImagePainter::tileScaled(const wxRect& d, const wxBitmap& bitmap,
                               const std::optional<wxRect>& part, bool) {
    // Cutting the strip out once lets each tile take its source from x = 0.
    const wxBitmap piece = part ? bitmap.GetSubBitmap(*part) : bitmap;
    const int pw = piece.GetWidth();
    // A step of 0 would keep the loop from ever ending.
    if (pw <= 0) {
        return;
    }
    for (int x = d.x; x < d.x + d.width; x += pw) {
        const int width = std::min(pw, d.x + d.width - x);
        // The tile keeps the height of the piece and d.height is not consulted; drawNinePatch
        // passes strips whose source and target heights are equal.
        drawBitmap({x, d.y}, piece, wxRect(0, 0, width, piece.GetHeight()), false);
    }
}

void CImagePainterDC::drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                                 const std::optional<wxRect>& part, bool useMask) {
    // Equal source and target sizes lead drawBitmapPart to its unscaled branch.
    const wxSize size = part ? part->GetSize() : bitmap.GetSize();
    drawBitmapPart(wxRect(destination, size), bitmap, part, useMask);
}

void CImagePainterDC::drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                                     const std::optional<wxRect>& part, bool) {
    if (!bitmap.IsOk() || destination.width <= 0 || destination.height <= 0) {
        return;
    }
    // A part that covers the whole bitmap is treated like no part, which saves the copy made by
    // GetSubBitmap.
    const bool whole = !part || *part == wxRect(bitmap.GetSize());
    const wxBitmap piece = whole ? bitmap : bitmap.GetSubBitmap(*part);
    // A piece that already fits skips the conversion to wxImage and back. Both branches draw with
    // the mask, whatever flag the caller passed.
    if (piece.GetSize() == destination.GetSize()) {
        m_dc.DrawBitmap(piece, destination.x, destination.y, true);
        return;
    }
    const wxImage scaled = piece.ConvertToImage().Scale(destination.width, destination.height,
                                                        resizeQuality(m_quality));
    m_dc.DrawBitmap(wxBitmap(scaled), destination.x, destination.y, true);
}

void CImagePainterContext::drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                                          const CRealMargins& margins) {
    // The quality scope needs a target to refer to; without one the base algorithm still runs, but
    // drawBitmapPart then draws nothing.
    if (m_target == nullptr) {
        CImagePainter::drawScaledRect(destination, bitmap, margins);
        return;
    }
    const auto nearlyZero = [](double value) { return std::abs(value) < 0.001; };
    const bool whole = nearlyZero(margins.left) && nearlyZero(margins.top) &&
                       nearlyZero(margins.right) && nearlyZero(margins.bottom);
    // The scope must stay alive until the base call returns, because the pieces are drawn inside
    // that call.
    CGraphicsQualityScope quality(*m_target);
    quality.setSmoothingMode(ESmoothingMode::None);
    quality.setInterpolationMode(whole ? EInterpolationMode::Bicubic
                                       : EInterpolationMode::NearestNeighbor);
    CImagePainter::drawScaledRect(destination, bitmap, margins);
}

void CImagePainterContext::drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap) {
    if (m_target == nullptr) {
        CImagePainter::drawTiledRect(destination, bitmap);
        return;
    }
    CGraphicsQualityScope quality(*m_target);
    quality.setSmoothingMode(ESmoothingMode::None);
    quality.setInterpolationMode(EInterpolationMode::NearestNeighbor);
    CImagePainter::drawTiledRect(destination, bitmap);
}

void CImagePainterContext::drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                                      const std::optional<wxRect>& part, bool useMask) {
    const wxSize size = part ? part->GetSize() : bitmap.GetSize();
    drawBitmapPart(wxRect(destination, size), bitmap, part, useMask);
}

void CImagePainterContext::drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                                          const std::optional<wxRect>& part, bool) {
    if (m_target == nullptr || !bitmap.IsOk()) {
        return;
    }
    const bool whole = !part || *part == wxRect(bitmap.GetSize());
    const wxBitmap piece = whole ? bitmap : bitmap.GetSubBitmap(*part);
    // The context receives the destination size and does the scaling itself, so m_quality matters
    // here just for the shrink step in drawNinePatch.
    m_target->DrawBitmap(piece, destination.x, destination.y, destination.width,
                         destination.height);
}

}  // namespace graphics
