/*
 * Resolves a slot by asking the view first and falling back to a fixed default or a partner slot.
 * Partner lookups call findCellColor again, so a colour set on the even slot also reaches an odd
 * slot that has none.
 */
#include "vanto/gui/CellViewColors.h"

namespace vanto::gui {

namespace {

constexpr CColor kBlack = CColor::fromRGB(0, 0, 0);
constexpr CColor kWhite = CColor::fromRGB(0xff, 0xff, 0xff);
constexpr CColor kGrey = CColor::fromRGB(0x80, 0x80, 0x80);

}  // namespace

std::optional<CColor> findCellColor(ICellView* view, std::int32_t slot) {
    CColor colour;
    if (view && view->getColor(slot, colour)) {
        return colour;
    }
    using namespace cellcolor;
    switch (slot) {
        case kEvenBack:
        case kOddBack:
            return std::nullopt;
        case kEvenText:
            // Without a view, or when the view reports no text colour, the text is black.
            return view && view->getTextColor(colour) ? colour : kBlack;
        case kOddText:
            // With even text set to red and odd text unset, odd rows also come out red; the same
            // chain serves the selected slots below.
            return findCellColor(view, kEvenText);
        case kSelEvenBack:
            return CColor::fromRGB(0x0c, 0x32, 0x92);
        case kSelOddBack:
            return findCellColor(view, kSelEvenBack);
        case kSelEvenText:
            return kWhite;
        case kSelOddText:
            return findCellColor(view, kSelEvenText);
        case kHeaderBack:
        case kHeaderBorderLight:
            return kWhite;
        case kHeaderSortLight:
            return CColor::fromRGB(0xc0, 0xc0, 0xc0);
        case kVerticalLines:
        case kHorizontalLines:
        case kHeaderBorderDark:
        case kHeaderSortDark:
            return kGrey;
        default:
            return kBlack;
    }
}

CColor cellColor(ICellView* view, std::int32_t slot) {
    // Black stands in only where the lookup is empty, as for an unset row background.
    return findCellColor(view, slot).value_or(kBlack);
}

}  // namespace vanto::gui
