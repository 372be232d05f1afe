/*
 * Carries pictures between wxImage and the framework's image types in both directions. Loading
 * wraps the wx stream in a CStreamConverter, lets the shared loader decode it and copies the scan
 * lines into wx's separate colour and alpha planes; probing runs the same decode and keeps only
 * whether it gave a picture. Saving packs the wx pixels into one 32-bit word each, wraps them as a
 * CRGBAImage and hands that to the saver through a COutStreamConverter.
 */
#include "wxjng/JngImageHandler.h"

#include "vanto/core/Exception.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "wxjng/StreamConverters.h"

namespace wxjng {

namespace {

constexpr const char* kMimeType = "image/x-jng";

}  // namespace

CwxJngImageHandler::CwxJngImageHandler()
    : m_loader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>()),
      m_saver(vanto::newObject<vanto::gui::format::mng::CJNGSaver>()) {
    SetName("jng ImageHandler");
    // wx finds handlers by the extension without its dot.
    SetExtension("jng");
    SetType(static_cast<wxBitmapType>(kJngBitmapType));
    // registerJngImageHandler recognises an installed handler by this exact text.
    SetMimeType(kMimeType);
}

CwxJngImageHandler::~CwxJngImageHandler() {
    m_saver = nullptr;
    m_loader = nullptr;
}

bool CwxJngImageHandler::DoCanRead(wxInputStream& stream) {
    // Clears the wx stream's error state, so an end of file met by an earlier reader does not stop
    // this one; it does not rewind.
    stream.Reset();
    const auto input = vanto::newObject<CStreamConverter>(stream);
    return static_cast<bool>(m_loader->tryLoadFromStream(*input, nullptr, true));
}

bool CwxJngImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int) {
    stream.Reset();
    // From here a false return leaves the image invalid, without its former pixels.
    image->Destroy();
    const auto input = vanto::newObject<CStreamConverter>(stream);
    const vanto::P<vanto::gui::IImage> picture = m_loader->tryLoadFromStream(*input, nullptr, true);
    if (!picture) {
        return false;
    }
    const vanto::P<vanto::gui::IImageScan> scan =
        picture->tryCreateScan(vanto::gui::CRGBAPixelFormat::bgra32(), nullptr, true, nullptr);
    if (!scan) {
        return false;
    }
    const vanto::CSize size = picture->getSize();
    image->Create(size.width, size.height, true);
    // With null data wx allocates the alpha plane itself. It needs the size set by Create, and
    // must come before GetAlpha below.
    image->SetAlpha(nullptr, false);
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = image->GetAlpha();
    while (scan->nextLine()) {
        // The scan names the row, so lines land correctly in whatever order they arrive.
        const std::int32_t y = scan->getLineIndex();
        const std::uint8_t* pixel = scan->getLine(0);
        const std::size_t row = static_cast<std::size_t>(y) * size.width;
        for (std::int32_t x = 0; x < size.width; ++x, pixel += 4) {
            // For width 640, y 2 and x 5 the pixel index is 1285: colour starts at byte 3855,
            // alpha is byte 1285.
            unsigned char* out = rgb + (row + x) * 3;
            // Scan pixels hold blue first, wx wants red first.
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            alpha[row + x] = pixel[3];
        }
    }
    return true;
}

std::vector<std::uint32_t> pixelsForSaving(const wxImage& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const bool hasAlpha = image.HasAlpha();
    const bool hasMask = image.HasMask();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t red = image.GetRed(x, y);
            const std::uint32_t green = image.GetGreen(x, y);
            const std::uint32_t blue = image.GetBlue(x, y);
            std::uint32_t alpha = 255;
            // An alpha plane wins: the mask is then ignored, even for pixels in the mask colour.
            if (hasAlpha) {
                alpha = image.GetAlpha(x, y);
            } else if (hasMask && red == image.GetMaskRed() && green == image.GetMaskGreen() &&
                       blue == image.GetMaskBlue()) {
                alpha = 0;
            }
            // Red 0x11, green 0x22, blue 0x33 and alpha 0xff give 0xff332211.
            pixels[static_cast<std::size_t>(y) * width + x] =
                red | green << 8 | blue << 16 | alpha << 24;
        }
    }
    return pixels;
}

bool CwxJngImageHandler::SaveFile(wxImage* image, wxOutputStream& stream, bool) {
    std::vector<std::uint32_t> pixels = pixelsForSaving(*image);
    try {
        // The format's 8-bit channels at shifts 0, 8, 16 and 24 must match the packing in
        // pixelsForSaving.
        const auto picture = vanto::newObject<vanto::gui::CRGBAImage>(
            reinterpret_cast<std::uint8_t*>(pixels.data()),
            vanto::CSize{image->GetWidth(), image->GetHeight()},
            vanto::gui::CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24), 0, false);
        const auto output = vanto::newObject<COutStreamConverter>(stream);
        m_saver->save(picture.get(), output.get());
    } catch (const vanto::CException&) {
        return false;
    }
    return true;
}

void registerJngImageHandler() {
    for (const wxObject* object : wxImage::GetHandlers()) {
        const auto* handler = static_cast<const wxImageHandler*>(object);
        if (handler->GetMimeType().Cmp(kMimeType) == 0) {
            return;
        }
    }
    // wx's list takes ownership and deletes the handler, hence the bare new.
    wxImage::AddHandler(new CwxJngImageHandler);
}

}  // namespace wxjng
