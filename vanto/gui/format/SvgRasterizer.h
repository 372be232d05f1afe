#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vanto::gui::format::svg {

// One parsed SVG document (UTF-8 text, lengths at 96 pixels per inch) that draws itself at a
// scale. Drawn pixels come out as the bytes blue, green, red, alpha with straight (not
// premultiplied) colours.
//
// The document's size is its width and height in pixels, else its view box's; a document
// without a size, with a width or height of 0, or with nothing to draw is refused when it is
// parsed. The raster fitted into a box keeps the document's aspect ratio:
// scale = min(box width / document width, box height / document height), raster size
// trunc(document size × scale + 0.5), at most kMaxRasterSide pixels a side and
// kMaxRasterPixels in all (the memory of one picture a skin or a cover may reasonably take).
//
// Errors: CError "could not parse svg image" for a document that does not parse or is refused,
// CError "svg image too large to rasterise" for a raster beyond the limits. One thread.
class CSvgRasterizer {
public:
    static constexpr std::int32_t kMaxRasterSide = 16384;
    static constexpr std::int64_t kMaxRasterPixels = std::int64_t{8192} * 8192;

    explicit CSvgRasterizer(const std::string& utf8Text);
    CSvgRasterizer(const CSvgRasterizer&) = delete;
    CSvgRasterizer& operator=(const CSvgRasterizer&) = delete;
    ~CSvgRasterizer();

    double getDocumentWidth() const noexcept { return m_width; }
    double getDocumentHeight() const noexcept { return m_height; }

    // Fits the drawing into the box; a box side below 1 takes the document's, truncated.
    void fitInto(std::int32_t boxWidth, std::int32_t boxHeight);
    std::int32_t getRasterWidth() const noexcept { return m_rasterWidth; }
    std::int32_t getRasterHeight() const noexcept { return m_rasterHeight; }

    // Draws into raster height rows of 4 × raster width bytes, row y at firstRow + y × stride
    // (a stride of at least 4 × width and a multiple of 4); the rows are cleared first.
    void draw(std::uint8_t* firstRow, std::ptrdiff_t stride) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
    double m_width = 0;
    double m_height = 0;
    double m_scale = 1;
    std::int32_t m_rasterWidth = 0;
    std::int32_t m_rasterHeight = 0;
};

}  // namespace vanto::gui::format::svg
