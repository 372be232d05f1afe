#include <algorithm>

#include "vanto/data/ImageBlending.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace vanto::gui::win32 {

// A compositing layer keeps premultiplied colour: a source of straight colour and alpha a
// goes over it as colour × a + layer × (255 − a), alpha a + layer alpha × (255 − a), with the
// opacity factor table standing in for the divisions by 255.
void CDIBDraw::compositeOntoLayer(std::uint8_t* pixel, const std::uint8_t* source,
                                  std::uint32_t alpha) {
    const COpacityFactorTable& factors = COpacityFactorTable::get();
    const std::uint32_t sourceFactor = factors[alpha];
    const std::uint32_t keptFactor = factors[255 - alpha];
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>((source[c] * sourceFactor + pixel[c] * keptFactor) >> 16, 255));
    }
    pixel[3] = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(alpha + ((pixel[3] * keptFactor) >> 16), 255));
}

void CDIBDraw::blendScanIntoLayer(std::uint8_t* target, IImageScan& scan, std::int32_t x0,
                                  std::int32_t width, std::int32_t height) {
    const double opacity = getEffectiveOpacity();
    for (std::int32_t row = 0; row < height && scan.nextLine(); ++row) {
        const std::uint8_t* source = scan.getLine(0) + x0 * 4;
        std::uint8_t* pixel = target + static_cast<std::size_t>(row) * m_width * 4;
        for (std::int32_t x = 0; x < width; ++x, source += 4, pixel += 4) {
            const std::uint32_t alpha =
                opacity == 1.0 ? source[3] : static_cast<std::uint32_t>(source[3] * opacity);
            compositeOntoLayer(pixel, source, alpha);
        }
    }
}

}  // namespace vanto::gui::win32
