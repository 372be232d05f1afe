/*
 * Builds repeatable input for image tests, reads single pixels back as raw bytes and counts
 * allocation events. The functions are inline because several test sources may include them.
 */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/URI.h"
#include "vanto/data/AllocationTracker.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui::test {

inline P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    newURIFromString(uri, String(text));
    return uri;
}

// An image of the format whose bytes are random, seeded so that every run sees the same.
inline P<CRGBAImage> randomImage(CSize size, const CRGBAPixelFormat& format,
                                 std::uint32_t seed = 7) {
    auto image = newObject<CRGBAImage>(size, format);
    std::mt19937 random(seed);
    std::uint8_t* data = image->getData();
    // Fills the whole data block, not row by row, so bytes that belong to no pixel are random as
    // well.
    for (std::uint32_t i = 0; i < image->getDataSize(); ++i) {
        data[i] = static_cast<std::uint8_t>(random());
    }
    return image;
}

// The bytes of pixel (x, y).
inline std::vector<std::uint8_t> pixelBytes(const IRGBAImage& image, std::int32_t x,
                                            std::int32_t y) {
    // Rounds up to whole bytes, so 15 bits count as 2.
    const std::int32_t bpp =
        static_cast<std::int32_t>((image.getRGBAPixelFormat()->getBitsPerPixel() + 7) / 8);
    // The signed offset allows a negative stride. x and y are not checked and must lie inside the
    // image.
    const std::uint8_t* p = image.getFirstRow() +
                            static_cast<std::ptrdiff_t>(y) * image.getStride() +
                            static_cast<std::ptrdiff_t>(x) * bpp;
    return {p, p + bpp};
}

// Counts what the process-wide allocation tracker hears while it is registered.
class CCountingTrackerListener : public CObject, public IAllocationTrackerListener {
public:
    // The destructor undoes this registration, so the tracker is not left with a pointer to a
    // destroyed listener.
    CCountingTrackerListener() { getAllocationTracker()->addFrailListener(this); }
    ~CCountingTrackerListener() override { getAllocationTracker()->removeListener(this); }

    void allocated(std::int32_t bytes) override {
        ++allocations;
        allocatedBytes += bytes;
    }
    void freed(std::int32_t bytes) override {
        ++frees;
        freedBytes += bytes;
    }

    std::int32_t allocations = 0;
    std::int32_t frees = 0;
    std::int64_t allocatedBytes = 0;
    std::int64_t freedBytes = 0;
};

}  // namespace vanto::gui::test
