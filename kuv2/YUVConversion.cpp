/*
 * Turns three YUV layouts into 4-byte RGB pixels with integer arithmetic only. Each public routine
 * works out where a pixel's luma and shared chroma samples lie and passes them to a per-pixel
 * helper: put601 serves the two 4:2:0 layouts, putYUY2 the packed one. No state is kept between
 * calls. Buffers are taken as tightly packed and are not checked, so the caller must size them for
 * the given width and height.
 */
#include "kuv2/YUVConversion.h"

#include <algorithm>

namespace kuv2::common {

namespace {

// The BT.601 coefficients scaled by 2^13.
constexpr int kShift = 13;
// Half of 2^13, added before the shift so that the result is rounded to the nearest integer
// instead of down.
constexpr int kRound = 1 << (kShift - 1);
constexpr int kLuma = 9535;    // 1.164
constexpr int kRedV = 13074;   // 1.596
constexpr int kGreenU = 3203;  // 0.391
constexpr int kGreenV = 6660;  // 0.813
constexpr int kBlueU = 16531;  // 2.018

std::uint8_t clampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Takes raw samples and removes the offsets itself, unlike putYUY2, which expects chroma already
// less 128. Luma 235 with neutral chroma gives (9535 * 219 + 4096) >> 13 = 255, and luma 16 gives
// 0. Samples outside the studio range overshoot, hence the clamp.
void put601(std::uint8_t* pixel, int y, int u, int v) {
    const int luma = kLuma * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    pixel[0] = clampByte((luma + kRedV * e + kRound) >> kShift);
    pixel[1] = clampByte((luma - kGreenU * d - kGreenV * e + kRound) >> kShift);
    pixel[2] = clampByte((luma + kBlueU * d + kRound) >> kShift);
    pixel[3] = 255;
}

void putYUY2(std::uint8_t* pixel, int y, int d, int e) {
    const int c = 298 * (y - 16);
    pixel[0] = clampByte((c + 409 * e + 128) >> 8);
    pixel[1] = clampByte((c - 100 * d - 208 * e + 128) >> 8);
    pixel[2] = clampByte((c + 516 * d + 128) >> 8);
    pixel[3] = 255;
}

// The chroma index of a pixel index for a chroma extent of count samples.
int chromaIndex(int pixel, int count) {
    // For 5 columns there are 2 chroma samples: column 4 would ask for index 2 and is held at 1.
    return std::min(pixel / 2, std::max(count - 1, 0));
}

}  // namespace

void convertYUY2ToRGB(std::int32_t width, std::int32_t height, const std::uint8_t* source,
                      std::uint8_t* rgb) {
    // Widened before multiplying so that large pictures do not overflow 32 bits. Pairs are counted
    // over the whole picture, with no gap between rows.
    const std::int64_t pairs = static_cast<std::int64_t>(width) * height / 2;
    for (std::int64_t i = 0; i < pairs; ++i) {
        const std::uint8_t* group = source + 4 * i;
        const int e = group[1] - 128;
        const int d = group[3] - 128;
        putYUY2(rgb + 8 * i, group[0], d, e);
        putYUY2(rgb + 8 * i + 4, group[2], d, e);
    }
}

void convertYV12ToRGB(std::int32_t width, std::int32_t height, std::uint8_t* rgb,
                      const std::uint8_t* luma, const std::uint8_t* uPlane,
                      const std::uint8_t* vPlane) {
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    for (int row = 0; row < height; ++row) {
        const int chromaRow = chromaIndex(row, chromaHeight);
        const std::uint8_t* u = uPlane + static_cast<std::int64_t>(chromaRow) * chromaWidth;
        const std::uint8_t* v = vPlane + static_cast<std::int64_t>(chromaRow) * chromaWidth;
        const std::uint8_t* y = luma + static_cast<std::int64_t>(row) * width;
        std::uint8_t* out = rgb + static_cast<std::int64_t>(row) * width * 4;
        for (int column = 0; column < width; ++column) {
            const int c = chromaIndex(column, chromaWidth);
            put601(out + 4 * column, y[column], u[c], v[c]);
        }
    }
}

void convertNV12ToRGB(std::int32_t width, std::int32_t height, std::uint8_t* rgb,
                      const std::uint8_t* luma, const std::uint8_t* uvPlane) {
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    for (int row = 0; row < height; ++row) {
        // A chroma row advances by width bytes, not chromaWidth, because U and V share it; sample
        // c sits at bytes 2c and 2c + 1.
        const std::uint8_t* uv =
            uvPlane + static_cast<std::int64_t>(chromaIndex(row, chromaHeight)) * width;
        const std::uint8_t* y = luma + static_cast<std::int64_t>(row) * width;
        std::uint8_t* out = rgb + static_cast<std::int64_t>(row) * width * 4;
        for (int column = 0; column < width; ++column) {
            const int c = chromaIndex(column, chromaWidth);
            put601(out + 4 * column, y[column], uv[2 * c], uv[2 * c + 1]);
        }
    }
}

}  // namespace kuv2::common
