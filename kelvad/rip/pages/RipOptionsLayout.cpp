/*
 * Computes the controls' rectangles from the page size, the DPI and the picture size, keeping no
 * state between calls. Lengths are scaled first, then the column width A and the band height Hg
 * are chosen, and the shared edges X1, X2, Y3, Y4 and Yb follow from them for the put calls to
 * combine. The numbers below are for 800 x 600 at 96 DPI, where A is 168 and Hg 230.
 */
#include "kelvad/rip/pages/RipOptionsLayout.h"

#include <algorithm>

SRipOptionsLayout layoutRipOptions(std::int32_t width, std::int32_t height, std::int32_t dpi,
                                   std::optional<SRipSize> codecPicture) {
    namespace ids = ripoptionids;
    // Multiplied in 64 bits before dividing, so large values do not overflow; the fraction is cut,
    // so 23 at 144 DPI gives 34.
    const auto scale = [dpi](std::int64_t value) {
        return static_cast<std::int32_t>(value * dpi / 96);
    };
    const std::int32_t W = width;
    const std::int32_t H = height - 4;
    const std::int32_t x0 = 2;
    const std::int32_t m = scale(8);
    const std::int32_t y0 = m;
    const std::int32_t r = scale(23);
    const std::int32_t b = scale(138);
    const std::int32_t c = scale(18);
    const std::int32_t s = scale(2);
    const std::int32_t g = scale(48);

    // The left column grows in steps: none on a small page, its design width from 700 x 375,
    // half as much again from twice that size.
    const std::int32_t steps = std::min(W / std::max(1, scale(700)), H / std::max(1, scale(375)));
    // H is already 4 less than the height, so the first step needs a height of 379. The widths are
    // 0, 168 and 252, and larger steps stay at 252.
    const std::int32_t A = steps <= 0 ? 0 : (steps == 1 ? scale(168) : scale(168) * 3 / 2);
    // The band grows from 200 to 230 while H goes from 420 to 450, then stays.
    const std::int32_t Hg = scale(200) + std::min(scale(30), std::max(0, H - scale(420)));
    const std::int32_t X1 = x0 + A + m;
    const std::int32_t Wc = W - A - x0 - 2 * m - b;
    // Puts the buttons' right edge 8 pixels inside that of the groups: 646 + 138 = 784 against
    // 792.
    const std::int32_t X2 = Wc + X1 - 8;
    const std::int32_t Y3 = Hg + y0 + m + s;
    const std::int32_t Y4 = Y3 + 2 * m + 2 * s + 2 * (c + s);
    // The bottom row ends at H, 4 pixels above the page's lower edge.
    const std::int32_t Yb = H + y0 - r - m;

    SRipOptionsLayout layout;
    layout.columnWidth = A;
    layout.bandHeight = Hg;
    // A page too small for its controls gives them no size rather than a negative one.
    const auto put = [&layout](int id, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h) {
        layout.rects[id] = SRipRect{x, y, std::max(0, w), std::max(0, h)};
    };
    put(ids::kAlbumGroup, x0, y0 - m, A, Hg + m);
    put(ids::kCover, x0 + 8, y0 + m, A - 16, A - 16);
    put(ids::kAlbumText, x0 + 8, y0 + A + m - 12, A - 16, Hg - A - y0);
    put(ids::kOutputGroup, X1, y0 - m, W - m - X1, Hg - g + m);
    put(ids::kFormat, X1 + 8, y0 + m, scale(208), r);
    put(ids::kSummary, X1 + 8, y0 + 2 * m + r, Wc - m - 16, Hg - g - 24 - r - y0);
    put(ids::kChangeOptions, X2, y0 + Hg - g - r - m, b, r);
    if (codecPicture) {
        const std::int32_t w = codecPicture->width;
        const std::int32_t h = codecPicture->height;
        // Centred in the button column: a picture 100 wide is moved in by (138 - 100) / 2 = 19.
        // One that is too wide starts at the column's left edge and keeps its size.
        put(ids::kCodecPicture, Wc - m + X1 + std::max(0, (b - w) / 2),
            y0 + m + std::max(0, (Hg - g - r - m - h - 16) / 2), w, h);
    }
    put(ids::kFolderGroup, X1, y0 + Hg - g, W - m - X1, g);
    put(ids::kPath, X1 + 8, y0 + Hg - g + m + 12, X2 - X1 - 16, r);
    put(ids::kBrowse, X2, y0 + Hg - g + m + 12, b, r);
    put(ids::kPathParamsGroup, x0, Y3 - m, A, s + 2 * (c + s) + 2 * m);
    put(ids::kFolderAlbum, x0 + 8, Y3 + m, A - 16, c);
    put(ids::kFolderArtist, x0 + 8, Y3 + m + c + s, A - 16, c);
    put(ids::kFileParamsGroup, x0, Y4 - m, A, 3 * (c + s) + 2 * m + s);
    put(ids::kTrackNumber, x0 + 8, Y4 + m, A - 16, c);
    put(ids::kFileArtist, x0 + 8, Y4 + m + (c + s), A - 16, c);
    put(ids::kFileAlbum, x0 + 8, Y4 + m + 2 * (c + s), A - 16, c);
    put(ids::kPreview, X1, Y3, W - m - X1, Yb - 8 - Y3);
    put(ids::kCustomize, x0 + 8, Yb + s, A - 16, c);
    put(ids::kNamingString, X1, Yb, X2 - 8 - X1, r);
    put(ids::kAddPlaceholder, X2, Yb, b, r);
    return layout;
}
