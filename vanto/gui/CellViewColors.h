#pragma once

#include <cstdint>
#include <optional>

#include "vanto/gui/CellViewInterfaces.h"

namespace vanto::gui {

// The colour a cell view's painters use for one slot (a mask of one bit): the slot's own
// colour, else its default (without a view: the default). The two row backgrounds have no default:
// empty means the row is not filled. The even-row text falls back to the view's text colour, then
// black; the odd and selected-odd slots fall back to their even partners.
std::optional<CColor> findCellColor(ICellView* view, std::int32_t slot);
// The same for the slots that always have a colour (black for the two row backgrounds).
CColor cellColor(ICellView* view, std::int32_t slot);

}  // namespace vanto::gui
