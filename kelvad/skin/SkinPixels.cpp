/*
 * Turns a skin image into 32-bit pixels and, on request, into a wx bitmap. A path is resolved
 * first, then read either by the TGA decoder or through the image cache, chosen by its extension.
 * Both readers fill the same structure with the bottom row first, so the conversion and the bitmap
 * builder need not know the source. createSkinBitmap sits on top of createSkinPixels and turns the
 * rows over again, since wx images start at the top.
 */
#include "kelvad/skin/SkinPixels.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "kelvad/skin/ImageCache.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/PixelFormat.h"

namespace {

struct SFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isTgaPath(const std::string& path) {
    // Without this test size() - 4 would wrap around for a shorter path and substr would throw.
    if (path.size() < 4) {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".tga";
}

// The image's pixels in the 32-bit layout, bottom row first.
bool pixelsOfImage(const vanto::String& path, SSkinPixels& out) {
    const vanto::P<vanto::gui::IImage> image = getImageCache()->getImage(path);
    if (!image) {
        return false;
    }
    const vanto::CSize size = image->getSize();
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    const vanto::P<vanto::gui::IImageScan> scan =
        image->createScan(vanto::gui::CRGBAPixelFormat::bgra32(), nullptr, false, nullptr);
    out.width = size.width;
    out.height = size.height;
    // Filled with zeros first, so rows the scan fails to deliver stay 0 instead of undefined.
    out.pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
    for (std::int32_t row = 0; row < size.height && scan->nextLine(); ++row) {
        // The scan runs from the top: with a height of 3, its row 0 lands at index 2 × width.
        std::memcpy(&out.pixels[static_cast<std::size_t>(size.height - 1 - row) * size.width],
                    scan->getLine(0), static_cast<std::size_t>(size.width) * 4);
    }
    return true;
}

bool pixelsOfTga(const std::string& path, SSkinPixels& out) {
    const std::unique_ptr<std::FILE, SFileCloser> file(std::fopen(path.c_str(), "rb"));
    STgaHeader header;
    std::vector<std::uint8_t> bytes;
    // The decoder accepts other depths too, but the copy below needs exactly four bytes per pixel
    // to fill one word each.
    if (!file || !readTgaFile(file.get(), header, bytes) || header.pixelDepth != 32) {
        return false;
    }
    out.width = header.width;
    out.height = header.height;
    out.pixels.resize(bytes.size() / 4);
    std::memcpy(out.pixels.data(), bytes.data(), out.pixels.size() * 4);
    return true;
}

}  // namespace

std::uint32_t convertSkinPixel(std::uint32_t v, int flags, std::uint32_t background) {
    std::uint32_t a = v >> 24;
    std::uint32_t r = (v >> 16) & 0xFF;
    std::uint32_t g = (v >> 8) & 0xFF;
    std::uint32_t b = v & 0xFF;
    if ((flags & kSkinBitmapGrey) != 0) {
        const std::uint32_t grey = (r + g + b) / 3;
        r = g = b = grey;
    }
    if ((flags & kSkinBitmapComposite) != 0) {
        // Each product is divided on its own and cut to a whole number: c = 200, a = 128, bg = 100
        // gives 100 + 49 = 149.
        const auto over = [a](std::uint32_t c, std::uint32_t bg) {
            return std::min<std::uint32_t>(255, c * a / 255 + bg * (255 - a) / 255);
        };
        // The background holds red in its lowest byte, the reverse of the pixel words, hence the
        // different shifts.
        r = over(r, background & 0xFF);
        g = over(g, (background >> 8) & 0xFF);
        b = over(b, (background >> 16) & 0xFF);
        a = 0;
    } else if ((flags & kSkinBitmapPremultiply) != 0) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

bool createSkinPixels(const vanto::String& path, int flags, std::uint32_t background,
                      SSkinPixels& out) {
    // An exception on the way becomes false; out may be partly filled by then, so it is valid only
    // after true.
    try {
        const vanto::String resolved = resolveSkinImagePath(path, true);
        if (resolved.isEmpty()) {
            return false;
        }
        const std::string file = resolved.toStdString();
        const bool read = isTgaPath(file) ? pixelsOfTga(file, out) : pixelsOfImage(resolved, out);
        if (!read) {
            return false;
        }
        for (std::uint32_t& pixel : out.pixels) {
            pixel = convertSkinPixel(pixel, flags, background);
        }
        return true;
    } catch (...) {
        return false;
    }
}

wxBitmap* createSkinBitmap(const vanto::String& path, int flags, std::uint32_t background) {
    SSkinPixels pixels;
    // Premultiplying is left to wx, which keeps straight colour in its images.
    if (!createSkinPixels(path, flags & ~kSkinBitmapPremultiply, background, pixels)) {
        return nullptr;
    }
    // Compositing sets each alpha to 0; copied into the image, that would make the picture
    // invisible, so no alpha channel is made.
    const bool withAlpha = (flags & kSkinBitmapComposite) == 0;
    wxImage image(pixels.width, pixels.height, false);
    if (withAlpha) {
        image.InitAlpha();
    }
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (std::int32_t y = 0; y < pixels.height; ++y) {
        const std::uint32_t* row =
            &pixels.pixels[static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width];
        for (std::int32_t x = 0; x < pixels.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * pixels.width + x;
            rgb[at * 3] = static_cast<unsigned char>(row[x] >> 16);
            rgb[at * 3 + 1] = static_cast<unsigned char>(row[x] >> 8);
            rgb[at * 3 + 2] = static_cast<unsigned char>(row[x]);
            if (withAlpha) {
                alpha[at] = static_cast<unsigned char>(row[x] >> 24);
            }
        }
    }
    return withAlpha ? new wxBitmap(image, 32) : new wxBitmap(image);
}
