/*
 * Loads a picture through the framework's image manager and turns it into a 32-bit wx bitmap. The
 * work runs in two stages: decode asks the framework for the pixels and copies them row by row
 * into a wxImage, and loadScaledImageBitmap makes the bitmap from that. The framework and standard
 * exceptions caught there, and an image without pixels, are logged and answered with a transparent
 * bitmap of the size asked for.
 */
#include "wxutil/ScaledImageBitmap.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include <wx/image.h>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Log.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/RGBAImageScan.h"
#include "vanto/gui/RGBAImageScanConverter.h"

namespace wxutil {
namespace {

const vanto::String kLogComponent(u"wxutil.loadScaledImageBitmap");

// The size is a request passed in the options. The result takes its size from the decoded image,
// so it can differ from width x height.
wxImage decode(const vanto::IURI& uri, int width, int height) {
    const auto options = vanto::newObject<vanto::CValueList>();
    options->setInt(vanto::String(u"width"), width);
    options->setInt(vanto::String(u"height"), height);
    const vanto::P<vanto::gui::IImage> decoded =
        vanto::gui::getImageManager()->loadFromURI(uri, options.get(), false);
    auto* rgba = vanto::strictCast<vanto::gui::IRGBAImage>(decoded);
    // The row scan below needs an RGBA image, so another kind of result ends here.
    if (rgba == nullptr) {
        throw vanto::CError(vanto::String(u"no image"));
    }
    // Bytes red, green, blue, alpha: the order wxImage keeps its colour and alpha planes in.
    const vanto::gui::CRGBAPixelFormat format(32, 8, 0, 8, 8, 8, 16, 8, 24);
    const auto scan = vanto::newObject<vanto::gui::CRGBAImageScan>(rgba, nullptr, false);
    const vanto::P<vanto::gui::IImageScan> rows =
        vanto::newObject<vanto::gui::CRGBAImageScanConverterFactory>()->createConverter(scan.get(),
                                                                                        format);
    const vanto::CSize size = rgba->getSize();
    wxImage image(size.width, size.height, false);
    // The alpha plane must exist before GetAlpha, which gives null for an image without one.
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int row = 0; row < size.height && rows->nextLine(); ++row) {
        const std::uint8_t* line = rows->getLine(0);
        for (int x = 0; x < size.width; ++x) {
            // The colour plane has three bytes per pixel, the alpha plane one, the source row
            // four. At width 10, row 2, x 3, the index is 23: colours go to 69-71 and alpha to 23,
            // from source bytes 12-15. The cast makes the product a size_t, so large pictures do
            // not overflow int.
            const size_t at = static_cast<size_t>(row) * size.width + x;
            rgb[at * 3] = line[x * 4];
            rgb[at * 3 + 1] = line[x * 4 + 1];
            rgb[at * 3 + 2] = line[x * 4 + 2];
            alpha[at] = line[x * 4 + 3];
        }
    }
    return image;
}

wxBitmap* transparentBitmap(int width, int height) {
    // A size of zero or less becomes 1, since wx cannot make an image without pixels.
    wxImage image(std::max(1, width), std::max(1, height), true);
    image.InitAlpha();
    // The new alpha plane starts out opaque, so it is cleared by hand.
    std::fill_n(image.GetAlpha(), static_cast<size_t>(image.GetWidth()) * image.GetHeight(), 0);
    return new wxBitmap(image, 32);
}

void logFailure(const vanto::IURI& uri, const vanto::String& reason) {
    vanto::getLogManager()->error(
        kLogComponent,
        vanto::String(u"could not load image '") + uri.toString() + vanto::String(u"': ") + reason);
}

}  // namespace

wxBitmap* loadScaledImageBitmap(const vanto::IURI& uri, int width, int height) {
    try {
        const wxImage image = decode(uri, width, height);
        if (image.IsOk()) {
            return new wxBitmap(image, 32);
        }
        logFailure(uri, vanto::String(u"the picture has no pixels"));
    } catch (const vanto::CException& error) {
        logFailure(uri, error.getMessage());
    } catch (const std::exception& error) {
        logFailure(uri, vanto::String::copyOf(error.what()));
    }
    return transparentBitmap(width, height);
}

}  // namespace wxutil
