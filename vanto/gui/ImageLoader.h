#pragma once

#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

// Reads images of some file formats. options holds the loader's own keys (or is null); flag
// is passed through unchanged. Loaders may be called from several threads once registered.
class IImageLoader : public virtual IBase {
public:
    // The image, or empty when the content is not this loader's.
    virtual P<IImage> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) = 0;
    // As the try forms; raise CFileFormatNotSupportedError instead of giving empty.
    virtual P<IImage> loadFromStream(IInStream& stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> loadFromURI(const IURI& uri, IValueList* options, bool flag) = 0;
    // File-name extensions with their leading dot (".png").
    virtual std::vector<String> getSupportedExtensions() const = 0;
};

}  // namespace vanto::gui
