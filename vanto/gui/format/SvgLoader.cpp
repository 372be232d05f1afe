/*
 * Reads a whole SVG text, lets CSvgRasterizer parse it and fit it into the requested box, and
 * draws it straight into the rows of a new image. Every load form ends in loadFromStream; the try
 * forms add a check of the extension before it and a catch around it.
 */
#include "vanto/gui/format/SvgLoader.h"

#include <string>

#include "vanto/core/Exception.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/LoaderSupport.h"
#include "vanto/gui/format/SvgRasterizer.h"

namespace vanto::gui::format::svg {
namespace {

constexpr std::int32_t kReadBlock = 65535;

std::string readAll(IInStream& stream) {
    std::string text;
    std::string block(kReadBlock, '\0');
    // A read of 0 or less ends the text. The block is reused, so only the n bytes just read are
    // taken from it.
    for (std::int32_t n; (n = stream.read(block.data(), kReadBlock)) > 0;) {
        text.append(block, 0, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

P<IImage> CSvgLoader::tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) {
    if (!hasOneOfExtensions(stream.getURI().get(), {".svg"})) {
        return nullptr;
    }
    try {
        return loadFromStream(stream, options, flag);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IImage> CSvgLoader::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    if (!hasOneOfExtensions(&uri, {".svg"})) {
        return nullptr;
    }
    try {
        return loadFromURI(uri, options, flag);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IImage> CSvgLoader::loadFromStream(IInStream& stream, IValueList* options, bool) {
    CSvgRasterizer rasterizer(readAll(stream));
    if (options) {
        const auto documentWidth = static_cast<std::int32_t>(rasterizer.getDocumentWidth());
        const auto documentHeight = static_cast<std::int32_t>(rasterizer.getDocumentHeight());
        // An absent option takes the document's side, not one scaled to match the other: a 100 ×
        // 50 document with only width 200 gets the box 200 × 50 and stays 100 × 50.
        rasterizer.fitInto(options->getInt(String("width"), documentWidth),
                           options->getInt(String("height"), documentHeight));
    }
    auto image =
        newObject<CRGBAImage>(CSize{rasterizer.getRasterWidth(), rasterizer.getRasterHeight()},
                              CRGBAPixelFormat::bgra32());
    rasterizer.draw(image->getFirstRow(), image->getStride());
    return image;
}

P<IImage> CSvgLoader::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    return loadFromStream(*openInStreamForURI(uri), options, flag);
}

std::vector<String> CSvgLoader::getSupportedExtensions() const {
    return {String(".svg")};
}

}  // namespace vanto::gui::format::svg
