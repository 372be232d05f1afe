#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// A loaded icon: either pixels in memory (rows from the top, 4 bytes per pixel in the order
// blue, green, red, alpha) or a picture file (PNG, SVG, XPM or ICO) that the drawing code
// decodes, with the size it is shown at.
class CIcon : public CObject, public IIcon {
public:
    CIcon(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels);
    // A picture file shown at its own size when the file tells it (PNG, ICO), else at the
    // wanted size (SVG, XPM).
    CIcon(std::string file, std::int32_t wantedWidth, std::int32_t wantedHeight);

    std::pair<std::int32_t, std::int32_t> getSize() const override;

    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    // Empty for an icon in memory.
    const std::string& getFile() const { return m_file; }

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint8_t> m_pixels;
    std::string m_file;
};

// The size a picture file declares: the header of a PNG, the first entry of an ICO (0 meaning
// 256). False for another or an unreadable file.
bool readPictureFileSize(const std::string& file, std::int32_t& width, std::int32_t& height);

}  // namespace vanto::win32
