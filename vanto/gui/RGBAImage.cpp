/*
 * Holds pixel buffers in memory and fills, converts, flips and rescales them. The constructors go
 * through initialise, which lets computeLayout check the geometry, then allocates or adopts the
 * buffer and sets the first row and stride by which the pixel operations find their rows. The
 * copying constructors pull converted lines from a scan with copyRowsFrom, and so does resize when
 * it interpolates pixels that are not four bytes wide. A buffer is reported freed and released in
 * freeData, where the destructor, a failed copy and resize all end.
 */
#include "vanto/gui/RGBAImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/ImageResampler.h"
#include "vanto/gui/ImageConversionError.h"
#include "vanto/gui/ImageScaling.h"
#include "vanto/gui/ImageScanConverterManager.h"
#include "vanto/gui/RGBAImageScan.h"

namespace vanto::gui {
namespace {

// The tracker counts in signed 32 bits; larger buffers are reported at its limit, the same
// figure when they are freed.
std::int32_t trackedBytes(std::uint32_t dataSize) {
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(dataSize, std::numeric_limits<std::int32_t>::max()));
}

// The largest value a channel of this many bits holds: 5 bits give 31, 0 bits give 0. 32 bits are
// handled apart because C++ leaves a shift by the full width undefined; shifted guards against the
// same.
std::uint32_t channelMax(std::uint32_t bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

std::uint32_t shifted(std::uint32_t value, std::uint32_t shift) {
    return shift >= 32 ? 0 : value << shift;
}

// Puts the pixel together lowest byte first, whatever the machine's byte order: the bytes 11 22 33
// (hex) become 0x332211.
std::uint32_t readPixel(const std::uint8_t* p, std::int32_t bytes) {
    std::uint32_t v = 0;
    for (std::int32_t b = 0; b < bytes && b < 4; ++b) {
        v |= std::uint32_t{p[b]} << (8 * b);
    }
    return v;
}

// A resize by mode between two buffers of the same byte format.
struct ScaleJob {
    const std::uint8_t* source;
    std::int32_t sourceWidth;
    std::int32_t sourceHeight;
    std::int32_t sourceStride;
    std::uint8_t* target;
    std::int32_t targetWidth;
    std::int32_t targetHeight;
    std::int32_t targetStride;
};

// The default branch treats any remaining mode as gamma, so the mode has to pass isKnownMode
// first.
void scaleFourBytes(const ScaleJob& job, std::int32_t mode) {
    switch (mode) {
        case IRGBAImage::kScaleNearest:
            scaleNearest(job.source, job.sourceWidth, job.sourceHeight, job.sourceStride,
                         job.target, 0, 0, job.targetWidth, job.targetHeight, job.targetStride, 4);
            break;
        case IRGBAImage::kScaleBilinear:
            scaleBilinear32(job.source, job.sourceWidth, job.sourceHeight, job.sourceStride,
                            job.target, 0, 0, job.targetWidth, job.targetHeight, job.targetStride);
            break;
        default:
            resampleImage32(job.source, job.sourceWidth, job.sourceHeight, job.sourceStride,
                            job.target, 0, 0, job.targetWidth, job.targetHeight, job.targetStride);
            break;
    }
}

bool isKnownMode(std::int32_t mode) {
    return mode == IRGBAImage::kScaleNearest || mode == IRGBAImage::kScaleBilinear ||
           mode == IRGBAImage::kScaleGamma;
}

}  // namespace

// Stride 0 means packed rows, so 5 pixels of 3 bytes give 15. The sign of a given stride survives
// into the result, while the byte count uses its magnitude: stride -16 with 4 rows gives 64 bytes.
CRGBAImage::Layout CRGBAImage::computeLayout(CSize size, std::int32_t bytesPerPixel,
                                             std::int32_t stride) {
    if (size.width < 0 || size.height < 0) {
        throw CInvalidArgError(String("size"), String("CRGBAImage"));
    }
    if (bytesPerPixel < 1 || bytesPerPixel > 4) {
        // Pixels of 1 to 32 bits: the pixel operations read and write up to four bytes.
        throw CInvalidArgError(String("pixelFormat"), String("CRGBAImage"));
    }
    const std::int64_t pixelBytes = std::int64_t{bytesPerPixel} * size.width;
    std::int64_t rowBytes = stride;
    if (stride == 0) {
        rowBytes = pixelBytes;
    } else if ((stride < 0 ? -std::int64_t{stride} : stride) < pixelBytes) {
        // Rows that overlap would make every row operation write into the next row or past
        // the buffer.
        throw CInvalidArgError(String("stride"), String("CRGBAImage"));
    }
    const std::int64_t dataSize = (rowBytes < 0 ? -rowBytes : rowBytes) * std::int64_t{size.height};
    // A row must fit the signed stride even where the byte count would do: one row of 600 million
    // four-byte pixels is below 4 GiB but is refused.
    if (rowBytes > std::numeric_limits<std::int32_t>::max() ||
        dataSize > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
        throw CError(String("image too large: its pixels would exceed 4 GiB"));
    }
    return {static_cast<std::int32_t>(rowBytes), static_cast<std::uint32_t>(dataSize)};
}

// Runs the copying step of a constructor after initialise. The unique_ptr would free the memory by
// itself, but without telling the tracker.
template <class Fill>
void CRGBAImage::fillOrRelease(Fill&& fill) {
    try {
        fill();
    } catch (...) {
        // The destructor does not run for a constructor that fails: the buffer is reported
        // released here.
        freeData();
        throw;
    }
}

CRGBAImage::CRGBAImage(CSize size, const IRGBAPixelFormat& format, std::int32_t stride)
    : m_format(newObject<CRGBAPixelFormat>(format)) {
    initialise(size, stride, nullptr, false);
}

// A geometry that computeLayout rejects throws before the image takes the buffer over, so data
// then still belongs to the caller, even with ownsData.
CRGBAImage::CRGBAImage(std::uint8_t* data, CSize size, const IRGBAPixelFormat& format,
                       std::int32_t stride, bool ownsData)
    : m_format(newObject<CRGBAPixelFormat>(format)) {
    initialise(size, stride, data, ownsData);
}

CRGBAImage::CRGBAImage(IImage& source, const IRGBAPixelFormat& format, std::int32_t stride)
    : m_format(newObject<CRGBAPixelFormat>(format)) {
    initialise(source.getSize(), stride, nullptr, false);
    fillOrRelease([&] {
        const P<IImageScan> scan = source.createScan(*m_format, nullptr, true, nullptr);
        copyRowsFrom(*scan);
    });
}

CRGBAImage::CRGBAImage(IImageScan& scan, const IRGBAPixelFormat& format, std::int32_t stride)
    : m_format(newObject<CRGBAPixelFormat>(format)) {
    const CRect rect = scan.getRect();
    initialise({rect.width, rect.height}, stride, nullptr, false);
    fillOrRelease([&] {
        const P<IImageScan> converter =
            getImageScanConverterManager()->createConverter(&scan, *m_format);
        copyRowsFrom(*converter);
    });
}

CRGBAImage::~CRGBAImage() {
    freeData();
}

void CRGBAImage::initialise(CSize size, std::int32_t stride, std::uint8_t* data, bool ownsData) {
    m_allocationTracker = getAllocationTracker();
    const std::int32_t bytesPerPixel = m_format->getBytesPerPixel();
    const Layout layout = computeLayout(size, bytesPerPixel, stride);
    std::unique_ptr<std::uint8_t[]> owned;
    // No bytes means no buffer: getData and getFirstRow then return null, and a scan of the image
    // returns null lines.
    if (layout.dataSize == 0) {
        if (ownsData) {
            owned.reset(data);  // an empty view of an owned buffer still frees it
        }
        data = nullptr;
    } else if (data) {
        if (ownsData) {
            owned.reset(data);
        }
    } else {
        m_allocationTracker->allocated(trackedBytes(layout.dataSize));
        owned.reset(new std::uint8_t[layout.dataSize]);
        data = owned.get();
        ownsData = true;
    }
    m_ownedData = std::move(owned);
    m_width = size.width;
    m_height = size.height;
    m_bytesPerPixel = bytesPerPixel;
    m_stride = layout.stride;
    m_dataSize = layout.dataSize;
    m_data = data;
    m_opaque = false;
    m_firstRow = m_data;
    // A negative stride puts row 0 at the high end of the buffer: with stride -16 and 4 rows, row
    // 0 starts at byte 48 and row 3 at byte 0.
    if (m_data && m_stride < 0) {
        m_firstRow = m_data + static_cast<std::ptrdiff_t>(-m_stride) * (m_height - 1);
    }
}

// Reports and releases an owned buffer, and merely forgets a foreign one. An owned buffer of an
// empty image is freed without a report, because m_data is null for it. A second call finds
// m_ownedData empty and reports nothing.
void CRGBAImage::freeData() {
    if (m_ownedData && m_ownedData.get() == m_data && m_dataSize != 0) {
        m_allocationTracker->freed(trackedBytes(m_dataSize));
    }
    m_ownedData.reset();
    m_data = nullptr;
    m_firstRow = nullptr;
}

// Calls nextLine before the first getLine, since a fresh scan stands before its first line. A scan
// that ends early leaves the remaining rows as they were; a line longer than the row is cut, so it
// cannot spill into the next one.
void CRGBAImage::copyRowsFrom(IImageScan& scan) {
    for (std::int32_t y = 0; y < m_height; ++y) {
        if (!scan.nextLine()) {
            break;
        }
        const std::int32_t count = std::min(scan.getLineSize(0), m_width * m_bytesPerPixel);
        const std::uint8_t* line = scan.getLine(0);
        if (count > 0 && line) {
            std::memcpy(rowAt(y), line, static_cast<std::size_t>(count));
        }
    }
}

P<IPixelFormat> CRGBAImage::getPixelFormat() const {
    return m_format;
}

P<IRGBAPixelFormat> CRGBAImage::getRGBAPixelFormat() const {
    return m_format;
}

// An equal format gets the plain scan, whose lines are the image's own memory; otherwise a
// converter is wrapped around it. The scan is built first, so an area outside the image raises
// even here, while a missing conversion may give null.
P<IImageScan> CRGBAImage::tryCreateScan(const IPixelFormat& format, const CRect* area, bool flag,
                                        IImageScanConverterFactory* factory) {
    P<IImageScan> scan = newObject<CRGBAImageScan>(this, area, flag);
    if (m_format->equals(&format)) {
        return scan;
    }
    if (factory) {
        return factory->tryCreateConverter(scan.get(), format);
    }
    return getImageScanConverterManager()->tryCreateConverter(scan.get(), format);
}

// Chooses like tryCreateScan but asks through createConverter, which in the RGBA factory raises
// CImageConversionError instead of returning null.
P<IImageScan> CRGBAImage::createScan(const IPixelFormat& format, const CRect* area, bool flag,
                                     IImageScanConverterFactory* factory) {
    P<IImageScan> scan = newObject<CRGBAImageScan>(this, area, flag);
    if (m_format->equals(&format)) {
        return scan;
    }
    if (factory) {
        return factory->createConverter(scan.get(), format);
    }
    return getImageScanConverterManager()->createConverter(scan.get(), format);
}

// Builds one pixel value, then spreads it over the image. opacity must lie in 0..1, because
// converting a double outside the unsigned range is undefined. The product is cut, not rounded:
// 0.5 with 8 alpha bits gives 127.
void CRGBAImage::fill(CColor colour, double opacity) {
    const CRGBAPixelFormat& f = *m_format;
    const auto alphaValue =
        static_cast<std::uint32_t>(static_cast<double>(channelMax(f.getAlphaBits())) * opacity);
    // Narrow channels keep the top bits of the 8-bit value: 200 in a 5-bit channel becomes 200 >>
    // 3 = 25, and a channel of 0 bits becomes 0.
    const auto channel = [](std::uint8_t value, std::uint32_t bits) -> std::uint32_t {
        return bits >= 8 ? value : value >> (8 - bits);
    };
    const std::uint32_t pixel =
        shifted(channel(colour.getBlue(), f.getBlueBits()), f.getBlueShift()) |
        shifted(channel(colour.getGreen(), f.getGreenBits()), f.getGreenShift()) |
        shifted(channel(colour.getRed(), f.getRedBits()), f.getRedShift()) |
        shifted(alphaValue, f.getAlphaShift());
    std::uint8_t bytes[4];
    for (std::int32_t b = 0; b < 4; ++b) {
        bytes[b] = static_cast<std::uint8_t>(pixel >> (8 * b));
    }
    const std::int32_t n = std::min(m_bytesPerPixel, 4);
    // The first row is filled pixel by pixel, the others are copies of it.
    std::uint8_t* const first = m_height > 0 ? rowAt(0) : nullptr;
    if (first != nullptr) {
        std::uint8_t* p = first;
        for (std::int32_t x = 0; x < m_width; ++x, p += m_bytesPerPixel) {
            std::memcpy(p, bytes, static_cast<std::size_t>(n));
        }
    }
    // Padding between rows is left out. memcpy is allowed because computeLayout refuses strides
    // that would make rows overlap.
    const auto rowBytes =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bytesPerPixel);
    for (std::int32_t y = 1; y < m_height; ++y) {
        std::memcpy(rowAt(y), first, rowBytes);
    }
    setOpaque(opacity == 1.0);
}

// Replaces the alpha bits byte by byte. With 8 alpha bits at shift 24 and opacity 0.5, newAlpha is
// 0x7F000000 and keepMask 0x00FFFFFF, so only the fourth byte changes. In a format without alpha
// the pixels stay as they are and just the flag is updated.
void CRGBAImage::setAlpha(double opacity) {
    const CRGBAPixelFormat& f = *m_format;
    const std::uint32_t alphaMax = channelMax(f.getAlphaBits());
    const std::uint32_t newAlpha = shifted(
        static_cast<std::uint32_t>(static_cast<double>(alphaMax) * opacity), f.getAlphaShift());
    const std::uint32_t keepMask = ~shifted(alphaMax, f.getAlphaShift());
    const std::int32_t n = std::min(m_bytesPerPixel, 4);
    for (std::int32_t y = 0; y < m_height; ++y) {
        std::uint8_t* p = rowAt(y);
        for (std::int32_t x = 0; x < m_width; ++x, p += m_bytesPerPixel) {
            for (std::int32_t k = 0; k < n; ++k) {
                p[k] = static_cast<std::uint8_t>((p[k] & (keepMask >> (8 * k))) |
                                                 (newAlpha >> (8 * k)));
            }
        }
    }
    setOpaque(opacity == 1.0);
}

// A pixel counts as opaque when all its alpha bits are set. A format without alpha or an image
// without pixels is opaque too.
bool CRGBAImage::updateOpacity() {
    m_opaque = true;
    const CRGBAPixelFormat& f = *m_format;
    const std::uint32_t mask = shifted(channelMax(f.getAlphaBits()), f.getAlphaShift());
    if (mask == 0) {
        return true;
    }
    for (std::int32_t y = 0; y < m_height && m_opaque; ++y) {
        const std::uint8_t* p = rowAt(y);
        for (std::int32_t x = 0; x < m_width; ++x, p += m_bytesPerPixel) {
            if ((readPixel(p, m_bytesPerPixel) & mask) != mask) {
                m_opaque = false;
                break;
            }
        }
    }
    return m_opaque;
}

void CRGBAImage::mirrorHorizontally() {
    const std::int32_t bpp = m_bytesPerPixel;
    std::uint8_t swap[16];
    for (std::int32_t y = 0; y < m_height; ++y) {
        std::uint8_t* row = rowAt(y);
        // Pixels are exchanged whole, so their channel order stays. With 5 pixels, 0 swaps with 4
        // and 1 with 3, and the middle one is left alone.
        for (std::int32_t i = 0; i < m_width / 2; ++i) {
            std::uint8_t* a = row + static_cast<std::ptrdiff_t>(i) * bpp;
            std::uint8_t* b = row + static_cast<std::ptrdiff_t>(m_width - 1 - i) * bpp;
            if (bpp <= 16) {
                std::memcpy(swap, a, static_cast<std::size_t>(bpp));
                std::memcpy(a, b, static_cast<std::size_t>(bpp));
                std::memcpy(b, swap, static_cast<std::size_t>(bpp));
            } else {
                std::swap_ranges(a, a + bpp, b);
            }
        }
    }
}

// No pixel moves: with stride 16 and 4 rows the first row goes from byte 0 to byte 48 and the
// stride becomes -16; a second call restores both. getData still returns the start of the buffer,
// and scans created earlier keep the row order they copied.
void CRGBAImage::flipVertically() {
    if (m_height > 0) {
        m_firstRow += static_cast<std::ptrdiff_t>(m_stride) * (m_height - 1);
    }
    m_stride = -m_stride;
}

void CRGBAImage::resize(std::int32_t width, std::int32_t height, std::int32_t mode) {
    if (width == m_width && height == m_height) {
        return;
    }
    // Everything that can fail happens before the image changes.
    if (!isKnownMode(mode)) {
        throw CError(String("unknown scaling mode"));
    }
    const CSize newSize{width, height};
    const Layout layout = computeLayout(newSize, m_bytesPerPixel, 0);
    const P<CRGBAImage> scaled = newObject<CRGBAImage>(newSize, *m_format, 0);

    const std::int32_t bpp = m_bytesPerPixel;
    // Reading from the first row with the signed stride scales a flipped image in the order it is
    // shown. The result has packed rows and a positive stride, whatever the stride was before.
    const ScaleJob job{m_firstRow,         m_width, m_height, m_stride,
                       scaled->m_firstRow, width,   height,   layout.stride};
    if (bpp == 4) {
        scaleFourBytes(job, mode);
    } else if (mode == kScaleNearest) {
        // Whole pixels are copied, whatever their size.
        scaleNearest(job.source, m_width, m_height, m_stride, job.target, 0, 0, width, height,
                     layout.stride, bpp);
    } else {
        // The interpolating modes work on 32-bit pixels with 8-bit channels: the rows go
        // through a red-lowest RGBA copy and come back into this image's format.
        const auto wide = newObject<CRGBAImage>(*this, CRGBAPixelFormat::rgba32(), 0);
        const auto wideScaled = newObject<CRGBAImage>(newSize, CRGBAPixelFormat::rgba32(), 0);
        scaleFourBytes({wide->m_firstRow, m_width, m_height, wide->m_stride, wideScaled->m_firstRow,
                        width, height, wideScaled->m_stride},
                       mode);
        const P<IImageScan> back = wideScaled->createScan(*m_format, nullptr, true, nullptr);
        scaled->copyRowsFrom(*back);
    }
    // Take over the scaled buffer; the old one is reported and freed.
    freeData();
    // An image that was a view of a foreign buffer owns its pixels from here on. Pointers and
    // scans obtained earlier still refer to the old buffer, which is gone if the image owned it.
    m_ownedData = std::move(scaled->m_ownedData);
    m_data = scaled->m_data;
    m_firstRow = scaled->m_firstRow;
    m_dataSize = scaled->m_dataSize;
    m_stride = scaled->m_stride;
    m_width = width;
    m_height = height;
    // The flag is not derived from the new pixels; updateOpacity does that on request.
    m_opaque = false;
    scaled->m_data = nullptr;
    scaled->m_firstRow = nullptr;
    scaled->m_dataSize = 0;
}

}  // namespace vanto::gui
