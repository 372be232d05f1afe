#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/ImageLoader.h"

namespace vanto::gui::format::jpg {

// The image loader for ".jpg" and ".jpeg" files, decoded by libjpeg (see CJPEGDecoder). The
// image's pixels: colour 24 bits red, green, blue; grey 8 bits, one byte that is red, green and
// blue at once; CMYK 32 bits red, green, blue and a fourth byte of 255 outside every channel.
// A stream that can go back to a marker must start with 0xFF 0xD8 to be taken (it is left
// after those two bytes when it is not); other streams are decoded without that test.
// Stateless: any thread may call it.
//
// Errors: CFileCorruptedError for damaged data; loadFromStream raises
// CFileFormatNotSupportedError for a stream that is not a JPEG, loadFromURI one naming the URI
// for a URI without the extension; stream errors pass through.
class CJPGLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    std::vector<String> getSupportedExtensions() const override;
};

}  // namespace vanto::gui::format::jpg
