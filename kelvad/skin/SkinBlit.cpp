/*
 * Turns, scales and blends 32-bit pixels for drawing skins. drawBitmapScaledRotated runs the whole
 * chain: bitmap to pixels, rotation, bilinear scaling, and back to a bitmap with alpha that is
 * drawn on the DC. Pixels on that path are 0xAARRGGBB with straight alpha, whereas
 * alphaBlendPixels expects premultiplied ones, so the two must not be mixed without conversion.
 * alphaBlendEntry stays null until loadAlphaBlend has run.
 */
#include "kelvad/skin/SkinBlit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

AlphaBlendFunction alphaBlendEntry = nullptr;

namespace {

bool swapsSides(std::int32_t angle) {
    // Slanted angles swap too: at 45 degrees a 40 × 20 source gets a 20 × 40 output, and whatever
    // falls outside it is cut off.
    return angle % 180 != 0;
}

}  // namespace

SSkinPixels rotateSkinPixels(const SSkinPixels& source, std::int32_t angle) {
    // The remainder keeps the sign of the angle, so 360 is added before the second one: -90
    // becomes 270, and 450 becomes 90.
    const std::int32_t normalised = ((angle % 360) + 360) % 360;
    if (normalised == 0 || source.pixels.empty()) {
        return source;
    }
    SSkinPixels out;
    const bool swap = swapsSides(normalised);
    out.width = swap ? source.height : source.width;
    out.height = swap ? source.width : source.height;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Every output pixel centre is turned back into the source about both centres; right
    // angles map pixel onto pixel.
    const double radians = normalised * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double sourceCx = source.width / 2.0;
    const double sourceCy = source.height / 2.0;
    const double outCx = out.width / 2.0;
    const double outCy = out.height / 2.0;
    for (std::int32_t y = 0; y < out.height; ++y) {
        for (std::int32_t x = 0; x < out.width; ++x) {
            const double dx = x + 0.5 - outCx;
            const double dy = y + 0.5 - outCy;
            // Going from output to source gives each output pixel one lookup and leaves no holes.
            // Example: a 2 × 1 source at 90 degrees gives a 1 × 2 output. For output (0, 0), dx is
            // 0 and dy is -0.5, so sx = -0.5 + 1 = 0.5 and the left pixel lands on top; the right
            // one lands below it, a clockwise turn.
            const double sx = c * dx + s * dy + sourceCx;
            const double sy = -s * dx + c * dy + sourceCy;
            // The nudge keeps a value that rounding left just under a whole number from dropping
            // to the previous pixel. Floor, unlike a plain cast, sends -0.3 to -1, so the range
            // check rejects it.
            const auto ix = static_cast<std::int64_t>(std::floor(sx + 1e-9));
            const auto iy = static_cast<std::int64_t>(std::floor(sy + 1e-9));
            if (ix >= 0 && iy >= 0 && ix < source.width && iy < source.height) {
                out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                    source.pixels[static_cast<std::size_t>(iy) * source.width + ix];
            }
        }
    }
    return out;
}

SSkinPixels scaleRotateSkinPixels(const SSkinPixels& source, std::int32_t width,
                                  std::int32_t height, std::int32_t angle) {
    SSkinPixels out;
    if (width <= 0 || height <= 0 || source.pixels.empty()) {
        return out;
    }
    // Turning comes first, so width and height describe the turned picture.
    const SSkinPixels turned = rotateSkinPixels(source, angle);
    const std::int32_t rows = turned.height;
    const std::int32_t columns = turned.width;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    // Column step with 20 fraction bits, chosen so the first and last output columns meet the
    // first and last source columns. From 3 columns to 5 it is (2 << 20) / 4 = 524288, half a
    // column. A width of 1 has no span and would divide by zero.
    const std::int64_t step =
        width == 1 ? 0 : (std::int64_t{columns - 1} << 20) / std::int64_t{width - 1};
    for (std::int32_t i = 0; i < height; ++i) {
        const double a = height == 1 ? 0.0 : static_cast<double>(i) / (height - 1) * (rows - 1);
        const auto upper = static_cast<std::int32_t>(std::floor(a));
        const double fraction = a - upper;
        // A fraction of at most 0.001 counts as lying on the upper row; otherwise the minimum
        // keeps the lower row inside the picture.
        const std::int32_t lower = fraction > 0.001 ? std::min(upper + 1, rows - 1) : upper;
        const auto wb = static_cast<std::uint64_t>(fraction * 2048.0);
        const std::uint64_t wt = 2048 - wb;
        const std::uint32_t* top = &turned.pixels[static_cast<std::size_t>(upper) * columns];
        const std::uint32_t* bottom = &turned.pixels[static_cast<std::size_t>(lower) * columns];
        std::uint32_t* target = &out.pixels[static_cast<std::size_t>(i) * width];
        std::int64_t position = 0;
        for (std::int32_t x = 0; x < width; ++x, position += step) {
            std::int32_t column = static_cast<std::int32_t>(position >> 20);
            std::uint64_t wr = static_cast<std::uint64_t>(position >> 9) & 0x7FF;
            // The step is rounded down, so the position can stop short: from 2 columns to 4, x = 3
            // reaches 1048575, still column 0. The last output column is therefore pinned to the
            // last source column.
            if ((width > 1 && x == width - 1) || column >= columns - 1) {
                column = columns - 1;
                wr = 0;
            }
            const std::uint64_t wl = 2048 - wr;
            const std::int32_t next = std::min(column + 1, columns - 1);
            std::uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto byte = [shift](std::uint32_t p) {
                    return static_cast<std::uint64_t>((p >> shift) & 0xFF);
                };
                // Each weight pair sums to 2048, so the four products sum to 2^22 and the shift by
                // 22 undoes them: four bytes of 200 give 200 again. Alpha is mixed like the colour
                // channels.
                const std::uint64_t mixed =
                    (wl * (wt * byte(top[column]) + wb * byte(bottom[column])) +
                     wr * (wt * byte(top[next]) + wb * byte(bottom[next]))) >>
                    22;
                value |= static_cast<std::uint32_t>(std::min<std::uint64_t>(mixed, 255)) << shift;
            }
            target[x] = value;
        }
    }
    return out;
}

SSkinPixels skinPixelsOfBitmap(const wxBitmap& bitmap) {
    SSkinPixels out;
    // An invalid bitmap yields no pixels, which makes drawBitmapScaledRotated draw nothing.
    if (!bitmap.IsOk()) {
        return out;
    }
    const wxImage image = bitmap.ConvertToImage();
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        // A picture without an alpha channel counts as fully opaque.
        const std::uint32_t a = alpha != nullptr ? alpha[i] : 255;
        out.pixels[i] = a << 24 | std::uint32_t{rgb[i * 3]} << 16 |
                        std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    }
    return out;
}

wxBitmap bitmapOfSkinPixels(const SSkinPixels& pixels) {
    // Sizes are raised to at least 1 because a wxImage cannot be created with a zero side.
    wxImage image(std::max(1, pixels.width), std::max(1, pixels.height), true);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
        const std::uint32_t p = pixels.pixels[i];
        rgb[i * 3] = static_cast<unsigned char>(p >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(p);
        alpha[i] = static_cast<unsigned char>(p >> 24);
    }
    return wxBitmap(image, 32);
}

void drawBitmapScaledRotated(wxDC& target, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const wxBitmap& bitmap, std::int32_t angle) {
    const SSkinPixels drawn =
        scaleRotateSkinPixels(skinPixelsOfBitmap(bitmap), width, height, angle);
    if (!drawn.pixels.empty()) {
        target.DrawBitmap(bitmapOfSkinPixels(drawn), x, y, true);
    }
}

bool isTransparentKeyColor(std::uint32_t colour) {
    // The whole value must match, top byte included: 0xFFFF00FF is not the key.
    return colour == 0x00FF00FFu;
}

void drawOutlinedText(vanto::gui::IDraw& draw, const vanto::String& text, const vanto::CRect& rect,
                      std::uint32_t textColour, std::uint32_t outlineColour, std::int32_t width) {
    draw.setTextColor(vanto::CColor(outlineColour));
    // One ring of eight copies per distance: width 2 draws 16 copies, and width 0 draws no
    // outline. The real text comes last so that it covers them.
    for (std::int32_t i = 1; i <= width; ++i) {
        const std::int32_t offsets[8][2] = {{-i, -i}, {0, -i}, {i, -i}, {i, 0},
                                            {i, i},   {0, i},  {-i, i}, {-i, 0}};
        for (const auto& offset : offsets) {
            const vanto::CRect moved{rect.x + offset[0], rect.y + offset[1], rect.width,
                                     rect.height};
            draw.drawTextAligned(moved, text, 0.0, 0.0, true);
        }
    }
    draw.setTextColor(vanto::CColor(textColour));
    draw.drawTextAligned(rect, text, 0.0, 0.0, true);
}

void alphaBlendPixels(std::uint32_t* target, const std::uint32_t* source, std::size_t count,
                      std::uint8_t constantAlpha) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t result = 0;
        // The constant scales the source alpha, and adding 127 rounds to nearest: 128 with a
        // constant of 128 gives 16511 / 255 = 64.
        const std::uint32_t sa = ((source[i] >> 24) * constantAlpha + 127) / 255;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t s = ((source[i] >> shift & 0xFF) * constantAlpha + 127) / 255;
            const std::uint32_t d = target[i] >> shift & 0xFF;
            // With s = 100, sa = 128 and d = 200 the target keeps 200 * 127 / 255, rounded to 100,
            // and the sum is 200. The cap at 255 stops an oversized sum from carrying into the
            // next channel.
            result |= std::min<std::uint32_t>(255, s + (d * (255 - sa) + 127) / 255) << shift;
        }
        target[i] = result;
    }
}

void loadAlphaBlend() {
    alphaBlendEntry = &alphaBlendPixels;
}
