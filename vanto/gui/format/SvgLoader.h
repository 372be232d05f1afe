#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/ImageLoader.h"

namespace vanto::gui::format::svg {

// The image loader for ".svg" files, rasterised by librsvg (see CSvgRasterizer) into a 32-bit
// image of the bytes blue, green, red, alpha with straight colours. Options "width" and
// "height" (integers) give the box the drawing is fitted into; without them, or below 1, the
// document's own size. The try forms take only URIs (of the stream or given) that end in
// ".svg" and turn every framework error into an empty result. Stateless: any thread may call
// it.
//
// Errors of the plain forms: CError "could not parse svg image", CError "svg image too large to
// rasterise", stream errors.
class CSvgLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    std::vector<String> getSupportedExtensions() const override;
};

}  // namespace vanto::gui::format::svg
