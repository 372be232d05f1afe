#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/ImageLoader.h"

namespace vanto::gui::format::gif {

// The image loader for ".gif" files: the first image of the file as a 32-bit image of the bytes
// red, green, blue, alpha (see CGIFDecoder for transparency and errors). A stream is taken only
// when its URI ends in ".gif" (any case); a URI also when options hold
// "vanto.gui.CGIFImageLoader.ignoreExtension" as true. Stateless: any thread may call it.
//
// Errors: decoding errors pass to the caller of every form; loadFromStream raises
// CFileFormatNotSupportedError naming the stream's URI for a stream it does not take.
class CGIFImageLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    std::vector<String> getSupportedExtensions() const override;
};

}  // namespace vanto::gui::format::gif
