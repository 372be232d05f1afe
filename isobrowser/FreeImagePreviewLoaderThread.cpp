/*
 * Makes thumbnails from picture files. The constructor registers the accepted extensions;
 * deliverPreview then reads the whole stream into memory, lets FreeImage decode and scale it, and
 * copies the picture's rectangle into a wxImage that it posts. A missing, empty or too large
 * stream posts an empty image instead.
 */
#include "isobrowser/FreeImagePreviewLoaderThread.h"

#include <limits>
#include <vector>

#include "freeimage/FreeImageReader.h"

namespace isobrowser::freeImagePreview {

namespace {

constexpr const char16_t* kPreviewExtensions[] = {u".jpg", u".jif", u".jpeg", u".jpe",
                                                  u".jng", u".png", u".mng",  u".gif",
                                                  u".bmp", u".tif", u".tiff"};

}  // namespace

CFreeImagePreviewLoaderThread::CFreeImagePreviewLoaderThread(
    common::components::wx::IPreviewLoaderThreadListener* listener, std::int32_t previewSize)
    : CPreviewLoaderThread(listener, previewSize) {
    for (const char16_t* extension : kPreviewExtensions) {
        addExtension(vanto::String(extension));
    }
}

void CFreeImagePreviewLoaderThread::deliverPreview(vanto::IInStream* stream) {
    if (!getListener()) {
        return;
    }
    // A null stream counts as size 0 and so takes the empty-image path below.
    const std::int64_t size = stream ? stream->getSize() : 0;
    if (size <= 0 || size >= kMaxFileSize) {
        postPreview(wxImage());
        return;
    }
    try {
        std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
        stream->readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        const auto reader =
            vanto::globalObject<freeimage::IFreeImageFactory>()->createReaderFromMemory(
                bytes.data(), static_cast<int>(bytes.size()));
        const int side = getThumbnailSize();
        reader->setTargetSize(side, side, false);
        reader->setBackgroundAlpha(0);
        reader->load();
        freeimage::SRect rect;
        reader->getImageRect(rect);
        const int width = reader->getWidth();
        const int height = reader->getHeight();
        // The copy loop relies on these bounds: a rectangle reaching past width or height would
        // read outside pixels.
        if (width <= 0 || height <= 0 || rect.right <= rect.left || rect.bottom <= rect.top ||
            rect.right > width || rect.bottom > height || rect.left < 0 || rect.top < 0) {
            reader->unload();
            return;
        }
        // Four bytes a pixel with no padding between rows, matching the width * 4 given to render;
        // multiplied as size_t to avoid int overflow.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * 4 *
                                         static_cast<size_t>(height));
        reader->render(pixels.data(), width * 4);
        reader->unload();
        wxImage picture(rect.right - rect.left, rect.bottom - rect.top, false);
        // Allocates the alpha plane, without which GetAlpha returns null.
        picture.SetAlpha();
        unsigned char* rgb = picture.GetData();
        unsigned char* alpha = picture.GetAlpha();
        for (int y = rect.top; y < rect.bottom; ++y) {
            // Found anew for each row, which skips the columns outside the rectangle: with width
            // 100, y 2 and left 10 the offset is (200 + 10) * 4 = 840.
            const std::uint8_t* pixel =
                pixels.data() + (static_cast<size_t>(y) * width + rect.left) * 4;
            // The source holds blue, green, red, alpha; wxImage wants red, green, blue together
            // and alpha in its own plane.
            for (int x = rect.left; x < rect.right; ++x, pixel += 4) {
                *rgb++ = pixel[2];
                *rgb++ = pixel[1];
                *rgb++ = pixel[0];
                *alpha++ = pixel[3];
            }
        }
        postPreview(picture);
    } catch (...) {
        // Content that is no picture: the preview keeps what it shows.
    }
}

}  // namespace isobrowser::freeImagePreview
