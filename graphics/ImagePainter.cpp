#include "graphics/ImagePainter.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>

namespace graphics {

namespace {

wxBitmap cutPart(const wxBitmap& bitmap, const std::optional<wxRect>& part) {
    if (!part) {
        return bitmap;
    }
    const wxRect inside = part->Intersect(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    if (inside.IsEmpty()) {
        return wxBitmap();
    }
    return bitmap.GetSubBitmap(inside);
}

}  // namespace

wxBitmap CImagePainter::rescaled(const wxBitmap& bitmap, int width, int height) const {
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(width, height, m_quality == 1 ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

void CImagePainter::drawScaledRect(const CRealRect& destination, const wxBitmap& bitmap,
                                   const CRealMargins& margins) {
    drawNinePatch(wxRect(int(destination.x), int(destination.y), int(destination.width),
                         int(destination.height)),
                  bitmap, int(margins.left), int(margins.top), int(margins.right),
                  int(margins.bottom));
}

void CImagePainter::drawTiledRect(const CRealRect& destination, const wxBitmap& bitmap) {
    tileRect(wxRect(int(destination.x), int(destination.y), int(destination.width),
                    int(destination.height)),
             bitmap);
}

void CImagePainter::drawNinePatch(const wxRect& d, const wxBitmap& source, int left, int top,
                                  int right, int bottom) {
    if (!source.IsOk() || d.width <= 0 || d.height <= 0) {
        return;
    }
    wxBitmap bitmap = source;
    int bw = bitmap.GetWidth();
    int bh = bitmap.GetHeight();
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        if (d.width == bw && d.height == bh) {
            drawBitmap(d.GetTopLeft(), bitmap, std::nullopt, true);
        } else {
            drawBitmapPart(d, bitmap, std::nullopt, true);
        }
        return;
    }
    if (d.width < bw || d.height < bh) {
        const double ratio = double(bw) / double(bh);
        int newWidth = 0;
        int newHeight = 0;
        if (ratio > 1.0) {
            newHeight = std::min(bh, d.height);
            newWidth = int(newHeight * ratio);
        } else {
            newWidth = std::min(bw, d.width);
            newHeight = int(newWidth / ratio);
        }
        newWidth = std::max(newWidth, 1);
        newHeight = std::max(newHeight, 1);
        const double sx = double(newWidth) / bw;
        const double sy = double(newHeight) / bh;
        left = int(left * sx);
        right = int(right * sx);
        top = int(top * sy);
        bottom = int(bottom * sy);
        bitmap = rescaled(bitmap, newWidth, newHeight);
        bw = newWidth;
        bh = newHeight;
    }
    // Margins wider than the bitmap leave no centre: they are cut back so every part stays
    // inside the bitmap.
    left = std::clamp(left, 0, bw);
    right = std::clamp(right, 0, bw - left);
    top = std::clamp(top, 0, bh);
    bottom = std::clamp(bottom, 0, bh - top);
    const wxRect c(left, top, bw - left - right, bh - top - bottom);
    const int l = left;
    const int t = top;
    const int r = bw - c.x - c.width;
    const int b = bh - c.y - c.height;

    if (l > 0 && t > 0) {
        drawBitmap(wxPoint(d.x, d.y), bitmap, wxRect(0, 0, l, t), false);
    }
    if (r > 0 && t > 0) {
        drawBitmap(wxPoint(d.x + d.width - r, d.y), bitmap, wxRect(c.x + c.width, 0, r, t), false);
    }
    if (r > 0 && b > 0) {
        drawBitmap(wxPoint(d.x + d.width - r, d.y + d.height - b), bitmap,
                   wxRect(c.x + c.width, c.y + c.height, r, b), false);
    }
    if (l > 0 && b > 0) {
        drawBitmap(wxPoint(d.x, d.y + d.height - b), bitmap, wxRect(0, c.y + c.height, l, b),
                   false);
    }
    const auto positive = [](const wxRect& a, const wxRect& z) {
        return a.width > 0 && a.height > 0 && z.width > 0 && z.height > 0;
    };
    const int middleWidth = d.width - l - r;
    const int middleHeight = d.height - t - b;
    const wxRect leftSource(0, t, l, c.height);
    const wxRect leftTarget(d.x, d.y + t, l, middleHeight);
    if (positive(leftSource, leftTarget)) {
        drawBitmapPart(leftTarget, bitmap, leftSource, false);
    }
    const wxRect rightSource(c.x + c.width, t, r, c.height);
    const wxRect rightTarget(d.x + d.width - r, d.y + t, r, middleHeight);
    if (positive(rightSource, rightTarget)) {
        drawBitmapPart(rightTarget, bitmap, rightSource, false);
    }
    const wxRect topSource(l, 0, c.width, t);
    const wxRect topTarget(d.x + l, d.y, middleWidth, t);
    if (positive(topSource, topTarget)) {
        drawWithMode(topTarget, bitmap, topSource, false);
    }
    const wxRect bottomSource(l, c.y + c.height, c.width, b);
    const wxRect bottomTarget(d.x + l, d.y + d.height - b, middleWidth, b);
    if (positive(bottomSource, bottomTarget)) {
        drawWithMode(bottomTarget, bitmap, bottomSource, false);
    }
    const wxRect centreTarget(d.x + l, d.y + t, middleWidth, middleHeight);
    if (positive(c, centreTarget)) {
        drawBitmapPart(centreTarget, bitmap, c, false);
    }
}

void CImagePainter::tileRect(const wxRect& d, const wxBitmap& bitmap) {
    if (!bitmap.IsOk() || d.width <= 0 || d.height <= 0) {
        return;
    }
    const int bw = bitmap.GetWidth();
    const int bh = bitmap.GetHeight();
    for (int y = d.y; y < d.y + d.height; y += bh) {
        for (int x = d.x; x < d.x + d.width; x += bw) {
            const wxRect part(0, 0, std::min(bw, d.x + d.width - x),
                              std::min(bh, d.y + d.height - y));
            drawBitmap(wxPoint(x, y), bitmap, part, false);
        }
    }
}

void CImagePainter::drawWithMode(const wxRect& destination, const wxBitmap& bitmap,
                                 const std::optional<wxRect>& part, bool useMask) {
    if (m_mode == kModeStretch) {
        drawBitmapPart(destination, bitmap, part, useMask);
    } else if (m_mode == kModeTile) {
        tileScaled(destination, bitmap, part, useMask);
    }
}

void CImagePainter::tileScaled(const wxRect& d, const wxBitmap& bitmap,
                               const std::optional<wxRect>& part, bool) {
    const wxBitmap piece = cutPart(bitmap, part);
    if (!piece.IsOk()) {
        return;
    }
    const int pieceWidth = piece.GetWidth();
    for (int x = d.x; x < d.x + d.width; x += pieceWidth) {
        const int width = std::min(pieceWidth, d.x + d.width - x);
        drawBitmap(wxPoint(x, d.y), piece, wxRect(0, 0, width, piece.GetHeight()), false);
    }
}

void CImagePainterDC::drawBitmap(const wxPoint& destination, const wxBitmap& bitmap,
                                 const std::optional<wxRect>& part, bool useMask) {
    const wxBitmap piece = cutPart(bitmap, part);
    if (!piece.IsOk()) {
        return;
    }
    drawBitmapPart(wxRect(destination, piece.GetSize()), piece, std::nullopt, useMask);
}

void CImagePainterDC::drawBitmapPart(const wxRect& destination, const wxBitmap& bitmap,
                                     const std::optional<wxRect>& part, bool) {
    const wxBitmap piece = cutPart(bitmap, part);
    if (!piece.IsOk() || destination.width <= 0 || destination.height <= 0) {
        return;
    }
    if (piece.GetSize() == destination.GetSize()) {
        m_dc.DrawBitmap(piece, destination.GetTopLeft(), true);
        return;
    }
    m_dc.DrawBitmap(rescaled(piece, destination.width, destination.height),
                    destination.GetTopLeft(), true);
}

}  // namespace graphics
