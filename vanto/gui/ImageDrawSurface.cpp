/*
 * Composes images into a pixel buffer in memory. A draw call moves its rectangle by the origin,
 * cuts it to the current clip, asks the source image for a scan in the buffer's byte order and
 * blends the rows in. The state setters keep derived values ready for this: the clip in buffer
 * pixels and one effective opacity. Drawing reads only the current clip, so each change to the
 * clip stack must also go through applyClip.
 */
#include "vanto/gui/ImageDrawSurface.h"

#include <algorithm>

#include "vanto/gui/Font.h"
#include "vanto/gui/ImageBlend.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/ScalingImageScan.h"

namespace vanto::gui {
namespace {

bool isEmpty(const CRect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

}  // namespace

P<CImageDraw> CImageDraw::create(CSize size) {
    return newObject<CImageDraw>(size);
}

CImageDraw::CImageDraw(CSize size)
    : m_image(newObject<CRGBAImage>(size, CRGBAPixelFormat::bgra32())),
      m_size(size),
      m_clip{0, 0, size.width, size.height} {
    m_image->fill(CColor(0), 1.0);
    // Later entries are intersected with the entry below them, so this one keeps every clip, and
    // with it every write, inside the buffer.
    m_clipStack.add(m_clip);
}

P<IImage> CImageDraw::getImage() {
    return m_image;
}

void CImageDraw::setTextColor(CColor colour) {
    if (colour.getValue() != m_colour.getValue()) {
        m_colour = colour;
    }
}

void CImageDraw::setOpacity(double opacity) {
    m_baseOpacity = std::clamp(opacity, 0.0, 1.0);
    applyOpacity(m_baseOpacity * m_opacityMultiplier);
}

// Factors accumulate, and the clamp applies to the running product: 0.5 followed by 4 leaves 1,
// not 2. setOpacity replaces only the base, so the multiplier survives it.
void CImageDraw::multiplyOpacity(double factor) {
    m_opacityMultiplier = std::clamp(factor * m_opacityMultiplier, 0.0, 1.0);
    applyOpacity(m_baseOpacity * m_opacityMultiplier);
}

void CImageDraw::applyOpacity(double opacity) {
    m_effectiveOpacity = opacity;
    m_transparency = 1.0 - opacity;
    // Truncated: opacity 0.5 gives 127 and an inverse of 128. Any opacity below 1/255 gives 0,
    // which makes the draw calls return early.
    m_alpha = static_cast<std::int32_t>(opacity * 255.0);
    m_inverseAlpha = 255 - m_alpha;
}

void CImageDraw::setFont(IFont* font) {
    m_font = font;
}

P<IFont> CImageDraw::getFont() const {
    return m_font;
}

void CImageDraw::translateOrigin(CPoint delta) {
    m_origin.x += delta.x;
    m_origin.y += delta.y;
}

void CImageDraw::applyClip(const CRect& rect) {
    if (!(rect == m_clip)) {
        m_clip = rect;
    }
}

// The rectangle is moved by the origin in force now and stored in buffer pixels, so a later
// translateOrigin does not move it. Popping restores the clip but not the origin.
void CImageDraw::pushClipRect(const CRect& rect) {
    const CRect clip = toDevice(rect).intersect(m_clip);
    m_clipStack.add(clip);
    applyClip(clip);
}

void CImageDraw::popClipRect() {
    if (m_clipStack.getCount() < 2) {
        return;
    }
    m_clipStack.setCount(m_clipStack.getCount() - 1);
    applyClip(m_clipStack[m_clipStack.getCount() - 1]);
}

void CImageDraw::setClipRect(const CRect& rect) {
    const std::int32_t count = m_clipStack.getCount();
    if (count < 2) {
        pushClipRect(rect);
        return;
    }
    // Intersects with the entry below the top, not the top itself, so the clip can grow again:
    // over a 100 × 100 base with a 10 × 10 clip on top, setting 50 × 50 at the same corner gives
    // 50 × 50, where a push would give 10 × 10.
    const CRect clip = toDevice(rect).intersect(m_clipStack[count - 2]);
    m_clipStack[count - 1] = clip;
    applyClip(clip);
}

CRect CImageDraw::getClipRect() const {
    const CRect& top = m_clipStack[m_clipStack.getCount() - 1];
    return {top.x - m_origin.x, top.y - m_origin.y, top.width, top.height};
}

CSize CImageDraw::measureTextBlock(const String&, std::int32_t, std::int32_t* lineCount,
                                   ITextAttributes*, double) {
    if (lineCount != nullptr) {
        *lineCount = 0;
    }
    return {0, 0};
}

void CImageDraw::blendInto(const CRect& target, IImageScan& scan, std::int32_t firstColumn,
                           bool sourceOpaque) {
    // Precondition: target lies inside the buffer, which the callers ensure by clipping first. The
    // casts widen before multiplying, so large offsets do not overflow 32 bits.
    std::uint8_t* const first = m_image->getFirstRow() +
                                static_cast<std::ptrdiff_t>(target.y) * m_image->getStride() +
                                static_cast<std::ptrdiff_t>(target.x) * 4;
    blendImageScan(first, m_image->getStride(), scan, firstColumn, target.width, target.height,
                   m_effectiveOpacity, m_image->isOpaque(), sourceOpaque);
}

void CImageDraw::drawImage(CPoint point, IImage& image, const CRect* source, bool) {
    if (m_alpha == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    const CRect wholeImage{0, 0, imageSize.width, imageSize.height};
    const CRect sourceRect = source != nullptr ? *source : wholeImage;
    if (isEmpty(m_clip) || isEmpty(sourceRect)) {
        return;
    }
    const CRect wanted = toDevice({point.x, point.y, sourceRect.width, sourceRect.height});
    const CRect target = wanted.intersect(m_clip);
    if (isEmpty(target)) {
        return;
    }
    // Shifts the source by what the clip cut off at the left and top. A 20-pixel-wide image drawn
    // at x = -5 has target x 0 and width 15, so the scan starts at source column 5.
    const CRect visibleSource{sourceRect.x + target.x - wanted.x,
                              sourceRect.y + target.y - wanted.y, target.width, target.height};
    const P<IImageScan> scan =
        image.createScan(CRGBAPixelFormat::bgra32(), &visibleSource, false, nullptr);
    blendInto(target, *scan, 0, image.isOpaque());
}

void CImageDraw::drawImageScaled(const CRect& destination, IImage& image, const CRect* source,
                                 bool options) {
    if (m_alpha == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    const CRect sourceRect =
        source != nullptr ? *source : CRect{0, 0, imageSize.width, imageSize.height};
    // Equal sizes need no resampling, and the unscaled path reads only the visible part.
    if (sourceRect.width == destination.width && sourceRect.height == destination.height) {
        drawImage({destination.x, destination.y}, image, &sourceRect, options);
        return;
    }
    if (isEmpty(m_clip) || isEmpty(destination) || isEmpty(sourceRect)) {
        return;
    }
    const CRect full = toDevice(destination);
    const CRect target = full.intersect(m_clip);
    if (isEmpty(target)) {
        return;
    }
    // Scans the whole source and scales to the whole destination, not just the clipped part, so
    // the clip does not change which source pixels a destination pixel comes from. Hidden rows are
    // then skipped and hidden columns passed over through firstColumn.
    const P<IImageScan> scan =
        image.createScan(CRGBAPixelFormat::bgra32(), &sourceRect, false, nullptr);
    const P<CScalingImageScan> scaled =
        newObject<CScalingImageScan>(scan.get(), CSize{destination.width, destination.height});
    if (target.y > full.y) {
        scaled->skipLines(target.y - full.y);
    }
    blendInto(target, *scaled, target.x - full.x, image.isOpaque());
}

}  // namespace vanto::gui
