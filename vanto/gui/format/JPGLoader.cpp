/*
 * Turns a JPEG stream into a CRGBAImage. Loading from a URI first compares the extension and then
 * opens a seekable stream. Every path ends in tryLoadFromStream, which tests the marker, starts
 * the decoder, makes the image at the size now known and has the rows written straight into it.
 * The try methods answer null for input that is not theirs, and the load methods turn that null
 * into CFileFormatNotSupportedError.
 */
#include "vanto/gui/format/JPGLoader.h"

#include "vanto/core/Cast.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/JPEGDecoder.h"
#include "vanto/gui/format/LoaderSupport.h"

namespace vanto::gui::format::jpg {
namespace {

// The pixel format of a decoded picture of 1, 3 or 4 components.
CRGBAPixelFormat formatFor(std::int32_t components) {
    switch (components) {
        case 1:
            return CRGBAPixelFormat(8, 8, 0, 8, 0, 8, 0, 0, 0);
        case 3:
            return CRGBAPixelFormat::rgb24();
        default:
            return CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 0, 0);
    }
}

// Whether the next two bytes are the start-of-image marker.
bool startsWithMarker(IInStream& stream) {
    std::uint8_t byte = 0;
    if (stream.isEndOfStream() || stream.read(&byte, 1) != 1 || byte != 0xFF) {
        return false;
    }
    return !stream.isEndOfStream() && stream.read(&byte, 1) == 1 && byte == 0xD8;
}

}  // namespace

P<IImage> CJPGLoader::tryLoadFromStream(IInStream& stream, IValueList*, bool) {
    if (auto* resetable = interfaceCast<IResetableInStream>(&stream)) {
        const P<IStreamMarker> marker = resetable->createMarker();
        if (!startsWithMarker(stream)) {
            return nullptr;
        }
        // The test has used up two bytes; going back lets libjpeg see the stream from 0xFF 0xD8 on
        // instead of from the third byte.
        resetable->resetToMarker(marker.get());
    }
    CJPEGDecoder decoder{P<IInStream>(&stream)};
    // Must come before the image is made: its width, height and component count come from the
    // header read here.
    decoder.start();
    auto image = newObject<CRGBAImage>(CSize{decoder.getWidth(), decoder.getHeight()},
                                       formatFor(decoder.getComponents()));
    decoder.readRows(image->getFirstRow(), image->getStride());
    return image;
}

P<IImage> CJPGLoader::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    if (!hasOneOfExtensions(&uri, {".jpg", ".jpeg"})) {
        return nullptr;
    }
    return tryLoadFromStream(*openSeekableInStreamForURI(uri), options, flag);
}

P<IImage> CJPGLoader::loadFromStream(IInStream& stream, IValueList* options, bool flag) {
    P<IImage> image = tryLoadFromStream(stream, options, flag);
    if (!image) {
        throw CFileFormatNotSupportedError();
    }
    return image;
}

P<IImage> CJPGLoader::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    if (!hasOneOfExtensions(&uri, {".jpg", ".jpeg"})) {
        // The extension is tested before the stream is opened, so this error can name the URI; the
        // one from loadFromStream cannot.
        throw CFileFormatNotSupportedError(&uri);
    }
    return loadFromStream(*openSeekableInStreamForURI(uri), options, flag);
}

std::vector<String> CJPGLoader::getSupportedExtensions() const {
    return {String(".jpg"), String(".jpeg")};
}

}  // namespace vanto::gui::format::jpg
