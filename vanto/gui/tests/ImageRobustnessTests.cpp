#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/gui/BitmapImageSaver.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/ScalingImageScan.h"

namespace vanto::gui {
namespace {

// Formats and sizes drawn at random, odd ones included (channels outside the pixel, shifts
// past 32 bits, pixels of no or many bytes, negative strides): every operation on an image
// either works or raises a framework error; none reads or writes outside the buffers.
TEST(ImageRobustness, RandomFormatsAndSizesNeverCrash) {
    std::mt19937 random(11);
    const auto pick = [&](std::uint32_t n) { return random() % n; };
    int worked = 0;
    for (int round = 0; round < 400; ++round) {
        const std::uint32_t bpp = pick(5) == 0 ? pick(48) : 8 * (1 + pick(4));
        CRGBAPixelFormat format(bpp, pick(10), pick(36), pick(10), pick(36), pick(10), pick(36),
                                pick(10), pick(36));
        const CSize size{static_cast<std::int32_t>(pick(7)), static_cast<std::int32_t>(pick(7))};
        const std::int32_t stride = pick(4) == 0 ? -static_cast<std::int32_t>(pick(40)) : 0;
        try {
            const auto image = newObject<CRGBAImage>(size, format, stride);
            image->fill(CColor(random()), (random() % 101) / 100.0);
            image->setAlpha(0.5);
            image->updateOpacity();
            image->mirrorHorizontally();
            image->flipVertically();
            const CRGBAPixelFormat targets[] = {CRGBAPixelFormat::bgra32(),
                                                CRGBAPixelFormat::rgb24(), format};
            for (const CRGBAPixelFormat& target : targets) {
                const P<IImageScan> scan = image->tryCreateScan(target, nullptr, true, nullptr);
                if (scan) {
                    while (scan->nextLine()) {
                        scan->getLine(0);
                    }
                    const auto scaled =
                        newObject<CScalingImageScan>(scan.get(), CSize{size.width + 2, 3});
                    scaled->reset();
                    while (scaled->nextLine()) {
                        scaled->getLine(0);
                    }
                }
            }
            const auto stream = newObject<CMemoryIOStream>();
            newObject<CBitmapImageSaver>()->saveToStream(*image, *stream, 0, 0, nullptr);
            image->resize(static_cast<std::int32_t>(pick(9)), static_cast<std::int32_t>(pick(9)),
                          static_cast<std::int32_t>(pick(3)));
            ++worked;
        } catch (const CException&) {
            // refused: fine
        }
    }
    // Most random formats are usable; the test is about never crashing.
    EXPECT_GT(worked, 100);
}

}  // namespace
}  // namespace vanto::gui
