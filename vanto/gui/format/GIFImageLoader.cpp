/*
 * Loads a ".gif" stream or URI by running CGIFDecoder and copying its pixels into a new RGBA
 * image. The URI forms check the URI, open a stream and pass it to the stream forms.
 */
#include "vanto/gui/format/GIFImageLoader.h"

#include "vanto/data/FileFormatError.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/GIFDecoder.h"
#include "vanto/gui/format/LoaderSupport.h"

namespace vanto::gui::format::gif {
namespace {

bool acceptsURI(const IURI& uri, IValueList* options) {
    return hasOneOfExtensions(&uri, {".gif"}) ||
           (options &&
            options->getBool(String("vanto.gui.CGIFImageLoader.ignoreExtension"), false));
}

}  // namespace

P<IImage> CGIFImageLoader::tryLoadFromStream(IInStream& stream, IValueList*, bool) {
    if (!hasOneOfExtensions(stream.getURI().get(), {".gif"})) {
        return nullptr;
    }
    CGIFDecoder decoder{P<IInStream>(&stream)};
    // Decoding comes before the image is made: the size is known only afterwards, and a damaged
    // file throws before picture memory is taken.
    decoder.decodeIndices();
    // The format must match the byte order of writePixels, which fills the image's memory directly
    // without conversion.
    auto image = newObject<CRGBAImage>(CSize{decoder.getWidth(), decoder.getHeight()},
                                       CRGBAPixelFormat::rgba32());
    decoder.writePixels(image->getFirstRow(), image->getStride());
    return image;
}

P<IImage> CGIFImageLoader::tryLoadFromURI(const IURI& uri, IValueList* options, bool) {
    if (!acceptsURI(uri, options)) {
        return nullptr;
    }
    return tryLoadFromStream(*openInStreamForURI(uri), nullptr, true);
}

P<IImage> CGIFImageLoader::loadFromStream(IInStream& stream, IValueList* options, bool flag) {
    // Null here means only that the stream's URI lacks the extension; decoding errors have already
    // passed through as exceptions.
    P<IImage> image = tryLoadFromStream(stream, options, flag);
    if (!image) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
    return image;
}

P<IImage> CGIFImageLoader::loadFromURI(const IURI& uri, IValueList* options, bool) {
    if (!acceptsURI(uri, options)) {
        return nullptr;
    }
    return loadFromStream(*openInStreamForURI(uri), nullptr, true);
}

std::vector<String> CGIFImageLoader::getSupportedExtensions() const {
    return {String(".gif")};
}

}  // namespace vanto::gui::format::gif
