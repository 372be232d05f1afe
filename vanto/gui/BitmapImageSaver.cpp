/*
 * Turns an image into a complete BMP file in memory and then writes it out. All four save methods
 * end in trySaveToStream: the URI forms open a stream for it first, and the throwing forms turn
 * its false into CFileFormatNotSupportedError. Nothing is kept between calls.
 */
#include "vanto/gui/BitmapImageSaver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {
namespace {

// Pixels go to the stream in pieces of at most this many bytes.
constexpr std::size_t kWriteChunk = 1 << 20;

// Low byte first, as BMP requires on any processor: 2835 (0x0B13) becomes 13 0B.
void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

void writeAll(IOutStream& stream, const std::uint8_t* bytes, std::size_t count) {
    // The stream takes a signed 32-bit count while the pixels may approach 4 GiB, so each piece
    // has to stay small enough for the cast. A count of zero writes nothing.
    while (count > 0) {
        const std::size_t n = std::min(count, kWriteChunk);
        stream.write(bytes, static_cast<std::int32_t>(n));
        bytes += n;
        count -= n;
    }
}

}  // namespace

bool CBitmapImageSaver::canSave(std::int32_t type, std::int32_t, IValueList*) {
    return type == kTypeBMP;
}

bool CBitmapImageSaver::trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                        std::int32_t, IValueList*) {
    if (type != kTypeBMP) {
        return false;
    }
    const CSize size = image.getSize();
    // A negative size counts as zero, which gives a file of just the header.
    const std::uint64_t width = static_cast<std::uint64_t>(std::max(size.width, 0));
    const std::uint64_t height = static_cast<std::uint64_t>(std::max(size.height, 0));
    // Four bytes per pixel make each row a multiple of four, so the padding BMP asks for is never
    // needed.
    const std::uint64_t rowBytes = 4 * width;
    const std::uint64_t pixelBytes = rowBytes * height;
    // The header's size fields have 32 bits. An image of 32768 × 32768 needs 2^32 pixel bytes and
    // is refused. The 64-bit product itself cannot wrap, as both sides are below 2^31.
    if (pixelBytes + kHeaderSize > std::numeric_limits<std::uint32_t>::max()) {
        throw CError(String("The image is too large for a BMP file."));
    }
    // Read the rows first: a conversion error leaves the stream untouched.
    const P<IImageScan> scan = image.createScan(CRGBAPixelFormat::bgra32(), nullptr, true, nullptr);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelBytes));
    for (std::uint64_t y = 0; y < height; ++y) {
        if (!scan->nextLine()) {
            break;  // a short scan leaves the remaining rows black and transparent
        }
        const std::uint8_t* line = scan->getLine(0);
        const auto available = static_cast<std::uint64_t>(std::max(scan->getLineSize(0), 0));
        // A scan line may be longer or shorter than the row: extra bytes are dropped, missing ones
        // stay zero.
        const std::uint64_t count = std::min(rowBytes, available);
        if (count > 0 && line) {
            // Bottom-up: the image's first row is the file's last.
            std::memcpy(pixels.data() + (height - 1 - y) * rowBytes, line,
                        static_cast<std::size_t>(count));
        }
    }

    // Fields not set below stay zero, among them the compression field, where zero means
    // uncompressed.
    std::array<std::uint8_t, kHeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    put32(&header[2], static_cast<std::uint32_t>(kHeaderSize + pixelBytes));
    // The pixels follow directly after the 14-byte file header and the 40-byte info header.
    put32(&header[10], kHeaderSize);
    put32(&header[14], 40);
    put32(&header[18], static_cast<std::uint32_t>(width));
    // A positive height tells readers that the rows are stored bottom-up, matching the copy loop
    // above.
    put32(&header[22], static_cast<std::uint32_t>(height));
    put16(&header[26], 1);
    put16(&header[28], 32);
    put32(&header[34], static_cast<std::uint32_t>(pixelBytes));
    put32(&header[38], 2835);  // 72 DPI in pixels per metre
    put32(&header[42], 2835);
    stream.write(header.data(), kHeaderSize);
    writeAll(stream, pixels.data(), pixels.size());
    return true;
}

bool CBitmapImageSaver::trySaveToURI(IImage& image, const IURI& uri, std::int32_t type,
                                     std::int32_t parameter, IValueList* options) {
    // Checked before the stream is opened, so a refused type leaves the target untouched.
    if (type != kTypeBMP) {
        return false;
    }
    const P<IOutStream> stream =
        getStreamManager()->tryCreateOutStream(uri, kShareNone, kCreateAnew, false);
    if (!stream) {
        return false;
    }
    const bool saved = trySaveToStream(image, *stream, type, parameter, options);
    stream->close();
    return saved;
}

void CBitmapImageSaver::saveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                     std::int32_t parameter, IValueList* options) {
    if (!trySaveToStream(image, stream, type, parameter, options)) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
}

void CBitmapImageSaver::saveToURI(IImage& image, const IURI& uri, std::int32_t type,
                                  std::int32_t parameter, IValueList* options) {
    // False here means either another type or a stream that could not be opened; both raise the
    // same error.
    if (!trySaveToURI(image, uri, type, parameter, options)) {
        throw CFileFormatNotSupportedError(&uri);
    }
}

}  // namespace vanto::gui
