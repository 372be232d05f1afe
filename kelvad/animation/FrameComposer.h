#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/RGBAImage.h"

// One frame of an animation at width x height: the colour (0x00BBGGRR) everywhere, the
// background picture (may be null) scaled over it, then the source scaled over both, blended
// by its alpha. fast scales by nearest pixel, otherwise bicubic. An opaque 32-bit image (blue,
// green, red, alpha bytes); null for an empty size. Pure: any thread, as long as no other
// thread changes the pictures.
vanto::P<vanto::gui::CRGBAImage> composeAnimationFrame(vanto::gui::IImage* background,
                                                       vanto::gui::IImage& source,
                                                       std::int32_t width, std::int32_t height,
                                                       std::uint32_t colour, bool fast);

// The part of the area (x, y, width, height) that a frame of frameSize fills keeping its
// proportions: the area's longer side is shortened to fit and the frame centred on it. A frame
// of no width or no height fits nowhere: an empty rectangle at the area's corner.
vanto::CRect fitFrameRect(const vanto::CRect& area, vanto::CSize frameSize);
