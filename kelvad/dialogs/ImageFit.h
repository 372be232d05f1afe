#pragma once
// Where a picture control draws its image: scaled by the smaller of the two ratios (enlarged
// as well as reduced) and centred in the client rectangle, in integer pixels.

#include "vanto/data/Rect.h"

// The drawn rectangle of an image of imageSize in client; empty (0 × 0) when the image has no
// pixels.
vanto::CRect fitImageRect(const vanto::CRect& client, const vanto::CSize& imageSize);
