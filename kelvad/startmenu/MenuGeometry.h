#pragma once

#include <cstdint>
#include <optional>

#include "kelvad/startmenu/MenuInterfaces.h"
#include "vanto/data/Rect.h"

namespace diraredezu4 {

// Whether the point lies in the box, edges included (its last column and row count).
bool boxContains(const vanto::CRect& box, std::int32_t x, std::int32_t y);

// The part of a background picture that lies under a window.
struct SPicturePart {
    // Where the part goes in the window (non-zero when the window starts outside the picture).
    vanto::CPoint destination;
    // The part of the picture.
    vanto::CRect source;
};

// The part of the picture (of pictureSize, lying at the screen box background) under the
// window's screen box target, clipped to the picture; empty when nothing of it lies under.
std::optional<SPicturePart> masterBackgroundPart(const vanto::CRect& background,
                                                 vanto::CSize pictureSize,
                                                 const vanto::CRect& target);

// A submenu slides in during 700 ms, one frame every 20 ms.
inline constexpr std::int32_t kSlideMilliseconds = 700;
inline constexpr std::int32_t kSlideFrameMilliseconds = 20;
// The animation's progress t after elapsed milliseconds (1 at the end, more afterwards).
double openingProgress(std::uint32_t elapsed);

// The width of a sliding submenu shown at t (0 opening .. 1 done) of its animation: a quartic
// ease-out from half the width (plus one half, truncated) to the whole width.
std::int32_t slideWidth(double t, std::int32_t targetWidth);
// The opacity of a fading submenu at t: a quadratic ease-in from 0 to 1.
double fadeOpacity(double t);

// Where a submenu opens (screen): one pixel left of the menu's right edge, its first item level
// with the item (the submenu's top margin above it), moved up to stay 2 pixels above the
// parent's bottom but never above 2 pixels below the parent's top.
vanto::CPoint subMenuPosition(const SRect& parent, const SRect& menu, const SRect& subMenu,
                              const SRect& itemOnScreen, std::int32_t subMenuTopMargin);

}  // namespace diraredezu4
