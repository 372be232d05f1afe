#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui {

// Turns a window shape mask into disjoint rectangles whose union is exactly its set pixels:
// for each group of adjacent columns with the same pattern, one rectangle per vertical run of
// set rows across the group (a group of full columns gives one full-height rectangle), sorted
// by top, then left. The region creator makes a window region of them. The result stays until
// the next compute or clear. One thread at a time.
class CMaskToRects : public CObject {
public:
    void compute(const IWindowShapeMask& mask);
    void clear() { m_rects.clear(); }
    std::int32_t getCount() const { return static_cast<std::int32_t>(m_rects.size()); }
    // Raises CInvalidArgError for an index outside 0 .. getCount() - 1.
    CRect getRect(std::int32_t index) const;

private:
    std::vector<CRect> m_rects;
};

}  // namespace vanto::gui
