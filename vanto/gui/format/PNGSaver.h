#pragma once

#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Image.h"

namespace vanto::gui::format::mng {

// Writes an image as a PNG file (8-bit red, green, blue and alpha, no interlace, unfiltered rows
// in one zlib stream at level 9) through libmng. Stateless: any thread may save.
//
// Errors: CError with the failing step's message ("libmng did not init properly", "Could not
// create output png file", "Could not write IHDR chunk for png file", "Could not compress PNG
// data for IDAT chunk", "Could not write IDAT chunk for png file", "Could not write IEND chunk
// for png file", "Could not write output png file"); CImageConversionError when the image
// cannot be read as 32-bit RGBA; CError for an image whose raw rows exceed 2^32 - 1 bytes.
class CPNGSaver : public CObject {
public:
    void save(IImage& image, IOutStream& stream);
};

}  // namespace vanto::gui::format::mng
