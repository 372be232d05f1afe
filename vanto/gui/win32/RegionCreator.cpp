/*
 * Turns a window shape mask into a region that a window can be cut to. createWindowRegion drives
 * the work: setMask stores the mask's rectangles with exclusive right and bottom edges, and
 * createRegion joins them batch by batch through cairo. If a batch fails, the work starts again
 * with one wxRegion union per rectangle. setMask must come first, since the other methods read the
 * list it leaves.
 */
#include "vanto/gui/win32/RegionCreator.h"

#include <cairo.h>

#include <algorithm>

namespace vanto::gui::win32 {

namespace {

// Adds the run to the region's native form in one call. False when cairo failed.
bool unionRun(wxRegion& region, const SRegionData& run) {
    std::vector<cairo_rectangle_int_t> rects;
    rects.reserve(run.rects.size());
    for (const SRegionRect& r : run.rects) {
        // Cairo wants a width and height instead of exclusive edges: {10, 5, 30, 9} becomes x 10,
        // y 5, width 20, height 4.
        rects.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    cairo_region_t* batch =
        cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
    // Cairo reports a failed creation through the region's status, not through a null pointer, so
    // the batch is checked before the union and destroyed on either outcome.
    const bool made = cairo_region_status(batch) == CAIRO_STATUS_SUCCESS;
    const bool joined =
        made && cairo_region_union(region.GetRegion(), batch) == CAIRO_STATUS_SUCCESS;
    cairo_region_destroy(batch);
    return joined;
}

wxRect toWxRect(const SRegionRect& r) {
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Replaces the earlier mask completely: both the converter and the list are emptied first, so no
// old rectangle gets into the new region.
void CRegionCreator::setMask(const IWindowShapeMask& mask) {
    m_converter.clear();
    m_rects.clear();
    m_converter.compute(mask);
    const std::int32_t count = m_converter.getCount();
    m_rects.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const CRect r = m_converter.getRect(i);
        m_rects.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
    }
}

// Out-of-range requests are cut to the list. With 5000 rectangles, first 4094 and count 4094 give
// end 5000 and so a run of 906; an empty run returns no rectangles and an all-zero bound.
SRegionData CRegionCreator::buildRegionData(std::int32_t first, std::int32_t count) const {
    const auto total = static_cast<std::int32_t>(m_rects.size());
    first = std::clamp(first, 0, total);
    const std::int32_t end = count < 0 ? total : std::min(total, first + count);
    SRegionData data;
    if (first >= end) {
        return data;
    }
    data.rects.assign(m_rects.begin() + first, m_rects.begin() + end);
    // The bound starts from a real rectangle; starting from zeros would stretch it to the origin.
    data.bound = data.rects.front();
    for (const SRegionRect& r : data.rects) {
        data.bound.left = std::min(data.bound.left, r.left);
        data.bound.top = std::min(data.bound.top, r.top);
        data.bound.right = std::max(data.bound.right, r.right);
        data.bound.bottom = std::max(data.bound.bottom, r.bottom);
    }
    return data;
}

std::optional<wxRegion> CRegionCreator::createRegion() const {
    if (m_rects.empty()) {
        return std::nullopt;
    }
    // A fresh region of its own, so that its native form may be joined in place.
    wxRegion region(toWxRect(m_rects.front()));
    const auto total = static_cast<std::int32_t>(m_rects.size());
    // With 9000 rectangles the batches start at 0, 4094 and 8188, the last holding 812. The first
    // rectangle is already in the region and is joined again, which does not change a union.
    for (std::int32_t first = 0; first < total; first += kRectsPerBatch) {
        if (!unionRun(region, buildRegionData(first, kRectsPerBatch))) {
            // The partly joined region is dropped here, and the fallback begins with an empty one.
            return createRegionByRects();
        }
    }
    return region;
}

std::optional<wxRegion> CRegionCreator::createRegionByRects() const {
    if (m_rects.empty()) {
        return std::nullopt;
    }
    wxRegion region;
    for (const SRegionRect& r : m_rects) {
        if (!region.Union(toWxRect(r))) {
            return std::nullopt;
        }
    }
    return region;
}

bool createWindowRegion(std::optional<wxRegion>& region, const IWindowShapeMask& mask) {
    region.reset();
    CRegionCreator creator;
    creator.setMask(mask);
    const std::vector<SRegionRect>& rects = creator.getRects();
    const CSize size = mask.getMaskSize();
    // For a 200 by 100 mask, the single rectangle {0, 0, 200, 100} means a full window. An empty
    // mask does not match: it ends with no region and false, so callers must look at the result to
    // tell the two apart.
    if (rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 &&
        rects[0].right == size.width && rects[0].bottom == size.height) {
        return true;
    }
    region = creator.createRegion();
    return region.has_value();
}

}  // namespace vanto::gui::win32
