#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/region.h>

#include "vanto/core/Object.h"
#include "vanto/gui/MaskToRects.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui::win32 {

// One rectangle of a window region: right and bottom are exclusive.
struct SRegionRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A run of region rectangles with their bounding box, the unit a region is built from.
struct SRegionData {
    SRegionRect bound;
    std::vector<SRegionRect> rects;
};

// Turns a window shape mask into a window region (a wxRegion, which SetShape applies): the
// mask's rectangles from CMaskToRects, joined in batches so that masks of many thousands of
// rectangles stay cheap. A failure gives no region, never a partial one. One thread at a time.
class CRegionCreator : public CObject {
public:
    // Rectangles joined into the region at once; large masks are built batch by batch.
    static constexpr std::int32_t kRectsPerBatch = 4094;

    void setMask(const IWindowShapeMask& mask);
    const std::vector<SRegionRect>& getRects() const { return m_rects; }

    // The union of all rectangles; none for an empty list or a failure.
    std::optional<wxRegion> createRegion() const;
    // The same, one rectangle at a time: the fallback of createRegion.
    std::optional<wxRegion> createRegionByRects() const;
    // The run of count rectangles from first (-1: to the end) with its bounding box.
    SRegionData buildRegionData(std::int32_t first, std::int32_t count) const;

private:
    CMaskToRects m_converter;
    std::vector<SRegionRect> m_rects;
};

// The region of a window shaped by the mask, in region: none (and true) when the mask is one
// rectangle covering its whole size, so that the window needs no shape; otherwise the
// region, and whether it could be made.
bool createWindowRegion(std::optional<wxRegion>& region, const IWindowShapeMask& mask);

}  // namespace vanto::gui::win32
