#pragma once

#include "vanto/core/Object.h"
#include "vanto/gui/ImageSaver.h"

namespace vanto::gui {

// Writes images as 32-bit uncompressed BMP files (type 0): a 54-byte header, then the rows
// bottom-up, each pixel blue, green, red, alpha. Each call assembles its own header, so
// several threads may save at once. Raises CImageConversionError for an image without a
// converter to 32 bits, CError for an image whose file would exceed 4 GiB, and the stream's
// own errors.
class CBitmapImageSaver : public CObject, public virtual IImageSaver {
public:
    static constexpr std::int32_t kHeaderSize = 54;

    bool canSave(std::int32_t type, std::int32_t parameter, IValueList* options) override;
    bool trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                         std::int32_t parameter, IValueList* options) override;
    // False when no output stream can be opened for the URI.
    bool trySaveToURI(IImage& image, const IURI& uri, std::int32_t type, std::int32_t parameter,
                      IValueList* options) override;
    void saveToStream(IImage& image, IOutStream& stream, std::int32_t type, std::int32_t parameter,
                      IValueList* options) override;
    void saveToURI(IImage& image, const IURI& uri, std::int32_t type, std::int32_t parameter,
                   IValueList* options) override;
};

}  // namespace vanto::gui
