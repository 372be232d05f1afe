/*
 * Draws a bordered image at any size without distorting its corners. The image is cut by its
 * margins into nine parts; corners are copied, and edges and centre are stretched over what
 * remains of the target. The DPI variant first builds an enlarged copy of the image, scales the
 * margins to match and then uses the same drawing path. That copy is made anew on each call and
 * lives only until the call ends.
 */
#include "vanto/gui/ImagePainter.h"

#include <cmath>

#include "vanto/core/Cast.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImageScaling.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {
namespace {

bool positive(const CRect& r) {
    return r.width > 0 && r.height > 0;
}

// Whether the scaler may read the format's pixels as four independent bytes.
bool isFourByteFormat(const IRGBAPixelFormat& format) {
    if (format.getBitsPerPixel() != 32) {
        return false;
    }
    for (std::int32_t c = 0; c < 4; ++c) {
        const std::uint32_t bits = format.getChannelBits(c);
        // A width of 0 admits formats that lack a channel, such as one without alpha. The shift
        // must be a multiple of 8 so that a channel fills exactly one byte; a 10-bit channel fails
        // the test.
        if ((bits != 8 && bits != 0) || format.getChannelShift(c) % 8 != 0) {
            return false;
        }
    }
    return true;
}

// The image enlarged to the DPI, in its own 32-bit format or, for other formats, as a
// red-lowest RGBA copy.
P<CRGBAImage> scaledForDpi(IRGBAImage& image) {
    P<IRGBAImage> source(&image);
    if (!isFourByteFormat(*image.getRGBAPixelFormat())) {
        source = newObject<CRGBAImage>(image, CRGBAPixelFormat::rgba32());
    }
    const CSize size = source->getSize();
    const CSize scaledSize = scaleSizeToDpi(size);
    // Takes the source's format because the scaler handles bytes without knowing which channel
    // they hold; another format here would swap colours.
    auto scaled = newObject<CRGBAImage>(scaledSize, *source->getRGBAPixelFormat());
    scaleBilinear32(source->getFirstRow(), size.width, size.height, source->getStride(),
                    scaled->getFirstRow(), 0, 0, scaledSize.width, scaledSize.height,
                    scaled->getStride());
    return scaled;
}

}  // namespace

void CImagePainter::drawNinePatch(IDraw& draw, const CRect& target, IImage& image,
                                  const CRect& margins) {
    const CSize size = image.getSize();
    const std::int32_t x = target.x, y = target.y, w = target.width, h = target.height;
    // At the image's own size nothing needs stretching, so it is drawn in one piece and the
    // margins play no part.
    if (size.width == w && size.height == h) {
        draw.drawImage({x, y}, image, nullptr, true);
        return;
    }
    const std::int32_t l = margins.x, t = margins.y, r = margins.width, b = margins.height;
    // Middle sizes in the source (cw, ch) and in the target (dw, dh). A 30 × 30 image with margins
    // of 10 drawn at 100 × 50 has a 10 × 10 centre stretched to 80 × 30.
    const std::int32_t cw = size.width - l - r;
    const std::int32_t ch = size.height - t - b;
    const std::int32_t dw = w - l - r;
    const std::int32_t dh = h - t - b;

    struct Corner {
        CRect source;
        CPoint at;
    };
    const Corner corners[] = {
        {{0, 0, l, t}, {x, y}},
        {{l + cw, 0, r, t}, {x + w - r, y}},
        {{l + cw, t + ch, r, b}, {x + w - r, y + h - b}},
        {{0, t + ch, l, b}, {x, y + h - b}},
    };
    // Corners are checked by source size only, so they are drawn even when the target is too small
    // for them. With margins of 10 and a target 15 wide, the right corner starts at x + 5 and
    // overlaps the left one by 5 pixels.
    for (const Corner& corner : corners) {
        if (positive(corner.source)) {
            draw.drawImage(corner.at, image, &corner.source, false);
        }
    }
    struct Piece {
        CRect source;
        CRect dest;
    };
    const Piece pieces[] = {
        {{0, t, l, ch}, {x, y + t, l, dh}},               // left edge
        {{l + cw, t, r, ch}, {x + w - r, y + t, r, dh}},  // right edge
        {{l, 0, cw, t}, {x + l, y, dw, t}},               // top edge
        {{l, t + ch, cw, b}, {x + l, y + h - b, dw, b}},  // bottom edge
        {{l, t, cw, ch}, {x + l, y + t, dw, dh}},         // centre
    };
    for (const Piece& piece : pieces) {
        // Tests the destination as well: in a target narrower than both side margins dw is
        // negative, and the top, bottom and centre pieces drop out.
        if (positive(piece.source) && positive(piece.dest)) {
            draw.drawImageScaled(piece.dest, image, &piece.source, false);
        }
    }
}

void CImagePainter::drawNinePatchForDpi(IDraw& draw, const CRect& target, IImage& image,
                                        const CRect& margins) {
    // Scaling 96 reveals the current factor. A result of 96 means no enlargement, and returning
    // here avoids the cast, so any kind of image works at that setting.
    const std::int32_t s = scaleToDpi(96);
    if (std::abs(s - 96) < 0.00001) {
        drawNinePatch(draw, target, image, margins);
        return;
    }
    auto* rgba = strictCast<IRGBAImage>(&image);
    const P<CRGBAImage> scaled = scaledForDpi(*rgba);
    // Margins must grow with the image or the cuts would miss the borders: at 144 DPI a margin of
    // 10 becomes 15. The target is used as given, without scaling.
    const CRect scaledMargins{scaleToDpi(margins.x), scaleToDpi(margins.y),
                              scaleToDpi(margins.width), scaleToDpi(margins.height)};
    drawNinePatch(draw, target, *scaled, scaledMargins);
}

}  // namespace vanto::gui
