#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

// Writes images in a file format chosen by a type number (0: 32-bit BMP). parameter and
// options are passed to every saver unchanged; options may be null.
class IImageSaver : public virtual IBase {
public:
    static constexpr std::int32_t kTypeBMP = 0;

    virtual bool canSave(std::int32_t type, std::int32_t parameter, IValueList* options) = 0;
    // False when this saver does not write the type (or the target cannot be opened).
    virtual bool trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                 std::int32_t parameter, IValueList* options) = 0;
    virtual bool trySaveToURI(IImage& image, const IURI& uri, std::int32_t type,
                              std::int32_t parameter, IValueList* options) = 0;
    // As the try forms; raise CFileFormatNotSupportedError instead of returning false.
    virtual void saveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                              std::int32_t parameter, IValueList* options) = 0;
    virtual void saveToURI(IImage& image, const IURI& uri, std::int32_t type,
                           std::int32_t parameter, IValueList* options) = 0;
};

}  // namespace vanto::gui
